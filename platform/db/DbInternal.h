#pragma once
// Inner parts of the database layer shared by Database.cpp and Recordset.cpp: the cached handle of
// one file, its catalog, its prepared statements and the mapping of SQLite's failures.
#include "platform/db/Database.h"

#include <sqlite3.h>
#include <QHash>

#include <memory>
#include <optional>
#include <vector>

namespace platform::db::detail {

inline constexpr const char* kCatalogTable = "MSysMvxColonnes";
inline constexpr const char* kQueryTable = "MSysMvxRequetes";
inline constexpr const char* kRowIdColumn = "MSysMvxRowId";

QString quoteName(const QString& name);  // "name" with inner quotes doubled
QString lower(const QString& s);

struct ColInfo {
    QString name;
    std::optional<JetType> type;  // nullopt: not known (a computed column of a view)
    int width = 0;                // text width, 0 when none
    bool required = false;
    bool primaryKey = false;
};

struct TableInfo {
    QString name;
    bool view = false;
    bool loaded = false;  // columns read
    std::vector<ColInfo> cols;
    QHash<QString, int> byName;  // lower-case name -> index
    QString counter;             // the counter (or integer key) column, empty when none
    const ColInfo* col(const QString& name) const {
        auto it = byName.constFind(lower(name));
        return it == byName.constEnd() ? nullptr : &cols[*it];
    }
};

struct QueryInfo {
    QString name;
    bool select = false;
    QString text;
};

struct ColMeta {
    QString name;
    std::optional<JetType> type;
    int width = 0;
    QString baseColumn;  // the column of the base table it writes to; empty when not writable
    bool counter = false;
};

// The columns of a select as its readers see them (without the rowid column).
struct PlanColumns {
    std::vector<ColMeta> cols;
    std::vector<QByteArray> names;  // the statement's column names as SQLite gives them
    QHash<QString, int> byName;     // lower-case name -> first column of that name
};

// What opening a recordset on a text needs, kept per handle by (text, style).
struct Plan {
    QString sql;        // SQLite SQL (with the rowid as column 0 when rowIdColumn)
    QString baseTable;  // one base table, else empty
    bool rowIdColumn = false;
    QStringList amountColumns;                   // computed columns read as currency (Translation::amountColumns)
    std::shared_ptr<const PlanColumns> columns;  // known once the plan has run
};

struct Handle;

class Lookup : public SchemaLookup {
public:
    explicit Lookup(Handle* h) : h_(h) {}
    std::optional<ColumnFacts> column(const QString& table, const QString& column) const override;
    bool isSavedQuery(const QString& name) const override;
    QString schemaName() const override;

private:
    Handle* h_;
};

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

struct Handle {
    QString native;  // the file
    sqlite3* db = nullptr;
    int refs = 0;
    quint64 dev = 0, ino = 0;
    int txDepth = 0;
    bool txAborted = false;
    int schemaVersion = -1;
    bool scratch = false;  // commits do not wait for the disk (Database::setScratch)
    // A file attached to a unit of work's connection (UnitOfWork): its tables are named in `schema`
    // on a connection that the unit owns; the handle is unusable once the unit is over.
    QString schema;
    bool borrowed = false;
    bool ended = false;
    bool schemaMayHaveChanged = false;  // a statement was prepared again since the last look

    QHash<QString, sqlite3_stmt*> stmts;
    QHash<QString, Plan> plans;
    bool catalogLoaded = false;
    QHash<QString, TableInfo> tables;   // lower-case name
    QHash<QString, QueryInfo> queries;  // lower-case name
    Lookup lookup{this};

    ~Handle();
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
    void loadCatalog();
    TableInfo* table(const QString& name);  // columns loaded; nullptr when no such table or view
    TableInfo* table(const QString& name, bool reloadOnMiss);
    const QueryInfo* query(const QString& name);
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

// The rows of a statement copied in their stored form (Database::forEachRow): one cell per column
// and row, texts in one buffer.
struct ReadCell {
    int type = SQLITE_NULL;
    int bytes = 0;  // text: length
    union {
        sqlite3_int64 i = 0;  // integer; text: offset in `texts`
        double d;             // float
    };
};
struct ReadRows {
    int columns = 0;
    size_t count = 0;
    std::vector<ReadCell> cells;
    std::vector<char> texts;
    void append(sqlite3_stmt* s);  // the statement's current row
    const char* text(const ReadCell& c) const { return texts.data() + c.i; }
};
platform::Variant readCell(const ReadRows& rows, const ReadCell& c, const std::optional<JetType>& type);

// Texts to and from the file's bytes: UTF-8, where bytes that are no UTF-8 and lone surrogates
// come back as they were (see Values.cpp).
QString decodeText(const char* text, int bytes);
QByteArray encodeText(const QString& text);

// Value conversions.
platform::Variant readColumn(sqlite3_stmt* s, int i, const std::optional<JetType>& type);
// The value as it is written into a column of that type; raises 3421 / 3349 / 3163 naming `field`.
platform::Variant convertForColumn(const platform::Variant& v, const std::optional<JetType>& type, int width,
                                   const QString& field);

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
// True when the text is only a name (plain or [bracketed]): a table or saved query to open.
std::optional<QString> bareName(const QString& source);

}  // namespace platform::db::detail
