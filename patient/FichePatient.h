#pragma once
// The patient sheet (F8 in the patient record): the patient is staged alone in the Patient table of the
// program's ImpressionPatients.mdb, the sheet template "FichePatient.doc" of the program's Fichiers
// folder is filled at its bookmarks, printed, and kept in the program's Word folder as
// "FichePatient<ddmmyyyy><hhmmss>.docx".
#include "common/documents/FichePatientTextes.h"

#include <QDateTime>
#include <QString>
#include <utility>
#include <vector>

namespace patient {

// Fills the template with `textes` (a template that lost one of common::SignetsFichePatient is refused
// before anything is written), files it as "Word\FichePatient<ddmmyyyy><hhmmss>.doc" of the program
// folder and prints one copy. False with *erreur
// (French) when the template, a bookmark or the save failed; *erreur empty when the print failed (the
// print has told the user).
bool ImprimeFichePatient(const std::vector<std::pair<QString, QString>>& textes, QString* erreur);

// ---- Medical questionnaire ----
// Whether the practitioner works with the word processor (Word of his Praticien row; false without one).
bool LitPraticienUtiliseWord(const QString& codePrat);
// The questionnaire through the word processor: "QuestMed.doc" of the program's Documents folder,
// saved as "Quest<ddmmyyyy><hhmmss>.docx" in the Word folder, then printed. False with *erreur (French,
// empty when the print has told the user itself).
bool ImprimeQuestionnaire(QString* erreur);
// The exchange records of the outside text program: record 1 of TTexte (data folder) takes the
// practitioner's number as a 16-bit integer, the flag of record 1 of RecTText (program folder) becomes
// "NON", its text kept. File errors are ignored, as the text program's road always did.
void EcritEchangeTTexte(int numeroPraticien);

}  // namespace patient
