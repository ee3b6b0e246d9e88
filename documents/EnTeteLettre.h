#pragma once
// The letter header: before a letter of the "Se&crétariat" menu is opened, the master
// "Fichiers\ModèleWord.doc" is filled again (the letterhead's 25 lines, the current patient, the
// practitioner, the practice's town, the date: common/documents/ModeleEnTete.h) and stored as
// "Documents\ModèleWord1.doc", in a word processor newly started in the main window's place for it.
// Nothing is told: a step that fails is passed over and the cells it could not write keep the master's
// text; without a current patient the patient's cells keep it too.
#include <QString>

namespace common {
class ApplicationWord;
}

namespace documents {

// Returns the main window's new word processor, which holds no document, for the letter to open its own.
// A master that is there but lost a bookmark the header writes through ("Début", the addressee's all or
// none) is refused: nothing is filled, and *refus (when asked) says why, for the letter to be refused too.
common::ApplicationWord& RafraichitEnTeteLettre(QString* refus = nullptr);

}  // namespace documents
