#pragma once
// The about box "A propos": the version installed on this workstation (Version_logiciel of the first
// row of Version in the program folder's Version.MDB; none shown for an empty table or an unreadable
// file), beside the two fixed version texts. "Fermer" closes it.
#include "platform/ui/Form.h"

namespace settings {

class FrmApropos : public platform::ui::Form {
    Q_OBJECT
public:
    FrmApropos();

    platform::ui::Label* lblLogo{};
    platform::ui::Label* LblVersion{};
    platform::ui::Label* LblNumeroVersion{};
    platform::ui::Label* Label2{};
    platform::ui::Label* Label3{};
    platform::ui::ControlArray<platform::ui::Label> lblContact;
    platform::ui::CommandButton* Label1{};

protected:
    void onLoad() override;
    void onActivate() override;
};

}  // namespace settings
