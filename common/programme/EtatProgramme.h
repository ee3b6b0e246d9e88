#pragma once
// The program's state in one place: the workstation's folders and the practice type
// (common/programme/Globals.h), the current practitioner and the main window's state
// (common/programme/FenetrePrincipale.h), the line-window flags (common/programme/ModesLignes.h), the main window
// itself (FenetrePrincipale), the session (common/programme/Session.h), and each area's own state object
// (<area>/Etat.h, common's in common/programme/EtatCommun.h), whose reset the area registers (common/programme/Remises.h).

namespace common {

// Puts all of it back as it is at program start (no main window): what a test does before it builds
// its practice, so that no value of an earlier test leaks into it.
void ReinitialiseEtatProgramme();

}  // namespace common
