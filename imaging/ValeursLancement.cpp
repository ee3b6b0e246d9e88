/*
 * Turns the stored imaging settings into the choice and the folder a launch works with.
 */
#include "imaging/ValeursLancement.h"

namespace imaging {

std::optional<int> LitChoixImagerie(const platform::Variant& stocke) {
    if (stocke.isNull() || stocke.isEmpty()) return std::nullopt;
    const std::optional<double> d = stocke.tryDouble();
    if (!d || *d != double(static_cast<long long>(*d))) return std::nullopt;
    // Keeps the cast to int in range; negative numbers pass here and EntreeDuChoix refuses them.
    if (*d < -2147483648.0 || *d > 2147483647.0) return std::nullopt;
    return static_cast<int>(*d);
}

// A text that is not blank is not trimmed: "D:\Radio" becomes "D:\Radio\".
QString NormaliseDossierImagerie(const QString& dossier) {
    if (dossier.trimmed().isEmpty()) return QStringLiteral("c:\\");
    if (dossier.endsWith(QLatin1Char('\\'))) return dossier;
    return dossier + QLatin1Char('\\');
}

}  // namespace imaging
