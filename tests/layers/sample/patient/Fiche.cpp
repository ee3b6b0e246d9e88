// Refused: an area includes another area.
#include "settings/Reglages.h"  // <- refused
