#pragma once
// Printing the care sheet onto the pre-printed national form, French or Monaco, by placing each value
// at a row and a column of the 144 x 240-twip grid (claims/feuilles/ImpressionPosition.h). The print routines
// take what the sheet prints (FeuilleSoinsImprimee, filled by the care-sheet window FssN from what it
// shows) and the print settings, so that they run without a window.
//
// The settings are read again for every copy: the fonts of the workstation's Impression.mdb (positions
// in the printer's font list), the top margin MargeHSS and the font sizes of MargesImpression, the
// practitioner's position file PosFss.<code> (its first item: the sheet's adjustment in twips),
// preference 5 (the practitioner's message on the French sheet) and the practitioner's row.
#include "platform/core/Currency.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace claims {

struct ReglagesImpressionFeuille {
    QString policeNormale, policeCondensee;  // empty: the printer's current font
    int decalage = 0;                        // twips: MargeHSS x 240 + the position file's adjustment
    bool message = false;                    // preference 5
    bool praticienTrouve = false;
    QString message6, noradio, noradiopano, titre, nom, prenom;
};
// The items of the practitioner's position file PosFss.<code>, in their order (quotes removed): nothing
// when the file is missing; an empty list, with *inaccessible set, while another workstation holds it
// after a few tries a little apart.
std::optional<QStringList> LitElementsPosFss(const QString& pratEnCours, bool* inaccessible = nullptr);
// The practitioner's adjustment from the position file: nothing when the file is missing or empty;
// while another workstation holds it, a few tries apart, then 0 with a trace entry.
std::optional<int> LitDecalagePosFss(const QString& pratEnCours);
// The forms' normal and condensed fonts: the names at the positions NormFss and Condfss of the first
// row of Imprime (Impression.mdb) in the printer's font list; empty (the printer's current font) when
// there is no row or no such position. False, with a trace entry, when the table cannot be read.
bool LitPolicesFormulaires(QString& normale, QString& condensee);
// Reads every setting; a failing read is skipped (its setting keeps its default).
ReglagesImpressionFeuille LitReglagesImpressionFeuille(const QString& pratEnCours);

// The practitioner's text (message6) at the top of the national forms: from row 2 at column 38, in
// lines of 20 columns, down to the first blank line; LigneCourante ends on the row below it.
void ImprimeMessagePraticien(const QString& message, int decalage);
// One of the sheet's 20 lines as it prints.
struct LigneFeuilleImprimee {
    QString date, dent, designation, at, ald, ordonnance, depassement;
    bool rno = false;
    bool barree = false;  // taken out of the sheet
    // The act's family, amount and coefficient: the Monaco form's totals by family group.
    QString famille, coefficient;
    platform::Currency montant;
};
// What the care sheet prints.
struct FeuilleSoinsImprimee {
    QString praticien;  // whose settings are read ("01")
    std::vector<LigneFeuilleImprimee> lignes;
    std::optional<QString> nomPatient;  // "NOM Prénom"; none: no name printed
    QString totalCoefficients;          // the key-letter summary
    std::optional<platform::Currency> total;  // the sheet's total; nothing when it shows none
    QString totalLettresEuro, totalLettresFrancs;  // the total in words, refreshed by the preparation
    QString datePaie;
    bool actesSeuls = false;  // "Uniquement les Actes"
    bool avantValidation = false;  // validated once printed: a refusal says it is not validated
    bool uneBarree() const;
};

// Refreshes the payment date (today; the date the duplicate collection put there while a duplicate is
// pending) and the two totals in words, from the total; clears DuplicataEnCours.
void PrepareImpressionFeuilleSoins(FeuilleSoinsImprimee& f);
// One copy of the sheet on the program's printer, with the settings given, or read for the sheet's
// practitioner. A sheet with a line taken out is prepared first (the caller shows the refreshed date
// and words). False when nothing was printed (the form would leave the page, or the printer refused it:
// told with why and where it is kept, claims/feuilles/ImpressionPosition.h TermineCopie).
bool ImprimeFeuilleSoins(FeuilleSoinsImprimee& f, const ReglagesImpressionFeuille& r);
bool ImprimeFeuilleSoins(FeuilleSoinsImprimee& f);
bool ImprimeFeuilleSoinsMonaco(FeuilleSoinsImprimee& f, const ReglagesImpressionFeuille& r);
bool ImprimeFeuilleSoinsMonaco(FeuilleSoinsImprimee& f);

}  // namespace claims
