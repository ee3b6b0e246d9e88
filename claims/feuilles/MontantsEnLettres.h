#pragma once
// An amount written out in French words, as the paper care sheets print their totals.
//
// The input is the amount as FormateMontant writes it (width 9, 2 decimals: leading blanks, the
// integer digits, a comma, two decimal digits). The integer part is written for one to five digits,
// followed by the currency word; the two last characters are the cents ("et ... Cts") unless both are
// zero. Every word ends with one blank, so the result ends with a blank: callers trim it. A character
// that is not a digit counts as 0; a text without a comma (or with six integer digits or more) has no
// integer words. The words are the form's own: "Un Francs", "Cents" for 100, "Quatre-Vingt" for 80 and
// "Quatre-vingt-Dix" for 90; tens and units are joined by a hyphen ("Soixante-Seize", "Trente-Deux")
// unless "et" joins them ("Vingt et Un", "Soixante et Onze"). No input fails.
#include <QString>

namespace claims {

QString FrancsEnLettres(const QString& montant);
QString EurosEnLettres(const QString& montant);

}  // namespace claims
