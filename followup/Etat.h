#pragma once
// What the follow-up keeps between calls, in one object (EtatDuSuivi), put back as at program start by
// the program's reset (common/programme/Remises.h).
#include "followup/LettresRelance.h"

#include <QString>
#include <functional>

namespace followup {

struct EtatSuivi {
    // How the reminder letters reach the printer, and whether they can (DefinitImpressionLettres):
    // empty, the word processor's.
    ImprimeLettre ImpressionLettres;
    std::function<QString()> VerificationImpressionLettres;
};
extern EtatSuivi EtatDuSuivi;

}  // namespace followup
