/*
 * Converts amounts between euros and francs, writes them as text and reads them back. Amounts
 * travel as Currency, whose raw value counts ten-thousandths, so a cent is 100 raw units.
 * Conversions work on whole numbers and round halves to even, while FormateMontant rounds halves
 * away from zero. There are two readers: TexteVersDouble takes the number at the start of a text
 * and falls back to 0, while LitMontantSaisi refuses the whole text if any part is wrong.
 */
#include "common/textes/Montants.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace common {

// Rounds on the decimal digits of the shortest writing, not on the binary value, so a number
// written with a final 5 is treated as a true half. For 2.675 and 2 decimals the digits are 2675
// and three are kept: q is 267, the rest is exactly "5", and as 267 is odd the result is 2.68.
double ArrondiDemiPair(double valeur, int decimales) {
    if (!std::isfinite(valeur) || valeur == 0.0) return valeur;
    // Shortest writing "d.ddde+x": its digits D and exponent, so that |valeur| = D x 10^(exposant - chiffres + 1).
    char texte[64];
    char* const fin =
        std::to_chars(texte, texte + sizeof texte - 1, std::fabs(valeur), std::chars_format::scientific).ptr;
    *fin = '\0';
    const char* e = std::find(texte, fin, 'e');
    std::string chiffres;
    for (const char* p = texte; p < e; ++p)
        if (*p != '.') chiffres += *p;
    const int exposant = static_cast<int>(std::strtol(e + 1, nullptr, 10));
    // Digits kept: those down to the `decimales`-th decimal.
    const long garde =
        static_cast<long>(chiffres.size()) + (exposant - static_cast<long>(chiffres.size()) + 1 + decimales);
    if (garde >= static_cast<long>(chiffres.size())) return valeur;  // no more decimals than asked
    // Multiplying by 0.0 keeps the sign, so a tiny negative value gives a negative zero.
    if (garde < 0) return 0.0 * valeur;                              // below a half of the last decimal
    // Fewer digits are kept than the shortest writing has, at most 17, so q fits in 64 bits. When
    // none is kept q stays 0, and 0.006 to 2 decimals still rounds up to 0.01.
    std::int64_t q = 0;
    for (long i = 0; i < garde; ++i) q = q * 10 + (chiffres[static_cast<size_t>(i)] - '0');
    const std::string reste = chiffres.substr(static_cast<size_t>(garde));
    const bool demi = reste[0] == '5' && reste.find_first_not_of('0', 1) == std::string::npos;
    if (reste[0] > '5' || (reste[0] == '5' && !demi) || (demi && q % 2 != 0)) ++q;
    const double resultat = static_cast<double>(q) / std::pow(10.0, decimales);
    return valeur < 0 ? -resultat : resultat;
}

namespace {

using Entier128 = __int128;

// numerateur / denominateur (denominateur > 0) rounded to a whole number, halves to the even one.
std::int64_t diviseArrondiDemiPair(Entier128 numerateur, Entier128 denominateur) {
    Entier128 q = numerateur / denominateur;
    Entier128 r = numerateur % denominateur;
    // C++ division truncates towards zero; this brings the remainder back to 0 or more, so the
    // half test works for both signs. For -5 / 2, q goes from -2 to -3 with remainder 1, a half,
    // and the odd -3 moves up to -2.
    if (r < 0) {
        r += denominateur;
        --q;
    }
    if (2 * r > denominateur || (2 * r == denominateur && q % 2 != 0)) ++q;
    return static_cast<std::int64_t>(q);
}

// The largest count of cents a currency amount holds.
constexpr std::int64_t CentimesMaximum = std::numeric_limits<std::int64_t>::max() / 100;

}  // namespace

platform::Currency FrancsDe(platform::Currency euros) {
    // euros x 6.55957 = raw x 655957 / 10^9 units, 10^7 of them to the cent.
    const std::int64_t centimes =
        diviseArrondiDemiPair(Entier128(euros.raw()) * TauxFrancsEuroCentMilliemes, 10'000'000);
    // Tested before the multiplication by 100, which would otherwise leave the 64-bit range.
    if (centimes > CentimesMaximum || centimes < -CentimesMaximum) platform::Currency::overflow();
    return platform::Currency::fromRaw(centimes * 100);
}

platform::Currency EurosDe(platform::Currency francs) {
    // francs / 6.55957 = raw x 10 / 655957 units, so raw x 1000 / 655957 cents.
    return platform::Currency::fromRaw(
        diviseArrondiDemiPair(Entier128(francs.raw()) * 1000, TauxFrancsEuroCentMilliemes) * 100);
}

QString TexteMontant(platform::Currency montant) {
    return montant.toPlainText().replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TexteFrancs(platform::Currency euros) {
    // Wide enough for any amount: nothing of it is cut.
    return FormateMontant(FrancsDe(euros), 32, 2).trimmed().replace(QLatin1Char('.'), QLatin1Char(','));
}

// Unlike TexteFrancs, this keeps the decimal symbol of the locale and a width of nine characters.
QString FrancsStockes(platform::Currency euros) { return FormateMontant(FrancsDe(euros), 9, 2).trimmed(); }

double TexteVersDouble(const QString& texte) {
    QString t = texte;
    const qsizetype virgule = t.indexOf(QLatin1Char(','));
    // Only the first comma becomes a point; a second separator then ends the number, so "1,234.5"
    // reads as 1.234.
    if (virgule >= 0) t[virgule] = QLatin1Char('.');

    QByteArray nombre;
    enum { Signe, Entier, Fraction, Exposant, SigneExposant, ChiffresExposant } etat = Signe;
    bool chiffreMantisse = false;
    // Lets an unfinished exponent be dropped: for "12e" the length stays at 2 and the result is
    // 12.
    qsizetype finValide = 0;  // length of `nombre` that forms a complete number
    for (const QChar c : t) {
        // Blanks are skipped even between digits, so "12 000,50" reads as 12000.5; FormateCentimes
        // relies on this.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) continue;
        const char16_t u = c.unicode();
        const bool chiffre = u >= '0' && u <= '9';
        if (etat == Signe && (u == '-' || u == '+')) {
            nombre += char(u);
            etat = Entier;
            continue;
        }
        if (etat == Signe) etat = Entier;
        if ((etat == Entier || etat == Fraction) && chiffre) {
            nombre += char(u);
            chiffreMantisse = true;
            finValide = nombre.size();
            continue;
        }
        if (etat == Entier && u == '.') {
            nombre += '.';
            etat = Fraction;
            continue;
        }
        // The letter d is accepted as an exponent mark like e, but only after a digit.
        if ((etat == Entier || etat == Fraction) && chiffreMantisse && (u == 'e' || u == 'E' || u == 'd' || u == 'D')) {
            nombre += 'e';
            etat = SigneExposant;
            continue;
        }
        if (etat == SigneExposant && (u == '-' || u == '+')) {
            nombre += char(u);
            etat = ChiffresExposant;
            continue;
        }
        if ((etat == SigneExposant || etat == ChiffresExposant) && chiffre) {
            nombre += char(u);
            etat = ChiffresExposant;
            finValide = nombre.size();
            continue;
        }
        break;
    }
    if (!chiffreMantisse) return 0.0;
    bool ok = false;
    const double d = QString::fromLatin1(nombre.left(finValide)).toDouble(&ok);
    // An exponent too large for a double gives 0, like a text without digits.
    return ok && std::isfinite(d) ? d : 0.0;
}

QString FormateMontant(platform::Currency montant, int largeur, int decimales) {
    if (largeur < 0 || decimales < 0) throw std::invalid_argument("Argument ou appel de procédure incorrect");
    const std::int64_t raw = montant.raw();
    const bool negatif = raw < 0;
    // Adding 1 before negating keeps the lowest 64-bit value, which has no positive counterpart,
    // from overflowing.
    const std::uint64_t a = negatif ? static_cast<std::uint64_t>(-(raw + 1)) + 1 : static_cast<std::uint64_t>(raw);

    QString entier, fraction;
    if (decimales <= 4) {
        std::uint64_t diviseur = 1;
        // Raw units per last decimal shown: with 2 decimals it is 100, so raw 12350 gives 123 with
        // remainder 50, rounded up to 1.24.
        for (int i = decimales; i < 4; ++i) diviseur *= 10;
        std::uint64_t q = a / diviseur;
        if ((a % diviseur) * 2 >= diviseur && diviseur > 1) ++q;  // halves away from zero
        std::uint64_t unite = 1;
        for (int i = 0; i < decimales; ++i) unite *= 10;
        entier = QString::number(q / unite);
        if (decimales > 0) fraction = QString::number(q % unite).rightJustified(decimales, QLatin1Char('0'));
    } else {
        // Currency holds four decimals, so further ones are zeros and nothing is rounded.
        entier = QString::number(a / 10000);
        fraction =
            QString::number(a % 10000).rightJustified(4, QLatin1Char('0')) + QString(decimales - 4, QLatin1Char('0'));
    }
    // An amount that rounds to zero loses its minus sign: -0.004 with 2 decimals is written as
    // zero.
    const bool zero = entier == QLatin1String("0") && fraction.count(QLatin1Char('0')) == fraction.size();
    QString texte = (negatif && !zero ? QStringLiteral("-") : QString()) + entier;
    if (decimales > 0) texte += QLocale().decimalPoint() + fraction;
    if (texte.size() < largeur) texte = QString(largeur - texte.size(), QLatin1Char(' ')) + texte;
    // A text longer than the width keeps its right end: 12345.67 in 6 characters gives 345.67,
    // with the locale's symbol.
    return texte.right(largeur);
}

QString FormateCentimes(int centimes) {
    const QString nombre = (centimes >= 0 ? QStringLiteral(" ") : QString()) + QString::number(centimes);
    // A single digit needs a zero before it: 5 becomes ".0 5" and reads as 0.05, while 50 becomes
    // ". 50" and reads as 0.5.
    const QString texte = (nombre.size() == 2 ? QStringLiteral(".0") : QStringLiteral(".")) + nombre;
    return FormateMontant(platform::Currency::fromDouble(TexteVersDouble(texte)), 4, 2);
}

std::optional<platform::Currency> LitMontantSaisi(const QString& texte) {
    QString t;
    for (const QChar c : texte)
        if (c != QLatin1Char(' ') && c != QChar(0xA0) && c != QChar(0x202F)) t += c;
    qsizetype i = 0;
    const bool negatif = i < t.size() && t[i] == QLatin1Char('-');
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    long long centimes = 0;
    int chiffres = 0, decimales = 0;
    bool separateur = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            // A second separator refuses the text, so "1.234,50" is no amount.
            if (separateur) return std::nullopt;
            separateur = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        if (separateur && ++decimales > 2) return std::nullopt;
        ++chiffres;
        centimes = centimes * 10 + (c.unicode() - u'0');
        // A loose bound that stops long input while digits accumulate; the exact limits are tested
        // once the cents are complete.
        if (centimes > MontantSaisiMaximumCentimes * 100) return std::nullopt;
    }
    if (chiffres == 0) return std::nullopt;
    // Brings the count to cents: "12,5" holds 125 with one decimal and becomes 1250, and "12"
    // becomes 1200.
    for (int d = decimales; d < 2; ++d) centimes *= 10;
    if (negatif) centimes = -centimes;
    if (centimes > MontantSaisiMaximumCentimes || centimes < MontantSaisiMinimumCentimes) return std::nullopt;
    return platform::Currency::fromRaw(centimes * 100);
}

}  // namespace common
