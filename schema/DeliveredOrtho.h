#pragma once
// The orthodontic letters' documents a practice receives, in the program folder:
//   Fichiers\ModèleOrtho.doc   the letterhead master: a table of 27 cells from the bookmark "Début"
//                              (letterhead lines 1-10; the addressee, 5 cells; the patient, 7; the
//                              practitioner, 3; the town; the date);
//   Documents\<body>.doc       the eleven letter bodies (ConsentementEnfant, ConsentementAdulte,
//                              RenouvEnfant, RenouvAdulte, RecontactEnfant, RecontactAdulte,
//                              HonoraireEnfant, HonoraireAdulte, Remerciement1, Remerciement2,
//                              ExcuseAbsence), each beginning with the bookmark "Entete" where the
//                              filled letterhead goes;
//   Fichiers\DevisOrtho.doc, ObligationsAdulte.doc, ObligationsEnfant.doc   the ready letters and
//                              their name bookmarks.
#include <QString>
#include <functional>

namespace schema {

bool writeOrthoLetterheadTemplate(const QString& windowsPath, QString* error = nullptr);

// Writes each missing document through `write` (the path and the maker), as the delivered files do.
using OrthoDocumentWriter = std::function<void(const QString& path, const std::function<bool(const QString&, QString*)>& make)>;
void writeOrthoDocuments(const QString& programFolder, const OrthoDocumentWriter& write);

}  // namespace schema
