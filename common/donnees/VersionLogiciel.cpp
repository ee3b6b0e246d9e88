/*
 * Applies one test of what a version text is wherever a version enters: the conversion to a
 * number, the installer's file name and the version file. The digest read from a version file and
 * the one computed from a file have the same form, so they can be compared directly. Bad input
 * gives an empty value, except in the conversion, which raises an error.
 */
#include "common/donnees/VersionLogiciel.h"

#include "common/donnees/Erreurs.h"
#include "platform/fs/Paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QRegularExpression>

namespace common {

bool EstNumeroVersion(const QString& version) {
    static const QRegularExpression forme(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    return forme.match(version).hasMatch();
}

double VersionVersNombre(const QString& version) {
    const QString t = version.trimmed();
    if (!EstNumeroVersion(t))
        throw Erreurs::TypeIncompatible(QStringLiteral("Incompatibilité de type"), QStringLiteral("VersionVersNombre"));
    // Digits and one point only: the C reading of the text is the number with "," as separator.
    return t.toDouble();
}

QString InstalleurMiseAJour(const QString& dossierImpression, const QString& version) {
    if (!EstNumeroVersion(version)) return QString();
    QString chemin;
    if (!platform::fs::childPath(dossierImpression, QStringLiteral("MAJ Molvex ") + version + QStringLiteral(".exe"),
                                 &chemin))
        return QString();
    return chemin;
}

std::optional<FichierVersion> LitFichierVersion(const QByteArray& contenu) {
    QList<QByteArray> lignes = contenu.split('\n');
    if (lignes.size() < 2) return std::nullopt;
    // Removes the CR of a CR LF ending, which would make the version line fail its test.
    for (QByteArray& l : lignes)
        if (l.endsWith('\r')) l.chop(1);
    FichierVersion f;
    f.version = QString::fromLatin1(lignes[0]);
    if (!EstNumeroVersion(f.version)) return std::nullopt;
    // Only the first word is kept, in lower case, so a file name after the digest is dropped; a
    // blank line gives an empty text, which fails the pattern.
    const QByteArray empreinte = lignes[1].simplified().split(' ').value(0).toLower();
    static const QRegularExpression hexa(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hexa.match(QString::fromLatin1(empreinte)).hasMatch()) return std::nullopt;
    f.sha256 = empreinte;
    return f;
}

QByteArray EmpreinteFichier(const QString& fichier) {
    QFile f(platform::fs::nativePath(fichier));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha256);
    // A read that fails part way gives the empty result, not the digest of a partial file.
    if (!h.addData(&f)) return QByteArray();
    return h.result().toHex();
}

}  // namespace common
