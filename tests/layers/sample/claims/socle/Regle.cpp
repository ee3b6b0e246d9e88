// Refused: the floor includes a subject above it, and the area's own folder.
#include "claims/feuilles/Feuille.h"  // <- refused
#include "claims/Etat.h"  // <- refused
// Allowed: the floor includes its own files.
#include "claims/socle/Regle.h"
