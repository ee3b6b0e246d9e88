/*
 * Holds the line-window flags and resets them by assigning a default-constructed object.
 */
#include "common/programme/ModesLignes.h"

namespace common {

ModesLignes EtatModesLignes;

void ReinitialiseModesLignes() { EtatModesLignes = ModesLignes{}; }

}  // namespace common
