// API-READY
#pragma once
// One practice database file (SQLite under the name the practice code gives, "Patient.mdb").
//
// Handles: one SQLite handle per file per process, shared by every Database object on that file
// and reference counted: opening takes a reference, close() or destruction drops it. Two
// "connections" to one file in one operation therefore see each other's writes and share one
// transaction. A handle with no reference stays open (files are opened and closed around every
// operation); release() closes a file's handle, whatever its references, before the file is copied
// or replaced; the next use reopens it. journal_mode=DELETE, busy timeout 5 seconds. A connection
// whose transaction must be its own (clsDataAccess) opens the file apart (openOwn); a write over
// several files is one UnitOfWork (UnitOfWork.h).
//
// Reads: the rows are read in one go and the statement is done before the caller's code sees
// them (recordsets, forEachRow), so that no read lock outlives the read. The column layout of a
// select is taken after its first step, so that a statement that SQLite prepared again (another
// workstation changed the table) reads its columns under their present names.
//
// Scratch files: a file whose data is rebuilt from other files at every use (the workstation's history
// table) may be marked with setScratch(): its handle then commits without waiting for the disk
// (synchronous=OFF). The rollback journal still keeps it whole when the program stops in the middle of
// a write; only a power cut or a system crash may lose its last commits. Never for the shared
// databases of the practice.
//
// SQL: texts are Jet SQL as the practice code builds them, translated by translateJet (LikeStyle
// Dao for DAO paths, Ado for clsDataAccess). Values typed by users go in as bound parameters ('?').
//
// Storage (recorded per column in a hidden catalog table): texts TEXT COLLATE JETFR with their width
// enforced in UTF-16 units (3163 when too long); yes/no INTEGER NOT NULL DEFAULT 0 stored 0/1 (any
// non-zero written as 1, Null written as 0); byte, integer, long INTEGER; single, double REAL;
// currency INTEGER ten-thousandths (the dialect sums and compares amounts exactly and reads them
// back as currency); counters INTEGER PRIMARY KEY AUTOINCREMENT (never reused); dates as the texts
// "dd/mm/yyyy", "hh:mm:ss" or "dd/mm/yyyy hh:mm:ss" (the dialect compares them as dates).
// Every write, through a recordset or SQL, converts a value as Jet converts it ("12,5" gives 12.5,
// a blank text gives Null, "2024-02-15" into a date gives "15/02/2024"); a text that is no number or
// no date is refused with 3421, a number beyond its type with 3349 or 6. A file from before these
// forms is brought to them once, when it is opened (see ColumnRules.h).
#include "platform/core/Variant.h"
#include "platform/db/DbError.h"
#include "platform/db/JetDialect.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

struct sqlite3;

namespace platform::db {

using Params = std::vector<platform::Variant>;
namespace detail {
class Base;
struct PlanColumns;
struct ReadRows;
struct Opening;
}  // namespace detail

// One row of a row-by-row read (Database::forEachRow): valid only during the call that receives it.
// Columns by index from 0 (3265 when out of range); values as a Recordset reads them.
class Row {
public:
    int columnCount() const;
    QString columnName(int index) const;
    int columnIndex(const QString& name) const;  // case-blind; -1 when none
    bool isNull(int index) const;
    platform::Variant value(int index) const;  // as Recordset::field gives it
    QString text(int index) const;             // value(index).toText(): Null gives the empty text
    long long rowId() const;                   // the base-table rowid; 0 when the source is no one table

private:
    friend class Database;
    Row(const detail::ReadRows& rows, const detail::PlanColumns& columns, bool rowIdColumn);
    static long eachRow(const detail::ReadRows& rows, const detail::PlanColumns& columns, bool rowIdColumn,
                        const std::function<void(const Row&)>& onRow);
    int column(int index) const;  // the column of the rows read, or 3265
    const detail::ReadRows* rows_;
    const detail::PlanColumns* columns_;
    int first_;
    size_t at_ = 0;  // the row's first cell
    // The last few texts read from each column: the same text in a later row shares one of them
    // instead of being decoded again (codes, states and dates repeat from row to row). A column
    // whose texts seldom repeat (numbers, names) stops looking after its first rows.
    static constexpr int kRecent = 8;
    struct Recent {
        QString texts[kRecent];
        int next = 0;
        int looks = 0, hits = 0;
    };
    mutable std::vector<Recent> recent_;
};

class Database {
public:
    enum class OpenMode {
        Existing,  // a missing file raises 3024 ("Fichier « ... » introuvable.")
        Create,    // creates the file (and its folders) when missing: for the installer only
    };

    Database();  // not open
    // Opens a Windows path text ("C:\Molvex\Fichiers\Patient.mdb") through platform::fs::nativePath.
    explicit Database(const QString& windowsPath, OpenMode mode = OpenMode::Existing);
    static Database open(const QString& windowsPath, OpenMode mode = OpenMode::Existing) {
        return Database(windowsPath, mode);
    }
    // A connection of its own to an existing file, shared with no other Database object (copies
    // of it excepted): its transaction is its own, and it sees the other connections' writes only
    // once they are committed. While it writes, another workstation's write waits for it (3260
    // after 5 seconds); a write of another connection of this program fails with 3260 at once, since
    // waiting for a connection of the same program would only wait for itself (and the same holds
    // the other way round). Closed with its last reference.
    static Database openOwn(const QString& windowsPath);
    Database(const Database& other);  // another reference to the same handle
    Database& operator=(const Database& other);
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    ~Database();

    void close();  // drops this reference; the handle stays cached
    bool isOpen() const;
    QString path() const;        // the path text as given
    QString nativeFile() const;  // the file on disk

    // True when the database of that path text exists: its file, or its schema on the server that serves it.
    static bool exists(const QString& windowsPath);
    // Makes a missing database whole: `fill` makes its tables and rows, and the database is there only once it
    // returns (a file made under a temporary name and renamed; a schema made in one transaction of the
    // server). False, and nothing done, when it exists; the failure of `fill` is raised, nothing left behind.
    static bool createWhole(const QString& windowsPath, const std::function<void(Database&)>& fill);

    // Handle cache.
    static void release(const QString& windowsPath);  // closes the file's handle (no-op when none)
    static void releaseAll();
    static int cachedHandleCount();  // handles open in this process
    static int referenceCount(const QString& windowsPath);

    // ---- SQL ----
    // Runs an action statement (INSERT, UPDATE, DELETE, DDL, or the name of a saved action query);
    // returns the number of rows it changed (0 for DDL).
    long long execute(const QString& jetSql, const Params& params = {}, LikeStyle style = LikeStyle::Dao);
    // Runs one INSERT, UPDATE or DELETE once for each list of bound values, translated and prepared
    // once (for writing many rows inside one transaction); returns the number of rows changed.
    // Other statements raise 3219.
    long long executeMany(const QString& jetSql, const std::vector<Params>& rows, LikeStyle style = LikeStyle::Dao);
    // Opens a recordset on a table name, a saved query name or a SELECT text.
    Recordset openRecordset(const QString& source, const Params& params = {}, LikeStyle style = LikeStyle::Dao);
    // Reads a table name, a saved query name or a SELECT text, then gives `onRow` each row in turn.
    // The rows are read in one go, in their stored form, before the first call: no lock on the file
    // outlives the read itself, whatever `onRow` does. Returns the number of rows read. An
    // exception thrown by `onRow` stops the calls and goes to the caller.
    long forEachRow(const QString& source, const Params& params, const std::function<void(const Row&)>& onRow,
                    LikeStyle style = LikeStyle::Dao);
    // The same source read once for each list of values in `each`, as that many forEachRow calls would
    // read it, `onRow` given the rank of the list (from 0) with each row, the lists in their order. Every
    // read is done before the first call, in one round trip on a server: a failure of any of them is raised
    // before any row is given. Returns the number of rows read in all.
    long forEachRowOfEach(const QString& source, const std::vector<Params>& each,
                          const std::function<void(size_t, const Row&)>& onRow, LikeStyle style = LikeStyle::Dao);
    // Reads of several databases (or of one), each as forEachRow reads it, its rows given to its own
    // `onRow`, the reads in their order. On a server serving them all, sent in one round trip and every read
    // done before the first call; else, and when one fails, one after the other. Returns the rows read.
    struct Reading {
        Database* db;
        QString source;
        Params params;
        std::function<void(const Row&)> onRow;
        LikeStyle style = LikeStyle::Dao;
    };
    static long forEachRowTogether(const std::vector<Reading>& readings);
    // First column of the first row of a SELECT; Null when there is no row.
    platform::Variant scalar(const QString& jetSelect, const Params& params = {}, LikeStyle style = LikeStyle::Dao);
    long long lastInsertRowId() const;

    // The file is a scratch file (see above): for this handle, and again when it is reopened.
    void setScratch();
    bool isScratch() const;
    // How long a write waits for another workstation's, in milliseconds (5000; for tests), until the
    // database is reopened.
    void setBusyTimeout(int milliseconds);

    // ---- Saved queries ----
    // Select queries are views under their names (accents included); action queries are rows of
    // the file's query table, run by name. Names are case-blind.
    bool hasQuery(const QString& name) const;
    QStringList queryNames() const;
    QString queryText(const QString& name) const;  // the Jet text as set; empty when none
    // Sets the text (re-creating the query). A missing query is created unless createIfMissing is
    // false, in which case 3078 is raised. A text that does not translate raises 3075 and leaves
    // the query as it was.
    void setQueryText(const QString& name, const QString& jetText, bool createIfMissing = true);
    void deleteQuery(const QString& name);  // no-op when none
    // Runs a saved action query by name; 3078 when none, 3065 for a select query.
    long long runQuery(const QString& name, const Params& params = {});

    // ---- Schema ---- (names case-blind; the catalog table is hidden from tableNames)
    bool hasTable(const QString& name) const;
    // True when the file refuses every change (opened read-only: a read-only file or share, or a
    // handle set to read only): its table definitions cannot be updated.
    bool readOnly() const;
    QStringList tableNames() const;
    std::vector<FieldDef> fields(const QString& table) const;  // 3078 for a missing table
    std::optional<FieldDef> field(const QString& table, const QString& name) const;
    std::optional<int> columnWidth(const QString& table, const QString& column) const;
    // A table from its full definition (fields, key, indexes). 3010 when it exists.
    void createTable(const TableDef& def);
    bool createTableIfMissing(const TableDef& def);  // true when created
    void dropTable(const QString& name);             // 3078 when missing
    // Adds a field: 3078 for a missing table, 3380 when the field exists (callers trying it at
    // every start ignore that error). Rows already there read Null, False for a yes/no field.
    void addField(const QString& table, const FieldDef& field);
    bool addFieldIfMissing(const QString& table, const FieldDef& field);  // true when added
    void dropField(const QString& table, const QString& name);            // 3078 / 3265
    // Widens a text column: 3078 missing table, 3265 missing column; no-op when already as wide.
    void widenColumn(const QString& table, const QString& column, int width);
    void createIndex(const QString& table, const IndexDef& index);  // no-op when one of that name exists

    // ---- Transactions ----
    // One write transaction per handle (BEGIN IMMEDIATE): a begin inside an open one only counts
    // a level; the outermost commit commits. A rollback at any level rolls everything back, and
    // the outer levels' commits then raise 3034 (the work was not kept).
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    bool inTransaction() const;

    // RAII write transaction: commits on commit(), rolls back when destroyed uncommitted. Inside an
    // open transaction (same handle) it does nothing at all.
    class WriteTransaction {
    public:
        explicit WriteTransaction(Database& db);
        ~WriteTransaction();
        WriteTransaction(const WriteTransaction&) = delete;
        WriteTransaction& operator=(const WriteTransaction&) = delete;
        void commit();

    private:
        Database* db_;
        bool owner_ = false;
        bool done_ = false;
    };
    // Runs f inside a write transaction, committed when f returns, rolled back when it throws.
    template <class F>
    decltype(auto) inWriteTransaction(F&& f) {
        WriteTransaction t(*this);
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            t.commit();
        } else {
            auto r = f();
            t.commit();
            return r;
        }
    }

    // ---- Protocols of the practice databases ----
    // Selection: writes `number` into the one row of the parameter table (TEST.NumPatient), then
    // opens `selectSql` (for instance "select * from RequêteActe"), both in one write transaction.
    Recordset selectWithParameter(long long number, const QString& selectSql, const Params& params = {},
                                  const QString& parameterTable = QStringLiteral("TEST"),
                                  const QString& parameterField = QStringLiteral("NumPatient"));
    // The same, the rows read (as forEachRow reads them) inside that one write transaction and given to
    // `onRow` once it is committed; returns the number of rows read.
    long forEachWithParameter(long long number, const QString& selectSql, const std::function<void(const Row&)>& onRow,
                              const Params& params = {}, const QString& parameterTable = QStringLiteral("TEST"),
                              const QString& parameterField = QStringLiteral("NumPatient"));
    // Edit of one line through its edit twin, in one write transaction: write the line number into
    // TEST, run the transfer query, open the twin's row, let `change` set fields on it (the row is
    // already in Edit mode; update() is called afterwards), run the write-back query.
    // Returns false, changing nothing, when no line has that number (the twin's line number then
    // differs from `lineNumber`: its stale row is never written back).
    struct TwinEdit {
        QString transferQuery;   // "Requetetransferrequeteactes1"
        QString twinTable;       // "Actes1"
        QString lineField;       // "NumActe"
        QString writeBackQuery;  // "RequeteMAJActe"
        QString parameterTable = QStringLiteral("TEST");
        QString parameterField = QStringLiteral("NumPatient");
    };
    bool editThroughTwin(long long lineNumber, const TwinEdit& how, const std::function<void(Recordset&)>& change);
    // Edits of several lines through the edit twin, each as editThroughTwin edits it, one after the other in one
    // write transaction; for each line whether it was edited. A server sends each line's write-back with the next
    // line's transfer.
    std::vector<bool> editEachThroughTwin(const std::vector<long long>& lineNumbers, const TwinEdit& how,
                                          const std::function<void(Recordset&)>& change);
    // max(field)+1 of the table (1 when empty), the field read as a number (texts "07" count 7).
    // Must run inside a write transaction together with the insert that uses it (3034 otherwise).
    long long nextNumber(const QString& table, const QString& field, const QString& jetWhere = {},
                         const Params& params = {});

    // ---- For the dialect, the installer and tests ----
    sqlite3* handle() const;  // the raw handle of a file (reopened when released); 3219 on a server
    const SchemaLookup& schemaLookup() const;

private:
    friend class Recordset;
    friend struct RecordsetData;
    friend class UnitOfWork;
    friend class Snapshot;
    friend struct detail::Opening;
    friend class ComparedWrite;
    std::shared_ptr<detail::Base> h_;
    QString path_;
};

}  // namespace platform::db
