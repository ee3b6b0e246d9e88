#pragma once
// Printing the agreement forms on their pre-printed paper, placed on the 144 x 240-twip grid of
// claims/ImpressionPosition.h with the margins, the fonts and the practitioner's position file of the
// care sheets (claims/ImpressionFeuilleSoins.h). Each call prints one copy as one print job and reads
// every setting again; a form whose top margin would put it off the page prints nothing and says so.
#include <QString>
#include <optional>

namespace claims {

class EntExeN;
class FentN;

// ---- The prior-agreement request (FentN) ----
// Texts of the prosthesis lines recorded by every print of the request, for its history comment:
// the teeth of Dent1, Dent2, Dent4, Dent5 and Dent6 trimmed, and "Haut", "Bas" or "HautBas" as the
// PBM supplement's arch boxes are ticked.
extern QString DentsPRH, DentsPRB, ArcadesPBM, DentsCPouDM, DentsCOI, DentsTEN;

// The request's adjustment in twips: the second item of the practitioner's position file, read by its
// leading number (no digits: 0) and rounded; 0 when the file is missing, held or has one item only.
int LitDecalageEntentePosFss(const QString& pratEnCours);
// The date line's offset in grid lines (record 1 of Filidate, a typed value): 0 when the file is
// missing or empty; nothing when the value does not read as a number (the date is then not printed).
std::optional<double> LitDecalageLigneDate();

// One copy of the request's front page from the window's boxes, at MargeHPth lines plus the
// practitioner's adjustment. False when nothing was printed (off the page, or the printer failed).
bool ImprimeEntentePrealable(FentN& f);

// ---- The executed-agreement sheet (EntExeN) ----
// One copy of the executed-agreement form filled from the window's lines and totals, at MargeHSS lines
// plus the care sheets' adjustment. False when nothing was printed (the form would leave the page, or
// the printer failed).
bool ImprimeEntenteExecutee(EntExeN& f);

}  // namespace claims
