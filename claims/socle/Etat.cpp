/*
 * Holds the care sheets' shared state and registers the reset that replaces it whole.
 */
#include "claims/socle/Etat.h"

#include "common/programme/Remises.h"

namespace claims {

EtatFeuillesSoins EtatDesFeuillesSoins;

namespace {
const common::EnregistrementRemise remiseFeuillesSoins{"claims", [] { EtatDesFeuillesSoins = EtatFeuillesSoins{}; }};
}  // namespace

}  // namespace claims
