#pragma once
// The outside text program, TTexte.exe in the program folder: what the document commands start for a
// practitioner who does not work with the word processor (argument "0"), and the patient record's
// questionnaire (argument "6"). It is started by argument list with that one argument, and not waited
// for; nothing else is handed over. A program that cannot be started (missing file, start refused)
// is passed over without a message: the window that asked goes on.
#include <QString>

namespace common {

// Starts <program folder>\TTexte.exe with the one argument given; true when it started.
bool LanceTexteExterieur(const QString& argument);

}  // namespace common
