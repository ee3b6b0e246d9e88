#pragma once
// The version check of the start: every workstation must run the version the shared data were set up
// with (Version.MDB of the data folder); the main workstation (common::EstPostePrincipal: the one whose
// program folder is the data root, unless its settings name it a further workstation of a practice on a
// server) is offered a newer downloaded version instead.
//
// What the main window does with it: once ChargeChemins() has set the folder globals, the start calls
// VerifVersionMajMolvex(); when it returns false the start ends the program at once (the user was
// told why: an update to install, a version that could not be checked).
#include "common/donnees/VersionLogiciel.h"

#include <QString>

namespace mainwindow {

// True when the start goes on; false when the program must end.
bool VerifVersionMajMolvex();

}  // namespace mainwindow
