#pragma once
// The négatoscope: a blank white window over the whole screen, against which films are viewed. It
// cannot be moved, minimised or maximised by the user; its close box closes it.
#include "platform/ui/Form.h"

namespace imaging {

class Megatoscope : public platform::ui::Form {
    Q_OBJECT
public:
    Megatoscope();

protected:
    void onLoad() override;
};

// The menu "&Négatoscope": shows it modal; the main window takes no input until it is closed.
void AfficheMegatoscope();

}  // namespace imaging
