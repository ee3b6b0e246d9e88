#pragma once
// The program's state in one place: the workstation's folders and the practice type
// (common/Globals.h), the current practitioner and the main window's state
// (common/FenetrePrincipale.h), the line-window flags (common/ModesLignes.h), the main window
// itself (FenetrePrincipale), the session (common/Session.h), and each area's own state object
// (<area>/Etat.h, common's in common/EtatCommun.h), whose reset the area registers (common/Remises.h).

namespace common {

// Puts all of it back as it is at program start (no main window): what a test does before it builds
// its practice, so that no value of an earlier test leaks into it.
void ReinitialiseEtatProgramme();

}  // namespace common
