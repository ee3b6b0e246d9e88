#pragma once
// "FSE déjà ouverte": warns that a claim is already open in the tele-transmission program. While the
// caller holds it open (VientDe "Appel") the window cannot be closed.
#include "platform/ui/Form.h"

namespace patient {

class FrmFSEPresente : public platform::ui::Form {
    Q_OBJECT
public:
    FrmFSEPresente();

    platform::ui::TextBox* VientDe{};
    platform::ui::Label* Label1{};

protected:
    void onLoad() override;
    void onUnload(int& cancel) override;
};

}  // namespace patient
