/*
 * Inspects, copies and repairs practice databases at file level, mostly through raw SQLite handles
 * instead of the shared handle cache. Reading gathers a database's schema objects, catalog rows,
 * saved queries and declared columns into one StoredContent, either from an open Database or from
 * a DatabaseFile, which holds its own read-only handle. Copying goes through SQLite's backup, a
 * plain file copy, or a table-by-table rebuild when the source has no file. The last two functions
 * bring a file out of write-ahead logging and settle a leftover rollback journal. Failures inside
 * SQLite come back as false or an empty optional.
 */
#include "platform/db/DatabaseFile.h"

#include "platform/db/ColumnRules.h"
#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"
#include "platform/fs/Paths.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace platform::db {

QString catalogTableName() { return QString::fromLatin1(detail::kCatalogTable); }
QString queryTableName() { return QString::fromLatin1(detail::kQueryTable); }

namespace {

QString lowerKey(const QString& name) { return name.toLower(); }

// Gives each row of a statement to `f`; false when the statement fails.
bool eachRow(sqlite3* h, const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& f) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) f(st);
    sqlite3_finalize(st);
    // Any end other than SQLITE_DONE is an error met on the way, after some rows may already have
    // reached `f`; callers must then drop what they gathered, as firstColumn and contentOf do.
    return rc == SQLITE_DONE;
}

QString text(sqlite3_stmt* st, int i) {
    // The text is fetched before its byte count, because sqlite3_column_text may convert the value
    // and the count must be that of the converted form. An SQL NULL gives a null QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
}

// The first column of each row of a statement, as a text; nothing when it fails.
std::optional<QStringList> firstColumn(sqlite3* h, const char* sql) {
    QStringList rows;
    if (!eachRow(h, sql, [&](sqlite3_stmt* st) { rows << text(st, 0); })) return std::nullopt;
    return rows;
}

// Collects everything or nothing: each step runs only while `ok` holds. The catalog and query
// tables are read only when the schema listing showed them, since selecting from an absent table
// would fail; a file without them yields empty lists, not a failure.
std::optional<StoredContent> contentOf(sqlite3* h) {
    StoredContent c;
    bool catalog = false, queries = false;
    bool ok = eachRow(h, "SELECT type, name, tbl_name, sql FROM sqlite_schema", [&](sqlite3_stmt* st) {
        c.objects.push_back({text(st, 0), text(st, 1), text(st, 2), text(st, 3)});
        const StoredContent::Object& o = c.objects.back();
        if (o.type == QLatin1String("table")) {
            catalog = catalog || lowerKey(o.name) == lowerKey(catalogTableName());
            queries = queries || lowerKey(o.name) == lowerKey(queryTableName());
        }
    });
    if (ok && catalog)
        ok = eachRow(h, QByteArray("SELECT NomTable, NomChamp, TypeJet, Largeur FROM ") + detail::kCatalogTable,
                     [&](sqlite3_stmt* st) {
                         c.columns.push_back({text(st, 0), text(st, 1), text(st, 2), sqlite3_column_int(st, 3)});
                     });
    if (ok && queries)
        ok = eachRow(h, QByteArray("SELECT Nom, Genre, Texte FROM ") + detail::kQueryTable,
                     [&](sqlite3_stmt* st) { c.queries.push_back({text(st, 0), text(st, 1), text(st, 2)}); });
    if (ok)
        ok = eachRow(h,
                     "SELECT t.name, c.name, c.\"notnull\" FROM sqlite_schema AS t, pragma_table_info(t.name) AS c "
                     "WHERE t.type = 'table' ORDER BY t.name, c.cid",
                     [&](sqlite3_stmt* st) {
                         // Keyed by the lower-cased table name, so lookups must lower-case theirs
                         // too. The ORDER BY on cid keeps each list in the table's column order;
                         // the flag is true for NOT NULL columns.
                         c.declared[lowerKey(text(st, 0))].emplace_back(text(st, 1), sqlite3_column_int(st, 2) != 0);
                     });
    if (!ok) return std::nullopt;
    return c;
}

}  // namespace

// Reads through the shared handle, so it also sees that handle's uncommitted writes; handle()
// raises 3219 for a database on a server.
std::optional<StoredContent> readStoredContent(const Database& db) { return contentOf(db.handle()); }

DatabaseFile::DatabaseFile(const QString& nativeFile) {
    if (sqlite3_open_v2(QFile::encodeName(nativeFile).constData(), &db_, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        installJetDialect(db_);
        return;
    }
    // SQLite usually gives back a handle even when opening fails, so it must be closed here. The
    // null db_ then marks the object as not open, which the methods test first.
    sqlite3_close(db_);
    db_ = nullptr;
}

DatabaseFile::~DatabaseFile() { sqlite3_close(db_); }

bool DatabaseFile::intact() const {
    // A sound file answers with the single row "ok"; a damaged one lists its problems instead. A
    // failed statement gives an empty optional, which also compares unequal.
    return db_ && firstColumn(db_, "PRAGMA quick_check") == QStringList{QStringLiteral("ok")};
}

std::optional<QStringList> DatabaseFile::tableNames() const {
    if (!db_) return std::nullopt;
    return firstColumn(db_, "SELECT name FROM sqlite_master WHERE type = 'table'");
}

bool DatabaseFile::storageIsCurrent() const {
    if (!db_) return false;
    const auto v = firstColumn(db_, "PRAGMA user_version");
    // user_version is 0 in a file where it was never set. A version above kStorageVersion counts
    // as current too.
    return v && !v->isEmpty() && v->front().toInt() >= detail::kStorageVersion;
}

std::optional<StoredContent> DatabaseFile::content() const {
    if (!db_) return std::nullopt;
    return contentOf(db_);
}

bool copyDatabaseFile(const QString& sourceNative, const QString& targetNative) {
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(QFile::encodeName(sourceNative).constData(), &src, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_open_v2(QFile::encodeName(targetNative).constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(src, 10000);
        // Opening does not yet read the file; this first read makes a source that is no database,
        // or that stays locked past the timeout, fail before the backup starts.
        if (sqlite3_exec(src, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK) {
            if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
                int rc;
                do {
                    // -1 copies all remaining pages in one step. Busy or locked is not final: the
                    // step is tried again after 100 ms.
                    rc = sqlite3_backup_step(b, -1);
                    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(100);
                } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
                // The finish call stands first so that it runs whatever `rc` is; an unfinished
                // backup would keep the handles from closing.
                ok = sqlite3_backup_finish(b) == SQLITE_OK && rc == SQLITE_DONE;
            }
        }
    }
    // Both handles are closed before the removal, since Windows does not delete an open file.
    // After a failure no target remains, not even one that was there before.
    sqlite3_close(src);
    sqlite3_close(dst);
    if (!ok) QFile::remove(targetNative);
    return ok;
}

bool copyDatabaseAsFile(const QString& windowsSource, const QString& targetNative) {
    if (platform::fs::fileExists(windowsSource)) {
        Database::release(windowsSource);
        // QFile::copy refuses to overwrite, so an existing target has to go first.
        QFile::remove(targetNative);
        return QFile::copy(platform::fs::nativePath(windowsSource), targetNative);
    }
    if (!Database::exists(windowsSource)) return false;
    Database::release(targetNative);
    QFile::remove(targetNative);
    try {
        Database source(windowsSource);
        Database target(targetNative, Database::OpenMode::Create);
        // One snapshot of the source: its rows read inside one transaction.
        source.inWriteTransaction([&] {
            target.inWriteTransaction([&] {
                for (const QString& t : source.tableNames()) {
                    TableDef def{t, source.fields(t), {}};
                    target.createTable(def);
                    QStringList names, marks;
                    for (const FieldDef& f : def.fields) {
                        names << u'[' + f.name + u']';
                        marks << QStringLiteral("?");
                    }
                    std::vector<Params> rows;
                    source.forEachRow(t, {}, [&](const Row& r) {
                        // A Row is valid only during its call, so its values are copied out for
                        // the insert that follows.
                        Params values;
                        for (int i = 0; i < r.columnCount(); ++i) values.push_back(r.value(i));
                        rows.push_back(std::move(values));
                    });
                    // Fields A and B give "INSERT INTO [T] ([A],[B]) VALUES (?,?)", so the values
                    // must come in the order of def.fields. The three-argument arg() replaces in
                    // one pass, leaving a "%1" inside a name untouched.
                    if (!rows.empty())
                        target.executeMany(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                                               .arg(t, names.join(u','), marks.join(u',')),
                                           rows);
                }
                // The select queries first: the action queries read them.
                QStringList actions;
                for (const QString& q : source.queryNames()) {
                    const QString text = source.queryText(q);
                    if (text.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                        target.setQueryText(q, text);
                    else
                        actions << q;
                }
                for (const QString& q : actions) target.setQueryText(q, source.queryText(q));
            });
        });
        // close() only drops the reference and leaves the handle cached; release() really closes
        // the file, so that the caller can move or copy it.
        target.close();
        Database::release(targetNative);
        return true;
    } catch (const DbError&) {
        // By now the stack has unwound: the transactions are rolled back and both Database objects
        // destroyed. Releasing the cached handle then lets the partial file be deleted.
        Database::release(targetNative);
        QFile::remove(targetNative);
        return false;
    }
}

bool leaveWriteAheadLog(const QString& nativeFile) {
    QFile f(nativeFile);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(20);
    f.close();
    // The file format's write and read versions: 2 for write-ahead logging.
    if (head.size() < 20 || (head[18] != 2 && head[19] != 2)) return true;
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(QFile::encodeName(nativeFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &st, nullptr) == SQLITE_OK &&
             sqlite3_step(st) == SQLITE_ROW &&
             QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "delete";
        sqlite3_finalize(st);
    }
    // The close comes first in the expression so that it runs even when `ok` is already false.
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    for (const char* end : {"-wal", "-shm"}) QFile::remove(nativeFile + QLatin1String(end));
    return ok;
}

void settleJournal(const QString& nativeFile) {
    const QString journal = nativeFile + QStringLiteral("-journal");
    if (!QFileInfo::exists(journal)) return;
    if (!QFileInfo::exists(nativeFile)) {
        // A journal without its database has nothing to restore, and could be played back into
        // another file later put under this name.
        QFile::remove(journal);
        return;
    }
    sqlite3* db = nullptr;
    // Opened for writing because rolling back a journal writes the old pages into the file.
    if (sqlite3_open_v2(QFile::encodeName(nativeFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        installJetDialect(db);
        sqlite3_busy_timeout(db, 10000);
        // The first read of a file with a hot journal rolls it back.
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

}  // namespace platform::db
