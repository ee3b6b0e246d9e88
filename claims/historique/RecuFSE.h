#pragma once
// The receipt of one electronic claim, printed from the claims history grid's current row through the
// practice's template recufse.doc (program folder's Fichiers): the patient's social-security number
// and birth date (TabPat), the claim's practitioner's billing number (Teletrans), radiography unit
// numbers (Praticien) and card-holder name (his card image PS<code>.xml), the patient's regime, fund,
// centre and the beneficiary born on the patient's birth date (the patient's card image), the claim's
// amounts, direct-payment label and payment mode (histo) and one six-cell table row per claim line
// (detail). Saved as Word\RecuFSE<ddmmyyyy><hhmmss>.doc in the program folder, then printed; the
// progress goes to the trace file.
//
// A claim's lines are its own (NumFSE and CodePrat); the lines of an older claim, recorded without
// their practitioner, are found by the number alone. Every missing piece (no claim on the row, the
// claim gone, a missing template, bookmark, practitioner, billing number, patient, card image or
// beneficiary) is named in a message and no document is made. "Opération effectuée avec succés !" only
// once the receipt is saved and printed.
#include "common/programme/Session.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform::ui {
class FlexGrid;
}

namespace claims {

// The direct-payment label of a TiersPayant code: "1" "Aucun", "2" "Part obligatoire seule", "3"
// "Part obligatoire + Part complémentaire", "4" "Part complémentaire seule", anything else as it is.
QString LibelleTiersPayant(const QString& code);

// The sixth cell of a claim line: the radiography unit for a "Z" line (noradio below coefficient 16,
// noradiopano from 16 on), nothing for any other code.
QString AppareilRadio(const QString& code, double coefficient, const QString& noradio, const QString& noradiopano);

// What the receipt writes: the bookmarks' values in the order they are filled (name, value), then
// the lines' cells. Built by LitRecuFSE; nothing is printed there.
struct RecuFSE {
    std::vector<std::pair<QString, QString>> signets;
    std::vector<QStringList> lignes;  // six cells each
};

// The receipt of the claim (number, practitioner code, date "dd/mm/yyyy", patient number as the grid's
// cell reads it, names as the grid shows them). A missing piece gives nothing and its name in *manque
// (French).
std::optional<RecuFSE> LitRecuFSE(const QString& numFSE, const QString& codePrat, const QString& dateFSE,
                                  std::optional<common::NumeroPatient> numPatient, const QString& nom,
                                  const QString& prenom, QString* manque);

// The receipt of the grid's current row (columns 0, 1, 4, 5, 6 and 7). True once saved and printed.
bool ImprimeRecuFSE(const platform::ui::FlexGrid& grille);
// The bookmarks the receipt writes through, every one checked in the template before anything is
// written; then the receipt made of `recu` (its lines' table ending with the last line), saved and
// printed. False once a failure is told.
QStringList SignetsRecuFSE();
bool EditeRecuFSE(const RecuFSE& recu);

}  // namespace claims
