#pragma once
// The letterhead block of the history and fee-note documents, in its two stages: the fill opens a
// master of the program folder (its name given from the program folder, "\Fichiers\ModèleWord.doc")
// and writes, from its "Début", the session practitioner's N letterhead lines, the current patient, the
// practitioner, the practice's town and the day's date (common/documents/ModeleEnTete.h); the save
// stores it under the model's name ("\Documents\ModèleWord1.doc") and closes it, the word processor going
// on with no document of the block open. A command may do work of its own between the two stages.
//
// The first failure (master, bookmark, base, save) raises its DbError, whose French description the
// command tells (common::SignaleErreurDocument or a message of its own). A missing row never shifts a
// value: it gives empty cells.
#include "common/programme/Session.h"

#include <QString>
#include <optional>

namespace common {

class ApplicationWord;

// Fills the master in `word`; the selection is left in the date's cell.
void RemplitEnteteWord(ApplicationWord& word, const QString& modele, int lignes);
// Saves the filled master under `enregistre` and closes it.
void EnregistreEnteteWord(ApplicationWord& word, const QString& enregistre);

// The patient's block of the reports' headers: "Titre  Nom  Prenom", a line feed, the two address lines
// each on its line, then "CodePostal  Ville"; `nom` gets its first line. Both are empty when the patient
// has no row (no patient, or gone).
QString BlocPatientEnTete(std::optional<NumeroPatient> patient, QString* nom = nullptr);

}  // namespace common
