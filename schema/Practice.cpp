#include "schema/Practice.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/WholeFile.h"
#include "schema/Apply.h"
#include "schema/DeliveredFiles.h"
#include "schema/StarterCatalogue.h"

#include <QFile>

namespace schema {

QStringList programFolders(const Folders& f) {
    const QString& p = f.program;
    return {p,
            p + QStringLiteral("\\Fichiers"),
            p + QStringLiteral("\\Documents"),
            p + QStringLiteral("\\Impression"),
            p + QStringLiteral("\\Word"),
            p + QStringLiteral("\\Xml"),
            p + QStringLiteral("\\Images"),
            p + QStringLiteral("\\Dents"),
            p + QStringLiteral("\\Dents\\Sreenshoot")};
}

QStringList dataFolders(const Folders& f) {
    const QString& d = f.dataRoot;
    return {d,
            d + QStringLiteral("\\Fichiers"),
            d + QStringLiteral("\\Fichiers\\Purge"),
            d + QStringLiteral("\\Word"),
            d + QStringLiteral("\\Xml"),
            d + QStringLiteral("\\Album"),
            d + QStringLiteral("\\Plan Bouche"),
            d + QStringLiteral("\\Impression"),
            d + QStringLiteral("\\Relances")};
}

QStringList localFolders() {
    // The quit-time copy of the workstation's databases goes to MolvexKorsa\Impression, which the
    // program does not create; the tooth pictures lie in MolvexKorsa\Dents.
    QStringList l = {QStringLiteral("C:\\MolvexKorsa"), QStringLiteral("C:\\MolvexKorsa\\Impression"),
                     QStringLiteral("C:\\MolvexKorsa\\Dents")};
    for (const char* state : {"Dents", "Bridges", "Extractions", "Implants", "Agénésie", "Incluses"})
        l << QStringLiteral("C:\\MolvexKorsa\\Dents\\") + QString::fromUtf8(state);
    return l;
}

QStringList programFolderMarks() {
    return {QStringLiteral("Fichiers\\Version.MDB"), QStringLiteral("Fichiers\\ChangePatient.mdb"),
            QStringLiteral("Fichiers\\PatientCarnetRDV.mdb"), QStringLiteral("Impression\\Existe.txt")};
}

QStringList dataRootMarks() {
    return {QStringLiteral("Fichiers\\Version.MDB"), QStringLiteral("Fichiers\\Param.mdb"),
            QStringLiteral("Fichiers\\Patient.mdb")};
}

QString firstMissingMark(const QString& folder, const QStringList& marks) {
    for (const QString& mark : marks) {
        const QString path = folder + QLatin1Char('\\') + mark;
        // A database is there as its engine has it: its file, or its schema on the practice's server.
        const bool database = mark.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive);
        if (database ? !platform::db::Database::exists(path) : !platform::fs::fileExists(path)) return path;
    }
    return QString();
}

std::vector<PlannedDatabase> workstationDatabasePaths(const Folders& folders) {
    std::vector<PlannedDatabase> v;
    for (const auto& db : allDatabases())
        for (Place p : {FixedRoot, ProgramFiles, ProgramPrint})
            if (db.places & p) v.push_back({&db, databasePath(db, p, folders)});
    return v;
}

std::vector<PlannedDatabase> dataDatabasePaths(const Folders& folders) {
    std::vector<PlannedDatabase> v;
    for (const auto& db : allDatabases())
        if (db.places & DataFiles) v.push_back({&db, databasePath(db, DataFiles, folders)});
    return v;
}

namespace {

void makeFolders(const QStringList& folders, QStringList& report) {
    for (const auto& f : folders) {
        if (platform::fs::folderExists(f)) continue;
        if (!platform::fs::makeFolder(f))
            throw PracticeError(QStringLiteral("Impossible de créer le dossier « %1 ».").arg(f));
        report << QStringLiteral("Dossier créé : %1").arg(f);
    }
}

void writeFile(const QString& windowsPath, const QByteArray& content, QStringList& report) {
    if (platform::fs::fileExists(windowsPath)) return;
    if (!platform::fs::writeWholeFile(windowsPath, content))
        throw PracticeError(QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(windowsPath));
    report << QStringLiteral("Fichier créé : %1").arg(windowsPath);
}

// What a set-up that a crash interrupted left under temporary names, in the folders it creates files in.
void removeUnfinished(const QStringList& folders, QStringList& report) {
    for (const QString& f : folders)
        if (const int n = platform::fs::removeUnfinishedCreations(f))
            report << QStringLiteral("Fichiers d'une installation interrompue supprimés : %1 dans %2").arg(n).arg(f);
}

// The version of the shared installation, which a further workstation must have installed too.
QString sharedVersion(const Folders& folders) {
    const DatabaseDef* def = findDatabase(QStringLiteral("Version.MDB"));
    platform::db::Database db(databasePath(*def, DataFiles, folders));
    const platform::Variant v = db.scalar(QStringLiteral("select Version_logiciel from Version"));
    db.close();
    return v.isNull() || v.toText().trimmed().isEmpty() ? installedVersion() : v.toText();
}

}  // namespace

QStringList createPractice(const PracticeSetup& setup) {
    const Folders& folders = setup.folders;
    if (folders.program.trimmed().isEmpty() || folders.dataRoot.trimmed().isEmpty())
        throw PracticeError(QStringLiteral("Le dossier du programme et le dossier des données doivent être indiqués."));
    QString version = installedVersion();
    if (setup.workstationOnly) {
        const QString missing = firstMissingMark(folders.dataRoot, dataRootMarks());
        if (!missing.isEmpty())
            throw PracticeError(QStringLiteral("Aucun cabinet n'est installé dans « %1 » : la base %2 est introuvable.")
                                    .arg(folders.dataRoot, platform::fs::windowsPath(platform::fs::nativePath(missing))));
        version = sharedVersion(folders);
    }

    // A further workstation of a practice on a server has a data root of its own (its documents, exchanges
    // and the data folder's own files), whose shared databases are the server's: those are completed, never
    // made.
    const bool dataHere = !setup.workstationOnly || setup.server.has_value();
    QStringList report;
    QStringList used = programFolders(folders) + localFolders();
    if (dataHere) used += dataFolders(folders);
    used << QStringLiteral("C:\\");
    removeUnfinished(used, report);
    makeFolders(programFolders(folders), report);
    if (dataHere) makeFolders(dataFolders(folders), report);
    makeFolders(localFolders(), report);

    auto create = [&](const PlannedDatabase& planned) {
        DatabaseDef def = *planned.def;
        if (def.fileName.compare(QStringLiteral("CheminMolvex.mdb"), Qt::CaseInsensitive) == 0) {
            def.tables.front().rowColumns = {QStringLiteral("LeChemin"), QStringLiteral("CheminBase")};
            def.tables.front().rows = {{folders.program, folders.dataRoot}};
            if (setup.server) {
                TableDef& serveur = def.tables.at(1);
                serveur.rowColumns = {QStringLiteral("Hote"), QStringLiteral("Port"), QStringLiteral("Base"),
                                      QStringLiteral("Compte")};
                serveur.rows = {{setup.server->host, setup.server->port, setup.server->database, setup.server->role}};
            }
        } else if (def.fileName.compare(QStringLiteral("Version.MDB"), Qt::CaseInsensitive) == 0) {
            def.tables.front().rows = {{version}};
        }
        if (createDatabase(setup.starterCatalogue ? withStarterRows(def) : def, planned.path)) {
            report << QStringLiteral("Base créée : %1").arg(planned.path);
            return;
        }
        // A file that lacks part of what it must hold (a set-up that a crash interrupted, a table a newer
        // version brings) gets it; what it holds stays.
        try {
            const QStringList added = completeDatabase(def, planned.path);
            if (!added.isEmpty())
                report << QStringLiteral("Base complétée : %1 (%2)").arg(planned.path, added.join(QStringLiteral(", ")));
        } catch (const platform::db::DbError& e) {
            throw PracticeError(QStringLiteral("La base « %1 » existe mais ne peut pas être complétée : %2. Elle n'a pas "
                                               "été modifiée.")
                                    .arg(planned.path, e.description()));
        }
    };
    // The shared databases first: on the workstation whose program folder is the data root, the
    // workstation's databases are the same files.
    if (dataHere)
        for (const auto& planned : dataDatabasePaths(folders)) create(planned);
    for (const auto& planned : workstationDatabasePaths(folders)) create(planned);

    // The marker copied into each new patient document folder.
    writeFile(folders.program + QStringLiteral("\\Impression\\Existe.txt"), QByteArrayLiteral("Molvex\r\n"), report);
    report << writeDeliveredFiles(folders, !dataHere);
    return report;
}

}  // namespace schema
