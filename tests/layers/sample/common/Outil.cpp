// Refused: common includes an area.
#include "patient/Fiche.h"
