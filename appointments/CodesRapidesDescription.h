#pragma once
// CodesRapidesDescription, the description entry of the add dialog's "+" button: "&OK" hands the
// text typed back (FrmEntree::DescriptionChoisie), "Annuler" hands nothing back. The 24 code
// buttons below the box carry no code and do nothing.
#include "platform/ui/ControlArray.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace appointments {

class CodesRapidesDescription : public platform::ui::Form {
    Q_OBJECT
public:
    CodesRapidesDescription();

    platform::ui::Label* Label7{};
    platform::ui::TextBox* LaDescription{};
    platform::ui::CommandButton* BtnOK{};
    platform::ui::CommandButton* BtnAnnuler{};
    platform::ui::ControlArray<platform::ui::CommandButton> CodesRapides{QStringLiteral("CodesRapides")};

protected:
    void onLoad() override;
};

}  // namespace appointments
