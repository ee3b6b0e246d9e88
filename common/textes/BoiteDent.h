#pragma once
// The tooth boxes of the windows (the act lines, the comment line, the history's tooth filter): a tooth
// is typed with the digits 0 to 9. A digit of another script looks like a tooth number on screen but is
// none to the chart, the rules by tooth, the care sheets or a search by tooth, so such a box is refused.
#include "platform/ui/Controls.h"

#include <QString>
#include <initializer_list>

namespace common {

// The text holds a digit of another script than 0 to 9.
bool ContientChiffreEtranger(const QString& texte);

// "Erreur de saisie du numéro de dent : tapez-le avec les chiffres 0 à 9 !"
QString MessageChiffresDent();

// The boxes in order: the first one that holds such a digit is told (title "Erreur de saisie") and gets
// the focus when it can take it, and the result is false; true when none does.
bool DentsEnChiffres(std::initializer_list<platform::ui::TextBox*> boites);

}  // namespace common
