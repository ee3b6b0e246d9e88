/*
 * Tries a fixed list of calculator programs in order and stops at the first one reported as
 * started.
 */
#include "common/textes/Calculatrice.h"

#include "platform/ui/Services.h"

namespace common {

void LanceCalculatrice() {
    for (const char* programme : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"})
        if (platform::ui::services().startProgram(QString::fromUtf8(programme))) return;
}

}  // namespace common
