#include "common/ServicesPlanBouche.h"

ServicesPlanBouche* PlanBoucheActes = nullptr;
OuverturesActesPlanBouche* ActesPourPlanBouche = nullptr;
