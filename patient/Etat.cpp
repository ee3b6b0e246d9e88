/*
 * Holds the one shared state object and registers a reset to its default values.
 */
#include "patient/Etat.h"

#include "common/programme/Remises.h"
#include "patient/FrmListing.h"

namespace patient {

EtatDossiers EtatDesDossiers;

namespace {
const common::EnregistrementRemise remiseDossiers{"patient", [] { EtatDesDossiers = EtatDossiers{}; }};
}  // namespace

}  // namespace patient
