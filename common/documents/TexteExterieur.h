#pragma once
// The outside text program, TTexte.exe in the program folder: what the document commands start for a
// practitioner who does not work with the word processor (argument "0"), and the patient record's
// questionnaire (argument "6"). It is started by argument list with that one argument, and not waited
// for; nothing else is handed over. A program that cannot be started (missing folder or file, start
// refused) is told in one box that names it in the practice's form ("C:\Molvex\TTexte.exe"), says why,
// and names the practitioner's box that sends his documents to the word processor instead; the command
// that asked then reports nothing as done.
#include <QString>

namespace common {

// Starts <program folder>\TTexte.exe with the one argument given; true when it started, false after
// the box that tells why it did not.
bool LanceTexteExterieur(const QString& argument);

}  // namespace common
