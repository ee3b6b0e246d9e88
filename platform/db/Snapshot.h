#pragma once
// A read of several databases of a server as they were together at one moment, which no writer waits for.
//
// The databases are schemas of the practice's database: the snapshot reads them in one read-only
// repeatable-read transaction on one connection of its own, begun when it is made. Every statement sees the
// rows committed before that moment, and none committed by another workstation since; it takes no write lock,
// so their units go on meanwhile as if no one read (the backup of a practice on a server reads through one).
//
//     Snapshot s({Bases::Patient(), Bases::Actes()});
//     schema::copyRows(s.base(Bases::Patient()), copie);
//
// base() gives a Database bound to the snapshot: it reads (SQL, recordsets, saved queries); a write raises
// 3027. Once the snapshot is over (destroyed), these Database objects can no longer read (3420).
//
// Failures: a database that does not exist raises 3024; one that is not on a server, or on another server than
// the first, raises 3219 (the files are read each by a copy of its own: DatabaseFile.h); the server's faults as
// every statement raises them.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform::db {

namespace detail {
class UnitPart;
}

class Snapshot {
public:
    explicit Snapshot(const QStringList& windowsPaths);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // The database of the snapshot under that path text (case-blind, or the same database); 3219 for one the
    // snapshot was not made with.
    Database& base(const QString& windowsPath);

private:
    struct File {
        QString path;
        QString identity;
        Database db;
    };
    std::vector<File> files_;
    std::unique_ptr<detail::UnitPart> server_;
};

}  // namespace platform::db
