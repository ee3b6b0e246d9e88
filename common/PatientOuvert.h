#pragma once
// The patient a window works on: the session's current patient (common/Session.h; no number, no
// patient; 0, which a new practice may remember, names nobody in TabPat). An opener of a line or a
// document also needs the number to name a patient that exists: a new practice remembers patient "1"
// before any patient is created, and a patient deleted on another workstation leaves his number behind.
#include "common/Session.h"

#include <QString>
#include <optional>

namespace common {

// The main window's current patient when it names a patient of TabPat; nothing without a main window,
// without a number, or when no patient has that number. Errors of the database layer go to the caller.
std::optional<long long> PatientOuvert();

// The same for the openers of the lines and documents of the current patient: with no patient open,
// tells "Il n'y a de patient sélectionné !" (title "Action Impossible") and gives nothing.
std::optional<long long> PatientOuvertOuMessage();

}  // namespace common
