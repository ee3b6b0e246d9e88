#pragma once
// FrmJourMois, the postpone calendar of the patient menu's "Re&porter" command, which the book
// keeps hidden and disabled: a month calendar on today; "Aujourd'hui" shows today again, "Annuler"
// closes, OK does nothing (postponing an appointment is not offered).
#include "platform/ui/Controls.h"
#include "platform/ui/DateControls.h"
#include "platform/ui/Form.h"

namespace appointments {

class FrmJourMois : public platform::ui::Form {
    Q_OBJECT
public:
    FrmJourMois();

    platform::ui::MonthView* MonthView1{};
    platform::ui::CommandButton* BtnNow{};
    platform::ui::Label* Label1{};
    platform::ui::CommandButton* BtnAnnuler{};
    platform::ui::CommandButton* BtnOK{};

    // Centred on `proprietaire`.
    void ouvre(const QWidget* proprietaire);

protected:
    void onLoad() override;
};

}  // namespace appointments
