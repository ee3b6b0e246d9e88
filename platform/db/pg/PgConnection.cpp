#include "platform/db/pg/PgConnection.h"

#include <libpq-fe.h>

#include <atomic>

#include <QCoreApplication>
#include <QHash>
#include <QSysInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

namespace platform::db::detail::pg {

// ---------------------------------------------------------------------------------------------
// Results

Result::~Result() { PQclear(r_); }

Result& Result::operator=(Result&& o) noexcept {
    if (this != &o) {
        PQclear(r_);
        r_ = o.r_;
        o.r_ = nullptr;
    }
    return *this;
}

int Result::rows() const { return r_ ? PQntuples(r_) : 0; }
int Result::columns() const { return r_ ? PQnfields(r_) : 0; }
QString Result::columnName(int c) const { return QString::fromUtf8(PQfname(r_, c)); }
unsigned Result::type(int c) const { return PQftype(r_, c); }
bool Result::isNull(int r, int c) const { return PQgetisnull(r_, r, c) != 0; }
const char* Result::raw(int r, int c) const { return PQgetvalue(r_, r, c); }
int Result::length(int r, int c) const { return PQgetlength(r_, r, c); }
QString Result::text(int r, int c) const { return QString::fromUtf8(raw(r, c), length(r, c)); }
long long Result::integer(int r, int c) const { return isNull(r, c) ? 0 : QByteArray(raw(r, c)).toLongLong(); }
long long Result::changed() const {
    const char* n = r_ ? PQcmdTuples(r_) : nullptr;
    return n && *n ? QByteArray(n).toLongLong() : 0;
}

// ---------------------------------------------------------------------------------------------
// Failures

namespace {

QString field(const pg_result* r, int code) {
    const char* v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

// The name in the server's own message: 'relation "patient.tabpat" does not exist' gives "tabpat".
QString quotedInMessage(const QString& message) {
    static const QRegularExpression q(QStringLiteral("\"([^\"]+)\""));
    const auto m = q.match(message);
    if (!m.hasMatch()) return {};
    const QString n = m.captured(1);
    return n.contains(u'.') ? n.section(u'.', -1) : n;
}

}  // namespace

DbError errorOf(pg_result* r, pg_conn* c, const ColumnNamer& namer, const QString& name) {
    const QString state = field(r, PG_DIAG_SQLSTATE);
    const QString message = field(r, PG_DIAG_MESSAGE_PRIMARY);
    const QString table = field(r, PG_DIAG_TABLE_NAME), column = field(r, PG_DIAG_COLUMN_NAME);
    const auto shownColumn = [&] { return namer && !column.isEmpty() ? namer(table, column) : column; };
    // The practice's functions and checks say their failure in the layer's form: "MVX|number|name[|width]".
    const int mark = message.indexOf(QLatin1String("MVX|"));
    if (mark >= 0) {
        const QStringList parts = message.mid(mark).split(u'|');
        if (parts.size() >= 4 && parts[1].toLong() == DbError::FieldTooSmall)
            return DbError::fieldTooLong(parts.mid(2, parts.size() - 3).join(u'|'), parts.last().toInt());
        if (parts.size() >= 3) return DbError::make(parts[1].toLong(), parts.mid(2).join(u'|'));
    }
    if (state.isEmpty() || state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
        state == QLatin1String("57P02") || state == QLatin1String("57P03") || (c && PQstatus(c) != CONNECTION_OK))
        return DbError::make(DbError::ServerConnectionLost, name);
    if (state.startsWith(QLatin1String("28"))) return DbError::make(DbError::AuthenticationRefused);
    if (state == QLatin1String("40P01") || state == QLatin1String("40001") || state == QLatin1String("55P03") ||
        state == QLatin1String("55006"))
        return DbError::make(DbError::LockedByOther, name);
    if (state == QLatin1String("57014")) return DbError::make(DbError::StatementTimeout, name);
    if (state == QLatin1String("53100")) return DbError::make(DbError::DiskFull, QStringLiteral("serveur"));
    if (state == QLatin1String("23505")) return DbError::make(DbError::Duplicate, field(r, PG_DIAG_CONSTRAINT_NAME));
    if (state == QLatin1String("23502")) return DbError::make(DbError::RequiredField, shownColumn());
    if (state == QLatin1String("42P01")) return DbError::make(DbError::ObjectNotFound, quotedInMessage(message));
    if (state == QLatin1String("42703")) return DbError::make(DbError::TooFewParameters, quotedInMessage(message));
    if (state == QLatin1String("42883")) return DbError::make(DbError::UndefinedFunction, message);
    if (state == QLatin1String("42601")) return DbError::make(DbError::Syntax, message);
    if (state == QLatin1String("42P07")) return DbError::make(DbError::TableExists, quotedInMessage(message));
    if (state == QLatin1String("42701")) return DbError::make(DbError::FieldExists, quotedInMessage(message));
    if (state == QLatin1String("22P02") || state == QLatin1String("42883") || state == QLatin1String("42804"))
        return DbError::make(DbError::TypeMismatch);
    if (state == QLatin1String("22003")) return DbError::make(DbError::Overflow, shownColumn());
    if (state == QLatin1String("25006")) return DbError::make(DbError::ReadOnly);
    if (state == QLatin1String("22021") || state == QLatin1String("22P05"))
        return DbError::make(DbError::ConversionError, shownColumn());
    return DbError::make(DbError::Reserved, state + QStringLiteral(" : ") + message);
}

// ---------------------------------------------------------------------------------------------
// Connections

namespace {

// How the server's refusal of a connection reads to the user.
DbError connectionRefused(pg_conn* c, const ServerConnection& s) {
    const QString m = QString::fromUtf8(PQerrorMessage(c));
    if (m.contains(QLatin1String("authentication failed")) || m.contains(QLatin1String("no password supplied")) ||
        m.contains(QLatin1String("password authentication")) || m.contains(QLatin1String("role \"")))
        return DbError::make(DbError::AuthenticationRefused, s.role);
    if (m.contains(QLatin1String("database \"")) && m.contains(QLatin1String("does not exist")))
        return DbError(DbError::FileNotFound,
                       QStringLiteral("La base « %1 » du cabinet n'existe pas sur le serveur « %2 ».")
                           .arg(s.database, s.host));
    // A server reached over TLS whose certificate this workstation does not trust (another authority, another
    // name, out of date) or cannot check (no authority's certificate here): libpq names the certificate.
    if (m.contains(QLatin1String("certificate"))) return DbError::make(DbError::ServerCertificateRefused, s.shown());
    return DbError::make(DbError::ServerUnreachable, s.shown());
}

}  // namespace

QByteArray sessionName() {
    // The server shows it to whoever lists the practice's sessions (a restore asking the others to close):
    // the program, this workstation and the process, as plain ASCII within the server's 63 bytes.
    QString program = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    if (program.isEmpty()) program = QStringLiteral("molvex");
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QString host = QSysInfo::machineHostName();
    const auto ascii = [](QString t) {
        for (QChar& c : t)
            if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == kSessionSeparator) c = u'_';
        return t;
    };
    program = ascii(program).left(20);
    host = ascii(host).left(63 - program.size() - pid.size() - 2);
    return (program + kSessionSeparator + host + kSessionSeparator + pid).toLatin1();
}

Connection::Connection(const ServerConnection& server) : server_(server) {
    const QByteArray host = server.host.toUtf8(), port = QByteArray::number(server.port),
                     db = server.database.toUtf8(), user = server.role.toUtf8();
    // The session's settings, set as it starts: no round trip of its own.
    const QByteArray zone = QTimeZone::systemTimeZoneId().isEmpty() ? QByteArray("UTC") : QTimeZone::systemTimeZoneId();
    // No compiling of a statement's plan to machine code (jit): the practice's statements are short, and for
    // one whose row count the planner overestimates (a table that had no statistics yet) compiling took
    // longer than running it.
    const QByteArray options = "-c lock_timeout=" + QByteArray::number(kBusyMs) +
                               " -c DateStyle=ISO,DMY -c extra_float_digits=3 -c jit=off -c TimeZone=" + zone;
    std::vector<const char*> keys = {"host", "port", "dbname", "user", "application_name", "client_encoding",
                                     "options", "connect_timeout"};
    const QByteArray application = sessionName();
    std::vector<const char*> values = {host.constData(), port.constData(), db.constData(), user.constData(),
                                       application.constData(), "UTF8", options.constData(), "5"};
    if (!server.isLocal()) {
        // A server reached over the network proves who it is: its certificate, checked against its name.
        keys.push_back("sslmode");
        values.push_back("verify-full");
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    c_ = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!c_ || PQstatus(c_) != CONNECTION_OK) {
        const DbError e = c_ ? connectionRefused(c_, server) : DbError::make(DbError::ServerUnreachable, server.shown());
        PQfinish(c_);
        c_ = nullptr;
        throw e;
    }
    // The server's notices (a view dropped with another, a name cut to the server's length) are no concern of
    // the user's.
    PQsetNoticeProcessor(c_, [](void*, const char*) {}, nullptr);
}

Connection::~Connection() { PQfinish(c_); }

bool Connection::usable() const { return c_ && PQstatus(c_) == CONNECTION_OK; }

bool Connection::inTransaction() const {
    const PGTransactionStatusType t = PQtransactionStatus(c_);
    return t == PQTRANS_INTRANS || t == PQTRANS_INERROR;
}

bool Connection::transactionFailed() const { return PQtransactionStatus(c_) == PQTRANS_INERROR; }

namespace {

// The values of a statement as libpq takes them: pointers to their texts (null for Null) and lengths.
struct Sent {
    std::vector<const char*> p;
    std::vector<int> lengths;
    explicit Sent(const Values& values) {
        p.reserve(values.size());
        lengths.reserve(values.size());
        for (const Value& v : values) {
            p.push_back(v.null ? nullptr : v.text.constData());
            lengths.push_back(v.null ? 0 : int(v.text.size()));
        }
    }
    int count() const { return int(p.size()); }
};

// The results of the commands sent in a pipeline, read up to its sync: `onResult` is given each result of a
// command that succeeded, with the command's rank from 0, and says whether it keeps it (else it is cleared);
// the first failure is kept, with its command's rank.
PipelineEnd readPipelineResults(pg_conn* c, const std::function<bool(int, pg_result*)>& onResult) {
    PipelineEnd out;
    int command = 0;
    for (;;) {
        pg_result* r = PQgetResult(c);
        if (!r) {
            if (PQstatus(c) != CONNECTION_OK) {
                out.lost = true;
                break;
            }
            ++command;  // the end of one command's results
            continue;
        }
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        if (st == PGRES_FATAL_ERROR && !out.failure) {
            out.failure = r;
            out.failedAt = command;
            continue;
        }
        if ((st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) && onResult(command, r)) continue;
        PQclear(r);
    }
    if (!out.lost) PQexitPipelineMode(c);
    return out;
}

// The same for statements: the rows changed in all, and the result of the statement `kept` (its rank from 0),
// if any.
struct Pipelined : PipelineEnd {
    pg_result* kept = nullptr;
    long long changed = 0;
};

Pipelined readPipeline(pg_conn* c, int kept) {
    Pipelined out;
    static_cast<PipelineEnd&>(out) = readPipelineResults(c, [&](int statement, pg_result* r) {
        const char* n = PQcmdTuples(r);
        if (n && *n) out.changed += QByteArray(n).toLongLong();
        if (statement != kept || out.kept) return false;
        out.kept = r;
        return true;
    });
    return out;
}

}  // namespace

void Connection::fail(pg_result* r, const ColumnNamer& namer, const QString& name) {
    const DbError e = errorOf(r, c_, namer, name);
    PQclear(r);
    throw e;
}

namespace {

std::atomic<unsigned> catalogEpoch{0};
constexpr int kPreparedMax = 256;  // statements kept prepared on one connection

bool succeeded(pg_result* r) {
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
}

// A prepared statement whose result changed shape since (a column another workstation added or dropped):
// prepared again, it runs.
bool stalePlan(pg_result* r) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return state && qstrcmp(state, "0A000") == 0 &&
           QByteArray(PQresultErrorMessage(r)).contains("cached plan must not change result type");
}

}  // namespace

void Connection::catalogChanged() { ++catalogEpoch; }

void Connection::sending() {
    static std::atomic<std::uint64_t> sent{0};
    lastSent_ = ++sent;
}

void Connection::forgetStalePlans() {
    preparedEpoch_ = ~catalogEpoch.load();  // all forgotten before the next statement, if not now
    forgetPrepared();
}

void Connection::forgetPrepared() {
    if (prepared_.isEmpty()) return;
    // Not in a failed transaction, which refuses any statement: the next statement tries again.
    if (!usable() || transactionFailed() || PQpipelineStatus(c_) != PQ_PIPELINE_OFF) return;
    sending();
    pg_result* r = PQexec(c_, "DEALLOCATE ALL");
    if (succeeded(r)) prepared_.clear();
    PQclear(r);
}

QByteArray Connection::statementFor(const QByteArray& text, bool& fresh) {
    fresh = false;
    const unsigned epoch = catalogEpoch.load();
    if (epoch != preparedEpoch_) {
        forgetPrepared();
        if (prepared_.isEmpty()) preparedEpoch_ = epoch;
    }
    if (const auto it = prepared_.constFind(text); it != prepared_.constEnd()) return *it;
    if (prepared_.size() >= kPreparedMax) forgetPrepared();
    if (prepared_.size() >= kPreparedMax) return {};
    fresh = true;
    return "mvx_" + QByteArray::number(++nextPrepared_);
}

Result Connection::exec(const QString& sql, const Values& values, const ColumnNamer& namer, const QString& name) {
    sending();
    const QByteArray text = sql.toUtf8();
    const Sent sent(values);
    bool fresh = false;
    const QByteArray statement = statementFor(text, fresh);
    if (!statement.isEmpty()) {
        if (fresh) {
            // Prepared and run in one round trip.
            if (PQenterPipelineMode(c_) != 1) fail(nullptr, namer, name);
            PQsendPrepare(c_, statement.constData(), text.constData(), sent.count(), nullptr);
            PQsendQueryPrepared(c_, statement.constData(), sent.count(), sent.p.data(), sent.lengths.data(), nullptr,
                                0);
            PQpipelineSync(c_);
            const Pipelined got = readPipeline(c_, 1);
            if (!got.lost && (!got.failure || got.failedAt > 0)) prepared_.insert(text, statement);
            if (!got.failure && !got.lost) return Result(got.kept);
            PQclear(got.kept);
            fail(got.failure, namer, name);
        }
        pg_result* r =
            PQexecPrepared(c_, statement.constData(), sent.count(), sent.p.data(), sent.lengths.data(), nullptr, 0);
        if (succeeded(r)) return Result(r);
        if (!stalePlan(r) || inTransaction()) fail(r, namer, name);
        PQclear(r);
        forgetStalePlans();
    }
    pg_result* r =
        PQexecParams(c_, text.constData(), sent.count(), nullptr, sent.p.data(), sent.lengths.data(), nullptr, 0);
    if (!succeeded(r)) fail(r, namer, name);
    return Result(r);
}

PipelineEnd Connection::sendTogether(const std::vector<Statement>& statements, const char* before,
                                           const char* after, std::vector<Result>& results, const ColumnNamer& namer,
                                           const QString& name) {
    // What each command of the pipeline is: the preparing of a text (its name), the run of statement i, or the
    // command sent before or after them.
    struct Command {
        int statement = -1;      // the statement run, or -1
        QByteArray text, named;  // a preparing's text and name
    };
    std::vector<Command> commands;
    std::vector<QByteArray> texts;
    std::vector<Sent> sent;
    texts.reserve(statements.size());
    sent.reserve(statements.size());
    QHash<QByteArray, QByteArray> thisBatch;  // the texts prepared by this pipeline, each once
    if (PQenterPipelineMode(c_) != 1) fail(nullptr, namer, name);
    if (before) {
        PQsendQueryParams(c_, before, 0, nullptr, nullptr, nullptr, nullptr, 0);
        commands.push_back({});
    }
    for (size_t i = 0; i < statements.size(); ++i) {
        texts.push_back(statements[i].sql.toUtf8());
        sent.emplace_back(statements[i].values);
        const QByteArray& text = texts.back();
        const Sent& v = sent.back();
        QByteArray statement = thisBatch.value(text);
        if (statement.isEmpty()) {
            bool fresh = false;
            statement = statementFor(text, fresh);
            if (fresh) {
                PQsendPrepare(c_, statement.constData(), text.constData(), v.count(), nullptr);
                commands.push_back({-1, text, statement});
                thisBatch.insert(text, statement);
            }
        }
        if (statement.isEmpty())
            PQsendQueryParams(c_, text.constData(), v.count(), nullptr, v.p.data(), v.lengths.data(), nullptr, 0);
        else
            PQsendQueryPrepared(c_, statement.constData(), v.count(), v.p.data(), v.lengths.data(), nullptr, 0);
        commands.push_back({int(i), {}, {}});
    }
    if (after) {
        PQsendQueryParams(c_, after, 0, nullptr, nullptr, nullptr, nullptr, 0);
        commands.push_back({});
    }
    PQpipelineSync(c_);

    results.clear();
    results.resize(statements.size());
    return readPipelineResults(c_, [&](int command, pg_result* r) {
        if (size_t(command) >= commands.size()) return false;
        const Command& k = commands[size_t(command)];
        if (k.statement < 0) {
            if (!k.named.isEmpty()) prepared_.insert(k.text, k.named);
            return false;
        }
        if (results[size_t(k.statement)].get()) return false;
        results[size_t(k.statement)] = Result(r);
        return true;
    });
}

std::vector<Result> Connection::execEach(const std::vector<Statement>& statements, const ColumnNamer& namer,
                                         const QString& name) {
    sending();
    std::vector<Result> results;
    const PipelineEnd end = sendTogether(statements, nullptr, nullptr, results, namer, name);
    pg_result* const failure = end.failure;
    const bool lost = end.lost;
    if (!failure && !lost) return results;
    // A kept statement whose result changed shape since it was prepared: each again, alone.
    if (!lost && stalePlan(failure)) {
        PQclear(failure);
        forgetStalePlans();
        std::vector<Result> again;
        again.reserve(statements.size());
        for (const Statement& st : statements) again.push_back(exec(st.sql, st.values, namer, name));
        return again;
    }
    fail(failure, namer, name);
}

std::vector<Result> Connection::execSteps(const std::vector<Statement>& statements, const ColumnNamer& namer,
                                          const QString& name) {
    sending();
    std::vector<Result> results;
    const PipelineEnd end =
        sendTogether(statements, "SAVEPOINT mvx_instruction", "RELEASE SAVEPOINT mvx_instruction", results, namer, name);
    if (!end.failure && !end.lost) return results;
    const bool stale = !end.lost && stalePlan(end.failure);
    const DbError e = errorOf(end.failure, c_, namer, name);
    PQclear(end.failure);
    if (usable() && transactionFailed()) {
        pg_result* undo = PQexec(c_, "ROLLBACK TO SAVEPOINT mvx_instruction; RELEASE SAVEPOINT mvx_instruction");
        PQclear(undo);
    }
    // A kept statement whose result changed shape since it was prepared: each again, as its own step.
    if (stale && usable() && !transactionFailed()) {
        forgetStalePlans();
        std::vector<Result> again;
        again.reserve(statements.size());
        for (const Statement& st : statements) again.push_back(execStep(st.sql, st.values, namer, name));
        return again;
    }
    throw e;
}

Result Connection::execStep(const QString& sql, const Values& values, const ColumnNamer& namer, const QString& name) {
    sending();
    static const char* const kSave = "SAVEPOINT mvx_instruction";
    static const char* const kRelease = "RELEASE SAVEPOINT mvx_instruction";
    const QByteArray text = sql.toUtf8();
    const Sent sent(values);
    for (int attempt = 0;; ++attempt) {
        bool fresh = false;
        const QByteArray statement = attempt == 0 ? statementFor(text, fresh) : QByteArray();
        if (PQenterPipelineMode(c_) != 1) fail(nullptr, namer, name);
        PQsendQueryParams(c_, kSave, 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (fresh) PQsendPrepare(c_, statement.constData(), text.constData(), sent.count(), nullptr);
        if (statement.isEmpty())
            PQsendQueryParams(c_, text.constData(), sent.count(), nullptr, sent.p.data(), sent.lengths.data(), nullptr,
                              0);
        else
            PQsendQueryPrepared(c_, statement.constData(), sent.count(), sent.p.data(), sent.lengths.data(), nullptr,
                                0);
        PQsendQueryParams(c_, kRelease, 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(c_);
        const Pipelined got = readPipeline(c_, fresh ? 2 : 1);
        // Prepared unless the pipeline stopped at the savepoint or at the preparing itself.
        if (fresh && (!got.failure || got.failedAt > 1) && !got.lost) prepared_.insert(text, statement);
        pg_result* answer = got.kept;
        pg_result* failure = got.failure;
        if (!failure && !got.lost) return Result(answer);
        PQclear(answer);
        const bool retry = !got.lost && !statement.isEmpty() && stalePlan(failure);
        const DbError e = errorOf(failure, c_, namer, name);
        PQclear(failure);
        if (usable() && transactionFailed()) {
            pg_result* undo = PQexec(c_, "ROLLBACK TO SAVEPOINT mvx_instruction; RELEASE SAVEPOINT mvx_instruction");
            PQclear(undo);
        }
        if (!retry || !usable() || transactionFailed()) throw e;
        forgetStalePlans();
    }
}

Result Connection::execLocked(const QStringList& lockSql, const QString& sql, const Values& values,
                              const ColumnNamer& namer, const QString& name) {
    sending();
    const QByteArray text = sql.toUtf8();
    const Sent sent(values);
    bool fresh = false;
    const QByteArray statement = statementFor(text, fresh);
    if (PQenterPipelineMode(c_) != 1) fail(nullptr, namer, name);
    PQsendQueryParams(c_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
    for (const QString& l : lockSql) PQsendQueryParams(c_, l.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    const int at = 1 + int(lockSql.size());
    if (fresh) PQsendPrepare(c_, statement.constData(), text.constData(), sent.count(), nullptr);
    if (statement.isEmpty())
        PQsendQueryParams(c_, text.constData(), sent.count(), nullptr, sent.p.data(), sent.lengths.data(), nullptr, 0);
    else
        PQsendQueryPrepared(c_, statement.constData(), sent.count(), sent.p.data(), sent.lengths.data(), nullptr, 0);
    PQsendQueryParams(c_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(c_);
    const Pipelined got = readPipeline(c_, fresh ? at + 1 : at);
    if (fresh && (!got.failure || got.failedAt > at) && !got.lost) prepared_.insert(text, statement);
    if (got.failure || got.lost) {
        PQclear(got.kept);
        const DbError e = errorOf(got.failure, c_, namer, name);
        PQclear(got.failure);
        if (usable() && inTransaction()) PQclear(PQexec(c_, "ROLLBACK"));
        throw e;
    }
    return Result(got.kept);
}

void Connection::run(const QString& sql, const QString& name) {
    sending();
    pg_result* r = PQexec(c_, sql.toUtf8().constData());
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) fail(r, {}, name);
    PQclear(r);
}

std::vector<Connection::Answer> Connection::runAll(const QString& sql, const QString& name) {
    sending();
    if (PQsendQuery(c_, sql.toUtf8().constData()) != 1) fail(nullptr, {}, name);
    std::vector<Answer> out;
    pg_result* failure = nullptr;
    while (pg_result* r = PQgetResult(c_)) {
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_TUPLES_OK) {
            out.push_back({Result(r), {}});
        } else if (st == PGRES_COPY_OUT) {
            PQclear(r);
            Answer a;
            char* chunk = nullptr;
            int n = 0;
            while ((n = PQgetCopyData(c_, &chunk, 0)) > 0) {
                a.copied.append(chunk, n);
                PQfreemem(chunk);
            }
            // Its end (or its failure) is the next result.
            out.push_back(std::move(a));
        } else if (st == PGRES_COMMAND_OK) {
            PQclear(r);
        } else if (!failure) {
            failure = r;
        } else {
            PQclear(r);
        }
    }
    if (failure || !usable()) fail(failure, {}, name);
    return out;
}

long long Connection::execMany(const QString& sql, const std::vector<Values>& rows, const ColumnNamer& namer,
                               const QString& name) {
    sending();
    const QByteArray text = sql.toUtf8();
    long long changed = 0;
    // By batches, each under a savepoint: the results of a batch are read before the next is sent, so that
    // neither side's buffers fill while the other waits; a statement refused undoes its batch, whose rows
    // before it are then written again, so that the rows before the refused one stay as on a file. The
    // statement is read once, prepared as a named one kept for the next calls (else as the unnamed one, for
    // this batch), and each row runs it with its own values.
    constexpr size_t kBatch = 200;
    bool named = true;
    const auto send = [&](size_t from, size_t to, int& before) {
        bool fresh = false;
        QByteArray statement = named ? statementFor(text, fresh) : QByteArray();
        const bool unnamed = statement.isEmpty();
        if (PQenterPipelineMode(c_) != 1) fail(nullptr, namer, name);
        PQsendQueryParams(c_, "SAVEPOINT mvx_lot", 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (fresh || unnamed) PQsendPrepare(c_, statement.constData(), text.constData(), int(rows[from].size()), nullptr);
        for (size_t i = from; i < to; ++i) {
            const Sent sent(rows[i]);
            PQsendQueryPrepared(c_, statement.constData(), sent.count(), sent.p.data(), sent.lengths.data(), nullptr,
                                0);
        }
        PQsendQueryParams(c_, "RELEASE SAVEPOINT mvx_lot", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(c_);
        before = (fresh || unnamed) ? 2 : 1;  // the savepoint, and the preparing if any
        Pipelined got = readPipeline(c_, -1);
        if (fresh && (!got.failure || got.failedAt > 1) && !got.lost) prepared_.insert(text, statement);
        return got;
    };
    for (size_t from = 0; from < rows.size(); from += kBatch) {
        const size_t to = std::min(rows.size(), from + kBatch);
        int before = 1;
        Pipelined got = send(from, to, before);
        if (got.lost) fail(got.failure, namer, name);
        // A kept statement whose result changed shape since it was prepared: the batch again, unnamed.
        if (got.failure && named && before == 1 && stalePlan(got.failure)) {
            PQclear(got.failure);
            run(QStringLiteral("ROLLBACK TO SAVEPOINT mvx_lot; RELEASE SAVEPOINT mvx_lot"), name);
            forgetStalePlans();
            named = false;
            got = send(from, to, before);
            if (got.lost) fail(got.failure, namer, name);
        }
        if (!got.failure) {
            changed += got.changed;
            continue;
        }
        const size_t refused = from + size_t(std::max(0, got.failedAt - before));
        const DbError e = errorOf(got.failure, c_, namer, name);
        PQclear(got.failure);
        run(QStringLiteral("ROLLBACK TO SAVEPOINT mvx_lot; RELEASE SAVEPOINT mvx_lot"), name);
        if (refused > from) {
            const Pipelined again = send(from, refused, before);
            if (again.failure || again.lost) fail(again.failure, namer, name);
        }
        throw e;
    }
    return changed;
}

// ---------------------------------------------------------------------------------------------
// Pools

std::unique_ptr<Connection> Pool::take() {
    {
        std::unique_lock lock(m_);
        while (!idle_.empty()) {
            std::unique_ptr<Connection> c = std::move(idle_.back());
            idle_.pop_back();
            if (c->usable() && !c->inTransaction()) {
                lock.unlock();
                return ready(std::move(c));
            }
        }
    }
    return ready(std::make_unique<Connection>(server_));
}

std::unique_ptr<Connection> Pool::ready(std::unique_ptr<Connection> c) {
    // A connection given that no statement of the layer used yet (tryServer's) is made ready here as well.
    if (!c->practiceReady) {
        ensurePracticeFunctions(*c);
        c->practiceReady = true;
    }
    return c;
}

void Pool::give(std::unique_ptr<Connection> c) {
    if (!c || !c->usable()) return;
    if (c->inTransaction()) {
        try {
            c->run(QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {
            return;
        }
    }
    std::lock_guard lock(m_);
    if (idle_.size() < 8) idle_.push_back(std::move(c));
}

void Pool::clear() {
    std::lock_guard lock(m_);
    idle_.clear();
}

namespace {

struct Pools {
    std::mutex m;
    QHash<QString, std::shared_ptr<Pool>> byServer;
};

Pools& pools() {
    static Pools* p = new Pools;  // never destroyed: connections may outlive static objects
    return *p;
}

}  // namespace

Pool& poolOf(const ServerConnection& server) {
    Pools& p = pools();
    std::lock_guard lock(p.m);
    std::shared_ptr<Pool>& pool = p.byServer[server.text()];
    if (!pool) pool = std::make_shared<Pool>(server);
    return *pool;
}

void clearPools() {
    Pools& p = pools();
    std::lock_guard lock(p.m);
    for (const auto& pool : std::as_const(p.byServer)) pool->clear();
}

QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString literal(const QString& text) { return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\''; }

}  // namespace platform::db::detail::pg
