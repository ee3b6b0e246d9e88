#include "imaging/CdrWindows.h"

#include "common/textes/Texte.h"

namespace imaging {

QString EnregistrementCdrWindows(const QString& nom, const QString& prenom, const QString& numero, const QDate& jour) {
    const QString dix(10, QLatin1Char(' '));
    return common::AjusteLongueur(nom, 30) + dix + common::AjusteLongueur(prenom, 30) + dix +
           common::AjusteLongueur(numero, 20) + jour.toString(QStringLiteral("ddMMyy")) + QString(129, QLatin1Char(' '));
}

}  // namespace imaging
