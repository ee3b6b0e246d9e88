/*
 * Reads a practitioner's position file into a list and separates three outcomes: no file gives no
 * list, a file that cannot be opened gives an empty list with the flag set, and a file that is
 * read gives its items. The whole content is loaded first, then cut by one index that only moves
 * forward.
 */
#include "common/donnees/PositionsFss.h"

#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"

#include <QFile>
#include <QThread>

namespace common {

namespace {
constexpr int kEssais = 5, kPauseMs = 40;
}  // namespace

std::optional<QStringList> LitPositionsFss(const QString& codePraticien, bool* inaccessible) {
    if (inaccessible) *inaccessible = false;
    QFile fichier(
        platform::fs::nativePath(EtatChemins.CheminFichiers + QStringLiteral("\\PosFss.") + codePraticien.left(2)));
    if (!fichier.exists()) return std::nullopt;
    bool ouvert = false;
    for (int essai = 0; essai < kEssais && !(ouvert = fichier.open(QIODevice::ReadOnly)); ++essai) {
        // Any other error ends the tries at once, since waiting helps only with a file held
        // elsewhere; it is still reported as inaccessible.
        if (fichier.error() != QFileDevice::OpenError && fichier.error() != QFileDevice::PermissionsError) break;
        QThread::msleep(kPauseMs);
    }
    if (!ouvert) {
        if (inaccessible) *inaccessible = true;
        return QStringList();
    }
    // Items separated by commas or line ends; a quoted item runs to its closing quote.
    const QString t = QString::fromLatin1(fichier.readAll());
    QStringList elements;
    int i = 0;
    const int n = int(t.size());
    auto finDeLigne = [&](int k) { return t[k] == QLatin1Char('\r') || t[k] == QLatin1Char('\n'); };
    while (i < n) {
        while (i < n && (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('\t') || finDeLigne(i))) ++i;
        if (i >= n) break;
        QString e;
        if (t[i] == QLatin1Char('"')) {
            const int fin = int(t.indexOf(QLatin1Char('"'), i + 1));
            // Without a closing quote, the item takes the rest of the text.
            e = t.mid(i + 1, (fin < 0 ? n : fin) - i - 1);
            i = fin < 0 ? n : fin + 1;
            while (i < n && t[i] != QLatin1Char(',') && !finDeLigne(i)) ++i;
        } else {
            const int debut = i;
            while (i < n && t[i] != QLatin1Char(',') && !finDeLigne(i)) ++i;
            e = t.mid(debut, i - debut).trimmed();
        }
        if (i < n && t[i] == QLatin1Char(',')) ++i;
        // In A,,B the empty middle item is kept, so the items after it keep their positions; blank
        // lines and a comma at the end add none.
        elements << e;
    }
    return elements;
}

}  // namespace common
