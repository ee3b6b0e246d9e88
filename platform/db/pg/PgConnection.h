#pragma once
// Connections to a PostgreSQL server through libpq, for the server's engine (PgBase.h): one connection, the
// result of a statement, the connections a process keeps for a server, and the server's failures turned into
// the layer's errors.
//
// Every statement goes with its values as texts (libpq's extended protocol, one round trip); the server
// infers each value's type from where it stands, or the statement casts it. Every connection is made with the
// same settings: UTF-8, a lock never waited for past the busy time (5 s, the files' own), ISO dates, the
// workstation's time zone (the practice's functions give the local date and time).
#include "platform/db/DbError.h"
#include "platform/db/Server.h"

#include <QHash>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;

namespace platform::db::detail::pg {

// How long a lock is waited for, in milliseconds: the files' busy time.
constexpr int kBusyMs = 5000;

// The server's type numbers of the columns the layer reads.
enum TypeOid : unsigned {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kNumeric = 1700,
};

// A value sent with a statement: a text, or Null.
struct Value {
    bool null = true;
    QByteArray text;
    static Value of(const QByteArray& t) { return {false, t}; }
};
using Values = std::vector<Value>;

// The result of one statement.
class Result {
public:
    explicit Result(pg_result* r = nullptr) : r_(r) {}
    ~Result();
    Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    Result& operator=(Result&& o) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int rows() const;
    int columns() const;
    QString columnName(int c) const;
    unsigned type(int c) const;
    bool isNull(int r, int c) const;
    const char* raw(int r, int c) const;
    int length(int r, int c) const;
    QString text(int r, int c) const;
    long long integer(int r, int c) const;  // 0 for Null
    long long changed() const;              // the rows a statement changed
    pg_result* get() const { return r_; }

private:
    pg_result* r_;
};

// The failure of a statement, told as the layer tells it. `name` names the database in the messages (its
// file name); `columnName` gives the practice's spelling of a column the server names (its table and column
// as the server writes them), for the messages that name one.
using ColumnNamer = std::function<QString(const QString& table, const QString& column)>;

// How a pipeline ended, read up to its sync: its first failure with its command's rank from 0, or the
// connection lost.
struct PipelineEnd {
    pg_result* failure = nullptr;
    int failedAt = -1;  // the command that failed, from 0
    bool lost = false;
};

class Connection {
public:
    // Connects, or raises 3151 (unreachable), 3152 (its certificate refused), 3029 (refused), 3024 (no such
    // database).
    explicit Connection(const ServerConnection& server);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const ServerConnection& server() const { return server_; }
    bool usable() const;         // connected, and not in the middle of a transaction it lost
    bool inTransaction() const;  // a transaction is open (or failed and not yet rolled back)
    bool transactionFailed() const;

    // Runs a statement with its values; raises the server's failure as DbError.
    Result exec(const QString& sql, const Values& values = {}, const ColumnNamer& namer = {},
                const QString& name = {});
    // The same inside a transaction, as its own step: a failure undoes the statement alone and leaves the
    // transaction going, as a failing statement does on a file. One round trip (the savepoint, the statement
    // and its release sent together).
    Result execStep(const QString& sql, const Values& values = {}, const ColumnNamer& namer = {},
                    const QString& name = {});
    // A statement outside a transaction in one of its own, which first runs `lockSql` (the statements that take
    // a lock); all of it in one round trip.
    Result execLocked(const QStringList& lockSql, const QString& sql, const Values& values = {},
                      const ColumnNamer& namer = {}, const QString& name = {});
    // Runs statements with no values and no result worth reading (BEGIN, COMMIT, several DDL statements).
    void run(const QString& sql, const QString& name = {});
    // Runs statements with no values, all in one round trip, and gives the answer of each that answers: the rows
    // of a select, or what a COPY ... TO STDOUT wrote (which reads a table without planning a statement). The
    // first failure is raised; the statements after it did not run.
    struct Answer {
        Result rows;
        QByteArray copied;
    };
    std::vector<Answer> runAll(const QString& sql, const QString& name = {});
    // Runs one statement once for each list of values, sent together (libpq's pipeline), inside the caller's
    // transaction: the rows changed in all. The first failure is raised, the statements before it kept and
    // those after it not run.
    long long execMany(const QString& sql, const std::vector<Values>& rows, const ColumnNamer& namer = {},
                       const QString& name = {});

    // Statements outside a transaction, sent together (libpq's pipeline) and answered in one round trip, each
    // reading what it would read alone: their results in their order, or the first failure raised.
    struct Statement {
        QString sql;
        Values values;
    };
    std::vector<Result> execEach(const std::vector<Statement>& statements, const ColumnNamer& namer = {},
                                 const QString& name = {});
    // Statements inside a transaction sent together as one step (one savepoint round them all) and answered in
    // one round trip: their results in their order; a failure undoes them all and is raised.
    std::vector<Result> execSteps(const std::vector<Statement>& statements, const ColumnNamer& namer = {},
                                  const QString& name = {});

    // The mark of the last statement sent on this connection, never the same for two statements of the
    // process: while it stays, nothing ran on the connection since that statement.
    std::uint64_t lastSent() const { return lastSent_; }

    pg_conn* raw() const { return c_; }
    // Some schema changed: the statements each connection prepared are forgotten before its next one.
    static void catalogChanged();
    // The last key a statement gave back (INSERT ... RETURNING), for Database::lastInsertRowId.
    long long lastKey = 0;
    // The practice's functions were seen ready for this connection's database (Pool::take).
    bool practiceReady = false;

private:
    [[noreturn]] void fail(pg_result* r, const ColumnNamer& namer, const QString& name);
    // The name of the statement prepared on this connection for `text`; `fresh` when it must be prepared
    // first; empty when it is sent unprepared (the connection's statements at their bound and not
    // forgettable now).
    QByteArray statementFor(const QByteArray& text, bool& fresh);
    void forgetPrepared();
    // A kept statement's result changed shape (another workstation changed its table): every statement this
    // connection prepared is forgotten, now or before its next statement.
    void forgetStalePlans();
    void sending();  // a statement is about to be sent
    // Statements sent in one pipeline, with a command of no values before and after them when given, their
    // results read to its sync into `results`: the first failure, or the connection lost.
    PipelineEnd sendTogether(const std::vector<Statement>& statements, const char* before, const char* after,
                       std::vector<Result>& results, const ColumnNamer& namer, const QString& name);
    ServerConnection server_;
    std::uint64_t lastSent_ = 0;
    pg_conn* c_ = nullptr;
    // The statements prepared on this connection, by their text: parsed and planned once, not at each run.
    QHash<QByteArray, QByteArray> prepared_;
    unsigned preparedEpoch_ = 0;
    unsigned nextPrepared_ = 0;
};

// The failure of a statement or a connection as the layer's error.
DbError errorOf(pg_result* r, pg_conn* c, const ColumnNamer& namer, const QString& name);

// The connections a process keeps for one server: a statement outside a transaction borrows an idle one and
// gives it back; a transaction (a Database's, a unit of work's) keeps one of its own until it ends. A
// connection that broke is dropped: the next statement connects again.
class Pool {
public:
    explicit Pool(ServerConnection server) : server_(std::move(server)) {}
    std::unique_ptr<Connection> take();
    void give(std::unique_ptr<Connection> c);
    const ServerConnection& server() const { return server_; }
    void clear();

private:
    std::unique_ptr<Connection> ready(std::unique_ptr<Connection> c);
    ServerConnection server_;
    std::mutex m_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

// The pool of a server, made on first use and kept for the process.
Pool& poolOf(const ServerConnection& server);
void clearPools();
// The name each connection of this process gives the server (its application_name): the program, this
// workstation's host name and the process id, joined by kSessionSeparator.
inline constexpr char16_t kSessionSeparator = u'|';
QByteArray sessionName();

// A connection borrowed from a pool for the scope.
class Borrowed {
public:
    explicit Borrowed(Pool& p) : pool_(p), c_(p.take()) {}
    ~Borrowed() { pool_.give(std::move(c_)); }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    Connection& operator*() const { return *c_; }
    Connection* operator->() const { return c_.get(); }

private:
    Pool& pool_;
    std::unique_ptr<Connection> c_;
};

// The practice's functions and collation (the schema "mvx"), made or brought to this build's form on a new
// connection's database when they are missing or older, under the practice's lock.
void ensurePracticeFunctions(Connection& c);

// Quotes a name as the server writes it: "name" with inner quotes doubled.
QString quoted(const QString& name);
// A text as a literal of the server.
QString literal(const QString& text);

}  // namespace platform::db::detail::pg
