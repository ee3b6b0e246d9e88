#include "tests/support/Modele.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Server.h"
#include "tests/support/Serveur.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace testsupport {

namespace {

QString empreinte(const QByteArray& texte) {
    return QString::fromLatin1(QCryptographicHash::hash(texte, QCryptographicHash::Sha1).toHex().left(16));
}

// The folder of this test program's models: one per program path, holding one model per build of
// the program and set-up.
QString dossierModeles() {
    const QFileInfo programme(QStringLiteral("/proc/self/exe"));
    return QDir::tempPath() + QStringLiteral("/molvex-modeles-") + QString::number(getuid()) + u'/' +
           empreinte(programme.canonicalFilePath().toUtf8());
}

// This build of the program: its size and time of change.
QString construction() {
    const QFileInfo programme(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return empreinte(QByteArray::number(programme.size()) + ':' +
                     QByteArray::number(programme.lastModified().toMSecsSinceEpoch()));
}

QString cle(const schema::PracticeSetup& setup) {
    return construction() + u'-' +
           empreinte((setup.folders.program + u'|' + setup.folders.dataRoot + u'|' +
                      (setup.workstationOnly ? u'1' : u'0') + (setup.starterCatalogue ? u'1' : u'0') +
                      (surServeur() ? u'S' : u'F'))
                         .toUtf8());
}

// On the server, the model's databases: a database of the server made once, from which each test's is copied.
QString baseModele(const QString& modele) { return QStringLiteral("modele_") + empreinte(modele.toUtf8()); }

bool copieArbre(const QString& source, const QString& cible) {
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir depart(source);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString relatif = depart.relativeFilePath(chemin);
        if (relatif == QStringLiteral("rapport.txt")) continue;
        const QString destination = cible + u'/' + relatif;
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(destination)) return false;
        } else {
            QDir().mkpath(QFileInfo(destination).absolutePath());
            if (!QFile::copy(chemin, destination)) return false;
        }
    }
    return true;
}

// Makes the model under the lock; the report of its creation is kept beside it.
bool faitModele(const QString& modele, const schema::PracticeSetup& setup) {
    const QString parent = QFileInfo(modele).absolutePath();
    QDir().mkpath(parent);
    QLockFile verrou(parent + QStringLiteral("/creation.lock"));
    verrou.setStaleLockTime(120000);
    if (!verrou.lock()) return false;
    if (QFile::exists(modele + QStringLiteral("/rapport.txt"))) return true;  // made meanwhile

    // Models of earlier builds of this program are of no more use.
    const QString construite = construction();
    for (const QFileInfo& ancien : QDir(parent).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!ancien.fileName().startsWith(construite)) QDir(ancien.absoluteFilePath()).removeRecursively();

    QTemporaryDir chantier(parent + QStringLiteral("/chantier-XXXXXX"));
    chantier.setAutoRemove(true);
    if (!chantier.isValid()) return false;
    const QByteArray racine = qgetenv("MOLVEX_ROOT");
    qputenv("MOLVEX_ROOT", chantier.path().toUtf8());
    QStringList rapport;
    bool fait = false;
    std::optional<platform::db::ServerConnection> serveur;
    if (surServeur()) {
        // The practice's databases in a database of the model's own, the workstation's in the model's folder.
        serveur = serveurDeTest();
        const QString gabarit = serveur->database;
        serveur->database = baseModele(modele);
        try {
            platform::db::dropServerDatabase(connexionAdministration(), serveur->database);
            platform::db::createServerDatabase(connexionAdministration(), serveur->database, gabarit);
        } catch (const platform::db::DbError&) {
            serveur.reset();
        }
        if (!serveur) {
            qputenv("MOLVEX_ROOT", racine);
            return false;
        }
        platform::db::serveFolder(setup.folders.dataRoot + QStringLiteral("\\Fichiers"), serveur,
                                  common::BasesEnFichiers());
    }
    try {
        rapport = schema::createPractice(setup);
        fait = true;
    } catch (...) {
        // The caller creates the practice for real, and sees the failure there.
    }
    platform::db::Database::releaseAll();
    if (serveur) platform::db::serveFolder(setup.folders.dataRoot + QStringLiteral("\\Fichiers"), std::nullopt);
    qputenv("MOLVEX_ROOT", racine);
    if (serveur && baseServeurCourante()) baseServeurCourante()->sert();
    if (!fait) return false;
    QFile f(chantier.path() + QStringLiteral("/rapport.txt"));
    if (!f.open(QIODevice::WriteOnly) || f.write(rapport.join(u'\n').toUtf8()) < 0) return false;
    f.close();
    if (!QDir().rename(chantier.path(), modele)) return false;
    chantier.setAutoRemove(false);
    return true;
}

}  // namespace

QStringList CreePratique(const schema::PracticeSetup& setup) {
    // On the server, the practice's data folder is the one served.
    if (BaseServeur* serveur = baseServeurCourante()) serveur->sert(setup.folders.dataRoot + QStringLiteral("\\Fichiers"));
    const QString racine = qEnvironmentVariable("MOLVEX_ROOT");
    const bool vide = !racine.isEmpty() &&
                      QDir(racine).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
    const QString modele = dossierModeles() + u'/' + cle(setup);
    if (!vide || !faitModele(modele, setup)) return schema::createPractice(setup);
    if (BaseServeur* serveur = baseServeurCourante()) {
        try {
            serveur->recopie(baseModele(modele));  // served again, the practice's data folder
        } catch (const platform::db::DbError&) {
            return schema::createPractice(setup);
        }
    }
    if (!copieArbre(modele, racine)) {
        // Back to an empty root, and the practice made for real.
        for (const QFileInfo& e : QDir(racine).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            e.isDir() ? QDir(e.absoluteFilePath()).removeRecursively() : QFile::remove(e.absoluteFilePath());
        return schema::createPractice(setup);
    }
    QFile f(modele + QStringLiteral("/rapport.txt"));
    if (!f.open(QIODevice::ReadOnly)) return schema::createPractice(setup);
    const QString rapport = QString::fromUtf8(f.readAll());
    return rapport.isEmpty() ? QStringList() : rapport.split(u'\n');
}

}  // namespace testsupport
