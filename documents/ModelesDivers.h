#pragma once
// The "Di&vers" menu's document commands: each opens one of the practice's type documents in the word
// processor for the user to edit, after filling its letterhead model again for the current patient and
// practitioner (common/documents/ModeleEnTete.h):
//   GestionOrdonnance   Fichiers\ModèleOrdonnance.doc -> Documents\ModèleOrdonnance1.doc: the 27
//                       letterhead cells, then the lines of the workstation's last printed prescription
//                       (ImprimeOrdonnance, in line order) as four groups of seven cells: posology,
//                       quantity, drug, line number; the cells past the lines keep the model's text.
//                       Then Documents\OrdonnanceType.doc is shown.
//   GestionHonoraires   Fichiers\ModèleHonnoraire.doc -> Documents\ModèleHonnoraire1.doc (27 cells), then
//                       Documents\HonnoraireType.doc.
//   GestionDevis        Fichiers\ModèleDevis.doc -> Documents\ModèleDevis1.doc (27 cells), then
//                       Documents\DevisType.doc.
// These three do nothing for a practitioner who does not work with the word processor (PratWord); they
// replace the main window's word processor and leave it holding the shown type document.
//   GestionNouveauDevis the quote model as GestionDevis, the workstation's quote staging table
//                       ImprimeDevis (where the quote window stages its lines) emptied, then the filled
//                       model and Documents\NouveauDevis.doc both shown, in a word processor of its own:
//                       whatever PratWord holds, with the pointer and the main window's word processor
//                       left as they are.
//   GestionQuestionnaire Documents\QuestMed.doc shown in place, whatever PratWord holds.
// A type document opened to be edited keeps its bookmark "Entete". A failure (a model, a base, a save)
// is told with the two boxes of SignaleErreurDocument; a document that cannot be shown has been told by
// the word processor already.
namespace documents {

void GestionOrdonnance();
void GestionHonoraires();
void GestionDevis();
void GestionNouveauDevis();
void GestionQuestionnaire();

}  // namespace documents
