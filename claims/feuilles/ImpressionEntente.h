#pragma once
// Printing the agreement forms on their pre-printed paper, placed on the 144 x 240-twip grid of
// claims/feuilles/ImpressionPosition.h with the margins, the fonts and the practitioner's position file of the
// care sheets (claims/feuilles/ImpressionFeuilleSoins.h). Each call prints one copy as one print job and reads
// every setting again; a form whose top margin would put it off the page prints nothing and says so.
// The print routines take what the form prints (filled by its window, FentN or EntExeN, from what it
// shows) and the print settings, so that they run without a window.
#include "claims/feuilles/ImpressionFeuilleSoins.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace claims {

// ---- The prior-agreement request (FentN) ----
// The texts of the prosthesis lines a print of the request hands back for its history comment: the
// teeth of Dent1, Dent2, Dent4, Dent5 and Dent6 trimmed, and "Haut", "Bas" or "HautBas" as the PBM
// supplement's arch boxes are ticked.
struct TextesProthesesEntente {
    QString DentsPRH, DentsPRB, ArcadesPBM, DentsCPouDM, DentsCOI, DentsTEN;
};

// The request's adjustment in twips: the second item of the practitioner's position file, read by its
// leading number (no digits: 0) and rounded; 0 when the file is missing, held or has one item only.
int LitDecalageEntentePosFss(const QString& pratEnCours);
// The date line's offset in grid lines (record 1 of Filidate, a typed value): 0 when the file is
// missing or empty; nothing when the value does not read as a number (the date is then not printed).
std::optional<double> LitDecalageLigneDate();

// What the request's front page prints: the boxes of FentN under their names, trimmed where printed.
struct EntentePrealableImprimee {
    QString praticien;  // whose settings are read ("01")
    QString NbrDemande, CotTotal, nompren, DateNais, NumImmat;
    QString DateProp;  // empty: the mask untouched
    bool XR = false, XHr = false, XAtmp = false, XAld = false, XOui = false, XNon = false, ArcadeComp = false;
    std::array<QString, 4> FormulePth;
    bool X1 = false, X2 = false, XHaut = false, XBas = false, X4 = false, X5 = false, X6 = false;
    QString Dent1, Coeff1, Dent2, Coeff2, Coeff3, Dent4, Coeff4, Dent5, Coeff5, Dent6, Coeff6;
    std::array<QString, 2> Motif1, Motif2;
    QString Nature, Siege, Coeff7, observation;
};
// The request's settings: the forms' fonts, the offset in twips (MargeHPth lines plus the
// practitioner's adjustment), the date line's offset and preference 1 (no dental formula).
struct ReglagesImpressionEntente {
    QString policeNormale, policeCondensee;
    int decalage = 0;
    std::optional<double> decalageDate = 0.0;
    bool sansFormule = false;
};
ReglagesImpressionEntente LitReglagesImpressionEntente(const QString& pratEnCours);

// One copy of the request's front page, with the settings given or read for its practitioner. Gives
// the prosthesis texts above once printed; nothing when nothing was printed (off the page, or the
// printer failed).
std::optional<TextesProthesesEntente> ImprimeEntentePrealable(const EntentePrealableImprimee& f,
                                                              const ReglagesImpressionEntente& r);
std::optional<TextesProthesesEntente> ImprimeEntentePrealable(const EntentePrealableImprimee& f);

// ---- The executed-agreement sheet (EntExeN) ----
// One of the sheet's nine lines as it prints; a blank date is a free line, left out.
struct LigneEntenteImprimee {
    QString date, dent, designation, at, ald, depassement;
    bool rno = false;
};
// What the executed-agreement form prints.
struct EntenteExecuteeImprimee {
    QString praticien;  // the sheet's practitioner ("01"), whose settings are read
    QString nomPrenom;
    std::vector<LigneEntenteImprimee> lignes;
    QString totalCoefficients;
    std::optional<platform::Currency> total;  // the sheet's total; nothing when it shows none
    QString datePaie;         // empty: the mask untouched (a duplicate's)
    bool actesSeuls = false;  // "Uniquement les Actes"
    bool avantValidation = false;  // validated once printed: a refusal says it is not validated
};
// One copy of the executed-agreement form, at MargeHSS lines plus the care sheets' adjustment, with the
// settings given or read for the sheet's practitioner. False when nothing was printed (the form would
// leave the page, or the printer failed).
bool ImprimeEntenteExecutee(const EntenteExecuteeImprimee& f, const ReglagesImpressionFeuille& r);
bool ImprimeEntenteExecutee(const EntenteExecuteeImprimee& f);

}  // namespace claims
