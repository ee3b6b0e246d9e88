/*
 * Holds the chart's shared state and registers the reset that replaces it whole.
 */
#include "chart/Etat.h"

#include "common/programme/Remises.h"

namespace chart {

EtatPlanBouche EtatDuPlanBouche;

namespace {
const common::EnregistrementRemise remisePlanBouche{"chart", [] { EtatDuPlanBouche = EtatPlanBouche{}; }};
}  // namespace

}  // namespace chart
