#pragma once
// The prescription documents a practice receives (the installer writes the missing ones):
//   - Fichiers\ModèleOrdonnance.doc, the template: a table of one column and 55 rows whose first cell
//     holds the bookmark "Début"; the print fills the cells in order (letterhead, patient,
//     practitioner, town, date, then the posology, quantity, drug and number of lines 1 to 7);
//   - Documents\OrdonnanceType.doc, the practice's layout: the letterhead, the place and date, the
//     patient, the seven lines and the practitioner, each value in the bookmark named as its cell
//     (NomsCellulesOrdonnance), and the bookmark "Duplicata" where the duplicate's mark goes.
// The practice may edit the layout: the print fills only the bookmarks it finds there.
#include <QString>
#include <QStringList>

namespace prescriptions {

// Each writes its document at a path (Windows path text); false with *error when it cannot.
bool EcritModeleOrdonnance(const QString& windowsPath, QString* error = nullptr);
bool EcritMiseEnPageOrdonnance(const QString& windowsPath, QString* error = nullptr);
// Writes the two documents of the program folder that are missing; one line per file created.
// Returns false with *error when one cannot be written.
bool EcritModelesOrdonnance(const QString& dossierProgramme, QStringList* cree, QString* error = nullptr);

}  // namespace prescriptions
