/*
 * Defines the practitioner settings and window state, starting from their member defaults.
 */
#include "common/programme/FenetrePrincipale.h"

#include "platform/core/Variant.h"

namespace common {

PraticienCourant EtatPraticien;
FenetrePrincipaleEtat EtatFenetre;

}  // namespace common
