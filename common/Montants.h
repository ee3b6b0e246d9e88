#pragma once
// Amounts and currencies: euros and French francs, typed amounts, amounts as fixed-width text.
// Euros are the primary currency; each stored euro amount carries its value in francs beside it.
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QString>

// French francs to one euro.
inline constexpr double TauxFrancsEuro = 6.55957;

// The value rounded to `decimales` decimals, halves going to the even neighbour. A value that is a
// half in decimal writing counts as a half, whatever binary noise the product that made it carries.
double ArrondiDemiPair(double valeur, int decimales);

// Euros to francs and francs to euros, rounded to 2 decimals (halves to even). The value is what a
// text box or a field holds: the empty text or an empty value give the empty text; a number or a
// text that reads as one (decimal comma or point) gives a Double; anything else (Null, "abc")
// shows "Ce n'est pas un chiffre" and gives an empty value.
platform::Variant EurosVersFrancs(const platform::Variant& valeur);
platform::Variant FrancsVersEuros(const platform::Variant& valeur);

// The number a typed text begins with: its first "," reads as the decimal point, spaces, tabs and
// line feeds are skipped wherever they stand, reading stops at the first character that cannot
// continue the number; no number gives 0. Never fails.
double TexteVersDouble(const QString& texte);

// The amount with `decimales` decimals (halves away from zero), the workstation's decimal separator
// and no thousands separator, padded on the left with spaces to `largeur` characters; a longer text
// keeps its last `largeur` characters. A negative width or count throws std::invalid_argument.
QString FormateMontant(platform::Currency montant, int largeur, int decimales);

// A count of hundredths (0 to 99) as a four-character amount: 5 gives "0,05", 45 "0,45";
// a negative count gives "0,00" and three digits read as thousandths (123 gives "0,12").
QString FormateCentimes(int centimes);
