#pragma once
// What the claims documents share: the saved document's name and the end of a document (save,
// print, success message).
#include <QString>

namespace platform::word {
class WordDocument;
}

namespace claims {

// Saves the document as a new dated document of the program folder's Word folder,
// <prefix><ddmmyyyy><hhmmss>.doc ("_2", "_3"... when taken: common::EnregistreDocumentDate), and prints it. A failure is told ("Impossible
// d'imprimer <quoi> :" and why, or the word layer's own message for the print) and gives false.
bool EnregistreEtImprimeFSE(platform::word::WordDocument& doc, const QString& prefixe, const QString& quoi);
// "Opération effectuée avec succés !" under the title "Message", the default mouse pointer back.
void AfficheSuccesFSE();
// EnregistreEtImprimeFSE, then the success message; true once saved and printed.
bool TermineDocumentFSE(platform::word::WordDocument& doc, const QString& prefixe, const QString& quoi);

// Tells the user that a document could not be made: "Impossible d'imprimer <quoi> :" and why. False.
bool EchecDocumentFSE(const QString& quoi, const QString& pourquoi);

}  // namespace claims
