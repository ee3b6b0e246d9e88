#pragma once
// Printing and previewing a prescription, for the prescription line window (its "Imp. Ordo.") and the
// prescription window Lmedic (print and preview).
//
// Every print stages its lines in the workstation's ImprimeOrdonnance (ImpressionMolvex.mdb of the
// program folder: emptied, then one row per line from the first up to the first empty one), then goes
// by the practitioner's route:
//   - word processor (PratWord): the template Fichiers\ModèleOrdonnance.doc is filled through its 55
//     cells from the bookmark "Début" and saved as Documents\ModèleOrdonnance1.doc (the values
//     document); the layout Documents\OrdonnanceType.doc receives the 55 values in its bookmarks of the
//     same names (NomsCellulesOrdonnance), is saved under the output name and printed (shown, for the
//     preview); the duplicate writes "DUPLICATA" at the bookmark "Duplicata" when the layout has one (a
//     layout without it gives two copies alike) and is saved under a name of its own. The layout is
//     opened first, with every value bookmark the print writes through (SignetsMiseEnPageOrdonnance), and the
//     template with its "Début": one that lost any is refused before anything is written, filed or
//     printed, as a failure of the word route;
//   - report (ImpressionOrdonnance, in code): the letterhead, patient, place-and-date and practitioner
//     captions over the staged rows; printed on the program's printer, or previewed.
// Then, for a print, the history comment when the practitioner's ImpressionLigneCommentaire is on
// (which the main window's history then shows).
//
// Output names never replace an earlier file: a name already taken (two prints in one second) gets
// "_2", "_3"... before its extension.
//
// Failures: a document that could not be printed or shown (no printer, no office suite) is told once,
// by the document layer, with its reason; another failure of the word route tells "Une erreur s'est
// produite, fermez Word et enregistrez de nouveau!!!" then the failure's description under
// "Description de l'erreur"; the report route tells
// that the prescription was not printed, with the reason. Nothing after the failure runs (no
// duplicate, no comment) and the caller's window stays open.
#include "common/documents/EnTeteDocument.h"
#include "platform/print/Report.h"
#include "prescriptions/Ordonnance.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace prescriptions {

// How the duplicate is made: none, asked after the first copy (line window), or made at once.
enum class RegleDouble { Aucune, Demande, Automatique };

struct DemandeImpressionOrdonnance {
    std::vector<LigneOrdonnance> lignes;  // the window's lines; staging stops at the first empty one
    RegleDouble regle = RegleDouble::Aucune;
    bool apercu = false;          // show without printing: no duplicate, no comment
    bool dossierPatient = false;  // the output goes to the patient's Ordonnance folder (prescription window)
    QString commentaire;          // the history comment's text
};

// Runs the print or preview for the current patient and practitioner of the main window. True when it
// went to its end (the caller then closes, for a print); false after a failure, which was told.
bool LanceImpressionOrdonnance(const DemandeImpressionOrdonnance& demande);

// The print of the prescription line window ("Imp. Ordo."), once its line is saved: today's
// prescriptions of the patient by the practitioner (the first seven), each with the posology of
// LitPosologieImpression; the output in the program folder's Word folder; the duplicate asked when
// the practitioner's ImprimeDouble is on; the comment "Impression Ordonnance ". The current patient is
// read first (common::PatientOuvertLuOuMessage): one deleted elsewhere prints nothing. True when it went
// to its end (the line window then closes).
bool ImprimeOrdonnanceDuJour();

// ---- Parts, for tests and the main window's template menu ----
// Empties ImprimeOrdonnance and stages the lines (quantity " " when empty); returns the rows staged.
std::vector<LigneOrdonnance> PrepareImprimeOrdonnance(const std::vector<LigneOrdonnance>& lignes);
// The staged rows, by the numeric value of NumLigne.
std::vector<LigneOrdonnance> LitImprimeOrdonnance();

// The report's captions.
using EnTeteOrdonnance = common::EnTeteDocument;
EnTeteOrdonnance LitEnTeteOrdonnance(long long numPatient, long long praticien);
platform::print::ReportDefinition DefinitionImpressionOrdonnance(const EnTeteOrdonnance& e);
platform::print::ReportData DonneesImpressionOrdonnance();

// The 55 cells of the template in order: a value to write, or nothing for a line cell passed over.
std::vector<std::optional<QString>> CellulesModeleOrdonnance(std::optional<common::NumeroPatient> numPatient,
                                                             long long praticien);
// The names of the 55 cells, which are also the layout's bookmark names: "Entete1".."Entete15",
// "PatientTitre", "PatientNom", "PatientPrenom", "PatientAdresse1", "PatientAdresse2",
// "PatientCodePostal", "PatientVille", "PraticienTitre", "PraticienNom", "PraticienPrenom", "Ville",
// "Date", "Posologie1".."Posologie7", "Quantite1".."Quantite7", "Medicament1".."Medicament7",
// "NumLigne1".."NumLigne7".
const QStringList& NomsCellulesOrdonnance();
// The bookmarks the print writes its values through in the layout: the 55 names.
QStringList SignetsMiseEnPageOrdonnance();


// The documents' places in the program folder.
QString CheminModeleOrdonnance();      // Fichiers\ModèleOrdonnance.doc
QString CheminValeursOrdonnance();     // Documents\ModèleOrdonnance1.doc
QString CheminMiseEnPageOrdonnance();  // Documents\OrdonnanceType.doc

}  // namespace prescriptions
