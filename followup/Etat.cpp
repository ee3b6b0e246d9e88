/*
 * Holds the follow-up's shared state and registers the function restoring its defaults.
 */
#include "followup/Etat.h"

#include "common/programme/Remises.h"

namespace followup {

EtatSuivi EtatDuSuivi;

namespace {
const common::EnregistrementRemise remiseSuivi{"followup", [] { EtatDuSuivi = EtatSuivi{}; }};
}  // namespace

}  // namespace followup
