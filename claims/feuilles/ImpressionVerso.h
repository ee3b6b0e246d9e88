#pragma once
// Printing the back page of the paper forms (FrecT) on the back of the pre-printed form, French
// (ImprimeVerso) or Monaco (ImprimeVersoMonaco), on the 144 x 240-twip grid of
// claims/feuilles/ImpressionPosition.h. One call prints one copy as one print job and reads its settings
// again: the forms' normal font (Impression.mdb) at taillenormalFSS when above 0, the top margin MargeHSS,
// and the practitioner's position file: its first item for the care sheet's back page, its second for
// the prior-agreement request's ("Feuille de traitements Bucco-Dentaires"), read by the bounded reader of
// the care sheets. A form that would leave the page, or a printer that fails, is told and prints nothing.
#include <QString>

namespace claims {

// What the back page prints: the boxes of FrecT under their names, and its caption.
struct VersoImprime {
    QString praticien;  // whose position file is read ("01")
    QString caption;
    QString FSNImmat, FSNcle, FssNProfession, FssNDatenaisAss, FSNnomprenom1, FSNnomprenom2, FSNDteAccident, FSNAdr1,
        FSNAdr2, FSNCpVille, CodeP, Ville, FSNnom2, FSNPrenom2, FSNDateNais2, FSNDteCessAct, FSNAutreCas, FSNAdr3,
        FSNAdr4;
    bool X1Oui = false, X1Non = false, XPensioneG = false, XActiviteSal = false, XActiviteNSal = false, X2Oui = false,
         X2Non = false, XSansEmploi = false, XPensione = false, XAutreCas = false, XVirement = false, XmodeP = false;
};
struct ReglagesImpressionVerso {
    QString police;  // empty: the printer's current font
    int decalage = 0;  // MargeHSS x 240 + the position file's item
};
ReglagesImpressionVerso LitReglagesImpressionVerso(const VersoImprime& v);

// "dd/mm/yy" of a "dd/mm/yyyy" text.
QString DateCourteVerso(const QString& date);
// The character of a one-character cell at position k (1-based): the last one when the text is shorter.
QString CaractereCase(const QString& texte, int k);

bool ImprimeVerso(const VersoImprime& v, const ReglagesImpressionVerso& r);
bool ImprimeVerso(const VersoImprime& v);
bool ImprimeVersoMonaco(const VersoImprime& v, const ReglagesImpressionVerso& r);
bool ImprimeVersoMonaco(const VersoImprime& v);

}  // namespace claims
