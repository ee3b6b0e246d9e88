#pragma once
// The orthodontic letters' documents a practice receives, in the program folder (their letterhead
// master, Fichiers\ModèleOrtho.doc, is the one the appointment book's letters share, written with
// theirs):
//   Documents\<body>.doc       the eleven letter bodies (ConsentementEnfant, ConsentementAdulte,
//                              RenouvEnfant, RenouvAdulte, RecontactEnfant, RecontactAdulte,
//                              HonoraireEnfant, HonoraireAdulte, Remerciement1, Remerciement2,
//                              ExcuseAbsence), each laid out as a letter to its addressee: the bookmark
//                              "Cellule<n>" shows cell n of the filled heading (Documents\ModèleOrtho1.doc)
//                              where that letter wants it: the letterhead's lines at the top left; in an
//                              envelope's window the parent (cells 11 to 14, the child letters), the
//                              treating doctor (cell 12, the thank-you letters) or the patient (16 to 22,
//                              the others); under it the town and date (26, 27), a "Patient :" line
//                              (16 to 18) when the letter is to someone else, the diagnosis (11) in the
//                              thank-you letters; the practitioner (23 to 25) under the signature. The
//                              salutation of the letters to a patient or parent is at "Appel".
//   Fichiers\DevisOrtho.doc, ObligationsAdulte.doc, ObligationsEnfant.doc   the ready letters and
//                              their name bookmarks.
#include <QString>
#include <functional>

namespace schema {

// Writes each missing document through `write` (the path and the maker), as the delivered files do.
using OrthoDocumentWriter = std::function<void(const QString& path, const std::function<bool(const QString&, QString*)>& make)>;
void writeOrthoDocuments(const QString& programFolder, const OrthoDocumentWriter& write);

}  // namespace schema
