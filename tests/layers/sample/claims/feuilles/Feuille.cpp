// Refused: a subject folder includes its sibling.
#include "claims/historique/Histo.h"  // <- refused
// Allowed: a subject folder includes its own files and the area's floor.
#include "claims/feuilles/Feuille.h"
#include "claims/socle/Regle.h"
// Refused: a sibling reached through a forwarding header of the area's own folder, in one step or two.
#include "claims/Passerelle.h"  // <- refused
#include "claims/Relais.h"  // <- refused
// Allowed: a header of the area's own folder that reaches only the floor.
#include "claims/Socle.h"
