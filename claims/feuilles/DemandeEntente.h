#pragma once
// The rules of the prior-agreement request FentN, apart from its window: the quotation rebuilt from the
// coefficient boxes, the history comment of a printed request, the service code of the day that unlocks
// the practitioner's default key letter, and the writing of the comment.
//
// The comment goes to the patient the request was opened for. Its Commentaires row and, while that
// patient is the current one, its AffichageHisto row are written in one unit of work; the history row
// takes the key the comment row received. A failure raises DbError and leaves both tables as they were.
#include "common/programme/Session.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace claims {

// A coefficient as the quotation writes it: the text's leading number (the first comma read as the
// decimal point, 0 without a number) with a point, no leading zero before it, no trailing zeros.
QString FormateCoefficientEntente(const QString& texte);

// The quotation after a coefficient box lost the focus: the first word of `cotTotal` (the key letter),
// then Coeff1 after one space and Coeff2 to Coeff6 after " + ", each when not blank; a "+" standing at
// position 4 or 5 of the result (after a two- or three-letter key letter) is dropped.
QString CalculeCotation(const QString& cotTotal, const std::array<QString, 6>& coeff);

// What the comment of a printed request is made of: the prosthesis lines recorded by the print (teeth
// of Dent1, Dent2, Dent5, Dent6, the PBM arches, the teeth of Dent4) with their coefficient boxes
// (Coeff1, Coeff2, Coeff5, Coeff6, Coeff3, Coeff4), the kind, the quotation and the other act.
struct CommentaireEntente {
    QString NbrDemande, CotTotal;
    std::array<QString, 6> textes;  // PRH, PRB, COI, TEN, PBM, "CP ou DM"
    std::array<QString, 6> coeff;   // their coefficient boxes, same order
    QString Nature, Siege, Coeff7;
};
// "Entente : " and the code list (kind "1" or empty), "Entente : EP2 ..." / "EP3 ..." (kinds "2", "3");
// nothing for any other kind.
std::optional<QString> CalculeCommentaireEntente(const CommentaireEntente& c);

// The service code of the day: (month x 100 + day) x multiplier / divisor, rounded down; nothing when
// the settings are missing or the divisor is 0.
struct ReglagesCodeService {
    long long multiplicateur = 0, diviseur = 0;
};
std::optional<long long> CalculeCodeDuJour(const QDate& jour, const ReglagesCodeService& r);
// The two settings of the installation, read from "CodeService.ini" of the shared data folder (lines
// "Multiplicateur=" and "Diviseur="); nothing when the file or a value is missing.
std::optional<ReglagesCodeService> LitReglagesCodeService();

// Writes the comment of a printed request for `patient` by the practitioner `numPraticien`, dated
// `quand`; the history row only when `ligneHisto`. Returns the comment's key. A patient TabPat no longer
// holds (read in the same unit) is refused as DbError, nothing written.
long long EnregistreCommentaireEntente(common::NumeroPatient patient, long long numPraticien, const QString& libelle,
                                       const QDateTime& quand, bool ligneHisto);

}  // namespace claims
