#pragma once
// What the claims documents share: the saved document's name and the end of a document (save,
// print, success message).
#include <QString>

namespace platform::word {
class WordDocument;
}

namespace claims {

// A new document name in the program folder's Word folder: <prefix><ddmmyyyy><hhmmss>.doc. A document
// of that name saved already (in the same second) keeps its file: the new one takes "_2", "_3"...
// after the time. The name is taken at once (an empty file is left under it), so that two documents
// made at the same moment, on one workstation or two, never share it.
QString NomDocumentFSE(const QString& prefixe);

// Saves the document under NomDocumentFSE(prefixe) and prints it. A failure is told ("Impossible
// d'imprimer <quoi> :" and why, or the word layer's own message for the print) and gives false.
bool EnregistreEtImprimeFSE(platform::word::WordDocument& doc, const QString& prefixe, const QString& quoi);
// "Opération effectuée avec succés !" under the title "Message", the default mouse pointer back.
void AfficheSuccesFSE();
// EnregistreEtImprimeFSE, then the success message; true once saved and printed.
bool TermineDocumentFSE(platform::word::WordDocument& doc, const QString& prefixe, const QString& quoi);

// Tells the user that a document could not be made: "Impossible d'imprimer <quoi> :" and why. False.
bool EchecDocumentFSE(const QString& quoi, const QString& pourquoi);

}  // namespace claims
