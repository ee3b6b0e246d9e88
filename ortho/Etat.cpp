#include "ortho/Etat.h"

#include "common/Remises.h"

namespace ortho {

EtatDemandes EtatDesDemandes;

namespace {
const common::EnregistrementRemise remiseOrtho{"ortho", [] { EtatDesDemandes = EtatDemandes{}; }};
}  // namespace

}  // namespace ortho
