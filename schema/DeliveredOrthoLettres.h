#pragma once
// The orthodontic letters' documents a practice receives, in the program folder (their letterhead
// master, Fichiers\ModèleOrtho.doc, is the one the appointment book's letters share, written with
// theirs):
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

// Writes each missing document through `write` (the path and the maker), as the delivered files do.
using OrthoDocumentWriter = std::function<void(const QString& path, const std::function<bool(const QString&, QString*)>& make)>;
void writeOrthoDocuments(const QString& programFolder, const OrthoDocumentWriter& write);

}  // namespace schema
