#pragma once
// A header of the area's own folder that reaches only the floor.
#include "claims/socle/Regle.h"
