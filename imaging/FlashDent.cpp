#include "imaging/FlashDent.h"

#include "common/textes/Texte.h"

namespace imaging {

QStringList CommandesFlashDent(const QString& nom, const QString& prenom) {
    const QString patient =
        common::trimSpaces(nom).toUpper() + QLatin1Char(',') + common::trimSpaces(prenom).toUpper() + QStringLiteral(")]");
    return {QStringLiteral("[addrec(") + patient, QStringLiteral("[chooserec(") + patient};
}

}  // namespace imaging
