#pragma once
// The amount boxes of the line windows (the act lines, the payment line, the quote line), read
// through the one amount parser (LitMontantSaisi, common/textes/Montants.h).
#include "common/textes/Montants.h"  // FrancsDe, FrancsStockes: the francs of an amount
#include "platform/core/Currency.h"
#include "platform/ui/Controls.h"

#include <optional>

namespace common {

// After a key released in a euro amount box: a decimal point typed at the end becomes the decimal
// comma, and the caret goes after it. Nothing else moves the caret, so that a selection made with the
// keys (Ctrl+A, Shift and an arrow) or the caret moved with them stays as the user left it. The francs
// box, when there is one, follows an amount that reads as one.
void MontantTape(platform::ui::TextBox& euros, platform::ui::TextBox* francs = nullptr);

// The amount a box holds as a line window records it: nothing for an empty box when `videPermis`,
// the amount when it reads as one. Else tells "Erreur de saisie du montant en Euros !" (title "Erreur
// de saisie"), puts the focus on the box and gives false.
bool MontantValide(platform::ui::TextBox& euros, bool videPermis, std::optional<platform::Currency>* montant = nullptr);

}  // namespace common
