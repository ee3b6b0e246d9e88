/*
 * Looks up the unit value of a key letter in CodesSS and turns it into an act's amount, or into
 * the sentence that explains why it cannot. Both lookups end in CalculeValeurLettreCle, which
 * separates a letter without a row (trouvee false) from a row without a usable amount (trouvee
 * true, valeur empty). Amounts are computed on raw ten-thousandths in integers, so no binary
 * fraction shifts a half cent.
 */
#include "common/regles/LettresCles.h"

#include "common/donnees/Bases.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"

#include <cmath>

namespace common {

namespace {

// Halves away from zero, as the amounts are written ("#0.00").
__int128 diviseLoinDeZero(__int128 n, std::int64_t d) { return (n >= 0 ? n + d / 2 : n - d / 2) / d; }

}  // namespace

ValeurLettreCle CalculeValeurLettreCle(const platform::Variant& montant) {
    ValeurLettreCle v;
    v.trouvee = true;
    const auto d = montant.tryDouble();
    // A tariff beyond any key letter's is no tariff either (and stays within what an amount holds).
    if (d && std::isfinite(*d) && *d <= 999999.99) {
        const platform::Currency c = platform::Currency::fromDouble(*d);
        // Tested after the conversion, so a positive number too small for four decimals, such as
        // 0.00001, also counts as not set.
        if (c.raw() > 0) v.valeur = c;
    }
    return v;
}

ValeurLettreCle LitValeurLettreCle(platform::db::Database& codes, const QString& lettre) {
    const QString cle = trimSpaces(lettre);
    if (cle.isEmpty()) return {};
    auto rs = codes.openRecordset(QStringLiteral("select Montant from CodesSS where Code = ?"), {platform::Variant(cle)});
    if (!rs.hasCurrentRow()) return {};
    return CalculeValeurLettreCle(rs.field(0));
}

ValeurLettreCle LitValeurLettreCle(const QString& lettre) {
    // Checked here too, so that a blank letter does not open the database.
    if (trimSpaces(lettre).isEmpty()) return {};
    platform::db::Database codes(Bases::CodeSecuSociale());
    return LitValeurLettreCle(codes, lettre);
}

platform::Currency CalculeTarifActe(platform::Currency coefficient, platform::Currency valeurLettre) {
    // The product at four decimals, then to the cent.
    const __int128 quatre = diviseLoinDeZero(static_cast<__int128>(coefficient.raw()) * valeurLettre.raw(), 10000);
    // 2,5 at 2,41: 25000 * 24100 / 10000 = 60250, then 602,5 rounds to 603 cents, raw 60300. The
    // 128-bit product cannot overflow; only the final narrowing can.
    return platform::Currency::fromWideRaw(diviseLoinDeZero(quatre, 100) * 100);
}

QString RaisonLettresClesSansTarif(const QStringList& lettres) {
    QStringList noms;
    for (const QString& l : lettres) {
        const QString n = QStringLiteral("« %1 »").arg(trimSpaces(l));
        // Compared after trimming but with case: "SC " and "SC" merge, "sc" stays apart.
        if (!noms.contains(n)) noms << n;
    }
    if (noms.size() <= 1)
        return QStringLiteral("la lettre clé %1 n'a pas de tarif. Saisissez son prix en euros dans le menu "
                              "Fichiers --> Lettres clés.")
            .arg(noms.value(0));
    // Taken off the list so that the join covers only the others: « A », « B » et « C ».
    const QString derniere = noms.takeLast();
    return QStringLiteral("les lettres clés %1 et %2 n'ont pas de tarif. Saisissez leur prix en euros dans "
                          "le menu Fichiers --> Lettres clés.")
        .arg(noms.join(QStringLiteral(", ")), derniere);
}

}  // namespace common
