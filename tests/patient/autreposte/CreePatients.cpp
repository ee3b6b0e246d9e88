// Another workstation (or the appointment book) adding patients to the shared TabPat at the same time,
// as another process: n rows "POSTE2 i", each in its own write. MOLVEX_ROOT comes from the caller.
// Arguments: data folder, n. Exit code 0 when all were written, 2 on an error.
#include "platform/db/Database.h"
#include "platform/db/Server.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

using platform::db::Database;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: dossier n\n");
        return 2;
    }
    try {
        // On the practice's server when the test runs on one (MOLVEX_SERVEUR).
        platform::db::serveFolderFromEnvironment(args[1] + QStringLiteral("\\Fichiers"));
        Database db(args[1] + QStringLiteral("\\Fichiers\\Patient.mdb"));
        const int n = args[2].toInt();
        for (int i = 0; i < n; ++i) {
            db.execute(QStringLiteral("insert into TabPat (Nom, Prenom) values (?, 'Autre')"),
                       {QStringLiteral("POSTE2 %1").arg(i)});
            // A breath between two writes, as between two users' clicks: back-to-back commits on a
            // loaded machine would starve the other workstation's waits, which is not what is tried here.
            QThread::usleep(500);
        }
        return 0;
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 2;
    }
}
