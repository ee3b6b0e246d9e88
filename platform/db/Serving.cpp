#include "platform/db/Serving.h"

#include "platform/db/DbInternal.h"
#include "platform/db/Server.h"
#include "platform/db/pg/PgBase.h"
#include "platform/fs/Paths.h"
#include "platform/fs/WholeFile.h"

#include <exception>

namespace platform::db::detail {

namespace {

// The server that serves a path text's folder, and the file's name.
std::optional<std::pair<ServerConnection, QString>> servedFile(const QString& windowsPath) {
    const auto server = databaseServer(windowsPath);
    if (!server) return std::nullopt;
    const int cut = std::max(windowsPath.lastIndexOf(u'\\'), windowsPath.lastIndexOf(u'/'));
    return std::make_pair(*server, windowsPath.mid(cut + 1));
}

}  // namespace

std::shared_ptr<Base> openBase(const QString& windowsPath, bool create) {
    if (const auto s = servedFile(windowsPath)) return pg::openServerBase(s->first, s->second, create);
    return openSqlite(windowsPath, create);
}

std::shared_ptr<Base> openOwnBase(const QString& windowsPath) {
    if (const auto s = servedFile(windowsPath)) return pg::openOwnServerBase(s->first, s->second);
    return openSqliteOwn(windowsPath);
}

void releaseBase(const QString& windowsPath) {
    if (servedFile(windowsPath)) return;  // nothing of a server's database lies in a file
    releaseSqlite(windowsPath);
}

void releaseAllBases() {
    releaseAllSqlite();
    pg::releaseServerBases();
}

int openBaseCount() { return sqliteHandleCount() + pg::serverBaseCount(); }

int baseReferenceCount(const QString& windowsPath) {
    if (const auto s = servedFile(windowsPath)) return pg::serverBaseReferences(s->first, s->second);
    return sqliteReferenceCount(windowsPath);
}

bool databaseExists(const QString& windowsPath) {
    if (const auto s = servedFile(windowsPath)) return pg::serverSchemaExists(s->first, s->second);
    return platform::fs::fileExists(windowsPath);
}

bool createDatabaseWhole(const QString& windowsPath, const std::function<void(Database&)>& fill) {
    if (databaseExists(windowsPath)) return false;
    if (const auto s = servedFile(windowsPath)) {
        pg::createServerBaseWhole(s->first, s->second, fill);
        return true;
    }
    std::exception_ptr failure;
    // The files the database layer keeps beside the temporary name: its journal (one left by a creation a
    // crash interrupted would be played into the new file) and its mark of waiting writers.
    const QString journal = platform::fs::creationName(windowsPath) + QStringLiteral("-journal");
    const QString waiting = platform::fs::creationName(windowsPath) + QStringLiteral("-attente");
    platform::fs::removeFile(journal);
    const bool made = platform::fs::createWhole(windowsPath, [&](const QString& temporary) {
        try {
            // A file whatever serves its folder: it is the file the name says, once renamed.
            Database db = Opening::adopt(openSqlite(temporary, true), temporary);
            fill(db);
            db.close();
            releaseSqlite(temporary);
            return true;
        } catch (...) {
            releaseSqlite(temporary);
            failure = std::current_exception();
            return false;
        }
    });
    platform::fs::removeFile(waiting);
    if (failure) {
        platform::fs::removeFile(journal);
        std::rethrow_exception(failure);
    }
    if (!made)
        throw DbError(DbError::InvalidPath, QStringLiteral("Impossible de créer la base « %1 ».").arg(windowsPath));
    return true;
}

sqlite3* sqliteHandleOf(Base& b) {
    auto* h = dynamic_cast<Handle*>(&b);
    if (!h)
        throw DbError(DbError::InvalidOperation,
                      QStringLiteral("La base « %1 » est servie par le serveur : elle n'a pas de fichier.")
                          .arg(b.displayName()));
    return h->get();
}

}  // namespace platform::db::detail
