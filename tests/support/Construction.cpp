/*
 * Finds the build and source roots once per process, each kept in a function-local static, and
 * joins relative paths to them. The source root depends on the build root, where the cache file is
 * read; a root that is not found is an empty string, with no error raised.
 */
#include "tests/support/Construction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

namespace {

QString racineConstruction() {
    static const QString racine = [] {
        // Dropping the last component leaves the program's folder: /b/tests/chart/x gives
        // /b/tests/chart, which is tested before its parents.
        QDir d = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
        do {
            if (d.exists(QStringLiteral("CMakeCache.txt"))) return d.absolutePath();
        } while (d.cdUp());
        return QString();
    }();
    return racine;
}

QString racineSource() {
    static const QString racine = [] {
        QFile cache(racineConstruction() + QStringLiteral("/CMakeCache.txt"));
        if (!cache.open(QIODevice::ReadOnly)) return QString();
        const QByteArray cle = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        while (!cache.atEnd()) {
            const QByteArray ligne = cache.readLine().trimmed();
            if (ligne.startsWith(cle)) return QString::fromUtf8(ligne.mid(cle.size()));
        }
        return QString();
    }();
    return racine;
}

}  // namespace

QString programme(const char* relatif) { return racineConstruction() + u'/' + QString::fromUtf8(relatif); }

QString fichierSource(const char* relatif) { return racineSource() + u'/' + QString::fromUtf8(relatif); }

}  // namespace testsupport
