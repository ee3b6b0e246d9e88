#pragma once
// The workstation's databases copied at quit time, and the backup and restore programs of the
// program folder.
//
// What the main window does with it:
//   - its quit operation, once the practitioner is stored, calls CopieBasesPoste(): the eleven
//     databases of CheminProgramme\Fichiers are copied, in order, into "c:\MolvexKorsa\Impression\";
//     a missing source or a missing target folder skips that copy, silently (the folder is not made);
//   - its backup and restore items call NoteDerniereSauvegarde() (the backup items, before starting
//     the program) and LanceProgrammePoste("SauvMolvex.exe"), ("RestaureMolvex.exe"),
//     ("RestaureMolvexMesDoc.exe") or ("SauvegardeKORSA.exe"); a program that cannot be started is
//     ignored, and the item ends the program or not as it does.
#include <QString>
#include <QStringList>

namespace mainwindow {

// The exit copy list, in copy order.
QStringList BasesCopieSortie();
// "c:\MolvexKorsa\Impression".
QString DossierCopieSortie();

// Copies the exit copy list; each database is released (its handle closed) before it is copied.
// Returns the number of databases copied. Never raises.
int CopieBasesPoste();

// Writes today's date ("dd/mm/yyyy", from the services' clock) into DateDerniereSauv of the first row
// of DerniereSauvegarde in CheminFichiers\LastSave.mdb; adds no row. False when nothing was written
// (no row, or the database could not be written). Never raises.
bool NoteDerniereSauvegarde();

// The program of that name in the program folder ("SauvMolvex.exe"): the file as named, or the same
// name without ".exe" (the programs of this platform carry no extension), else the program of that
// name beside the running one (an installation whose programs were not copied into the folder);
// empty when none exists.
QString ProgrammePoste(const QString& nomProgramme);
// Starts it by its path (CheminProgramme\nomProgramme when neither file exists), no argument, no
// wait. False when it could not be started.
bool LanceProgrammePoste(const QString& nomProgramme);

}  // namespace mainwindow
