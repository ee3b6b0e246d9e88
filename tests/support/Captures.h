#pragma once
// Where the tests leave the pictures of their windows and printed forms for a person to look at:
// the folder named by MOLVEX_SCREENS, one sub-folder per subject. Unset (as in CI), nothing is written.
#include <QDir>
#include <QString>

namespace testsupport {

// The subject's folder, created; empty when no pictures are asked for or the folder cannot be made.
inline QString dossierCaptures(const QString& sujet) {
    const QString racine = qEnvironmentVariable("MOLVEX_SCREENS");
    if (racine.isEmpty()) return {};
    const QString dossier = racine + QLatin1Char('/') + sujet;
    return QDir().mkpath(dossier) ? dossier : QString();
}

}  // namespace testsupport
