#pragma once
// The version check of the start: every workstation must run the version the shared data were set up
// with (Version.MDB of the data folder); the server (the workstation whose program folder is the data
// root) is offered a newer downloaded version instead.
//
// What the main window does with it: once ChargeChemins() has set the folder globals, the start calls
// VerifVersionMajMolvex(); when it returns false the start ends the program at once (the user was
// told why: an update to install, a version that could not be checked).
#include <QString>

// True when the start goes on; false when the program must end.
bool VerifVersionMajMolvex();

// A version text read as a decimal number whose separator is the point ("5.12" is 5.12, "5.2" is
// greater than "5.12", "5.10" equals "5.1"). An empty text or one that is no number raises the
// conversion error (platform::db::DbError 13, "Incompatibilité de type").
double VersionVersNombre(const QString& version);

// The update installer of a version: "MAJ Molvex <version>.exe" in the folder given (Windows path
// text); empty when the version text would lead out of that folder.
QString InstalleurMiseAJour(const QString& dossierImpression, const QString& version);
