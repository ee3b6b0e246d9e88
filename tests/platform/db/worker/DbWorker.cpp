// A second workstation for the database layer's concurrency tests (MOLVEX_ROOT comes from the
// caller; paths are Windows path texts as the program gives them).
// - exec <path> <sql>: runs one statement.
// - hold-read <path> <ms>: keeps a read lock on the file for that long ("pret" once it holds it); files only.
// - hold-write <path> <ms>: keeps the database's write lock (a transaction begun) for that long ("pret" once
//   held).
// - hold <path> <ms>: keeps the database so that another workstation's unit of work cannot commit: a read
//   lock on a file (the commit waits for it), the write lock on the server (where a read holds nothing).
// - write-for <path> <ms> <busy ms>: inserts rows into Journal one commit at a time for that long,
//   waiting at most <busy ms> for the file; prints the longest wait in milliseconds.
// - change-field <path> <table> <field dropped> <field added>: drops a field and adds a text field.
// - unit <path>...: one unit of work over the files, in that order, inserting a row into each one's
//   Lignes ("pret" just before it begins).
// - unit-held <path>...: one unit of work over the files inserting a row 'perdue' into each one's Lignes and
//   setting TEST to 99, then left uncommitted ("pret" once every write is made) until the process is killed.
// Exit code 0 when done, 2 on a database error (its text on standard error).
#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/Server.h"
#include "platform/db/UnitOfWork.h"
#include "platform/fs/Paths.h"
#include "tests/support/Scenario.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

using platform::db::DbError;

using namespace platform::db;

namespace {

void ready() {
    std::printf("pret\n");
    std::fflush(stdout);
}

int holdRead(const QString& path, int ms) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(platform::fs::nativePath(path).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        return 2;
    sqlite3_busy_timeout(db, 10000);
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 2;
    ready();
    QThread::msleep(ms);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

int holdWrite(const QString& path, int ms) {
    Database db(path);
    db.setBusyTimeout(10000);
    db.beginTransaction();
    ready();
    QThread::msleep(ms);
    db.rollbackTransaction();
    return 0;
}

int writeFor(const QString& path, int ms, int busy) {
    Database db(path);
    db.setBusyTimeout(busy);
    ready();
    QElapsedTimer total, one;
    total.start();
    qint64 longest = 0;
    while (total.elapsed() < ms) {
        one.start();
        db.execute(QStringLiteral("INSERT INTO Journal (Texte) VALUES ('écrit')"));
        longest = std::max(longest, one.elapsed());
        QThread::msleep(25);
    }
    std::printf("%lld\n", static_cast<long long>(longest));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 3;
    const QString& command = a[1];
    const QString& path = a[2];
    try {
        // On the practice's server when the test runs on one (MOLVEX_SERVEUR): the folder of the database named.
        platform::db::serveFolderFromEnvironment(path.section(u'\\', 0, -2), common::BasesEnFichiers());
        if (command == QLatin1String("exec") && a.size() == 4) {
            // The test's own statement, played by this other workstation.
            testsupport::enScenario([&] { Database(path).execute(a[3]); });
            return 0;
        }
        if (command == QLatin1String("hold-read") && a.size() == 4) return holdRead(path, a[3].toInt());
        if (command == QLatin1String("hold-write") && a.size() == 4) return holdWrite(path, a[3].toInt());
        if (command == QLatin1String("hold") && a.size() == 4)
            return isServed(path) ? holdWrite(path, a[3].toInt()) : holdRead(path, a[3].toInt());
        if (command == QLatin1String("write-for") && a.size() == 5) return writeFor(path, a[3].toInt(), a[4].toInt());
        if (command == QLatin1String("unit")) {
            ready();
            UnitOfWork u(a.mid(2));
            for (const QString& f : a.mid(2))
                u.base(f).execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('unité')"));
            u.commit();
            return 0;
        }
        if (command == QLatin1String("unit-held")) {
            UnitOfWork u(a.mid(2));
            for (const QString& f : a.mid(2)) {
                u.base(f).execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('perdue')"));
                u.base(f).execute(QStringLiteral("UPDATE TEST SET NumPatient = 99"));
            }
            ready();
            QThread::sleep(120);
            return 4;  // the test kills it first
        }
        if (command == QLatin1String("change-field") && a.size() == 6) {
            Database db(path);
            db.dropField(a[3], a[4]);
            db.addField(a[3], FieldDef(a[5], JetType::Text, 20));
            return 0;
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 3;
}
