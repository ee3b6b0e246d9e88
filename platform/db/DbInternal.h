#pragma once
// The SQLite engine's inner parts, shared by its files (Database.cpp, Handle.cpp, Recordset.cpp,
// UnitOfWork.cpp): the cached handle of one file, its prepared statements and the mapping of SQLite's
// failures. What both engines share is in Engine.h.
#include "platform/db/Engine.h"

#include <sqlite3.h>
#include <QHash>

#include <memory>
#include <optional>
#include <vector>

namespace platform::db::detail {

struct Handle;

// Files marked scratch in this process (Database::setScratch), by their native path: a unit of work
// writing to one of them lets its commit skip the wait for the disk on that file too.
void noteScratch(const QString& native);
bool isScratchFile(const QString& native);

// Turns between workstations waiting for a write lock. SQLite's file locks keep no queue: a waiter
// that sleeps while the holder commits and begins again can find the lock taken every time it looks,
// and be refused after its 5 s. While a write begins (BEGIN IMMEDIATE) a WriteTurn is held: a
// connection that has to wait marks itself as waiting (a shared lock on the first byte of
// "<file>-attente" beside each file, a mark every workstation sees) and looks at the lock every
// millisecond; a connection about to begin a write while another workstation waits gives way first,
// marking itself and waiting its turn like the others, and one that has waited long (100 ms) marks
// itself so (the second byte), the others then holding back until it is served. The last write
// therefore never takes the lock again ahead of those who waited. A folder where the mark file cannot
// be made keeps SQLite's order.
class WriteTurn {
public:
    explicit WriteTurn(const QStringList& natives, int timeoutMs = 5000);
    ~WriteTurn();
    WriteTurn(const WriteTurn&) = delete;
    WriteTurn& operator=(const WriteTurn&) = delete;
    // The turn of this thread's write now beginning, if any.
    static WriteTurn* current();
    // One step of the wait (a busy handler's, or a unit's between its tries): false once the time is up.
    bool waitStep();

private:
    void markWaiting();
    QStringList natives_;
    int timeoutMs_;
    bool waiting_ = false;
    bool longue_ = false;  // waited long: the others give way to it
    qint64 startNs_ = 0;
    WriteTurn* previous_ = nullptr;
};

struct Handle final : Base {
    QString native;  // the file
    sqlite3* db = nullptr;
    quint64 dev = 0, ino = 0;
    int schemaVersion = -1;
    bool scratch = false;  // commits do not wait for the disk (Database::setScratch)
    // A file attached to a unit of work's connection (UnitOfWork): its tables are named in `schema`
    // on a connection that the unit owns; the handle is unusable once the unit is over.
    QString schema;
    bool schemaMayHaveChanged = false;  // a statement was prepared again since the last look

    QHash<QString, sqlite3_stmt*> stmts;
    QHash<QString, Plan> plans;

    Handle() = default;
    ~Handle() override;
    // A name of the file's tables on its connection: "T", or "schema"."T" in a unit of work.
    QString qual(const QString& name) const {
        return schema.isEmpty() ? quoteName(name) : quoteName(schema) + u'.' + quoteName(name);
    }
    QString schemaOrMain() const { return schema.isEmpty() ? QStringLiteral("main") : schema; }
    sqlite3* get();  // opens again after a release
    void openFile(bool create);
    void closeFile();
    void flushSchema();  // catalog and plans read again on next use
    void checkSchemaVersion();

    // Statements. prepare() returns a reset statement from the cache (or a fresh one when the
    // cached one is in use; the caller then owns it: see Stmt).
    sqlite3_stmt* prepare(const QString& sql, bool* owned);
    void exec(const QString& sql);  // runs SQL with no result, raising DbError

    // Catalog.
    void loadCatalog() override;
    TableInfo* table(const QString& name) override { return table(name, true); }
    TableInfo* table(const QString& name, bool reloadOnMiss);
    QString schemaName() const override { return schema; }
    void ensureCatalogTables();
    void dropTriggers(const QString& table);
    void rebuildTriggers(const QString& table);  // the checks and conversions of the table's columns

    // The columns of the plan stored under `planKey`, run as `s`: read from the statement and kept
    // with the plan the first time.
    // `plan` is the plan as the caller took it (the plans may be flushed while it runs).
    std::shared_ptr<const PlanColumns> planColumns(const QString& planKey, Plan plan, sqlite3_stmt* s);
    // After the first step of a statement: when a statement was prepared again on the way (another
    // connection changed the file's tables), the catalog and plans are read again if the schema
    // version moved.
    void refreshSchemaAfterStep() {
        if (!schemaMayHaveChanged) return;
        schemaMayHaveChanged = false;
        checkSchemaVersion();
    }

    [[noreturn]] void raise(int rc, const QString& context = {});

    // ---- Base ----
    QString identity() const override { return native; }
    QString displayName() const override;
    void ready() override;
    Target target() const override { return Target::Sqlite; }
    long long execute(Database& self, const QString& jetSql, const Params& params, LikeStyle style) override;
    long long executeMany(const QString& jetSql, const std::vector<Params>& rows, LikeStyle style) override;
    Recordset openRecordset(Database& self, const QString& source, const Params& params, LikeStyle style) override;
    Read read(const QString& source, const Params& params, LikeStyle style) override;
    platform::Variant scalar(const QString& jetSelect, const Params& params, LikeStyle style) override;
    long long lastInsertRowId() override { return sqlite3_last_insert_rowid(get()); }
    void setScratch() override;
    bool isScratch() const override { return scratch; }
    void setBusyTimeout(int milliseconds) override { sqlite3_busy_timeout(db, milliseconds); }
    void setQueryText(const QString& name, const QString& jetText, bool createIfMissing) override;
    void deleteQuery(const QString& name) override;
    bool readOnly() override;
    void createTable(const TableDef& def) override;
    void dropTable(const QString& name) override;
    void addField(const QString& table, const FieldDef& field) override;
    void dropField(const QString& table, const QString& name) override;
    void widenColumn(const QString& table, const QString& column, int width) override;
    void createIndex(const QString& table, const IndexDef& index) override;
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    void writeParameter(long long number, const QString& table, const QString& field) override;
    void holdNumbering(const QString&) override {}  // the write transaction holds the whole file already
    void updateRow(RecordsetData& d, long long rowId, const QStringList& columns, const Params& values,
                   std::vector<platform::Variant>& row) override;
    long long insertRow(RecordsetData& d, const QStringList& columns, const Params& values,
                        std::vector<platform::Variant>& row) override;
    void deleteRow(RecordsetData& d, long long rowId) override;

    // The plan of a table name, a saved query name or a SELECT text: its key in the plans and the values to bind.
    std::pair<QString, Params> selectPlan(const QString& source, const Params& params, LikeStyle style);
    Read materialise(const QString& key, const Params& values);
    Translation translate(const QString& jet, LikeStyle style);
};

// A prepared statement in use: reset (and finalized when not cached) at the end of the scope. Bound
// texts are kept by the statement object, without a copy by SQLite, until reset() or the end.
class Stmt {
public:
    Stmt(Handle& h, const QString& sql) : h_(h) { s_ = h.prepare(sql, &owned_); }
    ~Stmt() {
        if (!s_) return;
        if (owned_)
            sqlite3_finalize(s_);
        else {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return s_; }
    operator sqlite3_stmt*() const { return s_; }
    void bind(const Params& params);
    void bindOne(int index, const platform::Variant& v);
    bool step();   // true for a row, false when done; raises DbError
    void reset();  // ready to be bound and run again
private:
    Handle& h_;
    sqlite3_stmt* s_ = nullptr;
    bool owned_ = false;
    std::vector<QByteArray> texts_;  // the texts bound, alive while the statement may read them
};

DbError errorFromSqlite(sqlite3* db, int rc, const QString& fileName);
// True when another connection of this process holds a write transaction on the handle's file.
bool writtenElsewhereHere(const Handle* h);

// The statement's current row, appended to the rows read.
void appendRow(ReadRows& rows, sqlite3_stmt* s);

// Value conversions.
platform::Variant readColumn(sqlite3_stmt* s, int i, const std::optional<JetType>& type);

// SQL text of a column declaration and of a value.
QString columnDecl(const FieldDef& f, bool asKey);
QString sqlLiteral(const platform::Variant& v);

// Looks at a SELECT in SQLite SQL: when it reads one table with no grouping, no DISTINCT and no
// aggregate, gives that table's name (as written), the name to qualify its rowid with (alias or
// table) and the offset after "SELECT [ALL]" where a column can be put first.
struct SingleTable {
    QString table;
    QString qualifier;
    int insertAt = 0;
};
std::optional<SingleTable> singleTableSelect(const QString& sql);
// Literals of a translated statement turned into bound values ('?'), so that texts built by
// concatenation with different values share one prepared statement. The statement's own '?' keep
// their values, in order. Numbers of ORDER BY and GROUP BY (column positions) stay as written.
// Returns false (leaving nothing changed) for a text it does not handle (numbered parameters).
bool parameteriseLiterals(const QString& sql, const Params& given, QString* shape, Params* params);
// Many rows written by one statement: for "INSERT INTO t (cols) VALUES (?1, ..., ?n)" and for
// "UPDATE t SET c = ?i, ... WHERE rowid = ?k" (numbered values only, each used once), the statement
// that writes `rows` lists of values at once (bound one list after the other, ?1 to ?n each time).
// The update form needs distinct rowids in one statement. nullopt for any other text.
struct BulkForm {
    bool update = false;
    int params = 0;      // values per row
    int rowIdParam = 0;  // update: the value that is the rowid (from 1)
    QString head;        // insert: up to VALUES; update: "UPDATE t SET c = v.columnI, ..."
    QString table;       // update: the table as written
};
std::optional<BulkForm> bulkForm(const QString& sql);
QString bulkStatement(const BulkForm& form, int rows);

}  // namespace platform::db::detail
