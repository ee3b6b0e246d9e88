#pragma once
// CodesRapidesDescription, the description entry of the add dialog's "+" button: "&OK" hands the
// text typed back to the add dialog, "Annuler" hands back nothing (an empty text). The 24 code
// buttons below the box carry no code and do nothing.
#include "platform/ui/ControlArray.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <memory>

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

    // Centred on `proprietaire`; the text handed back, empty until "&OK".
    std::shared_ptr<const QString> ouvre(const QWidget* proprietaire);

private:
    std::shared_ptr<QString> choisie_ = std::make_shared<QString>();
};

}  // namespace appointments
