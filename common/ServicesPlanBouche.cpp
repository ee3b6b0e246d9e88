/*
 * Defines two program-wide service pointers, both null at start, to be tested before use.
 */
#include "common/ServicesPlanBouche.h"

namespace common {

ServicesPlanBouche* PlanBoucheActes = nullptr;
OuverturesActesPlanBouche* ActesPourPlanBouche = nullptr;

}  // namespace common
