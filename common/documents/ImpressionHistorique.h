#pragma once
// The history's documents through the word processor. "Gestion &Impression Historique": when the
// current practitioner works with the word processor, the history letterhead (Fichiers\ModèleWord.doc,
// 25 lines, stored as Documents\ModèleWord1.doc) is filled again for the current patient in a word
// processor newly started in the main window's place, then the history type document
// Documents\ImprimeHistorique.doc is opened there and shown for the user to edit (its bookmarks kept).
// Without the word processor nothing is done. A failure is told (SignaleErreurDocument), the pointer
// restored.
namespace common {

void GereImpressionHistorique();

}  // namespace common
