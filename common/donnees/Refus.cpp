/*
 * Builds the text of a refusal from its phrase and place, and shows it in a message box.
 */
#include "common/donnees/Refus.h"

#include "platform/ui/Services.h"

namespace common {

QString Refus::texte() const {
    if (!ou) return phrase;
    return phrase + (suite == Suite::ALaLigne ? QLatin1Char('\n') : QLatin1Char(' ')) + *ou;
}

void AfficheRefus(const Refus& refus) { platform::ui::services().msgBox(refus.texte(), refus.boite, refus.titre); }

}  // namespace common
