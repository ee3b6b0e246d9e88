#include "claims/socle/MontantsFeuille.h"

#include <QLocale>

namespace claims {

QString FormateMontantFeuille(platform::Currency montant) {
    const long long brut = montant.raw();
    const long long centimes = (brut >= 0 ? brut + 50 : brut - 50) / 100;
    const long long a = centimes < 0 ? -centimes : centimes;
    return (centimes < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLocale().decimalPoint() +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace claims
