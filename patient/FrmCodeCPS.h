#pragma once
// The practitioner's card code ("Code de la carte PS"): a box that shows stars; the fourth character
// typed hides the window, and the caller takes the code with PrendCode(), which empties the box. The
// code is never written anywhere: not to a file, a database or the trace.
#include "platform/ui/Form.h"

namespace patient {

class FrmCodeCPS : public platform::ui::Form {
    Q_OBJECT
public:
    FrmCodeCPS();

    platform::ui::Label* LblCode{};
    platform::ui::TextBox* TxtCodeCPS{};

    void TxtCodeCPS_KeyUp();
    // The code typed; the box is emptied.
    QString PrendCode();

protected:
    void onActivate() override;
};

}  // namespace patient
