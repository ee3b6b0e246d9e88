// Refused: a subject folder of another area includes its sibling.
#include "acts/reglements/Reglements.h"  // <- refused
// Allowed: the area's own folder.
#include "acts/ActesSoins.h"
