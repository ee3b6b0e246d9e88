/*
 * Rounds an amount to whole cents in one place, then builds both the written text and the tariff
 * comparison on those cents, so the two agree.
 */
#include "claims/socle/MontantsFeuille.h"

#include "common/regles/LettresCles.h"

#include <QLocale>

namespace claims {

long long CentimesDe(platform::Currency montant) {
    const long long brut = montant.raw();
    // Division truncates toward zero, so the half cent takes the amount's sign: -28.925 is raw
    // -289250, then -289300 / 100 = -2893.
    return (brut >= 0 ? brut + 50 : brut - 50) / 100;
}

QString FormateMontantFeuille(platform::Currency montant) {
    const long long centimes = CentimesDe(montant);
    const long long a = centimes < 0 ? -centimes : centimes;
    // The sign is written apart because -5 cents / 100 is 0, which would lose it.
    return (centimes < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLocale().decimalPoint() +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

bool DepasseTarif(platform::Currency honoraires, platform::Currency coefficient, platform::Currency valeurLettre) {
    return CentimesDe(honoraires) > CentimesDe(common::CalculeTarifActe(coefficient, valeurLettre));
}

}  // namespace claims
