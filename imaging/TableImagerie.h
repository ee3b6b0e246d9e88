#pragma once
// The dispatch table of the imaging launch, for both main windows: one entry per choice of the
// practitioner's settings list, with the branch that hands the patient to that program.
#include "imaging/Lancement.h"

#include <QString>
#include <optional>
#include <vector>

namespace imaging {

using BrancheImagerie = void (*)(const ContexteLancement&);

struct EntreeImagerie {
    int choix;                // position in the settings list
    const char* entree;       // the list's text, as the messages name the program (UTF-8)
    BrancheImagerie branche;  // nullptr: the choice starts nothing
    bool histo2;              // the 800x600 window runs it too
    const char* procedure;    // the branch's name in the trace file
};

// Every choice from 0 to 20, in order.
const std::vector<EntreeImagerie>& TableImagerie();

// The entry that runs for a choice from a window; nullptr when none does (no choice, 0, 7, below 0,
// above 20, or a choice the window does not serve).
const EntreeImagerie* EntreeDuChoix(std::optional<int> choix, FenetreImagerie fenetre);

// The settings list's text of a choice ("Dexis"); empty outside the list.
QString NomEntreeImagerie(int choix);

}  // namespace imaging
