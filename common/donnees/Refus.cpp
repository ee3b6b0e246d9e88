#include "common/donnees/Refus.h"

#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Services.h"

namespace common {

QString Refus::texte() const {
    if (!ou) return phrase;
    return phrase + (suite == Suite::ALaLigne ? QLatin1Char('\n') : QLatin1Char(' ')) + *ou;
}

void AfficheRefus(const Refus& refus, const platform::ui::Form* fenetre) {
    platform::ui::services().msgBox(refus.texte(), refus.boite, refus.titre);
    if (!fenetre || refus.champ.isEmpty()) return;
    if (platform::ui::Control* c = fenetre->control(refus.champ, refus.indice)) c->setFocus();
}

}  // namespace common
