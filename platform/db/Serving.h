#pragma once
// Which engine serves a database: the files are SQLite's, unless their folder is served by a PostgreSQL
// server (Server.h). The database layer opens every database through these functions.
#include "platform/db/Engine.h"

struct sqlite3;

namespace platform::db::detail {

struct Handle;

// The database of a Windows path text, cached and shared (Database's constructor); `create` makes a
// missing file or schema (the installer).
std::shared_ptr<Base> openBase(const QString& windowsPath, bool create);
// A connection of its own to an existing database (Database::openOwn).
std::shared_ptr<Base> openOwnBase(const QString& windowsPath);
void releaseBase(const QString& windowsPath);
void releaseAllBases();
int openBaseCount();
int baseReferenceCount(const QString& windowsPath);
bool databaseExists(const QString& windowsPath);
// A new database made whole by `fill` (Database::createWhole); false when it exists.
bool createDatabaseWhole(const QString& windowsPath, const std::function<void(Database&)>& fill);
// The SQLite handle of a file (Database::handle); 3219 for a database on a server.
sqlite3* sqliteHandleOf(Base& b);

// The SQLite engine's registry (SqliteDatabase.cpp).
std::shared_ptr<Handle> openSqlite(const QString& windowsPath, bool create);
std::shared_ptr<Handle> openSqliteOwn(const QString& windowsPath);
QString sqliteNativeOf(const QString& windowsPath);
void releaseSqlite(const QString& windowsPath);
void releaseAllSqlite();
int sqliteHandleCount();
int sqliteReferenceCount(const QString& windowsPath);

}  // namespace platform::db::detail
