#pragma once
// The quote header: the quote commands that go through the word processor begin by filling the master
// "Fichiers\ModèleDevis.doc" (the letterhead's 15 lines, the current patient, the practitioner, the
// practice's town, the date: common/documents/ModeleEnTete.h) in the word processor of their run, and,
// once the quote lines are staged, store it as "Documents\ModèleDevis1.doc" and close it. A failure
// raises its error (the command tells it with common::SignaleErreurDocument).
namespace common {
class ApplicationWord;
}

namespace quotes {

// Opens and fills the master for the session's practitioner and patient; the selection is left in the
// cell after the date.
void RemplitEnteteDevis(common::ApplicationWord& word);
// Stores the filled master under its fixed name and closes it; the word processor goes on.
void EnregistreEnteteDevis(common::ApplicationWord& word);

}  // namespace quotes
