/*
 * Spells an amount in French words straight from its text, without converting it to a number. The
 * count of characters before the comma picks a case; two-digit groups go through paire, hundreds
 * through centaine, and the thousands come in front. The last two characters then give the cents.
 * Each fragment carries its own trailing blank, so the pieces are simply concatenated: "1234,56"
 * in francs gives "Mille Deux Cent Trente-Quatre Francs et Cinquante-Six Cts ".
 */
#include "claims/feuilles/MontantsEnLettres.h"

namespace claims {

namespace {

const char* const Unites[] = {"Zéro ", "Un ", "Deux ", "Trois ", "Quatre ", "Cinq ", "Six ", "Sept ", "Huit ", "Neuf "};
const char* const Dizaines10[] = {"Dix ",    "Onze ",  "Douze ",    "Treize ",   "Quatorze ",
                                  "Quinze ", "Seize ", "Dix-Sept ", "Dix-Huit ", "Dix-Neuf "};
// Entries 7 and 9 repeat the words of 60 and 80 because French counts on from those with ten to
// nineteen: 76 is "Soixante-" followed by Dizaines10[6].
const char* const Dizaines[] = {"",           "",          "Vingt ",    "Trente ",       "Quarante ",
                                "Cinquante ", "Soixante ", "Soixante ", "Quatre-Vingt ", "Quatre-vingt "};

QString mot(const char* m) { return QString::fromUtf8(m); }

// The digit of one character; anything else counts as 0.
int chiffre(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0; }

// A two-digit group.
QString paire(int t, int u) {
    if (t == 0 && u == 0) return {};
    // Tens and units join with a hyphen, as French writes compound numbers ("Soixante-Seize"), but
    // where "et" joins them ("Vingt et Un", "Soixante et Onze").
    const QString dizaine = t >= 2 ? mot(Dizaines[t]) : QString();
    const QString trait = dizaine.trimmed() + QLatin1Char('-');
    if (t == 1) return mot(Dizaines10[u]);
    if (t == 7 || t == 9) {
        if (t == 7 && u == 1) return dizaine + QStringLiteral("et ") + mot(Dizaines10[u]);
        return trait + mot(Dizaines10[u]);
    }
    if (u == 0) return dizaine;
    // 80 is outside this range, so 81 falls to the last line and gives "Quatre-Vingt-Un ".
    if (u == 1 && t >= 2 && t <= 6) return dizaine + QStringLiteral("et Un ");
    return (t >= 2 ? trait : QString()) + mot(Unites[u]);
}

// Writes the hundreds alone: t and u only choose between "Cent " and "Cents ", and the caller
// appends paire(t, u). One hundred takes no "Un " in front.
QString centaine(int h, int t, int u) {
    if (h == 0) return {};
    QString r = h >= 2 ? mot(Unites[h]) : QString();
    return r + ((t != 0 || u != 0) ? QStringLiteral("Cent ") : QStringLiteral("Cents "));
}

QString montantEnLettres(const QString& montant, const QString& monnaie) {
    int debut = 0;
    while (debut < montant.size() && montant.at(debut) == QLatin1Char(' ')) ++debut;
    const QString s = montant.mid(debut);
    const int virgule = s.indexOf(QLatin1Char(','));  // -1: none
    const int n = virgule;                            // characters before the comma
    auto d = [&](int i) { return chiffre(s.at(i)); };
    QString r;
    switch (n) {
        case 1: r = mot(Unites[d(0)]); break;
        case 2: r = paire(d(0), d(1)); break;
        case 3: r = centaine(d(0), d(1), d(2)) + paire(d(1), d(2)); break;
        case 4:
            // A single thousand is "Mille " without a unit: "1000,00" gives "Mille Francs ".
            r = (d(0) == 1 ? QString() : mot(Unites[d(0)])) + QStringLiteral("Mille ") + centaine(d(1), d(2), d(3)) +
                paire(d(2), d(3));
            break;
        case 5:
            r = paire(d(0), d(1)) + QStringLiteral("Mille ") + centaine(d(2), d(3), d(4)) + paire(d(3), d(4));
            break;
        default: break;
    }
    if (n >= 1 && n <= 5) r += monnaie;
    // Protects the two reads below, which count back from the end of the text.
    if (s.size() < 2) return r;
    const int c1 = chiffre(s.at(s.size() - 2)), c2 = chiffre(s.at(s.size() - 1));
    if (c1 == 0 && c2 == 0) return r;
    return r + QStringLiteral("et ") + paire(c1, c2) + QStringLiteral("Cts ");
}

}  // namespace

QString FrancsEnLettres(const QString& montant) { return montantEnLettres(montant, QStringLiteral("Francs ")); }
QString EurosEnLettres(const QString& montant) { return montantEnLettres(montant, QStringLiteral("Euros ")); }

}  // namespace claims
