#pragma once
// Dates as the practice stores them ("yyyymmdd", sortable as text) and shows them ("dd/mm/yyyy"),
// SQL text literals and blank tests. Plain routines of both programs; they keep no state.
#include "platform/core/Variant.h"

#include <QString>

namespace common {

// "dd/mm/yyyy" -> "yyyymmdd": the last four characters, characters 4 and 5, the first two.
// The separators are not looked at ("15-03-2004" converts too); "" gives "".
QString DateVersInversee(const QString& date);

// "yyyymmdd" -> "dd/mm/yyyy": the last two characters, the two before them, the first four.
// Nothing is checked: "" gives "//".
QString InverseeVersDate(const QString& dateInversee);

// "yyyymmdd" -> "dd/mm/yyyy" by fixed positions (characters 7-8, 5-6, 1-4). "" gives "//".
QString InverseeVersDateChaine(const QString& dateInversee);

// A date as typed ("1/3/4", "120304", "12-03", "12.03.2004", a half-filled mask...) as "dd/mm/yyyy".
// Missing day, month or year come from today (two-digit years fall in today's century); a text
// that is no calendar date gives "". A text that starts with its separator gives today as
// "dd-mm-yyyy" (with dashes), as the entry fields have always received it.
QString NormaliseDate(const QString& saisie);

// The text with every apostrophe doubled, for use between apostrophes in an SQL text.
QString DoubleApostrophes(const QString& texte);

// True for an empty value, Null, a text of spaces only or a text of NUL characters only.
// A number, 0 included, is never blank.
bool EstVide(const platform::Variant& valeur);

}  // namespace common
