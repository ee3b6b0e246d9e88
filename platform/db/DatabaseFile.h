#pragma once
// Database files as files: what the tools that handle them whole need (the backup program, which copies a
// practice's databases into an archive, and the restore program, which checks an archive's databases
// before they replace the practice's). A backup is always made of database files, whatever engine the
// practice runs on, so that it restores onto either.
//
// DatabaseFile opens one file apart, read only, with the practice's collation and functions known (its
// indexes are ordered by the collation, its triggers call the functions), as it lies: never a practice
// database in use, which the programs reach through Database (Database.h). StoredContent is what a database
// holds that says what it is (its objects with their definitions, its column catalog, its saved queries),
// for comparing it with the practice's definition (schema/Objects.h).
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

struct sqlite3;

namespace platform::db {

class Database;

// The database layer's own tables, in every practice database: the column catalog and the saved queries.
QString catalogTableName();
QString queryTableName();

// What a database holds that says what it is.
struct StoredContent {
    // An object as the engine keeps it: "table", "index", "trigger" or "view", its name, its table, its
    // definition (SQL).
    struct Object {
        QString type, name, table, sql;
    };
    // A column as the catalog describes it: Jet type name ("TEXT", "LONG"...) and text width.
    struct Column {
        QString table, name, type;
        int width = 0;
    };
    // A saved query as the query table holds it: kind "SELECT" or "ACTION".
    struct Query {
        QString name, kind, text;
    };
    std::vector<Object> objects;  // in the engine's order
    std::vector<Column> columns;
    std::vector<Query> queries;
    // Each table's columns as the engine declares them, in order: name, and whether NOT NULL; by table name
    // in lower case.
    std::map<QString, std::vector<std::pair<QString, bool>>> declared;
};

// What an open database holds (a file: its catalog as SQLite keeps it); nothing when a part of it cannot be
// read (a catalog or a query table that is not what the database layer makes).
std::optional<StoredContent> readStoredContent(const Database& db);

class DatabaseFile {
public:
    // Opens a file (native path) read only. A file that cannot be opened gives an object that is not open.
    explicit DatabaseFile(const QString& nativeFile);
    ~DatabaseFile();
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // True when the file is a database in good order (SQLite's quick check).
    bool intact() const;
    // The names of its tables, the database layer's own included; nothing when they cannot be read.
    std::optional<QStringList> tableNames() const;
    // True when the file's storage is in the form this build writes (Database brings an older file to
    // it when it opens it).
    bool storageIsCurrent() const;
    std::optional<StoredContent> content() const;

private:
    sqlite3* db_ = nullptr;
};

// A whole, consistent copy of a database file into `targetNative` (made or replaced), waiting for a writer
// of another workstation to finish; false (and no target) when the source is no database.
bool copyDatabaseFile(const QString& sourceNative, const QString& targetNative);

// A copy of a practice database (a Windows path text), whatever serves it, as a database file (`targetNative`,
// replaced): a file's bytes, or a server's database written into a new file (its tables with their columns,
// counter and rows, and its saved queries), read in one snapshot. False when the database does not exist or
// the file cannot be written. (Indexes other than a counter's key are not copied from a server.)
bool copyDatabaseAsFile(const QString& windowsSource, const QString& targetNative);
// A database file in write-ahead-log mode (which the practice's programs never leave a file in, but a tool
// may) brought back to the rollback journal every practice database keeps, its log played into it and
// nothing left beside it (a read-only look at it would leave the log and its index behind): a backup holds
// the file alone, which is then the whole database. True at once for a file in the rollback journal's mode;
// false when the engine cannot.
bool leaveWriteAheadLog(const QString& nativeFile);

// Rolls back into a database file what a program that died left half-written in its journal, so that the
// journal is never played later into a file it does not belong to; a journal whose database is gone is
// removed.
void settleJournal(const QString& nativeFile);

}  // namespace platform::db
