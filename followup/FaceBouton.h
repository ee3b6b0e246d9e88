#pragma once
// The follow-up windows' clickable labels drawn as buttons: centred bold text on a light grey face
// with a border, the hand pointer over it, and, unless told otherwise, dark blue text.
#include "platform/ui/Controls.h"
#include "platform/ui/MousePointer.h"

#include <initializer_list>

namespace followup {

inline void FaceDeBouton(std::initializer_list<platform::ui::Label*> boutons, bool texteBleu = true) {
    for (platform::ui::Label* b : boutons) {
        b->setAlignment(platform::ui::vbCenter);
        b->setBorderStyle(1);
        b->setFontBold(true);
        b->setMousePointer(platform::ui::vbCustom);
        b->setBackStyle(1);
        b->setBackColor(0x00E0E0E0);
        if (texteBleu) b->setForeColor(0x00400000);
    }
}

}  // namespace followup
