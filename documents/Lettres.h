#pragma once
// The letters of the "Se&crétariat" menu, for the current patient:
//   LettreDocument   a word-processor document the user picks (dialog on the program's Documents
//                    folder) is copied into the patient's Courrier folder under a dated name
//                    ("ddmmyyyyhhmmss.doc", the engine's dated names) and that copy is shown; the chosen
//                    file is not changed.
//   LettreEnTete     the practice's letter model Documents\ModeleDocument.doc, filed and shown so.
//   GestionDocuments a document the user picks is shown where it lies, nothing filed.
// Each first fills the letter header Documents\ModèleWord1.doc again (documents/EnTeteLettre.h), a
// failing step passed over. A filed letter shows the filled header at its bookmark "Entete"; the letter
// model must have it (SignetsLettre): one without it is refused before anything is placed, nothing filed
// nor shown. A document the user picks is filed as it is when it has no "Entete".
// A cancelled dialog ends the command without a word. The program's own models cannot be picked
// (ModelesRefuses): "Vous ne pouvez pas modifier ce fichier Word !" under "Action Impossible", nothing
// started. A refused letter and a failure to open, file or save are told with the two boxes of
// SignaleErreurDocument, the pointer back to the default. For a practitioner who does not work with the
// word processor (PratWord), each starts the outside text program with "0" and does nothing else.
#include <QString>
#include <QStringList>

namespace documents {

void LettreDocument();
void LettreEnTete();
void GestionDocuments();
// The bookmarks the letter model is written through.
QStringList SignetsLettre();

// The program's models, as Windows paths: the Documents folder's ModèleWord1, ModèleOrdonnance1,
// ModèleRelance1, ModeleLettreRelance, OrdonnanceType, Relance1 to Relance4, DevisType, ModèleDevis1
// and QuestMed, and the reminder level letters Relance1 to Relance4 of the data root's Relances folder
// where the levels are kept.
QStringList ModelesRefuses();
// True when `chemin` (a Windows path text or a native path) names one of them: compared as the files
// they name, whatever the case, the Unicode form, "..", links, or ".doc" for ".docx".
bool EstModeleRefuse(const QString& chemin);

}  // namespace documents
