#pragma once
// The book's word-processor documents: the templates it fills (delivered by the installer) and the
// names under which it saves what it made.
//   <programme>\Documents\ImpCarnetRDV.doc  the day's printout: a table of six columns (time, name,
//       description, then the same for the afternoon column) whose first data cell holds "DebTableau",
//       with the bookmarks "NomDocteur" and "DateJourImprimé" above it;
//   <données>\Fichiers\LISTINGABSENT.doc    the absent listing: "noprat" for the day, a table of seven
//       columns whose first data cell holds "Début";
//   <programme>\Fichiers\ModèleOrtho.doc    the letters' heading (the book's and the orthodontic
//       letters'): a table of 28 cells laid out as the top of a letter, whose first cell holds "Début";
//       cells 12 to 15 carry the model's own wording (none);
//   <programme>\Documents\AbsenceType.doc, AnnulRDV.doc  the letters: the same heading table, filled
//       by the book from the header document ModèleOrtho1.doc, the patient on a letter's lines (his
//       title, first name and name on one, his post code and town on another), then the letter's wording.
// A template already there is never overwritten.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace appointments {

namespace carnet {

// Writes the missing templates; one French line per file written. Throws nothing: a file that
// cannot be written is told in the returned lines ("Impossible d'écrire ...").
QStringList EcritModelesCarnet(const QString& cheminProgramme, const QString& cheminFichiers);

// The heading cells kept from the model (12 to 15), as the delivered model holds them.
QStringList CellulesModeleEnTete();


}  // namespace carnet

}  // namespace appointments
