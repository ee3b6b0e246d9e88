#pragma once
// One write that spans several databases, all or nothing.
//
// Files: the files of the unit are attached to one SQLite connection of the unit's own; one BEGIN IMMEDIATE
// takes the write lock of every file at once (waiting for other workstations as every write does), and one
// COMMIT writes them all: with the rollback journal, SQLite's commit over several files is atomic, a failure
// or a crash half-way leaving every file as it was. Server: the databases of the unit are schemas of the
// practice's database, written in one transaction on one connection of the unit's own: the server keeps
// all of it or none, whatever happens to the workstation. A unit over both (the workstation's own files,
// such as its history table, beside the practice's databases on the server) commits the server's part
// first, then the files: a failure of the first keeps nothing.
// Nothing is kept unless commit() is called; destroying an uncommitted unit rolls it back.
//
//     UnitOfWork u({Bases::Reglements(), Bases::Patient()});
//     u.base(Bases::Reglements()).execute("delete from Règlements where NumReglement = ?", {n});
//     u.base(Bases::Patient()).execute("update TabPat set ...", {...});
//     u.commit();
//
// base() gives a Database bound to the unit: every call of Database works on it (SQL, recordsets,
// saved queries, the TEST and edit protocols, nextNumber), inside the unit's transaction; a
// transaction begun on it only counts a level, and its rollback makes the unit's commit fail (3034).
// Changing the tables of a file is refused there. Once the unit is over, these Database objects and
// the recordsets opened on them keep their rows but can no longer read or write (3420).
//
// Failures: a database that does not exist raises 3024 when the unit is made; when another workstation
// keeps a database busy beyond the wait (a read lock held through the commit, a write of its own), the
// unit raises 3260 with a description that names the database and says that nothing was written.
//
// Keys: a unit made with keys says that it writes only the rows of those keys (a patient's lines, his
// balance, his reminder level), that what it checks before it writes lies under them too (a time of the
// appointment book has its own key), and which tables it numbers (nextNumber). On the server, units
// whose keys differ write the same databases at once, two that share a key or a numbered table one after
// the other, and a unit without keys holds each of its databases alone, as a change of their tables does.
// Every lock of a unit but its numbered tables' is taken when it is made, all at once or none: a unit
// never waits holding some. Its numbered tables are held from its first nextNumber to its end, all of
// them at once: a write numbers as late as it can, and once it numbers it waits for no other lock, so
// that no two units wait for each other. Waiting beyond the busy time there raises 3260 and the unit
// writes nothing. Numbering a table the unit did not name raises 3034 (a fault of the write, told
// before anything is numbered). The files hold every file of a unit whole, keys or not.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

namespace detail {
class UnitPart;
}

// A crash in the middle of a unit's commit can leave, beside the files, the super-journal that ties
// their journals together ("Patient.mdb-mj1A2B3C9FF"). SQLite needs it only while a hot journal of
// the folder names it; otherwise it is an orphan that nothing reads. Removes the orphans of a folder
// (Windows path text) older than a minute, so that a commit in progress on another workstation keeps
// its own; returns how many were removed.
int clearOrphanSuperJournals(const QString& windowsFolder);
// True for a super-journal's file name.
bool isSuperJournalName(const QString& fileName);

class UnitOfWork {
public:
    struct Numbered {
        QString windowsPath;  // a database of the unit
        QString table;
    };
    struct Keys {
        QStringList rows;                // "patient 12": what the unit's rows belong to
        std::vector<Numbered> numbered;  // the tables it numbers
    };
    // Opens the databases (Windows path texts, as Database takes them) and begins the unit's transaction.
    explicit UnitOfWork(const QStringList& windowsPaths);
    // The same for a unit that writes only under `keys` (above); without any row key, the unit holds its
    // databases alone.
    UnitOfWork(const QStringList& windowsPaths, const Keys& keys);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    // The database of the unit under that path text (case-blind, or the same database); 3219 for one
    // the unit was not made with.
    Database& base(const QString& windowsPath);
    // Writes every database of the unit, or none (the unit is then rolled back and the error raised).
    void commit();
    // Rolls back now (what the destructor does for an uncommitted unit).
    void rollback();
    // Runs one step of the unit that may fail on its own (a savepoint): when it raises DbError its
    // writes are undone, the error is raised again and the unit goes on without them; otherwise its
    // writes stay in the unit. When the engine itself ended the whole transaction, the unit is over
    // and the error is raised as it is.
    void step(const std::function<void()>& work);
    bool active() const;

    // How long a busy database is waited for, in milliseconds (5000 as every handle; for tests).
    void setBusyTimeout(int milliseconds);

private:
    struct File {
        QString path;
        QString identity;
        Database db;
    };
    [[noreturn]] void fail(const DbError& e);
    std::vector<detail::UnitPart*> parts() const;

    int steps_ = 0;
    std::vector<File> files_;
    std::unique_ptr<detail::UnitPart> server_;  // the databases on a server
    std::unique_ptr<detail::UnitPart> sqlite_;  // the files
};

}  // namespace platform::db
