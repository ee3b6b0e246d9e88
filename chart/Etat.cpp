#include "chart/Etat.h"

#include "common/Remises.h"

namespace chart {

EtatPlanBouche EtatDuPlanBouche;

namespace {
const common::EnregistrementRemise remisePlanBouche{"chart", [] { EtatDuPlanBouche = EtatPlanBouche{}; }};
}  // namespace

}  // namespace chart
