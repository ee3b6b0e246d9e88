#pragma once
// Amounts and currencies: euros and French francs, typed amounts, amounts as fixed-width text.
// Euros are the primary currency; each stored euro amount carries its value in francs beside it.
#include "platform/core/Currency.h"

#include <QString>
#include <optional>

namespace common {

// French francs to one euro, and the same in hundred-thousandths (6.55957 = 655957 / 100000).
inline constexpr double TauxFrancsEuro = 6.55957;
inline constexpr long long TauxFrancsEuroCentMilliemes = 655957;

// The value rounded to `decimales` decimals, halves going to the even neighbour. The value is taken
// as its shortest decimal writing (the one it prints as: 0.125, 3279.785), so a half in that writing
// is a half and anything else, however near, rounds to its nearest neighbour.
double ArrondiDemiPair(double valeur, int decimales);

// The francs of an amount in euros: the exact product euros x 6.55957, rounded once to the cent,
// halves to the even neighbour (95.35 EUR gives 625.45 F, 625.4549995; 500 EUR gives 3279.78 F, a
// true half), negatives as their opposite. Every conversion of a currency amount to francs comes
// here. Beyond 140 000 billion euros (never an amount of the program) the francs no longer hold
// in a currency amount: 6, "Dépassement de capacité" (platform/core/Currency.h), never a wrong amount.
platform::Currency FrancsDe(platform::Currency euros);
// The euros of an amount in francs: the exact quotient francs / 6.55957, rounded once to the cent,
// halves to the even neighbour (1360.75 F gives 207.45 EUR, 207.44500...).
platform::Currency EurosDe(platform::Currency francs);
// The amount as plain number text, decimal comma and the decimals that matter: "12,5", "-3", "1234,5".
QString TexteMontant(platform::Currency montant);
// The francs of an amount in euros as the francs boxes show them: 2 decimals, decimal comma ("189,70",
// "-3,00").
QString TexteFrancs(platform::Currency euros);
// The francs of a stored euro amount, as the line tables keep them: 2 decimals, decimal comma.
QString FrancsStockes(platform::Currency euros);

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

// The bounds, in cents of euro, of what an amount box takes: the amount and its francs both hold in
// the 9 characters of the stored forms (99 999,99 EUR is "655956,93" F; -15 244,90 EUR is
// "-99999,99" F).
inline constexpr long long MontantSaisiMaximumCentimes = 9'999'999;
inline constexpr long long MontantSaisiMinimumCentimes = -1'524'490;

// A typed amount in euros, as every amount box reads it: an optional sign, digits with at most one
// decimal separator ("," or ".") and at most two decimals, blanks between digit groups ignored
// ("1 234,50"), from -15 244,90 to 99 999,99. Anything else (a text, "1e308", "12,34,56", a date,
// twenty nines) is no amount; neither is the empty text.
std::optional<platform::Currency> LitMontantSaisi(const QString& texte);

}  // namespace common
