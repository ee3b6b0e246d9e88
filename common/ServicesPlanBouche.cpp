#include "common/ServicesPlanBouche.h"

ServicesPlanBouche* PlanBoucheActes = nullptr;
