#pragma once
// What the imaging launch keeps between calls, in one object (EtatDeLImagerie), put back as at
// program start by the program's reset (common/programme/Remises.h).
#include "imaging/AttentesProgrammes.h"

namespace imaging {

struct EtatImagerie {
    bool lancementEnCours = false;  // a launch runs (one at a time)
    AttentesAutresProgrammes autresProgrammes;  // Flash-dent's link, the waits for other programs
};
extern EtatImagerie EtatDeLImagerie;

}  // namespace imaging
