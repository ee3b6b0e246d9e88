#include "platform/db/Serving.h"

#include "platform/db/DbInternal.h"

namespace platform::db::detail {

std::shared_ptr<Base> openBase(const QString& windowsPath, bool create) { return openSqlite(windowsPath, create); }

std::shared_ptr<Base> openOwnBase(const QString& windowsPath) { return openSqliteOwn(windowsPath); }

void releaseBase(const QString& windowsPath) { releaseSqlite(windowsPath); }

void releaseAllBases() { releaseAllSqlite(); }

int openBaseCount() { return sqliteHandleCount(); }

int baseReferenceCount(const QString& windowsPath) { return sqliteReferenceCount(windowsPath); }

sqlite3* sqliteHandleOf(Base& b) {
    auto* h = dynamic_cast<Handle*>(&b);
    if (!h)
        throw DbError(DbError::InvalidOperation,
                      QStringLiteral("La base « %1 » est servie par le serveur : elle n'a pas de fichier.")
                          .arg(b.displayName()));
    return h->get();
}

}  // namespace platform::db::detail
