#pragma once
// FrmQuelHoraire, asked before the add dialog when the selection straddles working and other
// hours: "Professionnel" (chosen on opening) or "Extra-professionnel" goes into
// HoraireProfessionnel (1 or 0); OK then opens the add dialog, "Annuler" opens nothing.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace appointments {

class FrmQuelHoraire : public platform::ui::Form {
    Q_OBJECT
public:
    FrmQuelHoraire();

    platform::ui::Label* Label1{};
    platform::ui::Frame* Frame1{};
    platform::ui::OptionButton *Option1{}, *Option2{};
    platform::ui::CommandButton* BtnOK{};
    platform::ui::CommandButton* BtnAnnuler{};

    void BtnOK_Click();

protected:
    void onLoad() override;
};

}  // namespace appointments
