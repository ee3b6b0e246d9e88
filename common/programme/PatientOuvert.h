#pragma once
// The patient a window works on: the session's current patient (common/programme/Session.h), a patient read from
// TabPat or none. An opener of a line, a document or a program for the current patient also checks that
// he still exists: a patient deleted on another workstation leaves the session's patient behind.
// (LitPatientLu, the one maker of a patient as read, is declared in common/programme/Session.h.)
#include "common/programme/Session.h"

#include <QString>
#include <optional>

namespace platform::db {
class Database;
}

namespace common {

// The main window's current patient as TabPat holds him now (his row read again: names changed on
// another workstation come with it); nothing without a main window, with no patient, or when his row
// is gone. An action on the current patient starts from this, never from the session's copy. Errors of
// the database layer go to the caller.
std::optional<PatientLu> PatientOuvertLu();
// His number alone, his row looked for by its key only.
std::optional<long long> PatientOuvert();

// The same for the openers of the actions on the current patient: with no patient open, tells
// "Il n'y a de patient sélectionné !" (title "Action Impossible") and gives nothing.
std::optional<PatientLu> PatientOuvertLuOuMessage();
std::optional<long long> PatientOuvertOuMessage();

// TabPat of the open Patient.mdb `patients` holds patient `numero`: for a write that names a patient,
// asked inside its transaction (the file in the write's unit) so that no workstation deletes him
// before the commit.
bool PatientPresent(platform::db::Database& patients, long long numero);

// The message alone, for an action that found no patient by other means.
void SignaleAucunPatient();

}  // namespace common
