#pragma once
// The automatic payments: the receipts that the claims state update posts to the receipts journal
// (TabRecet of Recette.mdb) with the label "automatique", listed by practitioner and period, and their
// listing printed through the practice's template LISTINGREGLEMENTS.doc of the data folder.
//
// Reads raise DbError to the caller. The listing tells the user of every failure (a missing
// template or bookmark, a file that cannot be written, no office suite) and shows no success message
// then; the template itself never changes.
#include <QString>
#include <QStringList>
#include <vector>

namespace claims {

// One automatic payment as the listing shows it (the seven columns of the grid).
struct LigneReglementAuto {
    QString date;        // "dd/mm/yyyy"
    QString praticien;   // Rcodepraticien
    QString nom;         // RNomPat
    QString prenom;      // RPrenomPat
    QString numPatient;  // RNoPat
    QString montant;     // MontantEuro as stored
    QString libelle;     // Rlibelle
};

// The practitioner codes of Praticien (Param.mdb), in table order.
QStringList LitCodesPraticiensReglements();

// The automatic payments of the given practitioner codes dated from `debut` to `fin` ("yyyymmdd",
// both included, compared as whole numbers), latest first; two payments of one day keep the journal's
// order. The codes go in as bound values: whatever was typed in the practitioner box is a code only.
// No code, or a start after the end: nothing.
std::vector<LigneReglementAuto> LitReglementsAuto(const QStringList& codes, const QString& debut, const QString& fin);

// The sum of the amounts (decimal comma or point; a text that is no number counts nothing), "#0.00"
// with the workstation's decimal separator: "12,5" and "30" give "42,50"; no amount gives "0,00".
QString CalculeTotalReglementsAuto(const QStringList& montants);

// The listing: one table row of seven cells per payment from the bookmark "Début", the total at
// "Total", the two dates as typed at "DateD" and "DateF"; saved as Word\ListingRegl<ddmmyyyy><hhmmss>
// in the program folder, then printed; the table ends with the last payment's row. A template that lost
// one of SignetsListingReglementsAuto is refused, named, before anything is written. True once saved and
// printed (the success message shown).
QStringList SignetsListingReglementsAuto();
bool ImprimeListingReglementsAuto(const std::vector<QStringList>& lignes, const QString& dateDebut,
                                  const QString& dateFin);

}  // namespace claims
