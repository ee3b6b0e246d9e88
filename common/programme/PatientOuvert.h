#pragma once
// The patient a window works on: the session's current patient (common/programme/Session.h), a patient read from
// TabPat or none. An opener of a line, a document or a program for the current patient also checks that
// he still exists: a patient deleted on another workstation leaves the session's patient behind.
// (LitPatientLu, the one maker of a patient as read, is declared in common/programme/Session.h.)
#include "common/programme/Session.h"

#include <QString>
#include <optional>

namespace common {

// The main window's current patient while TabPat still holds him; nothing without a main window, with
// no patient, or when his row is gone. Errors of the database layer go to the caller.
std::optional<long long> PatientOuvert();

// The same for the openers of the actions on the current patient: with no patient open, tells
// "Il n'y a de patient sélectionné !" (title "Action Impossible") and gives nothing.
std::optional<long long> PatientOuvertOuMessage();

// The message alone, for an action that found no patient by other means.
void SignaleAucunPatient();

}  // namespace common
