/*
 * Converts amounts between euros and francs, reads typed numbers and prints amounts as fixed-width
 * text. Two roundings live here: the conversions send halves to the even neighbour, while
 * FormateMontant works on Currency's integer and sends them away from zero, so 0.125 becomes 0.12
 * in one and 0.13 in the other. FormateCentimes chains the reader and the printer.
 */
#include "common/Montants.h"

#include "platform/ui/Services.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// Scales the value so that the wanted decimals become whole units, rounds to a whole number and
// scales back. Infinities and NaN come back as they are.
double ArrondiDemiPair(double valeur, int decimales) {
    if (!std::isfinite(valeur)) return valeur;
    const double echelle = std::pow(10.0, decimales);
    const double v = valeur * echelle;
    const double bas = std::floor(v);
    const double reste = v - bas;
    // A product such as 500 x 6.55957 is 3279.785 in decimal but lands a hair off in binary.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(v));
    double arrondi;
    // With 2 decimals 3279.785 scales to about 327978.5; the lower neighbour 327978 is even, so
    // the result is 3279.78. The tolerance grows with the value because binary error does too. For
    // negatives floor gives the lower neighbour: -2.5 has -3, which is odd, so -2 is chosen.
    if (std::fabs(reste - 0.5) <= tolerance) arrondi = std::fmod(bas, 2.0) == 0.0 ? bas : bas + 1.0;
    else arrondi = std::round(v);
    return arrondi / echelle;
}

namespace {

// Shared by both directions; `multiplie` picks euros to francs (100 gives 655.96) or the division
// back (100 gives 15.24). Callers can tell the two results without a number apart: empty text
// means nothing was entered, an empty Variant means the message was shown.
platform::Variant convertit(const platform::Variant& valeur, double facteur, bool multiplie) {
    if (valeur.isEmpty() || (valeur.isText() && valeur.text()->isEmpty())) return platform::Variant(QString());
    std::optional<double> nombre;
    if (valeur.isText()) nombre = platform::parseNumber(*valeur.text());
    else if (valeur.isNumber()) nombre = valeur.tryDouble();
    if (!nombre || !std::isfinite(*nombre)) {
        platform::ui::services().msgBox(QStringLiteral("Ce n'est pas un chiffre"), platform::ui::vbOKOnly, QString());
        return platform::Variant();
    }
    return platform::Variant(ArrondiDemiPair(multiplie ? *nombre * facteur : *nombre / facteur, 2));
}

}  // namespace

platform::Variant EurosVersFrancs(const platform::Variant& valeur) { return convertit(valeur, TauxFrancsEuro, true); }

platform::Variant FrancsVersEuros(const platform::Variant& valeur) { return convertit(valeur, TauxFrancsEuro, false); }

// A small state machine copies the accepted characters into `nombre`. Only the first comma is
// turned into a point, so "1,5,3" stops at the second one and gives 1.5. The letters d and D mark
// an exponent just like e, so "1d3" gives 1000.
double TexteVersDouble(const QString& texte) {
    QString t = texte;
    const qsizetype virgule = t.indexOf(QLatin1Char(','));
    if (virgule >= 0) t[virgule] = QLatin1Char('.');

    QByteArray nombre;
    enum { Signe, Entier, Fraction, Exposant, SigneExposant, ChiffresExposant } etat = Signe;
    bool chiffreMantisse = false;
    // Moves forward on digits only, so an unfinished tail is cut off before the conversion: "12e+"
    // is read as 12 instead of failing.
    qsizetype finValide = 0;  // length of `nombre` that forms a complete number
    for (const QChar c : t) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) continue;
        const char16_t u = c.unicode();
        const bool chiffre = u >= '0' && u <= '9';
        if (etat == Signe && (u == '-' || u == '+')) { nombre += char(u); etat = Entier; continue; }
        if (etat == Signe) etat = Entier;
        if ((etat == Entier || etat == Fraction) && chiffre) {
            nombre += char(u);
            chiffreMantisse = true;
            finValide = nombre.size();
            continue;
        }
        if (etat == Entier && u == '.') { nombre += '.'; etat = Fraction; continue; }
        if ((etat == Entier || etat == Fraction) && chiffreMantisse &&
            (u == 'e' || u == 'E' || u == 'd' || u == 'D')) {
            nombre += 'e';
            etat = SigneExposant;
            continue;
        }
        if (etat == SigneExposant && (u == '-' || u == '+')) { nombre += char(u); etat = ChiffresExposant; continue; }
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
    // A number too large for a double, such as "1e999", gives 0 and not infinity.
    return ok && std::isfinite(d) ? d : 0.0;
}

QString FormateMontant(platform::Currency montant, int largeur, int decimales) {
    if (largeur < 0 || decimales < 0) throw std::invalid_argument("Argument ou appel de procédure incorrect");
    const std::int64_t raw = montant.raw();
    const bool negatif = raw < 0;
    // Adding 1 before negating keeps the smallest 64-bit value from overflowing, since its
    // opposite does not fit in a signed integer.
    const std::uint64_t a = negatif ? static_cast<std::uint64_t>(-(raw + 1)) + 1 : static_cast<std::uint64_t>(raw);

    QString entier, fraction;
    if (decimales <= 4) {
        // The raw amount counts ten-thousandths. For 12.345 with 2 decimals, raw 123450 divided by
        // 100 gives 1234 remainder 50, a half, so q becomes 1235 and prints as 12 and 35.
        std::uint64_t diviseur = 1;
        for (int i = decimales; i < 4; ++i) diviseur *= 10;
        std::uint64_t q = a / diviseur;
        if ((a % diviseur) * 2 >= diviseur && diviseur > 1) ++q;  // halves away from zero
        std::uint64_t unite = 1;
        for (int i = 0; i < decimales; ++i) unite *= 10;
        entier = QString::number(q / unite);
        if (decimales > 0) fraction = QString::number(q % unite).rightJustified(decimales, QLatin1Char('0'));
    } else {
        entier = QString::number(a / 10000);
        fraction = QString::number(a % 10000).rightJustified(4, QLatin1Char('0')) +
                   QString(decimales - 4, QLatin1Char('0'));
    }
    // Tested on the rounded digits, so that -0.004 with 2 decimals prints as zero without a minus
    // sign.
    const bool zero = entier == QLatin1String("0") && fraction.count(QLatin1Char('0')) == fraction.size();
    QString texte = (negatif && !zero ? QStringLiteral("-") : QString()) + entier;
    if (decimales > 0) texte += QLocale().decimalPoint() + fraction;
    if (texte.size() < largeur) texte = QString(largeur - texte.size(), QLatin1Char(' ')) + texte;
    return texte.right(largeur);
}

QString FormateCentimes(int centimes) {
    // The leading space stands in for the sign, so a size of 2 means one digit and calls for the
    // extra zero. 5 builds ".0 5", read as 0.05 because spaces are skipped; 45 builds ". 45". For
    // -5 the text is ".0-5", and reading stops at the minus, giving 0.
    const QString nombre = (centimes >= 0 ? QStringLiteral(" ") : QString()) + QString::number(centimes);
    const QString texte = (nombre.size() == 2 ? QStringLiteral(".0") : QStringLiteral(".")) + nombre;
    return FormateMontant(platform::Currency::fromDouble(TexteVersDouble(texte)), 4, 2);
}
