#include "platform/db/Serving.h"

#include "platform/db/DbInternal.h"
#include "platform/db/Server.h"
#include "platform/db/pg/PgBase.h"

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

sqlite3* sqliteHandleOf(Base& b) {
    auto* h = dynamic_cast<Handle*>(&b);
    if (!h)
        throw DbError(DbError::InvalidOperation,
                      QStringLiteral("La base « %1 » est servie par le serveur : elle n'a pas de fichier.")
                          .arg(b.displayName()));
    return h->get();
}

}  // namespace platform::db::detail
