#pragma once
// The current patient's reminder letter ("&Relance Patient en cours" of the main window's "Se&crétariat"
// menu). For a practitioner who works with the word processor:
//   - the letter's number n is the patient's stored reminder level + 1 (1 without a Relances row);
//   - the reminder header "\Fichiers\ModèleRelance.doc" is filled (letterhead, patient, practitioner,
//     town, date, the balance |MontantHis| as "##,##0.00", n) and saved as
//     "\Documents\ModèleRelance1.doc";
//   - the level letter n, where the reminder levels are kept (followup/LettresRelance.h), is opened, the
//     filled header placed at its bookmark "Entete", or, in a letter made before, its own header table
//     (bookmark "Début") given the same values; a letter that has neither is refused before anything is
//     placed; it is filed as "Num<n>_<ddmmyyyyhhmmss>.doc" in the patient's Relance folder (the engine's
//     dated names) and printed;
//   - only then one unit records it: NumRelance set to n (never lowered, the row made when missing),
//     DateRelance today, and, with the practitioner's option ImpressionLigneCommentaire2, the comment
//     "Création Relance n°<n>" and its history line under the comment's own key.
// A missing level letter: "La lettre de Relance n°<n> n'existe pas !" and "Veuillez la créer par Divers >
// Gestion Lettres de Relance avant d'effectuer les relances !!!"; a missing header model: its own message; any other failure the two
// boxes of SignaleErreurDocument (a print failure is told by the word processor). After any of them
// nothing is recorded, so the next run asks the same level, and the history is left as it is.
// The main window's word processor is quit at the end. The comment written, the history shows it in
// the view the window has (the 800x600 window: its last lines).
#include "common/programme/Session.h"

#include <QDateTime>
#include <QString>

namespace followup {

void RelancePatientEnCours();

// The record of a reminder letter n made for a patient (one unit over RelancesKorsa, Commentaires and the
// workstation's history): the level becomes n unless it is higher already; with the practitioner's
// option the comment and its history line. Returns whether the comment was written. A patient TabPat no
// longer holds (read in the unit) is refused as DbError, nothing written.
bool EnregistreLettreRelance(common::NumeroPatient numPatient, long n, long long praticien,
                             const QString& codePraticien, const QDateTime& quand);

}  // namespace followup
