/*
 * Defines the shared request state and registers how a reset returns it to its default values.
 */
#include "ortho/Etat.h"

#include "common/programme/Remises.h"

namespace ortho {

EtatDemandes EtatDesDemandes;

namespace {
const common::EnregistrementRemise remiseOrtho{"ortho", [] { EtatDesDemandes = EtatDemandes{}; }};
}  // namespace

}  // namespace ortho
