#pragma once
// The inner parts of the database layer that its engines share. A practice database is served by one of
// two engines: an SQLite file (DbInternal.h, the default), or a schema of the practice's database on a
// PostgreSQL server (pg/PgBase.h). Either is a Base: Database, Recordset and UnitOfWork call it and never
// name the engine; what both engines do alike (the catalog's shape, the rows of a read, the values written)
// lives here and in Values.cpp.
#include "platform/db/Database.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {
struct RecordsetData;
}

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
    bool leadsIndex = false;  // the first column of an index (read by the server's catalogue only)
};

struct TableInfo {
    QString name;
    bool view = false;
    bool loaded = false;  // columns read
    std::vector<ColInfo> cols;
    QHash<QString, int> byName;  // lower-case name -> index
    QString counter;             // the counter (or integer key) column, empty when none
    QSet<QString> indexes;       // on the server: the names of its indexes on columns, as the catalogue read them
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

// The columns of a select as its readers see them (without the row key column).
struct PlanColumns {
    std::vector<ColMeta> cols;
    std::vector<QByteArray> names;  // the statement's column names as the engine gives them
    QHash<QString, int> byName;     // lower-case name -> first column of that name
};

// What opening a recordset on a text needs, kept per database by (text, style).
struct Plan {
    QString sql;        // the engine's SQL (with the row key as column 0 when rowIdColumn)
    QString baseTable;  // one base table, else empty
    bool rowIdColumn = false;
    QStringList amountColumns;                   // computed columns read as currency (Translation::amountColumns)
    std::shared_ptr<const PlanColumns> columns;  // known once the plan has run
};

// The rows of a read copied in their stored form (Database::forEachRow): one cell per column and row,
// texts in one buffer. The kinds of a cell have SQLite's numbers.
enum CellKind : int { CellInteger = 1, CellFloat = 2, CellText = 3, CellNull = 5 };
struct ReadCell {
    int type = CellNull;
    int bytes = 0;  // text: length
    union {
        long long i = 0;  // integer; text: offset in `texts`
        double d;         // float
    };
};
struct ReadRows {
    int columns = 0;
    size_t count = 0;
    std::vector<ReadCell> cells;
    std::vector<char> texts;
    const char* text(const ReadCell& c) const { return texts.data() + c.i; }
    void appendText(const char* t, int bytes) {
        ReadCell c;
        c.type = CellText;
        c.bytes = bytes;
        c.i = static_cast<long long>(texts.size());
        texts.insert(texts.end(), t, t + bytes);
        cells.push_back(c);
    }
};
platform::Variant readCell(const ReadRows& rows, const ReadCell& c, const std::optional<JetType>& type);
// A stored value as its column's type reads it: an integer (a yes/no, an amount in ten-thousandths, a
// whole number), a float, or a text.
platform::Variant fromInteger(long long v, const std::optional<JetType>& type);
platform::Variant fromFloat(double d, const std::optional<JetType>& type);

// Texts to and from the file's bytes: UTF-8, where bytes that are no UTF-8 and lone surrogates
// come back as they were (see Values.cpp).
QString decodeText(const char* text, int bytes);
QByteArray encodeText(const QString& text);

// The value as it is written into a column of that type; raises 3421 / 3349 / 3163 naming `field`.
platform::Variant convertForColumn(const platform::Variant& v, const std::optional<JetType>& type, int width,
                                   const QString& field);
// True when the text is only a name (plain or [bracketed]): a table or saved query to open.
std::optional<QString> bareName(const QString& source);

class Base;

class Lookup : public SchemaLookup {
public:
    explicit Lookup(Base* b) : b_(b) {}
    std::optional<ColumnFacts> column(const QString& table, const QString& column) const override;
    bool isSavedQuery(const QString& name) const override;
    QString schemaName() const override;
    std::optional<QStringList> columns(const QString& table) const override;
    Target target() const override;
    QString rowKey(const QString& table) const override;

private:
    Base* b_;
};

// Whether a row still holds what a recordset read (optimistic locking).
enum class RowSinceRead { Unchanged, Changed, Gone };

// One practice database as an engine serves it, shared by every Database object on it (reference
// counted). A database of a unit of work is borrowed from the unit: it works inside the unit's
// transaction, and is unusable once the unit is over.
class Base {
public:
    virtual ~Base() = default;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    int refs = 0;
    int txDepth = 0;
    bool txAborted = false;
    bool borrowed = false;  // a file of a unit of work
    bool ended = false;     // its unit is over
    // The tables of this transaction's compared writes, lower case ("*": every table); WriteCheck.h.
    QStringList comparedTables;

    // The database's identity: its file on disk, or its schema on its server.
    virtual QString identity() const = 0;
    // The name the messages give it ("Patient.mdb").
    virtual QString displayName() const = 0;
    // Ready for use (opened again after a release; the catalog read again when another connection changed it).
    virtual void ready() = 0;
    virtual Target target() const = 0;

    // ---- SQL ----
    virtual long long execute(Database& self, const QString& jetSql, const Params& params, LikeStyle style) = 0;
    virtual long long executeMany(const QString& jetSql, const std::vector<Params>& rows, LikeStyle style) = 0;
    virtual Recordset openRecordset(Database& self, const QString& source, const Params& params, LikeStyle style) = 0;
    // The rows of a source in their stored form, with their columns and whether they start with the row key.
    struct Read {
        ReadRows rows;
        std::shared_ptr<const PlanColumns> columns;
        bool rowIdColumn = false;
    };
    virtual Read read(const QString& source, const Params& params, LikeStyle style) = 0;
    // The same source read once for each list of values, in their order; every read is done before the
    // first is given back. A file reads them one after the other (Database.cpp).
    virtual std::vector<Read> readEach(const QString& source, const std::vector<Params>& each, LikeStyle style);
    // Reads of this database and others answered together, in their order, when the engine can send them
    // at once (a server serving them all, outside a transaction); nothing when it cannot, and nothing when
    // one failed, the caller then reading them one after the other for the error each gives alone.
    struct ReadAsked {
        Base* base;
        const QString* source;
        const Params* params;
        LikeStyle style;
    };
    virtual std::optional<std::vector<Read>> readTogether(const std::vector<ReadAsked>&) { return std::nullopt; }
    virtual platform::Variant scalar(const QString& jetSelect, const Params& params, LikeStyle style) = 0;
    virtual long long lastInsertRowId() = 0;
    virtual void setScratch() = 0;
    virtual bool isScratch() const = 0;
    virtual void setBusyTimeout(int milliseconds) = 0;

    // ---- Catalog ----
    QHash<QString, TableInfo> tables;   // lower-case name
    QHash<QString, QueryInfo> queries;  // lower-case name
    bool catalogLoaded = false;
    Lookup lookup{this};
    virtual void loadCatalog() = 0;
    // A table or view with its columns loaded; nullptr when none (the catalog read again once on a miss:
    // another workstation may have made it since).
    virtual TableInfo* table(const QString& name) = 0;
    const QueryInfo* query(const QString& name);
    // The schema the translated SQL names the database's tables in; empty when none.
    virtual QString schemaName() const = 0;
    // The column a table's rows are found by on the server (its counter, or its hidden key); empty for a file.
    virtual QString rowKey(const QString&) { return {}; }

    // ---- Saved queries and schema ----
    virtual void setQueryText(const QString& name, const QString& jetText, bool createIfMissing) = 0;
    virtual void deleteQuery(const QString& name) = 0;
    virtual bool readOnly() = 0;
    virtual void createTable(const TableDef& def) = 0;
    virtual void dropTable(const QString& name) = 0;
    virtual void addField(const QString& table, const FieldDef& field) = 0;
    virtual void dropField(const QString& table, const QString& name) = 0;
    virtual void widenColumn(const QString& table, const QString& column, int width) = 0;
    virtual void createIndex(const QString& table, const IndexDef& index) = 0;
    // Runs a translated CREATE TABLE, ALTER TABLE ADD or ALTER COLUMN, or DROP TABLE through the schema
    // operations above; false for any other statement.
    bool runTableChange(const Translation& tr);

    // ---- Transactions ----
    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;

    // ---- Protocols ----
    // Writes `number` into the one row of the parameter table, inside the caller's write transaction, so
    // that no other workstation's selection or edit falls between it and the read that follows.
    virtual void writeParameter(long long number, const QString& table, const QString& field) = 0;
    // The edit of the line before, when lines are edited one after the other through their twin: its row still
    // to write (the twin as its recordset read it) and its write-back still to run.
    struct TwinWriteBack {
        RecordsetData* twin;
        long long rowId;
        QStringList columns;
        Params values;
        QString writeBackSql;  // its write already checked
    };
    // The first steps of an edit through a twin table (Database::editThroughTwin) sent at once where the engine
    // can: `before`'s row written and its write-back run, when given, then `number` written into the parameter
    // table, the action `transferSql` run (the write already checked) and the twin table opened, inside the
    // caller's write transaction. Nothing when the engine runs them one after the other, as a file does, or when
    // one of them failed: nothing of them (nor of `before`) is then left, and the caller runs them one after the
    // other, each giving the error it gives alone.
    virtual std::optional<Recordset> transferToTwin(Database&, long long /*number*/, const QString& /*table*/,
                                                    const QString& /*field*/, const QString& /*transferSql*/,
                                                    const QString& /*twinTable*/,
                                                    const TwinWriteBack* /*before*/ = nullptr) {
        return std::nullopt;
    }
    // Inside the caller's write transaction, before max()+1 of a table is read: no other workstation
    // numbers the table until the transaction ends.
    virtual void holdNumbering(const QString& table) = 0;

    // ---- Rows of a recordset, written through by their row key ----
    // Writes `values` into `columns` of the row if it still holds what the recordset read (3197 when changed,
    // 3167 when gone), then reads it back into `row`; all in one write transaction.
    virtual void updateRow(RecordsetData& d, long long rowId, const QStringList& columns, const Params& values,
                           std::vector<platform::Variant>& row) = 0;
    // Inserts a row and reads it back (defaults, conversions, the new counter); returns its row key.
    // The same, then the action `thenSql` (its write already checked) run in the same exchange, where the engine
    // can; false, having done nothing, where it cannot (the caller then runs them one after the other).
    virtual bool updateRowThen(RecordsetData&, long long /*rowId*/, const QStringList& /*columns*/,
                               const Params& /*values*/, std::vector<platform::Variant>& /*row*/,
                               const QString& /*thenSql*/) {
        return false;
    }
    virtual long long insertRow(RecordsetData& d, const QStringList& columns, const Params& values,
                                std::vector<platform::Variant>& row) = 0;
    virtual void deleteRow(RecordsetData& d, long long rowId) = 0;

protected:
    Base() = default;
};

// A Database on a database an engine opened itself (a schema being made whole), and the engine's database
// behind a Database (the tests' faults).
struct Opening {
    static Database adopt(std::shared_ptr<Base> b, const QString& path);
    static Base& baseOf(const Database& db);
};

// The part of a unit of work (UnitOfWork.h) that one engine serves: its databases on one connection of the
// unit's own, in one transaction.
class UnitPart {
public:
    virtual ~UnitPart() = default;
    // The database of the part's i-th file, bound to the unit.
    virtual std::shared_ptr<Base> base(size_t i) = 0;
    virtual bool active() const = 0;
    // True when a database of the part cannot commit: a transaction of it was rolled back, or is still open.
    virtual bool spoilt() const = 0;
    // Commits; on a failure the part is rolled back and over, and the failure raised.
    virtual void commit() = 0;
    virtual void rollback() = 0;  // nothing when over
    virtual void savepoint(const QString& name) = 0;
    virtual void release(const QString& name) = 0;
    virtual void rollbackTo(const QString& name) = 0;
    // True when the engine itself ended the whole transaction (an error it does not survive).
    virtual bool transactionGone() const = 0;
    virtual void setBusyTimeout(int milliseconds) = 0;
};
// The refusal of a unit whose databases other workstations hold beyond the wait: `busy` those found held.
DbError unitBusy(const QStringList& files, const QStringList& busy);
// The SQLite part of a unit: the files (Windows path text, native file) attached to one connection. Beside a
// server's part (`besideServer`), it holds its files alone from its begin: its commit, which follows the
// server's, then waits on no reader and cannot be refused as busy once the server's part is kept.
std::unique_ptr<UnitPart> makeSqliteUnit(const std::vector<std::pair<QString, QString>>& files, bool besideServer);

}  // namespace platform::db::detail
