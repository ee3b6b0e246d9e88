#pragma once
// Clickable labels drawn as buttons, where a window's button was a picture on its background: centred
// bold text on a light grey face with a border, the hand pointer over it, and, unless told otherwise,
// dark blue text.
#include "platform/ui/Controls.h"
#include "platform/ui/MousePointer.h"

#include <initializer_list>

namespace platform::ui {

inline void FaceDeBouton(std::initializer_list<Label*> boutons, bool texteBleu = true) {
    for (Label* b : boutons) {
        b->setAlignment(vbCenter);
        b->setBorderStyle(1);
        b->setFontBold(true);
        b->setMousePointer(vbCustom);
        b->setBackStyle(1);
        b->setBackColor(0x00E0E0E0);
        if (texteBleu) b->setForeColor(0x00400000);
    }
}

}  // namespace platform::ui
