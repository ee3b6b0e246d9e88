#include "imaging/VixWin.h"

#include "common/textes/Texte.h"

namespace imaging {

QString TexteVixWin(const QString& nom, const QString& prenom, long long numero) {
    return common::AjusteLongueur(nom, 30) + QLatin1Char(' ') + common::AjusteLongueur(prenom, 30) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')) + QLatin1Char(' ');
}

}  // namespace imaging
