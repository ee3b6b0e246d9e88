#include "platform/db/UnitOfWork.h"

#include "platform/db/DbInternal.h"
#include "platform/db/pg/PgBase.h"
#include "platform/fs/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace platform::db {

using detail::Base;
using detail::Handle;
using detail::UnitPart;
using detail::WriteTurn;
using detail::errorFromSqlite;
using detail::isScratchFile;
using detail::makeSqliteUnit;

namespace {

QString fileName(const QString& windowsPath) {
    QString p = windowsPath;
    p.replace(u'/', u'\\');
    return p.section(u'\\', -1);
}

void run(sqlite3* db, const QString& sql, const QString& file) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) throw errorFromSqlite(db, rc, file);
}

bool isBusy(const DbError& e) { return e.number() == DbError::LockedByOther || e.number() == DbError::Locked; }

// The files of a unit attached to one SQLite connection of the unit's own.
class SqliteUnit final : public UnitPart {
public:
    SqliteUnit(const std::vector<std::pair<QString, QString>>& files, bool exclusive);
    ~SqliteUnit() override { rollback(); }

    std::shared_ptr<Base> base(size_t i) override { return files_[i].handle; }
    bool active() const override { return db_ != nullptr; }
    bool spoilt() const override {
        for (const File& f : files_)
            if (f.handle->txAborted || f.handle->txDepth != 1) return true;
        return !db_ || sqlite3_get_autocommit(db_);  // ended by an error
    }
    void commit() override;
    void rollback() override {
        if (!db_) return;
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        end();
    }
    void savepoint(const QString& name) override { run(db_, QStringLiteral("SAVEPOINT ") + name, firstName()); }
    void release(const QString& name) override { run(db_, QStringLiteral("RELEASE ") + name, firstName()); }
    void rollbackTo(const QString& name) override { run(db_, QStringLiteral("ROLLBACK TO ") + name, firstName()); }
    bool transactionGone() const override { return !db_ || sqlite3_get_autocommit(db_); }
    void setBusyTimeout(int milliseconds) override {
        if (db_) sqlite3_busy_timeout(db_, milliseconds);
    }

private:
    struct File {
        QString path;
        QString native;
        std::shared_ptr<Handle> handle;
    };
    QString firstName() const { return fileName(files_.front().path); }
    void end();
    DbError busyError() const;
    DbError diskError(const DbError& e) const;

    sqlite3* db_ = nullptr;
    std::vector<File> files_;
};

SqliteUnit::SqliteUnit(const std::vector<std::pair<QString, QString>>& files, bool exclusive) {
    for (const auto& [path, native] : files) files_.push_back({path, native, nullptr});
    const QString first = fileName(files_.front().path);
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(files_.front().native.toUtf8().constData(), &h,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        DbError e = errorFromSqlite(h, rc, first);
        sqlite3_close(h);
        throw e;
    }
    db_ = h;
    try {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 5000);
        installJetDialect(db_);
        run(db_, QStringLiteral("PRAGMA journal_mode=DELETE"), first);
        for (size_t i = 0; i < files_.size(); ++i) {
            File& f = files_[i];
            const QString schema = i == 0 ? QStringLiteral("main") : QStringLiteral("mvx%1").arg(i);
            if (i > 0) {
                sqlite3_stmt* s = nullptr;
                const QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema).toUtf8();
                int r = sqlite3_prepare_v2(db_, sql.constData(), -1, &s, nullptr);
                const QByteArray native = f.native.toUtf8();
                if (r == SQLITE_OK)
                    r = sqlite3_bind_text(s, 1, native.constData(), int(native.size()), SQLITE_TRANSIENT);
                if (r == SQLITE_OK) r = sqlite3_step(s);
                sqlite3_finalize(s);
                if (r != SQLITE_DONE && r != SQLITE_OK) throw errorFromSqlite(db_, r, fileName(f.path));
                run(db_, QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema), fileName(f.path));
            }
            const bool scratch = isScratchFile(f.native);
            if (scratch) run(db_, QStringLiteral("PRAGMA %1.synchronous=OFF").arg(schema), fileName(f.path));
            auto handle = std::make_shared<Handle>();
            handle->native = f.native;
            handle->db = db_;
            handle->borrowed = true;
            handle->schema = schema;
            handle->scratch = scratch;
            handle->txDepth = 1;  // the unit's transaction: a begin on the file only counts a level
            f.handle = handle;
        }
        // The write locks of every file at once, or none: a unit never waits holding some of them, so
        // that it cannot wait on a writer that itself waits on a file the unit took first (a history
        // refresh holds the workstation's file while it reads the shared ones, the other way round).
        // Between tries nothing is held; the wait goes by turns as any write's. Beside a server's part the
        // files are held alone (no reader either), so that their commit cannot wait once the server's is made.
        {
            QStringList natives;
            for (const File& f : files_) natives << f.native;
            WriteTurn tour(natives);
            sqlite3_busy_handler(db_, nullptr, nullptr);
            for (;;) {
                const int r = sqlite3_exec(db_, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                if (r == SQLITE_OK) break;
                const DbError e = errorFromSqlite(db_, r, first);
                if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                if ((r & 0xff) != SQLITE_BUSY || !tour.waitStep()) throw e;
            }
            sqlite3_busy_timeout(db_, 5000);
        }
        for (File& f : files_) f.handle->checkSchemaVersion();
    } catch (const DbError& e) {
        end();
        throw isBusy(e) ? busyError() : diskError(e);
    }
}

void SqliteUnit::commit() {
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const DbError e = errorFromSqlite(db_, rc, firstName());
        rollback();  // first: the files are then free of this unit's own locks when looked at
        throw isBusy(e) ? busyError() : diskError(e);
    }
    end();
}

void SqliteUnit::end() {
    for (File& f : files_) {
        if (!f.handle) continue;
        f.handle->closeFile();  // its statements: the connection is the unit's
        f.handle->ended = true;
        f.handle->db = nullptr;
        f.handle->txDepth = 0;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// A disk failure met by the unit's own statements (its begin, savepoints, commit) comes from the
// connection, which names no file: the file that fails is found by trying a write on each, undone at
// once. The unit is over by then. One file failing is named; otherwise the message names the unit's
// files as the ones among which the failure lies. Other errors are returned as they are.
DbError SqliteUnit::diskError(const DbError& e) const {
    if (e.number() != DbError::DiskIo) return e;
    QStringList failing;
    for (const File& f : files_) {
        sqlite3* probe = nullptr;
        bool ok = sqlite3_open_v2(f.native.toUtf8().constData(), &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                  nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(probe, 1000);
            // Writing the header's own value back takes the journal as any write does; rolled back.
            int version = 0;
            ok = sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                 sqlite3_exec(
                     probe, "PRAGMA user_version",
                     [](void* v, int, char** values, char**) {
                         *static_cast<int*>(v) = values[0] ? static_cast<int>(std::strtol(values[0], nullptr, 10)) : 0;
                         return 0;
                     },
                     &version, nullptr) == SQLITE_OK &&
                 sqlite3_exec(probe, QByteArray("PRAGMA user_version = " + QByteArray::number(version)).constData(),
                              nullptr, nullptr, nullptr) == SQLITE_OK;
            if (!ok) {
                const int code = sqlite3_extended_errcode(probe) & 0xff;
                ok = code == SQLITE_BUSY || code == SQLITE_LOCKED;  // held by another: not this file's fault
            }
            if (!sqlite3_get_autocommit(probe)) sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close(probe);
        if (!ok) failing << fileName(f.path);
    }
    if (failing.size() == 1) return DbError::make(DbError::DiskIo, failing.front());
    QStringList all;
    for (const File& f : files_) all << QStringLiteral("« %1 »").arg(fileName(f.path));
    if (all.size() == 1) return e;
    return DbError(DbError::DiskIo,
                   QStringLiteral("Erreur de lecture ou d'écriture sur le disque ou le réseau (l'une des bases %1) : "
                                  "rien n'a été enregistré.")
                       .arg(all.join(QStringLiteral(", "))));
}

// Which file another workstation holds, told by trying each for an instant.
DbError SqliteUnit::busyError() const {
    QStringList busy, all;
    for (const File& f : files_) {
        all << fileName(f.path);
        sqlite3* probe = nullptr;
        if (sqlite3_open_v2(f.native.toUtf8().constData(), &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(probe, 0);
            if (sqlite3_exec(probe, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                busy << fileName(f.path);
            sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close(probe);
    }
    return detail::unitBusy(all, busy);
}

}  // namespace

DbError detail::unitBusy(const QStringList& files, const QStringList& busy) {
    QStringList all;
    for (const QString& f : files) all << QStringLiteral("« %1 »").arg(f);
    const QString which =
        busy.isEmpty()     ? QStringLiteral("l'une des bases (%1) est utilisée").arg(all.join(QStringLiteral(", ")))
        : busy.size() == 1 ? QStringLiteral("la base « %1 » est utilisée").arg(busy.front())
                           : QStringLiteral("les bases « %1 » sont utilisées").arg(busy.join(QStringLiteral(" », « ")));
    return DbError(DbError::LockedByOther,
                   QStringLiteral("Rien n'a été enregistré : %1 en ce moment par un autre poste ou un autre "
                                  "programme. Aucune base n'a été modifiée ; réessayez dans un instant.")
                       .arg(which));
}

std::unique_ptr<UnitPart> detail::makeSqliteUnit(const std::vector<std::pair<QString, QString>>& files,
                                                 bool besideServer) {
    return std::make_unique<SqliteUnit>(files, besideServer);
}

// ---------------------------------------------------------------------------------------------
// The unit

UnitOfWork::UnitOfWork(const QStringList& windowsPaths) : UnitOfWork(windowsPaths, Keys{}) {}

UnitOfWork::UnitOfWork(const QStringList& windowsPaths, const Keys& keys) {
    // Each database opened once on its own first: a missing one is reported by name, and a file from
    // before the present storage forms is brought to them there.
    std::vector<std::pair<QString, QString>> sqliteFiles;
    std::vector<size_t> sqliteAt, serverAt;
    std::vector<std::shared_ptr<detail::pg::PgBase>> serverBases;
    for (const QString& path : windowsPaths) {
        Database own(path);
        const QString identity = own.nativeFile();
        bool seen = false;
        for (const File& f : files_) seen = seen || f.identity == identity;
        if (seen) continue;
        if (own.inTransaction())
            throw DbError(
                DbError::InvalidOperation,
                QStringLiteral("La base « %1 » est déjà en cours de modification sur ce poste.").arg(fileName(path)));
        if (auto served = std::dynamic_pointer_cast<detail::pg::PgBase>(own.h_)) {
            if (!serverBases.empty() && !(serverBases.front()->server == served->server))
                throw DbError(DbError::InvalidOperation,
                              QStringLiteral("Les bases d'une opération sont sur un seul serveur."));
            serverAt.push_back(files_.size());
            serverBases.push_back(served);
        } else {
            sqliteAt.push_back(files_.size());
            sqliteFiles.emplace_back(path, identity);
        }
        files_.push_back({path, identity, Database()});
    }
    if (files_.empty()) throw DbError::make(DbError::InvalidOperation);
    const auto bind = [&](UnitPart& part, const std::vector<size_t>& at) {
        for (size_t i = 0; i < at.size(); ++i) {
            File& f = files_[at[i]];
            f.db.h_ = part.base(i);
            f.db.path_ = f.path;
            ++f.db.h_->refs;
        }
    };
    // The files first: the server's locks, which other workstations wait for, are not held while they open.
    if (!sqliteFiles.empty()) {
        sqlite_ = makeSqliteUnit(sqliteFiles, !serverBases.empty());
        bind(*sqlite_, sqliteAt);
    }
    if (!serverBases.empty()) {
        try {
            // The tables numbered on the server, by the unit's database they lie in.
            std::vector<QStringList> numbered(serverBases.size());
            for (const Numbered& n : keys.numbered) {
                const QString identity = Database(n.windowsPath).nativeFile();
                const auto f =
                    std::find_if(files_.begin(), files_.end(), [&](const File& x) { return x.identity == identity; });
                if (f == files_.end())
                    throw DbError(DbError::InvalidOperation,
                                  QStringLiteral("La base « %1 » ne fait pas partie de cette opération.")
                                      .arg(fileName(n.windowsPath)));
                const auto at = std::find(serverAt.begin(), serverAt.end(), size_t(f - files_.begin()));
                if (at != serverAt.end()) numbered[size_t(at - serverAt.begin())] << n.table;
            }
            server_ = detail::pg::makeServerUnit(serverBases.front()->server, serverBases, keys.rows, numbered);
        } catch (...) {
            rollback();
            throw;
        }
        bind(*server_, serverAt);
    }
}

UnitOfWork::~UnitOfWork() {
    try {
        rollback();
    } catch (...) {}
}

std::vector<UnitPart*> UnitOfWork::parts() const {
    std::vector<UnitPart*> out;
    for (UnitPart* p : {server_.get(), sqlite_.get()})
        if (p && p->active()) out.push_back(p);
    return out;
}

bool UnitOfWork::active() const { return !parts().empty(); }

void UnitOfWork::setBusyTimeout(int milliseconds) {
    for (UnitPart* p : parts()) p->setBusyTimeout(milliseconds);
}

Database& UnitOfWork::base(const QString& windowsPath) {
    if (!active()) throw DbError::make(DbError::InvalidObject);
    for (File& f : files_)
        if (f.path.compare(windowsPath, Qt::CaseInsensitive) == 0) return f.db;
    // The same database under another spelling of its path.
    Database own(windowsPath);
    for (File& f : files_)
        if (f.identity == own.nativeFile()) return f.db;
    throw DbError(DbError::InvalidOperation,
                  QStringLiteral("La base « %1 » ne fait pas partie de cette opération.").arg(fileName(windowsPath)));
}

void UnitOfWork::commit() {
    const std::vector<UnitPart*> ps = parts();
    if (ps.empty()) throw DbError::make(DbError::TransactionMisuse);
    for (UnitPart* p : ps)
        if (p->spoilt()) fail(DbError::make(DbError::TransactionMisuse));
    // The server's part first: a failure there keeps nothing of the unit. The files' part, held alone since
    // its begin, then commits with nothing to wait for.
    for (UnitPart* p : ps) {
        try {
            p->commit();
        } catch (const DbError&) {
            rollback();
            throw;
        }
    }
}

void UnitOfWork::rollback() {
    for (UnitPart* p : parts()) p->rollback();
}

void UnitOfWork::step(const std::function<void()>& work) {
    if (!active()) throw DbError::make(DbError::InvalidObject);
    const QString name = QStringLiteral("etape%1").arg(++steps_);
    const std::vector<UnitPart*> ps = parts();
    for (UnitPart* p : ps) p->savepoint(name);
    try {
        work();
    } catch (const DbError& e) {
        for (UnitPart* p : ps)
            if (p->transactionGone()) fail(e);  // the whole transaction is gone
        for (UnitPart* p : ps) {
            p->rollbackTo(name);
            p->release(name);
        }
        throw;
    }
    for (UnitPart* p : ps) p->release(name);
}

void UnitOfWork::fail(const DbError& e) {
    rollback();
    throw e;
}

bool isSuperJournalName(const QString& fileName) {
    static const QRegularExpression name(QStringLiteral("-mj[0-9A-Fa-f]{6}9[0-9A-Fa-f]{2}$"));
    return name.match(fileName).hasMatch();
}

int clearOrphanSuperJournals(const QString& windowsFolder) {
    const QDir folder(platform::fs::nativePath(windowsFolder));
    if (!folder.exists()) return 0;
    QList<QByteArray> journals;
    for (const QFileInfo& j : folder.entryInfoList({QStringLiteral("*-journal")}, QDir::Files)) {
        QFile f(j.filePath());
        if (f.open(QIODevice::ReadOnly)) journals << f.readAll();
    }
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-60);
    int removed = 0;
    for (const QFileInfo& mj : folder.entryInfoList({QStringLiteral("*-mj*")}, QDir::Files)) {
        if (!isSuperJournalName(mj.fileName()) || mj.lastModified() > limit) continue;
        const QByteArray name = QFile::encodeName(mj.fileName());
        const bool needed = std::any_of(journals.begin(), journals.end(),
                                        [&](const QByteArray& j) { return j.contains(name); });
        if (!needed && QFile::remove(mj.filePath())) ++removed;
    }
    return removed;
}

}  // namespace platform::db
