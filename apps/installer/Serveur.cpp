/*
 * Puts a practice's shared databases on a PostgreSQL server, or brings a workstation back from a
 * server to files. The functions share one mechanism: serveFolder ties the data folder to a
 * server, with the databases that stay files passed as exceptions, and the same Windows-style
 * paths then reach the server's databases through installe, createDatabase and Database. That tie
 * outlives the call that makes it, so it has to be in place before installe runs and has to be
 * undone when a move fails. The workstation's settings are rewritten only after installe has
 * succeeded, and each installing function returns the report lines that main prints.
 */
#include "apps/installer/Serveur.h"

#include "apps/installer/Installation.h"
#include "common/donnees/Bases.h"
#include "common/donnees/Chemins.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"
#include "schema/Apply.h"
#include "schema/Rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace installation {

using platform::db::Database;
using platform::db::DbError;
using platform::db::ServerConnection;

namespace {

// Built in one place, so that the folder tied to a server and the one set back to files are the
// same path.
QString fichiers(const schema::PracticeSetup& setup) { return setup.folders.dataRoot + QStringLiteral("\\Fichiers"); }

// The practice's shared databases: those of the data folder that are not its own files.
std::vector<schema::PlannedDatabase> basesPartagees(const schema::Folders& folders) {
    const QStringList locales = common::BasesEnFichiers();
    std::vector<schema::PlannedDatabase> v;
    // Names are compared without regard to case, so a listed database is kept out of the move even
    // when the two spellings differ in case.
    for (const auto& p : schema::dataDatabasePaths(folders))
        if (!locales.contains(p.def->fileName, Qt::CaseInsensitive)) v.push_back(p);
    return v;
}

// The workstation's settings name the server from now on, and whether the workstation is a further one of the
// practice there (the one the practice was installed on or moved from is its main one).
void ecritServeurDuPoste(const ServerConnection& s, bool secondaire) {
    const QString reglages = QStringLiteral("C:\\CheminMolvex.mdb");
    schema::completeDatabase(*schema::findDatabase(QStringLiteral("CheminMolvex.mdb")), reglages);
    Database db(reglages);
    common::CompleteCheminServeur(db);
    // One transaction for both statements: the table ends with exactly one row, and a failed
    // insert leaves the former server in place instead of none.
    db.inWriteTransaction([&] {
        db.execute(QStringLiteral("DELETE FROM CheminServeur"));
        db.execute(
            QStringLiteral("INSERT INTO CheminServeur (Hote, Port, Base, Compte, PosteSecondaire) VALUES (?, ?, ?, ?, ?)"),
            {s.host, s.port, s.database, s.role, secondaire});
    });
    db.close();
    Database::release(reglages);
}

// "1 table", "0 ligne", "109 tables": French agreement of a count.
QString compte(long long n, const QString& singulier) {
    return QStringLiteral("%1 %2%3").arg(n).arg(singulier, n > 1 ? QStringLiteral("s") : QString());
}

QString ligneServeur(const ServerConnection& s) {
    return QStringLiteral("Serveur du poste : %1 (compte « %2 » ; son mot de passe dans ~/.pgpass)").arg(s.shown(), s.role);
}

}  // namespace

// Host and port are kept; only the database and the role change. The maintenance database is
// needed because the practice's own may not exist yet, and because PostgreSQL refuses to drop the
// database a session is connected to.
ServerConnection ServeurCabinet::administration() const {
    ServerConnection a = connexion;
    a.database = QStringLiteral("postgres");
    a.role = administrateur;
    return a;
}

void serveDepuisLesReglages(schema::PracticeSetup& setup) {
    std::optional<common::ReglageChemins> reglage;
    // A first run has no settings file: reglage then stays empty, and ServeurDuPoste can still
    // find a server by other means.
    if (platform::fs::fileExists(QStringLiteral("C:\\CheminMolvex.mdb"))) reglage = common::LitChemins();
    Database::release(QStringLiteral("C:\\CheminMolvex.mdb"));
    const auto serveur = common::ServeurDuPoste(reglage);
    if (!serveur) return;
    // The server counts only for the data root it was set with. If the settings name C:\Molvex and
    // the run is for D:\Cabinet, the set-up is left as it was and the practice is completed in
    // files. Without settings there is nothing to compare, and the server found is used.
    if (reglage && reglage->CheminBase.compare(setup.folders.dataRoot, Qt::CaseInsensitive) != 0) return;
    platform::db::serveFolder(fichiers(setup), serveur, common::BasesEnFichiers());
    setup.server = serveur;
}

// The order matters: the role comes first because it will own the database, and the database
// before the folder is tied to it. The role and the database are made only when absent, so a
// second run after a failure goes on from what is already there.
QStringList installeSurServeur(schema::PracticeSetup setup, const ServeurCabinet& serveur) {
    const ServerConnection& s = serveur.connexion;
    const ServerConnection admin = serveur.administration();
    QStringList report;
    if (platform::db::ensureProgramsRole(admin, s.role, serveur.motDePasse))
        report << QStringLiteral("Compte des programmes créé sur le serveur : %1 (ni administrateur, ni création de "
                                 "bases ou de comptes)")
                      .arg(s.role);
    if (!platform::db::serverDatabaseExists(admin, s.database)) {
        platform::db::createPracticeDatabase(admin, s.database, s.role);
        report << QStringLiteral("Base du cabinet créée sur le serveur : %1").arg(s.shown());
    }
    // The schemas are made by the programs' role, which owns them and changes them at the start-up's upgrade.
    platform::db::serveFolder(fichiers(setup), s, common::BasesEnFichiers());
    setup.server = s;
    report << installe(setup);
    // Written last, so that a failure in installe does not leave the settings naming a server
    // whose practice is incomplete.
    ecritServeurDuPoste(s, false);
    report << ligneServeur(s);
    return report;
}

QStringList installePosteSurServeur(schema::PracticeSetup setup, const ServerConnection& serveur) {
    // tryServer gives a reason on failure and nothing on success. Asking before anything else is
    // what lets the message say that nothing was installed.
    if (const auto pourquoi = platform::db::tryServer(serveur))
        throw schema::PracticeError(QStringLiteral("%1 Rien n'a été installé.").arg(*pourquoi));
    platform::db::serveFolder(fichiers(setup), serveur, common::BasesEnFichiers());
    setup.workstationOnly = true;
    setup.server = serveur;
    QStringList report;
    try {
        report = installe(setup);
    } catch (const schema::PracticeError& e) {
        // The practice is looked for on the server: say so rather than name a file.
        if (e.message().startsWith(QLatin1String("Aucun cabinet")))
            throw schema::PracticeError(QStringLiteral("Aucun cabinet n'est installé sur le serveur « %1 » "
                                                       "(molvex-install --serveur l'y installe).")
                                            .arg(serveur.shown()));
        // Other errors go on unchanged. The case above is recognised only by the first words of
        // the message, so rewording "Aucun cabinet" where it is raised would send that case here
        // too.
        throw;
    }
    ecritServeurDuPoste(serveur, true);
    report << ligneServeur(serveur);
    return report;
}

QStringList installePosteSurDonnees(const schema::PracticeSetup& setup) {
    QStringList report = installe(setup);  // refuses a folder that holds no practice, before any change
    const QString reglages = QStringLiteral("C:\\CheminMolvex.mdb");
    const std::optional<common::ReglageChemins> avant = common::LitChemins();
    Database::release(reglages);
    const QString donnees = setup.folders.dataRoot;
    // The first comparison accepts a difference of case, such as S:\Molvex and s:\molvex; the
    // second accepts two spellings that lead to the same native folder.
    const bool memesDonnees =
        avant && (avant->CheminBase.compare(donnees, Qt::CaseInsensitive) == 0 ||
                  platform::fs::nativePath(avant->CheminBase) == platform::fs::nativePath(donnees));
    // memesDonnees is true only when avant holds a value, so avant can be dereferenced here. Same
    // data and no server means the settings are already right and nothing is written.
    if (memesDonnees && !avant->Serveur) return report;
    Database db(reglages);
    // Both changes go together: the settings must not name the new data root along with the old
    // server.
    db.inWriteTransaction([&] {
        db.execute(QStringLiteral("UPDATE Chemin SET CheminBase = ?"), {donnees});
        db.execute(QStringLiteral("DELETE FROM CheminServeur"));
    });
    db.close();
    Database::release(reglages);
    // avant was read before the update, so it still holds the old folder and server to report. A
    // workstation that only leaves its server gets the second line alone.
    if (avant && !memesDonnees)
        report << QStringLiteral("Dossier des données du poste : %1 (au lieu de %2)").arg(donnees, avant->CheminBase);
    if (avant && avant->Serveur)
        report << QStringLiteral("Serveur retiré des réglages du poste : %1 ; les bases du cabinet sont celles de « %2 »")
                      .arg(avant->Serveur->shown(), fichiers(setup));
    return report;
}

// Until the role is made, the steps only check, which is why their messages say that nothing was
// moved. A later failure drops the database but not the role, which the next run finds and reuses.
QStringList deplaceVersServeur(const schema::PracticeSetup& setup, const ServeurCabinet& serveur) {
    const ServerConnection& s = serveur.connexion;
    const ServerConnection admin = serveur.administration();
    const QString dossier = fichiers(setup);
    // The paths must mean the files again, in case the folder was tied to a server: the check and
    // the copies below read the files.
    platform::db::serveFolder(dossier, std::nullopt);
    const QString manque = schema::firstMissingMark(setup.folders.dataRoot, schema::dataRootMarks());
    if (!manque.isEmpty())
        throw schema::PracticeError(QStringLiteral("Aucun cabinet n'est installé dans « %1 » : la base %2 est "
                                                   "introuvable. Rien n'a été déplacé.")
                                        .arg(setup.folders.dataRoot, manque));
    QStringList ouverts;
    // This process is skipped by its number and machine together, since a program on another
    // workstation may have the same process number and must still block the move.
    for (const auto& p : platform::fs::presentPrograms(setup.folders.dataRoot))
        if (p.process != QCoreApplication::applicationPid() || p.workstation != QSysInfo::machineHostName())
            ouverts << p.program;
    if (!ouverts.isEmpty())
        throw schema::PracticeError(QStringLiteral("Des programmes du cabinet sont ouverts sur ses données (%1) : "
                                                   "fermez-les sur tous les postes. Rien n'a été déplacé.")
                                        .arg(ouverts.join(QStringLiteral(", "))));
    // This refusal also guards the drop in the handler below: the database dropped there can only
    // be the one this call created.
    if (platform::db::serverDatabaseExists(admin, s.database))
        throw schema::PracticeError(QStringLiteral("La base « %1 » existe déjà sur le serveur : un cabinet ne se déplace "
                                                   "que dans une base neuve. Rien n'a été déplacé.")
                                        .arg(s.database));

    QStringList report;
    if (platform::db::ensureProgramsRole(admin, s.role, serveur.motDePasse))
        report << QStringLiteral("Compte des programmes créé sur le serveur : %1 (ni administrateur, ni création de "
                                 "bases ou de comptes)")
                      .arg(s.role);
    // Kept outside the try: if the creation fails, the handler must not try to drop a database
    // that was not made.
    platform::db::createPracticeDatabase(admin, s.database, s.role);
    try {
        // Each file copied whole first (a program of another workstation may still hold it): the copies are
        // what is moved and what the server's tables are compared with; the files stay as they were.
        QTemporaryDir copies(QDir::tempPath() + QStringLiteral("/molvex-deplacement-XXXXXX"));
        if (!copies.isValid()) throw schema::PracticeError(QStringLiteral("Impossible de créer un dossier temporaire."));
        std::vector<std::pair<schema::PlannedDatabase, QString>> bases;
        for (const auto& p : basesPartagees(setup.folders)) {
            // A shared database with no file is not an error: it is left out of the copy, and
            // installe makes it later on the server.
            if (!platform::fs::fileExists(p.path)) continue;
            const QString copie = copies.filePath(p.def->fileName);
            Database::release(p.path);
            if (!platform::db::copyDatabaseFile(platform::fs::nativePath(p.path), copie))
                throw schema::PracticeError(QStringLiteral("La base « %1 » ne se lit pas.").arg(p.path));
            bases.push_back({p, copie});
        }
        // From here p.path leads to the server's database, and the file's content is reached
        // through its copy only. All the copies therefore have to be made before this line.
        platform::db::serveFolder(dossier, s, common::BasesEnFichiers());
        long long tables = 0, lignes = 0;
        for (const auto& [p, copie] : bases) {
            schema::DatabaseDef vide = *p.def;  // the rows are the file's
            // Starter rows left in the definition would be added to the rows copied from the file,
            // and the comparison would fail.
            for (auto& t : vide.tables) t.rows.clear();
            schema::createDatabase(vide, p.path);
            Database source(copie);
            Database cible(p.path);
            cible.inWriteTransaction([&] { schema::copyRows(source, cible); });
            // Both sides are closed and released before the fingerprints open them again by path.
            source.close();
            cible.close();
            Database::release(copie);
            Database::release(p.path);
            // Every table of the file equal on the server, by its rows' count and checksum.
            const auto avant = schema::fingerprints(copie), apres = schema::fingerprints(p.path);
            const QString difference = schema::firstDifference(avant, apres);
            if (!difference.isEmpty())
                throw schema::PracticeError(QStringLiteral("La base « %1 » diffère sur le serveur : %2.")
                                                .arg(p.def->fileName, difference));
            tables += static_cast<long long>(avant.size());
            // Counting the source's rows is enough, since the two sides have just been found
            // equal.
            for (const auto& e : avant) lignes += e.rows;
            report << QStringLiteral("Base déplacée : %1 (%2, identiques sur le serveur)")
                          .arg(p.def->fileName, compte(static_cast<long long>(avant.size()), QStringLiteral("table")));
        }
        platform::db::analyseServerDatabase(s);
        // The data folder's own files, the workstation's databases and folders: what a re-run completes.
        schema::PracticeSetup complet = setup;
        complet.server = s;
        report << installe(complet);
        // Comes after every copy, comparison and completion, so the handler has no settings to
        // restore when one of those fails.
        ecritServeurDuPoste(s, false);
        // With 109 tables and 1 row the line begins "109 tables, 1 ligne comptée et vérifiée";
        // from 2 rows on, the participles take the plural.
        report << QStringLiteral("%1, %2 %3 et %4 des deux côtés ; les fichiers de « %5 » sont restés tels quels.")
                      .arg(compte(tables, QStringLiteral("table")), compte(lignes, QStringLiteral("ligne")),
                           lignes > 1 ? QStringLiteral("comptées") : QStringLiteral("comptée"),
                           lignes > 1 ? QStringLiteral("vérifiées") : QStringLiteral("vérifiée"), dossier);
        report << ligneServeur(s);
    } catch (...) {
        // All or nothing: the new database goes, the workstation stays on its files.
        Database::releaseAll();
        // Connections are released first, because PostgreSQL will not drop a database that still
        // has sessions; the folder then goes back to its files.
        platform::db::serveFolder(dossier, std::nullopt);
        try {
            platform::db::dropServerDatabase(admin, s.database);
        } catch (const DbError&) {
            // Told with the failure itself; the database left is new and empty of the practice's use.
        }
        // Rethrows the failure that stopped the move, even when the drop failed too, since the
        // inner handler has ended by then.
        throw;
    }
    return report;
}

}  // namespace installation
