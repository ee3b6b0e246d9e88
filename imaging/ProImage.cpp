#include "imaging/ProImage.h"

namespace imaging {

QString EnregistrementProImage(long long numero, const QString& nom, const QString& prenom) {
    return QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QLatin1Char(',') + prenom + QLatin1Char(',') + nom +
           QStringLiteral(",1/1/97,F,a,a,a,10523");
}

QString CommandeProImage(const QString& enregistrement) { return QStringLiteral("Image,") + enregistrement; }

}  // namespace imaging
