#pragma once
// The server's engine: one practice database as a schema of the practice's database on a PostgreSQL server
// (Server.h), behind the same Base as a file (Engine.h).
//
// How a file's forms are kept on the server:
// - names: tables, columns and saved queries under the practice's names in lower case (dialect/ServerNames.h),
//   the practice's spelling kept in the schema's catalog (as on a file: the table MSysMvxColonnes, and
//   MSysMvxRequetes for the saved queries, which also describes each view's columns);
// - texts, memos and dates: bpchar under the practice's collation mvx.jetfr (ICU, case-blind, accents beside
//   their letter), which ignores trailing blanks in every comparison, ordering, grouping and unique index; a
//   text's width checked by mvx.fits (3163 naming the column); yes/no smallint 0/1; whole numbers int2/int4;
//   doubles float8; currency bigint ten-thousandths;
// - counters: a sequence of their own, drawn by a trigger for a row written without a number, moved past a
//   number written by hand (never given twice); the rows of a table without one found by a hidden key
//   (MSysMvxRowId, an identity), the recordsets' and `rowid`'s;
// - statements: values converted before they are sent as the files convert them (Translation::bound), each
//   statement of a transaction its own savepoint (a failure undoes it alone, as on a file), a write transaction
//   holding its database's write lock (the row a save compares stays as read until the commit; a row read by
//   the transaction's last statement is saved without being read again), a numbering holding its table's
//   advisory lock, each schema change the practice's lock.
#include "platform/db/Engine.h"
#include "platform/db/Server.h"
#include "platform/db/pg/PgConnection.h"

namespace platform::db::detail::pg {

class PgBase final : public Base {
public:
    // `schema` as the server holds it; `shownName` the file name the messages give ("Patient.mdb").
    PgBase(const ServerConnection& server, QString schema, QString shownName);
    ~PgBase() override;

    const ServerConnection server;
    const QString schema;
    const QString shown;
    Connection* unit = nullptr;  // the connection of the unit of work it belongs to
    bool flushedInUnit = false;  // its catalogue was thrown away inside the unit (a schema it changed)
    // In a unit made with keys (UnitOfWork.h): the database is written beside other such units, and only the
    // tables of `numbered` (lower case) may be numbered. The numbering locks of the unit's tables, shared by its
    // databases, are taken together at its first number and held to its end.
    struct UnitNumbering {
        QString take;  // the statement that waits for them all, in one order for every unit
        bool held = false;
    };
    bool keyed = false;
    QStringList numbered;
    std::shared_ptr<UnitNumbering> numbering;

    // ---- Base ----
    QString identity() const override;
    QString displayName() const override { return shown; }
    void ready() override;
    Target target() const override { return Target::Postgres; }
    long long execute(Database& self, const QString& jetSql, const Params& params, LikeStyle style) override;
    long long executeMany(const QString& jetSql, const std::vector<Params>& rows, LikeStyle style) override;
    Recordset openRecordset(Database& self, const QString& source, const Params& params, LikeStyle style) override;
    Read read(const QString& source, const Params& params, LikeStyle style) override;
    std::vector<Read> readEach(const QString& source, const std::vector<Params>& each, LikeStyle style) override;
    std::optional<std::vector<Read>> readTogether(const std::vector<ReadAsked>& asked) override;
    platform::Variant scalar(const QString& jetSelect, const Params& params, LikeStyle style) override;
    long long lastInsertRowId() override { return lastKey_; }
    void setScratch() override {}
    bool isScratch() const override { return false; }
    void setBusyTimeout(int milliseconds) override { busyMs_ = milliseconds; }
    void loadCatalog() override;
    TableInfo* table(const QString& name) override;
    QString schemaName() const override { return schema; }
    QString rowKey(const QString& table) override;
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
    std::optional<Recordset> transferToTwin(Database& self, long long number, const QString& table, const QString& field,
                                            const QString& transferSql, const QString& twinTable,
                                            const TwinWriteBack* before = nullptr) override;
    void holdNumbering(const QString& table) override;
    void updateRow(RecordsetData& d, long long rowId, const QStringList& columns, const Params& values,
                   std::vector<platform::Variant>& row) override;
    bool updateRowThen(RecordsetData& d, long long rowId, const QStringList& columns, const Params& values,
                       std::vector<platform::Variant>& row, const QString& thenSql) override;
    long long insertRow(RecordsetData& d, const QStringList& columns, const Params& values,
                        std::vector<platform::Variant>& row) override;
    void deleteRow(RecordsetData& d, long long rowId) override;

    // Makes the schema and its catalog when missing (the installer's databases).
    void createSchema();
    // Begins the transaction a new schema is made in.
    void beginNew();
    void flush();

private:
    struct Query;
    Connection& connection(std::optional<Borrowed>& lent);
    Result run(const QString& sql, const Values& values = {});
    // A write: outside a transaction, in one of its own that holds the database's write lock.
    Result runWrite(const QString& sql, const Values& values);
    Translation translate(const QString& jet, LikeStyle style);
    DbError spelledAsWritten(const DbError& e) const;
    // The values of a statement, as its translation binds them. A value its column refuses raises the error;
    // `withNulls`, when given, then gets the values with Null for the refused ones.
    Values valuesFor(const Translation& tr, const Params& params, const QString& jet, Values* withNulls = nullptr);
    bool touchesARow(const QString& sql, const Values& values);
    // The select of a source (a table, a saved query, a SELECT text) as it runs: its statement, values, plan.
    struct Select {
        QString sql;
        Values values;
        QString baseTable;
        bool keyed = false;
        std::shared_ptr<const PlanColumns> columns;
        QStringList amountColumns;
        std::vector<Translation::Output> outputs;
    };
    Select selectOf(const QString& source, const Params& params, LikeStyle style, bool keyed);
    // The recordset of a select's result; `mark`, the statement's (Connection::lastSent), when it ran in this
    // database's transaction.
    Recordset recordsetOf(Database& self, const Select& s, const Result& r, std::uint64_t mark);
    // Rows read by the last statement of this database's transaction, which holds the database alone: nothing
    // ran since that could have changed them, and they are as stored.
    bool asStored(const RecordsetData& d) const;
    QString rowUpdate(const RecordsetData& d, long long rowId, const QStringList& names, const Params& values,
                      Values& v);
    // Steps sent together on the connection: their results, or nothing when they failed and were undone whole,
    // for the caller to run them one by one, each telling its own error. A wait for another workstation, a
    // statement timeout or a connection lost is told at once, as the first step alone would tell it.
    std::optional<std::vector<Result>> stepsTogether(Connection& c, const std::vector<Connection::Statement>& steps);
    Read readOnce(const QString& source, const Params& params, LikeStyle style);
    std::vector<Read> readEachOnce(const QString& source, const std::vector<Params>& each, LikeStyle style);
    long long executeOnce(Database& self, const QString& jetSql, const Params& params, LikeStyle style);
    std::shared_ptr<const PlanColumns> columnsOf(const Select& s, const Result& r, int first);
    void readInto(const Result& r, ReadRows& rows) const;
    QString qualified(const QString& table) const;
    ColumnNamer namer();
    // A schema change, all or nothing, under the practice's lock and the database's write lock (none for a
    // database not `made` yet).
    void change(const std::function<void(Connection&)>& work, bool made = true);
    void recordColumn(Connection& c, const QString& table, const FieldDef& f);
    QString columnDecl(const FieldDef& f, const QString& table, bool counter) const;
    void makeCounter(Connection& c, const QString& table, const QString& column);
    TableInfo& baseTable(const QString& name);

    std::unique_ptr<Connection> tx_;  // the connection of this database's own transaction
    long long lastKey_ = 0;
    int busyMs_ = kBusyMs;  // the wait for the write lock (Database::setBusyTimeout)
    unsigned oid_ = 0;  // the schema's
    QString lastJet_;   // the last text translated, for the names of its errors
    std::optional<bool> readOnlyRead_;  // whether this session may not change the schema, as its catalogue read said

public:
    // The tests' faults (Faults.h).
    void plantRefusal(const QString& table, const QString& write, const QString& column, const QString& literal,
                      int afterRows, const QString& message);
    void liftRefusals(const QString& table);
    void setReadOnly(bool refuses);
    void dropSchema();
    void renameSchema(const QString& name);
    void renameTable(const QString& from, const QString& to);
    // 3027 when the tests made the database refuse every change.
    void refuseWhenReadOnly() const;

    // The database's write lock: the statement that takes it, and this process's mark that it holds it (3260
    // at once when a connection of this process already does).
    unsigned schemaOid();
    QStringList writeLock();
    void claimHere();
    void freeHere();
};

// The server's part of a unit of work: the databases of the unit as schemas, on one connection, in one
// transaction. With row keys, each database is held beside other keyed units, under the keys and the tables
// numbered (by database).
std::unique_ptr<UnitPart> makeServerUnit(const ServerConnection& server,
                                         const std::vector<std::shared_ptr<PgBase>>& bases,
                                         const QStringList& rowKeys = {},
                                         const std::vector<QStringList>& numbered = {});
// The same databases read in one read-only repeatable-read transaction, holding no write lock (Snapshot.h):
// its commit writes nothing and ends it as its rollback does.
std::unique_ptr<UnitPart> makeServerSnapshot(const ServerConnection& server,
                                             const std::vector<std::shared_ptr<PgBase>>& bases);

// The database of a schema of a server, cached and shared; `create` makes a missing schema.
std::shared_ptr<PgBase> openServerBase(const ServerConnection& server, const QString& fileName, bool create);
std::shared_ptr<PgBase> openOwnServerBase(const ServerConnection& server, const QString& fileName);
bool serverSchemaExists(const ServerConnection& server, const QString& fileName);
// A new schema and what `fill` makes in it, in one transaction: all of it or nothing.
void createServerBaseWhole(const ServerConnection& server, const QString& fileName,
                           const std::function<void(Database&)>& fill);
void releaseServerBases();
// Puts back a schema that Faults::hide put aside.
void unhideServerSchema(const QString& windowsPath);
int serverBaseCount();
int serverBaseReferences(const ServerConnection& server, const QString& fileName);

}  // namespace platform::db::detail::pg
