#include "patient/Etat.h"

#include "common/Remises.h"
#include "patient/FrmListing.h"

namespace patient {

EtatDossiers EtatDesDossiers;

int& TypeLienListing = EtatDesDossiers.TypeLienListing;

namespace {
const common::EnregistrementRemise remiseDossiers{"patient", [] { EtatDesDossiers = EtatDossiers{}; }};
}  // namespace

}  // namespace patient
