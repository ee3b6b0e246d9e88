// Refused: a subject folder includes its sibling.
#include "claims/historique/Histo.h"  // <- refused
// Allowed: a subject folder includes its own files and the area's floor.
#include "claims/feuilles/Feuille.h"
#include "claims/socle/Regle.h"
