/*
 * Reads several databases of one server inside a single server transaction. The constructor opens
 * each path in the ordinary way to learn its identity and its server, then binds one Database per
 * distinct database to the shared snapshot. base() hands these out while the transaction is
 * active, and the destructor rolls it back.
 */
#include "platform/db/Snapshot.h"

#include "platform/db/DbInternal.h"
#include "platform/db/pg/PgBase.h"

namespace platform::db {

namespace {

QString lastPart(const QString& windowsPath) {
    QString p = windowsPath;
    p.replace(u'/', u'\\');
    return p.section(u'\\', -1);
}

}  // namespace

Snapshot::Snapshot(const QStringList& windowsPaths) {
    std::vector<std::shared_ptr<detail::pg::PgBase>> bases;
    for (const QString& path : windowsPaths) {
        Database own(path);
        const QString identity = own.nativeFile();
        bool seen = false;
        // Two spellings of one database give a single entry, under the first path given.
        for (const File& f : files_) seen = seen || f.identity == identity;
        if (seen) continue;
        auto served = std::dynamic_pointer_cast<detail::pg::PgBase>(own.h_);
        if (!served)
            throw DbError(DbError::InvalidOperation,
                          QStringLiteral("La base « %1 » n'est pas sur un serveur : elle ne se lit pas dans un instantané "
                                         "du serveur.")
                              .arg(lastPart(path)));
        if (!bases.empty() && !(bases.front()->server == served->server))
            throw DbError(DbError::InvalidOperation, QStringLiteral("Les bases d'une lecture sont sur un seul serveur."));
        // `bases` and `files_` grow together, because the loop at the end pairs them by index
        // through server_->base(i).
        bases.push_back(served);
        files_.push_back({path, identity, Database()});
    }
    // An empty list has to stop here, as bases.front() below needs an element.
    if (files_.empty()) throw DbError::make(DbError::InvalidOperation);
    server_ = detail::pg::makeServerSnapshot(bases.front()->server, bases);
    for (size_t i = 0; i < files_.size(); ++i) {
        File& f = files_[i];
        f.db.h_ = server_->base(i);
        f.db.path_ = f.path;
        // The handle is assigned directly, so this use of it is counted by hand.
        ++f.db.h_->refs;
    }
}

Snapshot::~Snapshot() {
    try {
        if (server_) server_->rollback();
    } catch (...) {}  // the snapshot wrote nothing: there is nothing its end could lose
}

Database& Snapshot::base(const QString& windowsPath) {
    if (!server_ || !server_->active()) throw DbError::make(DbError::InvalidObject);
    for (File& f : files_)
        if (f.path.compare(windowsPath, Qt::CaseInsensitive) == 0) return f.db;
    // Opened only when no path text matched, to compare by identity instead.
    Database own(windowsPath);
    for (File& f : files_)
        if (f.identity == own.nativeFile()) return f.db;
    throw DbError(DbError::InvalidOperation,
                  QStringLiteral("La base « %1 » ne fait pas partie de cette lecture.").arg(lastPart(windowsPath)));
}

}  // namespace platform::db
