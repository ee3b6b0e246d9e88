/*
 * Defines the one object that holds the claims module's state between calls, with reference names
 * for its six prosthesis texts and a reset entry that assigns a fresh object over it.
 */
#include "claims/Etat.h"

#include "claims/feuilles/EntenteExecutee.h"
#include "claims/feuilles/ImpressionEntente.h"
#include "common/FenetrePrincipale.h"
#include "common/Remises.h"

namespace claims {

EtatFeuillesSoins EtatDesFeuillesSoins;

// These are references, not copies: the reset assigns into the same object, so they stay bound to
// its current texts.
QString& DentsPRH = EtatDesFeuillesSoins.DentsPRH;
QString& DentsPRB = EtatDesFeuillesSoins.DentsPRB;
QString& ArcadesPBM = EtatDesFeuillesSoins.ArcadesPBM;
QString& DentsCPouDM = EtatDesFeuillesSoins.DentsCPouDM;
QString& DentsCOI = EtatDesFeuillesSoins.DentsCOI;
QString& DentsTEN = EtatDesFeuillesSoins.DentsTEN;

namespace {
const common::EnregistrementRemise remiseFeuillesSoins{"claims", [] { EtatDesFeuillesSoins = EtatFeuillesSoins{}; }};
}  // namespace

}  // namespace claims
