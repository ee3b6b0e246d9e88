#pragma once
// The current patient's history printed: whole ("&Edition") or from a day on ("Edition &à partie d'une
// Date"), with or without the amounts, through the current practitioner's route. One staging serves
// both menus and both routes: ImprimeHisto of the workstation's ImprimeHisto.mdb is emptied and refilled
// from AffichageHisto (the lines dated from the day on, every kind), by day, time, kind and number, the
// label after three blanks, in one transaction. The line's number and its sheet's letter are staged for
// the word processor only: the report route leaves them empty.
//   - word processor: the history letterhead (Fichiers\ModèleWord.doc, 25 lines) is filled again and
//     stored as Documents\ModèleWord1.doc, then Documents\ImprimeHistorique.doc (the letterhead at its
//     "Entete") gets one row of nine cells per line from its "Début" (the day "dd/mm/yyyy", the label,
//     the national code, the coefficient, the teeth, the practitioner, the amount and the balance or
//     two empty cells, the sheet's letter or the cell left as it is), is saved as Word\edit<ddmmyyyy>
//     <hhmmss>.doc (a document filed in the same second gets its own name) and printed. The print has a
//     word processor of its own: what the main window's holds (a type document open for editing) is
//     left alone.
//   - report: ImpressionHistorique (7 columns) or ImprimeHistoSansMontant (6), the patient's block in
//     its header, its title "HISTORIQUE PATIENT" (from a day: "HISTORIQUE PATIENT DU " and the day as
//     typed), the days shown "dd/mm/yyyy".
// A failure is told in French (the word processor through SignaleErreurDocument, the printing by the
// layer that failed) and the pointer restored.
//
// "Gestion &Impression Historique": when the current practitioner works with the word processor, the
// history letterhead is filled again in a word processor newly started in the main window's place, then
// the history type document is opened there and shown for the user to edit (its bookmarks kept).
// Without the word processor nothing is done.
#include "platform/print/Report.h"

#include <QString>
#include <optional>
#include <vector>

namespace common {

void GereImpressionHistorique();

// One line of ImprimeHisto as staged.
struct LigneImprimeHisto {
    QString numLigne, date, heure, libelle, codeSecu, coefficient, montant, praticien, dents, solde;
    std::optional<QString> lettre;  // nothing: the line has none
};
enum class RouteImpressionHisto { Word, Rapport };
// Empties ImprimeHisto and stages the history's lines dated from `depuis` ("yyyymmdd"; empty: all), for
// the route that prints them (Rapport: NumLigneHisto and retienlettress left empty).
std::vector<LigneImprimeHisto> PrepareImprimeHisto(const QString& depuis = QString(),
                                                   RouteImpressionHisto route = RouteImpressionHisto::Word);

platform::print::ReportDefinition DefinitionImpressionHistorique(bool montants, const QString& blocPatient,
                                                                 const QString& titre);
platform::print::ReportData DonneesImpressionHistorique();

// The bookmarks the word-processor route writes through in Documents\ImprimeHistorique.doc: a type
// document that lost one is refused before anything is placed, nothing saved nor printed.
QStringList SignetsImpressionHistorique();

// Prints the history (`depuisSaisi`: the first day as typed, "dd/mm/yyyy"; empty: the whole history).
// True when it went to the printer. The current patient is read first: with none, or one deleted on
// another workstation, it is refused as common::PatientOuvertLuOuMessage tells it, nothing printed.
bool ImprimeHistorique(bool montants, const QString& depuisSaisi = QString());

}  // namespace common
