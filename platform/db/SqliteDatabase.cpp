// The SQLite engine: one file per database, the default engine of a practice (Engine.h). The handles of the
// files a process opens are kept in one registry; each handle runs the Database operations on its file.
#include "platform/db/DbInternal.h"
#include "platform/db/RecordsetData.h"
#include "platform/db/Serving.h"
#include "platform/db/Statements.h"
#include "platform/fs/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>
#include <mutex>

namespace platform::db::detail {

using platform::Variant;

namespace {

struct Registry {
    std::recursive_mutex m;  // a busy wait may look at the handles while one is being opened
    QHash<QString, std::shared_ptr<Handle>> byNative;
    QHash<QString, QString> nativeOf;        // path text as given -> native file
    std::vector<std::weak_ptr<Handle>> own;  // connections of their own (Database::openOwn)
};

Registry& registry() {
    static Registry* r = new Registry;  // never destroyed: handles may outlive static objects
    return *r;
}

}  // namespace

// Another connection of this process is writing the file: waiting for it would be waiting for
// ourselves (the program runs its database work on one thread).
bool writtenElsewhereHere(const Handle* h) {
    Registry& r = registry();
    std::unique_lock lock(r.m, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    auto writing = [h](const std::shared_ptr<Handle>& o) { return o && o.get() != h && o->db && o->txDepth > 0; };
    if (writing(r.byNative.value(h->native))) return true;
    for (const auto& w : r.own) {
        const auto o = w.lock();
        if (o && o->native == h->native && writing(o)) return true;
    }
    return false;
}

namespace {

// The memo of path texts is keyed by the root too: tests and tools change MOLVEX_ROOT.
QString memoKey(const QString& path) { return platform::fs::rootFolder() + u'\x01' + path; }

QString nativeFor(Registry& r, const QString& path) {
    auto it = r.nativeOf.constFind(memoKey(path));
    return it != r.nativeOf.constEnd() ? *it : platform::fs::nativePath(path);
}

// A schema change, all or nothing inside or outside a transaction. Outside one it takes the write
// lock first (BEGIN IMMEDIATE), so that it waits for another workstation's write as every write does
// instead of failing at once when its first read has to become a write; inside one, a savepoint.
class Savepoint {
public:
    explicit Savepoint(Handle& h) : h_(h) {
        if (h_.borrowed)
            throw DbError(
                DbError::InvalidOperation,
                QStringLiteral("La structure d'une base ne se modifie pas dans une opération sur plusieurs bases."));
        own_ = sqlite3_get_autocommit(h_.get()) != 0;
        h_.exec(own_ ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT mvx_schema"));
    }
    ~Savepoint() {
        if (done_) return;
        try {
            if (own_) {
                if (!sqlite3_get_autocommit(h_.db)) h_.exec(QStringLiteral("ROLLBACK"));
            } else {
                h_.exec(QStringLiteral("ROLLBACK TO mvx_schema"));
                h_.exec(QStringLiteral("RELEASE mvx_schema"));
            }
        } catch (...) {}
        h_.flushSchema();
    }
    void release() {
        h_.exec(own_ ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE mvx_schema"));
        done_ = true;
    }

private:
    Handle& h_;
    bool own_ = false;
    bool done_ = false;
};

QString stripSemicolon(QString sql) {
    sql = sql.trimmed();
    while (sql.endsWith(u';')) sql.chop(1);
    return sql.trimmed();
}

// The statement to run and its values: literals become bound values so that texts differing only
// by their values share one prepared statement and one plan.
std::pair<QString, Params> shapeOf(const QString& sql, const Params& given) {
    std::pair<QString, Params> r;
    if (!parameteriseLiterals(sql, given, &r.first, &r.second)) {
        r.first = sql;
        r.second = given;
    }
    return r;
}

void recordColumn(Handle& h, const QString& table, const FieldDef& f) {
    Stmt s(h, QStringLiteral("INSERT OR REPLACE INTO %1 (NomTable, NomChamp, TypeJet, Largeur) VALUES (?, ?, ?, ?)")
                  .arg(QLatin1String(kCatalogTable)));
    const int width = f.type == JetType::Text ? (f.size > 0 ? f.size : 255) : 0;
    s.bind({table, f.name, jetTypeName(f.type), width});
    s.step();
}

// A real table (not a saved query) by name, or 3078.
TableInfo& baseTable(Handle& h, const QString& name) {
    TableInfo* t = h.table(name);
    if (!t || t->view) throw DbError::make(DbError::ObjectNotFound, name);
    return *t;
}

void afterSchemaChange(Handle& h) {
    h.flushSchema();
    h.checkSchemaVersion();
}

}  // namespace

Translation Handle::translate(const QString& jet, LikeStyle style) {
    get();
    Translation tr = translateJet(jet, style, &lookup);
    passes({tr.kind, tr.table, displayName(), Target::Sqlite, tr.sql});
    return tr;
}

// ---------------------------------------------------------------------------------------------
// Opening

std::shared_ptr<Handle> openSqlite(const QString& windowsPath, bool create) {
    Registry& r = registry();
    std::lock_guard lock(r.m);
    QString native = nativeFor(r, windowsPath);
    auto handleFor = [&r](const QString& file) {
        std::shared_ptr<Handle> h = r.byNative.value(file);
        if (!h) {
            h = std::make_shared<Handle>();
            h->native = file;
        }
        return h;
    };
    std::shared_ptr<Handle> h = handleFor(native);
    if (h->db && h->refs == 0) {
        // An idle handle: the file may have been removed or replaced since.
        struct stat st {};
        if (::stat(native.toUtf8().constData(), &st) != 0 || quint64(st.st_ino) != h->ino ||
            quint64(st.st_dev) != h->dev)
            h->closeFile();
    }
    if (!h->db && !QFileInfo(native).isFile()) {
        // The remembered file is gone: the name may now resolve to another spelling on disk.
        const QString fresh = platform::fs::nativePath(windowsPath);
        if (fresh != native) {
            native = fresh;
            h = handleFor(native);
        }
    }
    if (!h->db) {
        const bool exists = QFileInfo(native).isFile();
        if (!exists && !create) throw DbError::make(DbError::FileNotFound, windowsPath);
        if (!exists) QDir().mkpath(QFileInfo(native).absolutePath());
        h->openFile(create);
    }
    r.byNative.insert(native, h);
    r.nativeOf.insert(memoKey(windowsPath), native);
    return h;
}

std::shared_ptr<Handle> openSqliteOwn(const QString& windowsPath) {
    QString native;
    {
        Registry& r = registry();
        std::lock_guard lock(r.m);
        native = nativeFor(r, windowsPath);
    }
    if (!QFileInfo(native).isFile()) native = platform::fs::nativePath(windowsPath);
    if (!QFileInfo(native).isFile()) throw DbError::make(DbError::FileNotFound, windowsPath);
    auto h = std::make_shared<Handle>();
    h->native = native;
    h->openFile(false);
    {
        Registry& r = registry();
        std::lock_guard lock(r.m);
        std::erase_if(r.own, [](const std::weak_ptr<Handle>& w) { return w.expired(); });
        r.own.push_back(h);
    }
    return h;
}

QString sqliteNativeOf(const QString& windowsPath) {
    Registry& r = registry();
    std::lock_guard lock(r.m);
    return nativeFor(r, windowsPath);
}

void releaseSqlite(const QString& windowsPath) {
    Registry& r = registry();
    std::lock_guard lock(r.m);
    const QString native = nativeFor(r, windowsPath);
    if (auto h = r.byNative.value(native)) h->closeFile();
}

void releaseAllSqlite() {
    Registry& r = registry();
    std::lock_guard lock(r.m);
    for (const auto& h : std::as_const(r.byNative)) h->closeFile();
}

int sqliteHandleCount() {
    Registry& r = registry();
    std::lock_guard lock(r.m);
    int n = 0;
    for (const auto& h : std::as_const(r.byNative))
        if (h->db) ++n;
    return n;
}

int sqliteReferenceCount(const QString& windowsPath) {
    Registry& r = registry();
    std::lock_guard lock(r.m);
    auto h = r.byNative.value(nativeFor(r, windowsPath));
    return h ? h->refs : 0;
}

QString Handle::displayName() const { return QFileInfo(native).fileName(); }

void Handle::ready() {
    get();
    if (schemaMayHaveChanged) {
        // A statement of the last operation was prepared again: another connection changed the
        // file's tables. The catalog and the plans are read again if so.
        schemaMayHaveChanged = false;
        checkSchemaVersion();
    }
}

// ---------------------------------------------------------------------------------------------
// SQL

long long Handle::execute(Database& self, const QString& jetSql, const Params& params, LikeStyle style) {
    Handle& h = *this;
    const Translation tr = translate(jetSql, style);
    switch (tr.kind) {
        case Translation::Kind::Select: throw DbError::make(DbError::SelectNotExecutable);
        case Translation::Kind::SavedQueryCall: return self.runQuery(tr.savedQuery, params);
        case Translation::Kind::CreateTable:
        case Translation::Kind::AlterAddColumn:
        case Translation::Kind::AlterColumn:
        case Translation::Kind::DropTable: runTableChange(tr); return 0;
        default: break;
    }
    {
        const auto [sql, values] = tr.kind == Translation::Kind::Other ? std::pair<QString, Params>(tr.sql, params)
                                                                       : shapeOf(stripSemicolon(tr.sql), params);
        Stmt s(h, sql);
        s.bind(values);
        while (s.step()) {}
    }
    const long long changed = sqlite3_changes64(h.db);
    if (tr.kind == Translation::Kind::CreateIndex || tr.kind == Translation::Kind::DropIndex) {
        afterSchemaChange(h);
        return 0;
    }
    if (tr.kind == Translation::Kind::Other) h.checkSchemaVersion();
    return changed;
}

namespace {

// Rows per statement when executeMany writes by batches.
constexpr size_t kBulkRows = 50;

// A batch can be written by one statement: every row has its values, and an update names each row
// once (the rows of one statement are not updated in the order given).
bool bulkBatchFits(const BulkForm& form, const std::vector<Params>& rows, size_t from) {
    std::vector<std::int64_t> ids;
    for (size_t r = from; r < from + kBulkRows; ++r) {
        if (int(rows[r].size()) != form.params) return false;
        if (form.update) {
            const Variant& id = rows[r][size_t(form.rowIdParam - 1)];
            if (id.kind() != Variant::Kind::Long) return false;
            ids.push_back(*id.tryLong());
        }
    }
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

}  // namespace

long long Handle::executeMany(const QString& jetSql, const std::vector<Params>& rows, LikeStyle style) {
    Handle& h = *this;
    const Translation tr = translate(jetSql, style);
    if (tr.kind != Translation::Kind::Insert && tr.kind != Translation::Kind::Update &&
        tr.kind != Translation::Kind::Delete)
        throw DbError::make(DbError::InvalidOperation);
    const QString sql = stripSemicolon(tr.sql);
    // A text without literals keeps its shape whatever the values: it is looked at once.
    QString shape;
    Params first;
    const bool literals = !rows.empty() && parameteriseLiterals(sql, rows.front(), &shape, &first) && shape != sql;
    long long changed = 0;
    if (!literals) {
        // One statement for every row; rows written by batches where the text allows it.
        Stmt s(h, sql);
        const auto one = [&](const Params& row) {
            s.bind(row);
            while (s.step()) {}
            changed += sqlite3_changes64(h.db);
            s.reset();
        };
        size_t next = 0;
        const std::optional<BulkForm> bulk = rows.size() >= 2 * kBulkRows ? bulkForm(sql) : std::nullopt;
        if (bulk && bulk->params == sqlite3_bind_parameter_count(s) &&
            int(kBulkRows) * bulk->params <= sqlite3_limit(h.db, SQLITE_LIMIT_VARIABLE_NUMBER, -1)) {
            Stmt many(h, bulkStatement(*bulk, int(kBulkRows)));
            for (; next + kBulkRows <= rows.size(); next += kBulkRows) {
                if (!bulkBatchFits(*bulk, rows, next)) {
                    for (size_t r = next; r < next + kBulkRows; ++r) one(rows[r]);
                    continue;
                }
                const bool inTx = !sqlite3_get_autocommit(h.db);
                try {
                    int k = 0;
                    for (size_t r = next; r < next + kBulkRows; ++r)
                        for (const Variant& v : rows[r]) many.bindOne(++k, v);
                    while (many.step()) {}
                    changed += sqlite3_changes64(h.db);
                    many.reset();
                } catch (const DbError&) {
                    many.reset();
                    // The batch was undone as a whole: its rows again one by one, so that those before
                    // the one refused are kept as they would have been. When the error ended the
                    // transaction itself, nothing of it is kept anyway.
                    if (inTx && sqlite3_get_autocommit(h.db)) throw;
                    for (size_t r = next; r < next + kBulkRows; ++r) one(rows[r]);
                }
            }
        }
        for (; next < rows.size(); ++next) one(rows[next]);
        return changed;
    }
    for (const Params& row : rows) {
        const auto [shaped, values] = shapeOf(sql, row);
        Stmt s(h, shaped);
        s.bind(values);
        while (s.step()) {}
        changed += sqlite3_changes64(h.db);
    }
    return changed;
}

Variant Handle::scalar(const QString& jetSelect, const Params& params, LikeStyle style) {
    Handle& h = *this;
    const Translation tr = translate(jetSelect, style);
    if (tr.kind != Translation::Kind::Select) throw DbError::make(DbError::InvalidOperation);
    const auto [sql, values] = shapeOf(stripSemicolon(tr.sql), params);
    Stmt s(h, sql);
    s.bind(values);
    if (!s.step() || sqlite3_column_count(s) == 0) return Variant::null();
    std::optional<JetType> type;
    const char* ot = sqlite3_column_table_name(s, 0);
    const char* oc = sqlite3_column_origin_name(s, 0);
    if (ot && oc)
        if (TableInfo* t = h.table(QString::fromUtf8(ot)))
            if (const ColInfo* c = t->col(QString::fromUtf8(oc))) type = c->type;
    if (!type && tr.amountColumns.contains(QString::fromUtf8(sqlite3_column_name(s, 0)), Qt::CaseInsensitive))
        type = JetType::Currency;
    return readColumn(s, 0, type);
}

// The plan of a table name, a saved query name or a SELECT text: its key in the handle's plans and the
// values to bind.
std::pair<QString, Params> Handle::selectPlan(const QString& source, const Params& params, LikeStyle style) {
    Handle& h = *this;
    QString text = source;
    if (auto name = bareName(source)) {
        TableInfo* t = h.table(*name);
        if (t && !t->view) {
            const QString key = QStringLiteral("\x01table:") + t->name;
            if (!h.plans.contains(key)) {
                Plan p;
                p.sql = QStringLiteral("SELECT rowid AS %1, * FROM %2 ORDER BY rowid")
                            .arg(QLatin1String(kRowIdColumn), h.qual(t->name));
                p.baseTable = t->name;
                p.rowIdColumn = true;
                h.plans.insert(key, p);
            }
            return {key, params};
        }
        if (const QueryInfo* q = h.query(*name)) {
            if (!q->select) throw DbError::make(DbError::InvalidOperation);
            text = q->text;
            style = LikeStyle::Dao;  // saved queries were written for the DAO paths
        } else if (t) {
            text = QStringLiteral("SELECT * FROM ") + quoteName(t->name);
        } else {
            throw DbError::make(DbError::ObjectNotFound, *name);
        }
    }
    const Translation tr = translate(text, style);
    if (tr.kind != Translation::Kind::Select) throw DbError::make(DbError::InvalidOperation);
    auto shaped = shapeOf(stripSemicolon(tr.sql), params);
    const QString& key = shaped.first;
    if (!h.plans.contains(key)) {
        if (h.plans.size() > 1000) h.plans.clear();
        Plan p;
        p.sql = key;
        p.amountColumns = tr.amountColumns;
        if (auto st = singleTableSelect(p.sql)) {
            TableInfo* t = h.table(st->table);
            if (t && !t->view) {
                p.sql.insert(
                    st->insertAt,
                    QStringLiteral(" %1.rowid AS %2,").arg(quoteName(st->qualifier), QLatin1String(kRowIdColumn)));
                p.baseTable = t->name;
                p.rowIdColumn = true;
            }
        }
        h.plans.insert(key, p);
    }
    return shaped;
}

Recordset Handle::openRecordset(Database& self, const QString& source, const Params& params, LikeStyle style) {
    const auto [key, values] = selectPlan(source, params, style);
    return RecordsetData::make(self, *this, key, values);
}

// The rows of a select, read in one go: the statement is done (and its read lock gone, outside a
// transaction) when this returns.
Base::Read Handle::materialise(const QString& key, const Params& values) {
    Handle& h = *this;
    const Plan plan = h.plans.value(key);
    Read m;
    m.rowIdColumn = plan.rowIdColumn;
    Stmt s(h, plan.sql);
    s.bind(values);
    bool more = s.step();
    h.refreshSchemaAfterStep();
    m.columns = h.planColumns(key, plan, s);
    m.rows.columns = sqlite3_column_count(s);
    for (; more; more = s.step()) appendRow(m.rows, s);
    return m;
}

Base::Read Handle::read(const QString& source, const Params& params, LikeStyle style) {
    const auto [key, values] = selectPlan(source, params, style);
    return materialise(key, values);
}

namespace {
std::mutex scratchMutex;
QSet<QString>& scratchFiles() {
    static QSet<QString> files;
    return files;
}
}  // namespace

void noteScratch(const QString& native) {
    std::lock_guard<std::mutex> lock(scratchMutex);
    scratchFiles().insert(QFileInfo(native).absoluteFilePath());
}

bool isScratchFile(const QString& native) {
    std::lock_guard<std::mutex> lock(scratchMutex);
    return scratchFiles().contains(QFileInfo(native).absoluteFilePath());
}

void Handle::setScratch() {
    if (scratch) return;
    exec(QStringLiteral("PRAGMA synchronous=OFF"));
    scratch = true;
    noteScratch(native);
}

// ---------------------------------------------------------------------------------------------
// Saved queries

void Handle::setQueryText(const QString& name, const QString& jetText, bool createIfMissing) {
    Handle& h = *this;
    const QueryInfo* existing = h.query(name);
    if (!existing && !createIfMissing) throw DbError::make(DbError::ObjectNotFound, name);
    const QString storedName = existing ? existing->name : name;
    const Translation tr = translate(jetText, LikeStyle::Dao);
    Savepoint sp(h);
    h.ensureCatalogTables();
    h.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(quoteName(storedName)));
    const bool select = tr.kind == Translation::Kind::Select;
    if (select) h.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteName(storedName), stripSemicolon(tr.sql)));
    {
        Stmt s(h, QStringLiteral("INSERT OR REPLACE INTO %1 (Nom, Genre, Texte) VALUES (?, ?, ?)")
                      .arg(QLatin1String(kQueryTable)));
        s.bind({storedName, select ? QStringLiteral("SELECT") : QStringLiteral("ACTION"), jetText});
        s.step();
    }
    sp.release();
    afterSchemaChange(h);
}

void Handle::deleteQuery(const QString& name) {
    Handle& h = *this;
    const QueryInfo* q = h.query(name);
    if (!q) return;
    const QString stored = q->name;
    Savepoint sp(h);
    h.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(quoteName(stored)));
    {
        Stmt s(h, QStringLiteral("DELETE FROM %1 WHERE Nom = ?").arg(QLatin1String(kQueryTable)));
        s.bind({stored});
        s.step();
    }
    sp.release();
    afterSchemaChange(h);
}

// ---------------------------------------------------------------------------------------------
// Schema

bool Handle::readOnly() {
    Handle& h = *this;
    if (sqlite3_db_readonly(h.get(), h.schemaOrMain().toUtf8().constData()) == 1) return true;
    Stmt s(h, QStringLiteral("PRAGMA query_only"));
    return s.step() && sqlite3_column_int(s, 0) != 0;
}

void Handle::createTable(const TableDef& def) {
    Handle& h = *this;
    if (h.table(def.name)) throw DbError::make(DbError::TableExists, def.name);
    const FieldDef* counter = nullptr;
    for (const FieldDef& f : def.fields)
        if (f.type == JetType::Counter && !counter) counter = &f;
    QStringList key;
    for (const IndexDef& ix : def.indexes)
        if (ix.primary) key = ix.fields;
    const bool keyIsCounter =
        counter && (key.isEmpty() || (key.size() == 1 && key[0].compare(counter->name, Qt::CaseInsensitive) == 0));
    QStringList cols;
    for (const FieldDef& f : def.fields) {
        if (f.type == JetType::Counter && &f != counter) {
            FieldDef plain = f;
            plain.type = JetType::Long;
            cols << columnDecl(plain, false);
        } else {
            cols << columnDecl(f, key.contains(f.name, Qt::CaseInsensitive));
        }
    }
    if (!key.isEmpty() && !keyIsCounter && !counter) {
        QStringList q;
        for (const QString& k : key) q << quoteName(k);
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(q.join(QStringLiteral(", ")));
    }
    Savepoint sp(h);
    h.ensureCatalogTables();
    h.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(def.name), cols.join(QStringLiteral(", "))));
    for (const FieldDef& f : def.fields) {
        FieldDef rec = f;
        if (f.type == JetType::Counter && &f != counter) rec.type = JetType::Long;
        recordColumn(h, def.name, rec);
    }
    afterSchemaChange(h);
    for (const IndexDef& ix : def.indexes) {
        if (ix.primary && (keyIsCounter || !counter)) continue;  // made with the table
        IndexDef u = ix;
        if (ix.primary) u.unique = true;  // a key beside a counter: a unique index
        if (u.name.isEmpty() && ix.primary) u.name = QStringLiteral("PrimaryKey");
        createIndex(def.name, u);
    }
    h.rebuildTriggers(def.name);
    sp.release();
    afterSchemaChange(h);
}

void Handle::dropTable(const QString& name) {
    Handle& h = *this;
    const QString stored = baseTable(h, name).name;
    Savepoint sp(h);
    h.exec(QStringLiteral("DROP TABLE %1").arg(quoteName(stored)));
    {
        Stmt s(h, QStringLiteral("DELETE FROM %1 WHERE NomTable = ?").arg(QLatin1String(kCatalogTable)));
        s.bind({stored});
        try {
            s.step();
        } catch (const DbError&) {}  // no catalog in this file
    }
    sp.release();
    afterSchemaChange(h);
}

void Handle::addField(const QString& table, const FieldDef& field) {
    Handle& h = *this;
    TableInfo* t = &baseTable(h, table);
    if (t->col(field.name)) throw DbError::make(DbError::FieldExists, field.name);
    if (field.type == JetType::Counter)
        throw DbError(DbError::InvalidOperation,
                      QStringLiteral("Impossible d'ajouter le compteur « %1 » à une table existante.").arg(field.name));
    const QString stored = t->name;
    FieldDef f = field;
    if (f.type != JetType::Boolean && f.defaultValue.isEmpty()) f.required = false;  // rows already there are Null
    Savepoint sp(h);
    h.ensureCatalogTables();
    h.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteName(stored), columnDecl(f, false)));
    recordColumn(h, stored, f);
    afterSchemaChange(h);
    h.rebuildTriggers(stored);
    sp.release();
    afterSchemaChange(h);
}

void Handle::dropField(const QString& table, const QString& name) {
    Handle& h = *this;
    TableInfo* t = &baseTable(h, table);
    const ColInfo* c = t->col(name);
    if (!c) throw DbError::make(DbError::FieldNotFound, name);
    const QString stored = t->name, col = c->name;
    Savepoint sp(h);
    h.dropTriggers(stored);
    h.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoteName(stored), quoteName(col)));
    {
        Stmt s(h,
               QStringLiteral("DELETE FROM %1 WHERE NomTable = ? AND NomChamp = ?").arg(QLatin1String(kCatalogTable)));
        s.bind({stored, col});
        try {
            s.step();
        } catch (const DbError&) {}
    }
    afterSchemaChange(h);
    h.rebuildTriggers(stored);
    sp.release();
    afterSchemaChange(h);
}

void Handle::widenColumn(const QString& table, const QString& column, int width) {
    Handle& h = *this;
    TableInfo* t = &baseTable(h, table);
    const ColInfo* c = t->col(column);
    if (!c) throw DbError::make(DbError::FieldNotFound, column);
    if (c->type == JetType::Memo) return;
    if (c->type == JetType::Text && (c->width == 0 || c->width >= width)) return;
    const QString stored = t->name;
    const FieldDef f(c->name, JetType::Text, width);
    Savepoint sp(h);
    h.ensureCatalogTables();
    recordColumn(h, stored, f);
    afterSchemaChange(h);
    h.rebuildTriggers(stored);
    sp.release();
    afterSchemaChange(h);
}

void Handle::createIndex(const QString& table, const IndexDef& index) {
    Handle& h = *this;
    TableInfo* t = &baseTable(h, table);
    const QString stored = t->name;
    QStringList q;
    for (const QString& f : index.fields) {
        if (!t->col(f)) throw DbError::make(DbError::FieldNotFound, f);
        q << quoteName(f);
    }
    const QString name = stored + u'_' + (index.name.isEmpty() ? index.fields.join(u'_') : index.name);
    {
        // Tried at every start: an index already there costs one look-up and no schema reload.
        Stmt c(h, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"));
        c.bindOne(1, name);
        if (c.step()) return;
    }
    h.exec(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
               .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(), quoteName(name),
                    quoteName(stored), q.join(QStringLiteral(", "))));
    afterSchemaChange(h);
}

// ---------------------------------------------------------------------------------------------
// Transactions

void Handle::beginTransaction() {
    Handle& h = *this;
    if (h.txDepth == 0) {
        {
            WriteTurn tour({h.native});
            h.exec(QStringLiteral("BEGIN IMMEDIATE"));
        }
        h.txAborted = false;
    }
    ++h.txDepth;
}

void Handle::commitTransaction() {
    Handle& h = *this;
    if (h.txDepth == 0) throw DbError::make(DbError::TransactionMisuse);
    if (--h.txDepth > 0) return;
    if (h.txAborted || sqlite3_get_autocommit(h.db)) {
        h.txAborted = false;
        if (!sqlite3_get_autocommit(h.db)) h.exec(QStringLiteral("ROLLBACK"));
        h.flushSchema();
        throw DbError::make(DbError::TransactionMisuse);
    }
    try {
        h.exec(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        if (!sqlite3_get_autocommit(h.db)) {
            try {
                h.exec(QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {}
        }
        h.flushSchema();
        throw;
    }
}

void Handle::rollbackTransaction() {
    Handle& h = *this;
    if (h.txDepth == 0) throw DbError::make(DbError::TransactionMisuse);
    if (h.borrowed) {
        // A file of a unit of work: the unit is rolled back as a whole, and cannot commit any more.
        --h.txDepth;
        h.txAborted = true;
        return;
    }
    if (!sqlite3_get_autocommit(h.db)) h.exec(QStringLiteral("ROLLBACK"));
    --h.txDepth;
    h.txAborted = h.txDepth > 0;
    h.flushSchema();  // a table or field made inside the transaction is gone with it
}

// ---------------------------------------------------------------------------------------------
// Protocols

void Handle::writeParameter(long long number, const QString& table, const QString& field) {
    Handle& h = *this;
    // A row that already holds the number is left as it is: the transaction then writes nothing
    // and its commit does not wait for the disk.
    {
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NOT ?").arg(h.qual(table), quoteName(field));
        passes({Translation::Kind::Update, table, displayName(), Target::Sqlite, sql});
        Stmt s(h, sql);
        s.bind({number, number});
        s.step();
    }
    if (sqlite3_changes64(h.db) != 0) return;
    Stmt row(h, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(h.qual(table)));
    if (!row.step()) throw DbError::make(DbError::NoCurrentRecord);
}

// ---------------------------------------------------------------------------------------------
// Recordsets

std::shared_ptr<const PlanColumns> Handle::planColumns(const QString& planKey, Plan plan, sqlite3_stmt* s) {
    const int first = plan.rowIdColumn ? 1 : 0;
    const int n = sqlite3_column_count(s);
    if (plan.columns && int(plan.columns->cols.size()) == n - first) {
        // The statement may have been prepared again since (another connection changed the table):
        // the layout is kept only while every name is the same.
        bool same = true;
        for (int i = first; i < n && same; ++i)
            same = plan.columns->names[size_t(i - first)] == sqlite3_column_name(s, i);
        if (same) return plan.columns;
    }
    auto pc = std::make_shared<PlanColumns>();
    for (int i = first; i < n; ++i) {
        ColMeta m;
        pc->names.emplace_back(sqlite3_column_name(s, i));
        m.name = QString::fromUtf8(pc->names.back());
        const char* ot = sqlite3_column_table_name(s, i);
        const char* oc = sqlite3_column_origin_name(s, i);
        if (ot && oc) {
            const QString otn = QString::fromUtf8(ot), ocn = QString::fromUtf8(oc);
            if (TableInfo* t = table(otn)) {
                if (const ColInfo* c = t->col(ocn)) {
                    m.type = c->type;
                    m.width = c->width;
                    if (!plan.baseTable.isEmpty() && otn.compare(plan.baseTable, Qt::CaseInsensitive) == 0) {
                        m.baseColumn = c->name;
                        m.counter = c->name == t->counter;
                    }
                }
            }
        }
        if (!m.type && plan.amountColumns.contains(m.name, Qt::CaseInsensitive)) m.type = JetType::Currency;
        const QString k = lower(m.name);
        if (!pc->byName.contains(k)) pc->byName.insert(k, int(pc->cols.size()));
        pc->cols.push_back(std::move(m));
    }
    // Looking up the tables may have read the catalog again (and dropped the plans): stored anew.
    plan.columns = pc;
    plans.insert(planKey, plan);
    return pc;
}

}  // namespace platform::db::detail

namespace platform::db {

using detail::Handle;
using detail::Plan;
using detail::PlanColumns;
using detail::readColumn;
using detail::Stmt;

Recordset RecordsetData::make(Database& db, Handle& h, const QString& planKey, const Params& params) {
    const Plan plan = h.plans.value(planKey);
    Stmt s(h, plan.sql);
    s.bind(params);
    const int first = plan.rowIdColumn ? 1 : 0;
    // The layout is read after the first step: a statement prepared again on the way (the table
    // changed since) has its new columns only then.
    bool row = s.step();
    h.refreshSchemaAfterStep();
    const int n = sqlite3_column_count(s);
    const std::shared_ptr<const PlanColumns> columns = h.planColumns(planKey, plan, s);
    std::vector<std::vector<Variant>> rows;
    std::vector<long long> rowIds;
    for (; row; row = s.step()) {
        std::vector<Variant> values;
        values.reserve(columns->cols.size());
        for (int i = first; i < n; ++i) values.push_back(readColumn(s, i, columns->cols[size_t(i - first)].type));
        rows.push_back(std::move(values));
        rowIds.push_back(plan.rowIdColumn ? sqlite3_column_int64(s, 0) : 0);
    }
    return RecordsetData::from(db, plan.baseTable, columns, std::move(rows), std::move(rowIds));
}

}  // namespace platform::db

namespace platform::db::detail {

namespace {

// Reads the row again from the table after a write: values as stored (defaults, conversions,
// the new counter).
void reread(RecordsetData& d, Handle& h, long long rowId, std::vector<Variant>& row) {
    QStringList cols;
    std::vector<int> idx;
    for (int i = 0; i < int(d.cols.size()); ++i)
        if (!d.cols[size_t(i)].baseColumn.isEmpty()) {
            cols << quoteName(d.cols[size_t(i)].baseColumn);
            idx.push_back(i);
        }
    row.resize(d.cols.size());
    if (cols.isEmpty()) return;
    Stmt s(
        h,
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QStringLiteral(", ")), h.qual(d.baseTable)));
    s.bind({rowId});
    if (!s.step()) return;
    for (size_t k = 0; k < idx.size(); ++k) row[size_t(idx[k])] = readColumn(s, int(k), d.cols[size_t(idx[k])].type);
}

// Whether the row still holds, in every column of the table that the recordset read, the values it
// was read with (optimistic locking: nobody changed it since).

RowSinceRead rowSinceRead(RecordsetData& d, Handle& h, long long rowId, const std::vector<Variant>& read) {
    {
        Stmt s(h, QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(h.qual(d.baseTable)));
        s.bind({rowId});
        if (!s.step()) return RowSinceRead::Gone;
    }
    std::vector<Variant> now(d.cols.size(), Variant::null());
    reread(d, h, rowId, now);
    for (size_t i = 0; i < d.cols.size(); ++i)
        if (!d.cols[i].baseColumn.isEmpty() && !(now[i] == read[i])) return RowSinceRead::Changed;
    return RowSinceRead::Unchanged;
}

}  // namespace

void Handle::updateRow(RecordsetData& d, long long rowId, const QStringList& names, const Params& given,
                       std::vector<Variant>& row) {
    Handle& h = *this;
    QStringList sets;
    for (const QString& n : names) sets << quoteName(n) + QStringLiteral(" = ?");
    Params values = given;
    values.push_back(rowId);
    // The row is written only if nobody changed it since it was read: the check and the write in one
    // write transaction, so that no other workstation's change falls between them.
    Database::WriteTransaction t(d.db);
    switch (rowSinceRead(d, h, rowId, row)) {
        case RowSinceRead::Gone: throw DbError::make(DbError::RecordDeleted);
        case RowSinceRead::Changed: throw DbError::make(DbError::WriteConflict);
        case RowSinceRead::Unchanged: break;
    }
    {
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                .arg(h.qual(d.baseTable), sets.join(QStringLiteral(", ")));
        passes({Translation::Kind::Update, d.baseTable, displayName(), Target::Sqlite, sql});
        Stmt s(h, sql);
        s.bind(values);
        s.step();
    }
    if (sqlite3_changes64(h.db) == 0) throw DbError::make(DbError::RecordDeleted);
    reread(d, h, rowId, row);
    t.commit();
}

long long Handle::insertRow(RecordsetData& d, const QStringList& names, const Params& values,
                            std::vector<Variant>& row) {
    Handle& h = *this;
    QString sql;
    if (names.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(h.qual(d.baseTable));
    } else {
        QStringList quoted, marks;
        for (const QString& n : names) {
            quoted << quoteName(n);
            marks << QStringLiteral("?");
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(h.qual(d.baseTable), quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    passes({Translation::Kind::Insert, d.baseTable, displayName(), Target::Sqlite, sql});
    {
        Stmt s(h, sql);
        s.bind(values);
        s.step();
    }
    const long long rowId = sqlite3_last_insert_rowid(h.db);
    reread(d, h, rowId, row);
    return rowId;
}

void Handle::deleteRow(RecordsetData& d, long long rowId) {
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(qual(d.baseTable));
    passes({Translation::Kind::Delete, d.baseTable, displayName(), Target::Sqlite, sql});
    Stmt s(*this, sql);
    s.bind({rowId});
    s.step();
}

}  // namespace platform::db::detail
