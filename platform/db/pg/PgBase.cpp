#include "platform/db/pg/PgBase.h"

#include "platform/db/RecordsetData.h"
#include "platform/db/Statements.h"
#include "platform/db/dialect/JetDates.h"
#include "platform/db/dialect/ServerNames.h"

#include <QElapsedTimer>
#include <QtEndian>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <mutex>

namespace platform::db::detail::pg {

using dialect::serverName;
using platform::Variant;
using Use = Translation::Bound::Use;

namespace {

void forgetPracticeCatalog(const ServerConnection& server, const QString& schema);

// The advisory locks of the practice's database: one key space of the layer's own.
constexpr int kLockSpace = 1297504256;          // "MVX\0": a counter moved past a number written by hand
constexpr int kPracticeSpace = kLockSpace + 2;  // the practice's schema changes
constexpr int kWriteSpace = kLockSpace + 3;     // the write lock of one database, by its schema
constexpr int kKeySpace = kLockSpace + 4;       // a unit's row key, or a table it numbers, by its text's hash

// The databases whose write lock a connection of this process holds: a write of another connection of this
// process on one of them is refused at once, since waiting for it would be waiting for itself (the program
// runs its database work on one thread), as on a file.
std::mutex& heldMutex() {
    static std::mutex m;
    return m;
}
QSet<unsigned>& heldHere() {
    static QSet<unsigned> h;
    return h;
}

// The schemas the tests made refuse every change (Faults.h), by server and schema.
QSet<QString>& readOnlyHere() {
    static QSet<QString> r;
    return r;
}

const QString kHiddenKey = QStringLiteral("msysmvxrowid");
const QString kCollation = QStringLiteral("mvx.jetfr");

// A name of the server as the statements write it.
QString sname(const QString& practiceName) { return quoted(serverName(practiceName)); }

QString g17(double d) { return QString::number(d, 'g', 17); }

Value number(double d) { return Value::of(g17(d).toUtf8()); }
Value whole(long long n) { return Value::of(QByteArray::number(n)); }
Value nothing() { return {}; }

std::optional<double> numberOf(const Variant& v) {
    switch (v.kind()) {
        case Variant::Kind::Empty:
        case Variant::Kind::Null: return std::nullopt;
        case Variant::Kind::Bool: return v.toBool() ? 1.0 : 0.0;
        case Variant::Kind::Text: return platform::parseNumber(*v.text());
        default: return v.tryDouble();
    }
}

// A value as the files' functions receive it bound: a yes/no as 1 or 0, an amount as its value.
Value plain(const Variant& v) {
    switch (v.kind()) {
        case Variant::Kind::Empty:
        case Variant::Kind::Null: return nothing();
        case Variant::Kind::Bool: return whole(v.toBool() ? 1 : 0);
        case Variant::Kind::Long: return whole(*v.tryLong());
        case Variant::Kind::Double: return number(*v.tryDouble());
        case Variant::Kind::Currency: return number(v.tryCurrency()->toDouble());
        case Variant::Kind::Text: return Value::of(v.text()->toUtf8());
    }
    return nothing();
}

// A value converted as the files convert a bound value for what it stands for.
Value encode(const Variant& v, const Translation::Bound& b) {
    if (v.isNull() || v.isEmpty()) {
        if (b.use == Use::Store && b.jetType == QLatin1String("BIT")) return whole(0);
        return nothing();
    }
    switch (b.use) {
        case Use::Plain: return plain(v);
        case Use::Text:
            switch (v.kind()) {
                case Variant::Kind::Bool: return Value::of(v.toBool() ? "1" : "0");
                case Variant::Kind::Currency: return Value::of(Variant(v.tryCurrency()->toDouble()).toText().toUtf8());
                default: return Value::of(v.toText().toUtf8());
            }
        case Use::Number: {
            const auto d = numberOf(v);
            return d ? number(*d) : nothing();
        }
        case Use::Amount: {
            if (v.kind() == Variant::Kind::Long) {
                const long long n = *v.tryLong();
                if (n > 922337203685477LL || n < -922337203685477LL) throw DbError::make(DbError::NumberOverflow);
                return whole(n * 10000);
            }
            if (v.kind() == Variant::Kind::Currency) return whole(v.tryCurrency()->raw());
            const auto d = numberOf(v);
            if (!d) return nothing();
            if (!(std::fabs(*d) < 922337203685477.5807)) throw DbError::make(DbError::NumberOverflow);
            return whole(platform::Currency::fromDouble(*d).raw());
        }
        case Use::DateSerial: {
            std::optional<dialect::JetDateTime> d;
            if (v.isText())
                d = dialect::parseDateText(*v.text());
            else if (const auto x = numberOf(v))
                d = dialect::JetDateTime::fromSerial(*x);
            return d ? number(d->serial()) : nothing();
        }
        case Use::Store: {
            const Variant c = convertForColumn(v, jetTypeFromName(b.jetType), b.width, b.field);
            if (c.isNull()) return nothing();
            switch (c.kind()) {
                case Variant::Kind::Bool: return whole(c.toBool() ? 1 : 0);
                case Variant::Kind::Currency: return whole(c.tryCurrency()->raw());
                default: return plain(c);
            }
        }
    }
    return nothing();
}

// A value written into a column of a recordset's table (already converted for it).
Value forColumn(const Variant& v, const std::optional<JetType>& type) {
    Translation::Bound b;
    b.use = Use::Store;
    b.jetType = type ? jetTypeName(*type) : QString();
    if (!type) return plain(v);
    return encode(v, b);
}

// A column's declared type, read from the server, when the catalog says none.
std::optional<JetType> typeOfOid(unsigned oid) {
    switch (oid) {
        case kInt2: return JetType::Integer;
        case kInt4: return JetType::Long;
        case kFloat4:
        case kFloat8: return JetType::Double;
        case kBpchar:
        case kText:
        case kVarchar: return JetType::Text;
        default: return std::nullopt;
    }
}

void appendCell(ReadRows& rows, const Result& r, int row, int col) {
    if (r.isNull(row, col)) {
        rows.cells.push_back(ReadCell{});
        return;
    }
    const char* v = r.raw(row, col);
    ReadCell c;
    switch (r.type(col)) {
        case kInt2:
        case kInt4:
        case kInt8:
            c.type = CellInteger;
            c.i = std::strtoll(v, nullptr, 10);
            break;
        case kBool:
            c.type = CellInteger;
            c.i = v[0] == 't' ? 1 : 0;
            break;
        case kFloat4:
        case kFloat8:
        case kNumeric:
            c.type = CellFloat;
            c.d = std::strtod(v, nullptr);
            break;
        default: rows.appendText(v, r.length(row, col)); return;
    }
    rows.cells.push_back(c);
}

QString fileStem(const QString& fileName) {
    const int dot = fileName.lastIndexOf(u'.');
    return (dot > 0 ? fileName.left(dot) : fileName).normalized(QString::NormalizationForm_C);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The database of a schema

PgBase::PgBase(const ServerConnection& s, QString sc, QString sh) : server(s), schema(std::move(sc)), shown(std::move(sh)) {}

PgBase::~PgBase() {
    if (tx_) {
        poolOf(server).give(std::move(tx_));
        freeHere();
    }
}

QString PgBase::identity() const { return QStringLiteral("pg:") + server.text() + u'/' + schema.toLower(); }

void PgBase::ready() {
    if (borrowed && (ended || !unit)) throw DbError::make(DbError::InvalidObject);
}

void PgBase::flush() {
    if (unit) flushedInUnit = true;
    Connection::catalogChanged();
    catalogLoaded = false;
    tables.clear();
    queries.clear();
    readOnlyRead_.reset();
    forgetPracticeCatalog(server, schema);
}

QString PgBase::qualified(const QString& table) const { return quoted(schema) + u'.' + sname(table); }

Connection& PgBase::connection(std::optional<Borrowed>& lent) {
    if (unit) return *unit;
    if (tx_) return *tx_;
    lent.emplace(poolOf(server));
    return **lent;
}

ColumnNamer PgBase::namer() {
    return [this](const QString& table, const QString& column) -> QString {
        for (const TableInfo& t : std::as_const(tables))
            if (serverName(t.name) == table)
                for (const ColInfo& c : t.cols)
                    if (serverName(c.name) == column) return c.name;
        return column;
    };
}

// ---------------------------------------------------------------------------------------------
// The write lock of a database

unsigned PgBase::schemaOid() {
    if (oid_ == 0) {
        std::optional<Borrowed> lent;
        Connection& c = connection(lent);
        const Result r = c.exec(QStringLiteral("SELECT oid::int8 FROM pg_namespace WHERE nspname = $1"),
                                {Value::of(schema.toUtf8())}, {}, shown);
        if (r.rows() == 0) throw DbError::make(DbError::FileNotFound, shown);
        oid_ = unsigned(r.integer(0, 0));
    }
    return oid_;
}

QStringList PgBase::writeLock() {
    QStringList out;
    if (busyMs_ != kBusyMs) out << QStringLiteral("SET LOCAL lock_timeout = %1").arg(busyMs_);
    out << QStringLiteral("SELECT pg_advisory_xact_lock(%1, %2)").arg(kWriteSpace).arg(int(schemaOid()));
    return out;
}

void PgBase::claimHere() {
    const unsigned oid = schemaOid();
    std::lock_guard lock(heldMutex());
    if (heldHere().contains(oid)) throw DbError::make(DbError::LockedByOther, shown);
    heldHere().insert(oid);
}

void PgBase::freeHere() {
    std::lock_guard lock(heldMutex());
    heldHere().remove(oid_);
}

Result PgBase::runWrite(const QString& sql, const Values& values) {
    refuseWhenReadOnly();
    if (unit || tx_) return run(sql, values);
    // A write outside a transaction holds the database's write lock for its own instant, as on a file.
    claimHere();
    try {
        Borrowed c(poolOf(server));
        Result r = c->execLocked(writeLock(), sql, values, namer(), shown);
        freeHere();
        return r;
    } catch (...) {
        freeHere();
        throw;
    }
}

Result PgBase::run(const QString& sql, const Values& values) {
    std::optional<Borrowed> lent;
    Connection& c = connection(lent);
    try {
        return unit || tx_ ? c.execStep(sql, values, namer(), shown) : c.exec(sql, values, namer(), shown);
    } catch (const DbError& e) {
        // A table or column another workstation made or dropped: the catalog is read again next time.
        if (e.number() == DbError::ObjectNotFound || e.number() == DbError::TooFewParameters) {
            flush();
            throw spelledAsWritten(e);
        }
        throw;
    }
}

// A name the server gives in lower case (a table or column it does not know), as the text spelled it.
DbError PgBase::spelledAsWritten(const DbError& e) const {
    const int open = e.description().indexOf(QStringLiteral("« ")), close = e.description().indexOf(QStringLiteral(" »"));
    if (open < 0 || close < open) return e;
    const QString name = e.description().mid(open + 2, close - open - 2);
    const QRegularExpression word(QStringLiteral("(?<![\\w])") + QRegularExpression::escape(name) + QStringLiteral("(?![\\w])"),
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const auto m = word.match(lastJet_);
    if (!m.hasMatch() || m.captured(0) == name) return e;
    DbError spelled = DbError::make(e.number(), m.captured(0));
    return spelled;
}

Translation PgBase::translate(const QString& jet, LikeStyle style) {
    lastJet_ = jet;
    Translation tr = translateJet(jet, style, &lookup);
    passes({tr.kind, tr.kind == Translation::Kind::Select ? tr.keyedTable : tr.table, shown, Target::Postgres, tr.sql});
    return tr;
}

Values PgBase::valuesFor(const Translation& tr, const Params& params, const QString&, Values* withNulls) {
    if (tr.params != int(params.size()))
        throw DbError(
            DbError::TooFewParameters,
            QStringLiteral("Trop peu de paramètres. %1 attendu(s), %2 donné(s).").arg(tr.params).arg(params.size()));
    Values out;
    out.reserve(params.size());
    // Of several values refused for their columns, the one of the column that comes first in the table is
    // told, as the file's checks tell it.
    std::optional<std::pair<int, DbError>> refused;
    for (size_t i = 0; i < params.size(); ++i) {
        const Translation::Bound& b = i < tr.bound.size() ? tr.bound[i] : Translation::Bound{};
        try {
            out.push_back(encode(params[i], b));
        } catch (const DbError& e) {
            if (b.use != Use::Store) throw;
            int at = int(i);
            if (const TableInfo* t = tr.table.isEmpty() ? nullptr : table(tr.table))
                at = t->byName.value(lower(b.field), at);
            if (!refused || at < refused->first) refused.emplace(at, e);
            out.push_back(nothing());
        }
    }
    if (refused) {
        if (withNulls) *withNulls = out;
        throw refused->second;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Catalog

namespace {

// One row of what the catalogue query reads: a table ('r'), a column of the server ('a'), the first column of
// an index and the index's name ('i'), a column as the practice described it ('c') or a saved query ('q').
struct CatalogRow {
    QChar kind;
    QString a, b, text;
    long long n = 0, notNull = 0, type = 0;
};
using SchemaRows = std::vector<CatalogRow>;

// What the server's catalogue says of the tables, views and indexes of the schemas that `which` selects (a
// condition on a table's row c of pg_class and its schema's row n of pg_namespace). The tables are found
// once, then their columns and indexes by them.
QString serverCatalogQuery(const QString& which) {
    return QStringLiteral(
               "WITH r AS MATERIALIZED (SELECT c.oid, c.relname::text AS relname, c.relkind::text AS relkind, "
               "n.nspname::text AS nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE %1 "
               "AND c.relkind IN ('r', 'v', 'p')) "
               "SELECT nspname, 'r', relname, relkind, NULL::text, 0, 0, 0 FROM r "
               "UNION ALL SELECT r.nspname, 'a', r.relname, a.attname::text, NULL, a.attnum, a.attnotnull::int, "
               "a.atttypid::int FROM r JOIN pg_attribute a ON a.attrelid = r.oid WHERE a.attnum > 0 AND NOT "
               "a.attisdropped "
               "UNION ALL SELECT r.nspname, 'i', r.relname, a.attname::text, i.relname::text, 0, 0, 0 FROM r JOIN "
               "pg_index x ON x.indrelid = r.oid JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = "
               "x.indkey[0] JOIN pg_class i ON i.oid = x.indexrelid WHERE x.indpred IS NULL AND x.indkey[0] > 0")
        .arg(which);
}

// The same with the practice's own tables, for the schemas given (their names quoted).
QString catalogQuery(const QStringList& schemasQuoted) {
    QString sql = serverCatalogQuery(QStringLiteral("n.nspname = ANY($1)"));
    for (const QString& q : schemasQuoted) {
        const QString name = q.mid(1, q.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        const QString lit = u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\'';
        sql += QStringLiteral(" UNION ALL SELECT %1, 'c', nomtable, nomchamp, typejet, largeur, 0, 0 FROM %2.msysmvxcolonnes"
                              " UNION ALL SELECT %1, 'q', nom, genre, texte, 0, 0, 0 FROM %2.msysmvxrequetes")
                   .arg(lit, q);
    }
    return sql;
}

// The rows a COPY ... TO STDOUT (FORMAT binary) wrote, each as its fields (Null: a null array): a signature,
// flags and a header extension, then each row's field count and each field's length and bytes, in network
// order, up to a count of -1.
std::vector<std::vector<QByteArray>> copiedRows(const QByteArray& data, const QString& shown) {
    static const QByteArray kSignature("PGCOPY\n\377\r\n\0", 11);
    const auto unreadable = [&] {
        return DbError::make(DbError::Reserved, QStringLiteral("catalogue illisible de « %1 »").arg(shown));
    };
    qsizetype at = 0;
    const auto take = [&](qsizetype n) {
        if (n < 0 || at + n > data.size()) throw unreadable();
        const char* p = data.constData() + at;
        at += n;
        return p;
    };
    const auto int32 = [&] { return qFromBigEndian<qint32>(take(4)); };
    if (!data.startsWith(kSignature)) throw unreadable();
    take(kSignature.size());
    int32();           // flags: none that the layer asks for
    take(int32());     // the header extension
    std::vector<std::vector<QByteArray>> rows;
    for (;;) {
        const qint16 fields = qFromBigEndian<qint16>(take(2));
        if (fields < 0) break;
        std::vector<QByteArray> row;
        row.reserve(size_t(fields));
        for (int f = 0; f < fields; ++f) {
            const qint32 length = int32();
            if (length < 0) {
                row.emplace_back();
                continue;
            }
            const char* p = take(length);
            row.emplace_back(p, length);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

long long copiedInteger(const QByteArray& field) {
    switch (field.size()) {
        case 2: return qFromBigEndian<qint16>(field.constData());
        case 4: return qFromBigEndian<qint32>(field.constData());
        case 8: return qFromBigEndian<qint64>(field.constData());
        default: return 0;
    }
}

QByteArray textArray(const QStringList& names) {
    QStringList q;
    for (const QString& n : names) q << u'"' + QString(n).replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")) + u'"';
    return (u'{' + q.join(u',') + u'}').toUtf8();
}

void readCatalogRows(const Result& r, QHash<QString, SchemaRows>& out) {
    for (int i = 0; i < r.rows(); ++i) {
        CatalogRow row;
        row.kind = r.text(i, 1).front();
        row.a = r.text(i, 2);
        row.b = r.text(i, 3);
        row.text = r.text(i, 4);
        row.n = r.integer(i, 5);
        row.notNull = r.integer(i, 6);
        row.type = r.integer(i, 7);
        out[r.text(i, 0)].push_back(std::move(row));
    }
}

// The catalogue of every database of a practice, read at once as a process opens the first of them: the
// others then read their part from here, until this process changes a schema (or a statement finds its
// catalogue wrong) or forgets its databases.
struct PracticeCatalogs {
    std::mutex m;
    QHash<QString, std::shared_ptr<const QHash<QString, SchemaRows>>> byServer;
};
PracticeCatalogs& practiceCatalogs() {
    static PracticeCatalogs c;
    return c;
}

std::shared_ptr<const QHash<QString, SchemaRows>> practiceCatalog(const ServerConnection& server, const QString& shown) {
    PracticeCatalogs& p = practiceCatalogs();
    {
        std::lock_guard lock(p.m);
        if (auto it = p.byServer.constFind(server.text()); it != p.byServer.constEnd()) return *it;
    }
    // Two round trips in one snapshot. The first reads the server's catalogue of every schema of the practice (a
    // schema with the practice's tables) and whether this session may change each ('s'); the second copies each
    // schema's own description of its columns and queries, which reads those small tables without planning a
    // statement over all of them (on a new session, what planning them cost was most of the start's catalogue).
    Borrowed c(poolOf(server));
    const QString practice =
        QStringLiteral("IN (SELECT relnamespace FROM pg_class WHERE relname = 'msysmvxrequetes' AND relkind = 'r')");
    const std::vector<Connection::Answer> first = c->runAll(
        QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ; ") +
            serverCatalogQuery(QStringLiteral("c.relnamespace ") + practice) +
            QStringLiteral(" UNION ALL SELECT n.nspname::text, 's', NULL, NULL, NULL, (current_setting("
                           "'transaction_read_only') = 'on' OR NOT has_schema_privilege(n.oid, 'CREATE'))::int, 0, 0 "
                           "FROM pg_namespace n WHERE n.oid ") +
            practice,
        shown);
    auto all = std::make_shared<QHash<QString, SchemaRows>>();
    if (!first.empty()) readCatalogRows(first.front().rows, *all);
    QStringList names;
    for (auto it = all->constBegin(); it != all->constEnd(); ++it)
        for (const CatalogRow& row : *it)
            if (row.kind == u's') names << it.key();
    QString copies;
    for (const QString& n : std::as_const(names))
        copies += QStringLiteral("COPY %1.msysmvxcolonnes (nomtable, nomchamp, typejet, largeur) TO STDOUT (FORMAT "
                                 "binary); COPY %1.msysmvxrequetes (nom, genre, texte) TO STDOUT (FORMAT binary); ")
                      .arg(quoted(n));
    const std::vector<Connection::Answer> copied = c->runAll(copies + QStringLiteral("COMMIT"), shown);
    if (copied.size() != size_t(names.size()) * 2)
        throw DbError::make(DbError::Reserved, QStringLiteral("catalogue incomplet de « %1 »").arg(shown));
    for (qsizetype i = 0; i < names.size(); ++i) {
        SchemaRows& rows = (*all)[names[i]];
        for (const auto& f : copiedRows(copied[size_t(2 * i)].copied, shown)) {
            if (f.size() != 4) continue;
            CatalogRow row;
            row.kind = u'c';
            row.a = QString::fromUtf8(f[0]);
            row.b = QString::fromUtf8(f[1]);
            row.text = QString::fromUtf8(f[2]);
            row.n = copiedInteger(f[3]);
            rows.push_back(std::move(row));
        }
        for (const auto& f : copiedRows(copied[size_t(2 * i + 1)].copied, shown)) {
            if (f.size() != 3) continue;
            CatalogRow row;
            row.kind = u'q';
            row.a = QString::fromUtf8(f[0]);
            row.b = QString::fromUtf8(f[1]);
            row.text = QString::fromUtf8(f[2]);
            rows.push_back(std::move(row));
        }
    }
    std::lock_guard lock(p.m);
    p.byServer.insert(server.text(), all);
    return all;
}

// One schema's part is forgotten: its database reads its own next time, the others keep theirs (a start-up
// that changes a schema no longer has every database read the whole practice again).
void forgetPracticeCatalog(const ServerConnection& server, const QString& schema) {
    PracticeCatalogs& p = practiceCatalogs();
    std::lock_guard lock(p.m);
    const auto it = p.byServer.find(server.text());
    if (it == p.byServer.end() || !(*it)->contains(schema)) return;
    auto rest = std::make_shared<QHash<QString, SchemaRows>>(**it);
    rest->remove(schema);
    *it = rest;
}

}  // namespace

void PgBase::loadCatalog() {
    if (catalogLoaded) return;
    tables.clear();
    queries.clear();
    readOnlyRead_.reset();
    // Inside a transaction, what it made itself counts: its own connection reads this schema's catalogue.
    SchemaRows own;
    const SchemaRows* rows = nullptr;
    std::shared_ptr<const QHash<QString, SchemaRows>> practice;
    if (!unit && !tx_) {
        practice = practiceCatalog(server, shown);
        if (auto it = practice->constFind(schema); it != practice->constEnd()) rows = &*it;
    }
    if (!rows) {
        QHash<QString, SchemaRows> one;
        readCatalogRows(run(catalogQuery({quoted(schema)}), {Value::of(textArray({schema}))}), one);
        own = std::move(one[schema]);
        rows = &own;
    }
    struct Described {
        QString name, type;
        int width = 0;
    };
    QHash<QString, QString> tableNames;           // server name -> practice's spelling
    QHash<QString, Described> described;          // "table\ncolumn" (server names)
    QHash<QString, QString> kinds;                // server name -> relkind
    QHash<QString, QString> counters;             // server table -> server column
    QSet<QString> indexed;                        // "table\ncolumn" (server names) leading an index
    QHash<QString, QSet<QString>> indexNames;     // server table -> its indexes' names
    std::vector<std::tuple<QString, long long, QString, bool, unsigned>> attributes;  // table, rank, column, not null, type
    for (const CatalogRow& row : *rows) {
        const QString &a = row.a, &b = row.b;
        if (row.kind == u'r') {
            kinds.insert(a, b);
        } else if (row.kind == u'a') {
            attributes.emplace_back(a, row.n, b, row.notNull != 0, unsigned(row.type));
        } else if (row.kind == u'i') {
            indexed.insert(a + u'\n' + b);
            indexNames[a].insert(row.text);
        } else if (row.kind == u'c') {
            const QString st = serverName(a), sc = serverName(b);
            tableNames.insert(st, a);
            described.insert(st + u'\n' + sc, {b, row.text, int(row.n)});
            if (row.text == QLatin1String("COUNTER")) counters.insert(st, sc);
        } else if (row.kind == u's') {
            readOnlyRead_ = row.n != 0;
        } else if (row.kind == u'q') {
            QueryInfo q;
            q.name = a;
            q.select = b == QLatin1String("SELECT");
            q.text = row.text;
            queries.insert(lower(q.name), q);
            tableNames.insert(serverName(a), a);
        }
    }
    for (auto it = kinds.constBegin(); it != kinds.constEnd(); ++it) {
        if (it.key().startsWith(QLatin1String("msys"))) continue;
        TableInfo t;
        t.name = tableNames.value(it.key(), it.key());
        t.view = it.value() == u"v";
        t.loaded = true;
        t.indexes = indexNames.value(it.key());
        tables.insert(lower(t.name), t);
    }
    std::sort(attributes.begin(), attributes.end());  // each table's columns in their order
    for (const auto& [table, rank, column, notNull, type] : attributes) {
        if (column == kHiddenKey) continue;
        auto it = tables.find(lower(tableNames.value(table, table)));
        if (it == tables.end()) continue;
        TableInfo& t = *it;
        ColInfo c;
        const auto d = described.constFind(table + u'\n' + column);
        if (d != described.constEnd()) {
            c.name = d->name;
            c.type = jetTypeFromName(d->type);
            c.width = c.type == JetType::Text ? d->width : 0;
        } else {
            c.name = column;
            c.type = t.view ? std::nullopt : typeOfOid(type);
        }
        if (c.type == JetType::Counter) c.type = JetType::Long;
        c.required = notNull;
        c.leadsIndex = indexed.contains(table + u'\n' + column);
        if (!t.view && counters.value(table) == column) {
            t.counter = c.name;
            c.primaryKey = true;
        }
        t.byName.insert(lower(c.name), int(t.cols.size()));
        t.cols.push_back(c);
    }
    catalogLoaded = true;
}

TableInfo* PgBase::table(const QString& name) {
    loadCatalog();
    auto it = tables.find(lower(name));
    if (it != tables.end()) return &*it;
    // Perhaps made since by another workstation.
    flush();
    loadCatalog();
    it = tables.find(lower(name));
    return it == tables.end() ? nullptr : &*it;
}

QString PgBase::rowKey(const QString& name) {
    const TableInfo* t = table(name);
    if (!t || t->view) return {};
    return t->counter.isEmpty() ? kHiddenKey : t->counter;
}

TableInfo& PgBase::baseTable(const QString& name) {
    TableInfo* t = table(name);
    if (!t || t->view) throw DbError::make(DbError::ObjectNotFound, name);
    return *t;
}

// ---------------------------------------------------------------------------------------------
// Selects

PgBase::Select PgBase::selectOf(const QString& source, const Params& params, LikeStyle style, bool keyed) {
    QString text = source;
    if (auto name = bareName(source)) {
        TableInfo* t = table(*name);
        if (t && !t->view) {
            text = QStringLiteral("SELECT * FROM [") + t->name + u']';
        } else if (const QueryInfo* q = query(*name)) {
            if (!q->select) throw DbError::make(DbError::InvalidOperation);
            text = q->text;
            style = LikeStyle::Dao;  // saved queries were written for the DAO paths
        } else if (t) {
            text = QStringLiteral("SELECT * FROM [") + t->name + u']';
        } else {
            throw DbError::make(DbError::ObjectNotFound, *name);
        }
    }
    const Translation tr = translate(text, style);
    if (tr.kind != Translation::Kind::Select) throw DbError::make(DbError::InvalidOperation);
    Select s;
    s.keyed = keyed && !tr.keyedSql.isEmpty();
    s.sql = s.keyed ? tr.keyedSql : tr.sql;
    s.values = valuesFor(tr, params, text);
    s.baseTable = s.keyed ? tr.keyedTable : QString();
    s.amountColumns = tr.amountColumns;
    s.outputs = tr.outputs;
    return s;
}

std::shared_ptr<const PlanColumns> PgBase::columnsOf(const Select& s, const Result& r, int first) {
    auto pc = std::make_shared<PlanColumns>();
    const int n = r.columns();
    const bool named = int(s.outputs.size()) == n - first;
    const TableInfo* base = s.baseTable.isEmpty() ? nullptr : table(s.baseTable);
    for (int i = first; i < n; ++i) {
        ColMeta m;
        const Translation::Output* o = named ? &s.outputs[size_t(i - first)] : nullptr;
        m.name = o ? o->name : r.columnName(i);
        pc->names.push_back(m.name.toUtf8());
        if (o && !o->table.isEmpty()) {
            if (const TableInfo* t = table(o->table)) {
                if (const ColInfo* c = t->col(o->column)) {
                    m.type = c->type;
                    m.width = c->width;
                    if (base && t->name.compare(base->name, Qt::CaseInsensitive) == 0) {
                        m.baseColumn = c->name;
                        m.counter = c->name == t->counter;
                    }
                }
            }
        } else if (r.type(i) == kBool) {
            m.type = JetType::Boolean;
        }
        if (!m.type && s.amountColumns.contains(m.name, Qt::CaseInsensitive)) m.type = JetType::Currency;
        const QString k = lower(m.name);
        if (!pc->byName.contains(k)) pc->byName.insert(k, int(pc->cols.size()));
        pc->cols.push_back(std::move(m));
    }
    return pc;
}

void PgBase::readInto(const Result& r, ReadRows& rows) const {
    rows.columns = r.columns();
    rows.cells.reserve(size_t(r.rows()) * size_t(rows.columns));
    for (int i = 0; i < r.rows(); ++i) {
        for (int c = 0; c < rows.columns; ++c) appendCell(rows, r, i, c);
        ++rows.count;
    }
}

namespace {

// A text translated with the tables and columns this process last read may meet a table or column another
// workstation has dropped or made since (run() then forgets what it read): it is translated again from what
// the server holds now and run once more, as a file's statement is prepared again.
template <class F>
auto afresh(const PgBase& b, F&& f) -> decltype(f()) {
    const bool known = b.catalogLoaded;
    try {
        return f();
    } catch (const DbError& e) {
        if (!known || (e.number() != DbError::ObjectNotFound && e.number() != DbError::TooFewParameters)) throw;
    }
    return f();
}

}  // namespace

Base::Read PgBase::read(const QString& source, const Params& params, LikeStyle style) {
    return afresh(*this, [&] { return readOnce(source, params, style); });
}

Base::Read PgBase::readOnce(const QString& source, const Params& params, LikeStyle style) {
    const Select s = selectOf(source, params, style, true);
    const Result r = run(s.sql, s.values);
    Read m;
    m.rowIdColumn = s.keyed;
    m.columns = columnsOf(s, r, s.keyed ? 1 : 0);
    readInto(r, m.rows);
    return m;
}

std::vector<Base::Read> PgBase::readEach(const QString& source, const std::vector<Params>& each, LikeStyle style) {
    // Inside a transaction each read is a step of its own (a failure undoes it alone): one after the other.
    if (unit || tx_ || each.size() < 2) return Base::readEach(source, each, style);
    return afresh(*this, [&] { return readEachOnce(source, each, style); });
}

std::vector<Base::Read> PgBase::readEachOnce(const QString& source, const std::vector<Params>& each,
                                             LikeStyle style) {
    std::vector<Select> selects;
    selects.reserve(each.size());
    std::vector<Connection::Statement> statements;
    statements.reserve(each.size());
    for (const Params& p : each) {
        selects.push_back(selectOf(source, p, style, true));
        statements.push_back({selects.back().sql, selects.back().values});
    }
    std::vector<Result> results;
    try {
        Borrowed c(poolOf(server));
        results = c->execEach(statements, namer(), shown);
    } catch (const DbError& e) {
        if (e.number() == DbError::ObjectNotFound || e.number() == DbError::TooFewParameters) {
            flush();
            throw spelledAsWritten(e);
        }
        throw;
    }
    std::vector<Read> reads(results.size());
    for (size_t i = 0; i < results.size(); ++i) {
        const Select& s = selects[i];
        reads[i].rowIdColumn = s.keyed;
        // One statement, one shape: the columns of the first serve them all.
        reads[i].columns = i == 0 ? columnsOf(s, results[i], s.keyed ? 1 : 0) : reads[0].columns;
        readInto(results[i], reads[i].rows);
    }
    return reads;
}

std::optional<std::vector<Base::Read>> PgBase::readTogether(const std::vector<ReadAsked>& asked) {
    std::vector<PgBase*> bases;
    bases.reserve(asked.size());
    for (const ReadAsked& a : asked) {
        auto* b = dynamic_cast<PgBase*>(a.base);
        if (!b || b->unit || b->tx_ || !(b->server == server)) return std::nullopt;
        bases.push_back(b);
    }
    try {
        std::vector<Select> selects;
        selects.reserve(asked.size());
        std::vector<Connection::Statement> statements;
        statements.reserve(asked.size());
        for (size_t i = 0; i < asked.size(); ++i) {
            selects.push_back(bases[i]->selectOf(*asked[i].source, *asked[i].params, asked[i].style, true));
            statements.push_back({selects.back().sql, selects.back().values});
        }
        Borrowed c(poolOf(server));
        const std::vector<Result> results = c->execEach(statements, namer(), shown);
        std::vector<Read> reads(results.size());
        for (size_t i = 0; i < results.size(); ++i) {
            const Select& s = selects[i];
            reads[i].rowIdColumn = s.keyed;
            reads[i].columns = bases[i]->columnsOf(s, results[i], s.keyed ? 1 : 0);
            bases[i]->readInto(results[i], reads[i].rows);
        }
        return reads;
    } catch (const DbError&) {
        return std::nullopt;
    }
}

Recordset PgBase::openRecordset(Database& self, const QString& source, const Params& params, LikeStyle style) {
    Select s;
    const Result r = afresh(*this, [&] {
        s = selectOf(source, params, style, true);
        return run(s.sql, s.values);
    });
    return recordsetOf(self, s, r, unit ? unit->lastSent() : tx_ ? tx_->lastSent() : 0);
}

Recordset PgBase::recordsetOf(Database& self, const Select& s, const Result& r, std::uint64_t mark) {
    const int first = s.keyed ? 1 : 0;
    const auto columns = columnsOf(s, r, first);
    ReadRows cells;
    readInto(r, cells);
    std::vector<std::vector<Variant>> rows;
    std::vector<long long> keys;
    rows.reserve(cells.count);
    for (size_t i = 0; i < cells.count; ++i) {
        const ReadCell* row = &cells.cells[i * size_t(cells.columns)];
        std::vector<Variant> values;
        values.reserve(columns->cols.size());
        for (int c = first; c < cells.columns; ++c) {
            const ReadCell& cell = row[c];
            values.push_back(cell.type == CellText ? Variant(decodeText(cells.text(cell), cell.bytes))
                                                   : readCell(cells, cell, columns->cols[size_t(c - first)].type));
        }
        rows.push_back(std::move(values));
        keys.push_back(s.keyed ? row[0].i : 0);
    }
    return RecordsetData::from(self, s.baseTable, columns, std::move(rows), std::move(keys), mark);
}

Variant PgBase::scalar(const QString& jetSelect, const Params& params, LikeStyle style) {
    Select s;
    const Result r = afresh(*this, [&] {
        const Translation tr = translate(jetSelect, style);
        if (tr.kind != Translation::Kind::Select) throw DbError::make(DbError::InvalidOperation);
        s.sql = tr.sql;
        s.values = valuesFor(tr, params, jetSelect);
        s.amountColumns = tr.amountColumns;
        s.outputs = tr.outputs;
        return run(s.sql, s.values);
    });
    if (r.rows() == 0 || r.columns() == 0) return Variant::null();
    const auto columns = columnsOf(s, r, 0);
    ReadRows cells;
    cells.columns = r.columns();
    appendCell(cells, r, 0, 0);
    const ReadCell& c = cells.cells.front();
    if (c.type == CellText) return Variant(decodeText(cells.text(c), c.bytes));
    return readCell(cells, c, columns->cols.front().type);
}

// ---------------------------------------------------------------------------------------------
// Statements

long long PgBase::execute(Database& self, const QString& jetSql, const Params& params, LikeStyle style) {
    return afresh(*this, [&] { return executeOnce(self, jetSql, params, style); });
}

long long PgBase::executeOnce(Database& self, const QString& jetSql, const Params& params, LikeStyle style) {
    const Translation tr = translate(jetSql, style);
    if (tr.kind != Translation::Kind::Select && tr.kind != Translation::Kind::SavedQueryCall) refuseWhenReadOnly();
    switch (tr.kind) {
        case Translation::Kind::Select: throw DbError::make(DbError::SelectNotExecutable);
        case Translation::Kind::SavedQueryCall: return self.runQuery(tr.savedQuery, params);
        case Translation::Kind::CreateTable:
        case Translation::Kind::AlterAddColumn:
        case Translation::Kind::AlterColumn:
        case Translation::Kind::DropTable: runTableChange(tr); return 0;
        case Translation::Kind::CreateIndex: {
            IndexDef ix;
            ix.name = tr.indexName;
            ix.unique = tr.uniqueIndex;
            for (const auto& c : tr.columns) ix.fields << c.name;
            const TableInfo& t = baseTable(tr.table);
            change([&](Connection& c) {
                QStringList cols;
                for (const QString& f : ix.fields) cols << sname(f);
                c.run(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                          .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), sname(ix.name), qualified(t.name),
                               cols.join(QStringLiteral(", "))),
                      shown);
            });
            return 0;
        }
        case Translation::Kind::DropIndex:
            change([&](Connection& c) {
                c.run(QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(quoted(schema), sname(tr.indexName)), shown);
            });
            return 0;
        case Translation::Kind::Other:
            if (!tr.table.isEmpty() && tr.columns.size() == 1) {  // ALTER TABLE ... DROP COLUMN
                dropField(tr.table, tr.columns.front().name);
                return 0;
            }
            throw DbError::make(DbError::Syntax, jetSql);
        default: break;
    }
    Values values;
    try {
        values = valuesFor(tr, params, jetSql, &values);
    } catch (const DbError&) {
        // A value its column refuses, in a statement that may touch no row: refused, as on a file, only when
        // the statement meets a row (tried with Null in its place, and undone).
        if (tr.kind != Translation::Kind::Update || values.empty() || touchesARow(tr.sql, values)) throw;
        return 0;
    }
    const Result r = runWrite(tr.sql, values);
    if (tr.returnsKey && r.rows() > 0) lastKey_ = r.integer(r.rows() - 1, 0);
    return r.changed();
}

bool PgBase::touchesARow(const QString& sql, const Values& values) {
    // Tried inside this database's transaction or its unit under a savepoint, else in a transaction of its
    // own; undone either way.
    std::optional<Borrowed> lent;
    Connection& c = connection(lent);
    const bool inside = unit || tx_;
    c.run(inside ? QStringLiteral("SAVEPOINT mvx_essai") : QStringLiteral("BEGIN"), shown);
    bool touched = true;
    try {
        touched = c.exec(sql, values, namer(), shown).changed() > 0;
    } catch (const DbError&) {
    }
    try {
        c.run(inside ? QStringLiteral("ROLLBACK TO SAVEPOINT mvx_essai; RELEASE SAVEPOINT mvx_essai")
                     : QStringLiteral("ROLLBACK"),
              shown);
    } catch (const DbError&) {
    }
    return touched;
}

long long PgBase::executeMany(const QString& jetSql, const std::vector<Params>& rows, LikeStyle style) {
    const Translation tr = translate(jetSql, style);
    if (tr.kind != Translation::Kind::Insert && tr.kind != Translation::Kind::Update &&
        tr.kind != Translation::Kind::Delete)
        throw DbError::make(DbError::InvalidOperation);
    refuseWhenReadOnly();
    // A row whose values do not convert stops the rows there: those before it are written, as on a file.
    std::vector<Values> values;
    values.reserve(rows.size());
    std::optional<DbError> refused;
    for (const Params& p : rows) {
        try {
            values.push_back(valuesFor(tr, p, jetSql));
        } catch (const DbError& e) {
            refused = e;
            break;
        }
    }
    // Outside a transaction the rows are written in one that holds the database's write lock; what a row
    // refused leaves of them is kept all the same, as a file keeps the rows written one by one before it.
    const bool own = !unit && !tx_;
    if (own) beginTransaction();
    long long n = 0;
    std::optional<DbError> failed;
    try {
        n = (unit ? *unit : *tx_).execMany(tr.sql, values, namer(), shown);
    } catch (const DbError& e) {
        failed = e;
    }
    if (own) commitTransaction();
    if (failed) throw *failed;
    if (refused) throw *refused;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Schema changes

void PgBase::change(const std::function<void(Connection&)>& work, bool made) {
    refuseWhenReadOnly();
    if (borrowed)
        throw DbError(DbError::InvalidOperation,
                      QStringLiteral("La structure d'une base ne se modifie pas dans une opération sur plusieurs bases."));
    // Under the practice's schema lock, then the database's write lock (held already in a transaction): a change
    // waits for another workstation's write as on a file.
    const QString lock = QStringLiteral("SELECT pg_advisory_xact_lock(%1, 0)").arg(kPracticeSpace);
    if (tx_) {
        tx_->run(QStringLiteral("SAVEPOINT mvx_schema"), shown);
        try {
            tx_->run(lock, shown);
            work(*tx_);
            tx_->run(QStringLiteral("RELEASE SAVEPOINT mvx_schema"), shown);
        } catch (...) {
            try {
                tx_->run(QStringLiteral("ROLLBACK TO SAVEPOINT mvx_schema; RELEASE SAVEPOINT mvx_schema"), shown);
            } catch (...) {}
            flush();
            throw;
        }
        flush();
        return;
    }
    if (made) claimHere();
    Borrowed c(poolOf(server));
    c->run(QStringLiteral("BEGIN"), shown);
    try {
        c->run(made ? lock + QStringLiteral("; ") + writeLock().join(QStringLiteral("; ")) : lock, shown);
        work(*c);
        c->run(QStringLiteral("COMMIT"), shown);
    } catch (...) {
        try {
            if (c->usable() && c->inTransaction()) c->run(QStringLiteral("ROLLBACK"), shown);
        } catch (...) {}
        if (made) freeHere();
        flush();
        throw;
    }
    if (made) freeHere();
    flush();
}

void PgBase::createSchema() {
    change([&](Connection& c) {
        const QString sq = quoted(schema);
        c.run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1; "
                             "CREATE TABLE IF NOT EXISTS %1.msysmvxcolonnes (nomtable text NOT NULL, nomchamp text NOT "
                             "NULL, typejet text NOT NULL, largeur int NOT NULL DEFAULT 0); "
                             "CREATE UNIQUE INDEX IF NOT EXISTS msysmvxcolonnes_cle ON %1.msysmvxcolonnes "
                             "(lower(nomtable), lower(nomchamp)); "
                             "CREATE TABLE IF NOT EXISTS %1.msysmvxrequetes (nom text NOT NULL, genre text NOT NULL, "
                             "texte text NOT NULL); "
                             "CREATE UNIQUE INDEX IF NOT EXISTS msysmvxrequetes_cle ON %1.msysmvxrequetes (lower(nom))")
                  .arg(sq),
              shown);
    }, false);
}

void PgBase::recordColumn(Connection& c, const QString& table, const FieldDef& f) {
    const int width = f.type == JetType::Text ? (f.size > 0 ? f.size : 255) : 0;
    c.exec(QStringLiteral("INSERT INTO %1.msysmvxcolonnes (nomtable, nomchamp, typejet, largeur) VALUES ($1, $2, $3, $4) "
                          "ON CONFLICT (lower(nomtable), lower(nomchamp)) DO UPDATE SET nomtable = EXCLUDED.nomtable, "
                          "nomchamp = EXCLUDED.nomchamp, typejet = EXCLUDED.typejet, largeur = EXCLUDED.largeur")
               .arg(quoted(schema)),
           {Value::of(table.toUtf8()), Value::of(f.name.toUtf8()), Value::of(jetTypeName(f.type).toUtf8()),
            whole(width)},
           {}, shown);
}

QString PgBase::columnDecl(const FieldDef& f, const QString& table, bool counter) const {
    QString d = sname(f.name) + u' ';
    const int width = f.size > 0 ? f.size : 255;
    switch (f.type) {
        case JetType::Text:
            d += QStringLiteral("bpchar COLLATE %1 CONSTRAINT %2 CHECK (mvx.fits(%3, %4, %5))")
                     .arg(kCollation, sname(QStringLiteral("MSysMvxLargeur_") + f.name), sname(f.name))
                     .arg(width)
                     .arg(literal(f.name));
            break;
        case JetType::Memo:
        case JetType::Date: d += QStringLiteral("bpchar COLLATE ") + kCollation; break;
        case JetType::Boolean: return d + QStringLiteral("smallint NOT NULL DEFAULT ") +
                                      (f.defaultValue.isEmpty() || f.defaultValue.isNull() || !f.defaultValue.toBool()
                                           ? QStringLiteral("0")
                                           : QStringLiteral("1"));
        case JetType::Byte:
        case JetType::Integer: d += QStringLiteral("smallint"); break;
        case JetType::Long:
        case JetType::Counter: d += QStringLiteral("integer"); break;
        case JetType::Single:
        case JetType::Double: d += QStringLiteral("double precision"); break;
        case JetType::Currency: d += QStringLiteral("bigint"); break;
    }
    if (f.type == JetType::Byte)
        d += QStringLiteral(" CHECK (%1 BETWEEN 0 AND 255)").arg(sname(f.name));
    if (counter) return d + QStringLiteral(" NOT NULL PRIMARY KEY");
    if (f.required) d += QStringLiteral(" NOT NULL");
    if (!f.defaultValue.isEmpty() && !f.defaultValue.isNull()) {
        const Variant v = convertForColumn(f.defaultValue, f.type, 0, f.name);
        Translation::Bound b;
        b.use = Use::Store;
        b.jetType = jetTypeName(f.type);
        const Value e = encode(v, b);
        if (!e.null) {
            const QString text = QString::fromUtf8(e.text);
            const bool numberType = f.type != JetType::Text && f.type != JetType::Memo && f.type != JetType::Date;
            d += QStringLiteral(" DEFAULT ") + (numberType ? text : literal(text));
        }
    }
    (void)table;
    return d;
}

void PgBase::makeCounter(Connection& c, const QString& table, const QString& column) {
    const QString seq = quoted(schema) + u'.' + sname(table + QStringLiteral("_") + column + QStringLiteral("_seq"));
    const QString fn = quoted(schema) + u'.' + sname(QStringLiteral("MSysMvxCompteur_") + table);
    const QString col = sname(column);
    c.run(QStringLiteral("CREATE SEQUENCE %1 OWNED BY %2.%3; "
                         "CREATE FUNCTION %4() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
                         "IF NEW.%3 IS NULL THEN NEW.%3 := nextval('%5'); "
                         "ELSE PERFORM mvx.counter_past('%5', NEW.%3); END IF; RETURN NEW; END $f$; "
                         "CREATE TRIGGER msysmvxcompteur BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %4()")
              .arg(seq, qualified(table), col, fn, QString(seq).replace(u'\'', QStringLiteral("''"))),
          shown);
}

void PgBase::createTable(const TableDef& def) {
    if (table(def.name)) throw DbError::make(DbError::TableExists, def.name);
    const FieldDef* counter = nullptr;
    for (const FieldDef& f : def.fields)
        if (f.type == JetType::Counter && !counter) counter = &f;
    QStringList key;
    for (const IndexDef& ix : def.indexes)
        if (ix.primary) key = ix.fields;
    // The counter is the key its rows are found by; a table without one has a hidden key.
    const FieldDef* rowKey = counter;
    const bool keyIsRowKey =
        rowKey && (key.isEmpty() || (key.size() == 1 && key[0].compare(rowKey->name, Qt::CaseInsensitive) == 0));
    QStringList cols;
    for (const FieldDef& f : def.fields) {
        FieldDef g = f;
        if (f.type == JetType::Counter && &f != counter) g.type = JetType::Long;
        cols << columnDecl(g, def.name, &f == rowKey);
    }
    if (!rowKey) cols << kHiddenKey + QStringLiteral(" bigint GENERATED ALWAYS AS IDENTITY UNIQUE");
    if (!key.isEmpty() && !keyIsRowKey && !rowKey) {
        QStringList q;
        for (const QString& k : key) q << sname(k);
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(q.join(QStringLiteral(", ")));
    }
    change([&](Connection& c) {
        c.run(QStringLiteral("CREATE TABLE %1 (%2)").arg(qualified(def.name), cols.join(QStringLiteral(", "))), shown);
        for (const FieldDef& f : def.fields) {
            FieldDef rec = f;
            if (f.type == JetType::Counter && &f != counter) rec.type = JetType::Long;
            recordColumn(c, def.name, rec);
        }
        if (rowKey) makeCounter(c, def.name, rowKey->name);
        for (const IndexDef& ix : def.indexes) {
            if (ix.primary && (keyIsRowKey || !rowKey)) continue;  // made with the table
            QStringList q;
            for (const QString& f : ix.fields) q << sname(f);
            const QString name = def.name + u'_' +
                                 (ix.name.isEmpty() ? (ix.primary ? QStringLiteral("PrimaryKey") : ix.fields.join(u'_'))
                                                    : ix.name);
            c.run(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                      .arg(ix.unique || ix.primary ? QStringLiteral("UNIQUE ") : QString(), sname(name),
                           qualified(def.name), q.join(QStringLiteral(", "))),
                  shown);
        }
    });
}

void PgBase::dropTable(const QString& name) {
    const QString stored = baseTable(name).name;
    change([&](Connection& c) {
        c.run(QStringLiteral("DROP TABLE %1 CASCADE; DROP FUNCTION IF EXISTS %2.%3()")
                  .arg(qualified(stored), quoted(schema), sname(QStringLiteral("MSysMvxCompteur_") + stored)),
              shown);
        c.exec(QStringLiteral("DELETE FROM %1.msysmvxcolonnes WHERE lower(nomtable) = lower($1)").arg(quoted(schema)),
               {Value::of(stored.toUtf8())}, {}, shown);
    });
}

void PgBase::addField(const QString& tableName, const FieldDef& field) {
    TableInfo& t = baseTable(tableName);
    if (t.col(field.name)) throw DbError::make(DbError::FieldExists, field.name);
    if (field.type == JetType::Counter)
        throw DbError(DbError::InvalidOperation,
                      QStringLiteral("Impossible d'ajouter le compteur « %1 » à une table existante.").arg(field.name));
    const QString stored = t.name;
    FieldDef f = field;
    if (f.type != JetType::Boolean && f.defaultValue.isEmpty()) f.required = false;  // rows already there are Null
    change([&](Connection& c) {
        c.run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(qualified(stored), columnDecl(f, stored, false)),
              shown);
        recordColumn(c, stored, f);
    });
}

void PgBase::dropField(const QString& tableName, const QString& name) {
    TableInfo& t = baseTable(tableName);
    const ColInfo* col = t.col(name);
    if (!col) throw DbError::make(DbError::FieldNotFound, name);
    const QString stored = t.name, column = col->name;
    change([&](Connection& c) {
        c.run(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2 CASCADE").arg(qualified(stored), sname(column)), shown);
        c.exec(QStringLiteral("DELETE FROM %1.msysmvxcolonnes WHERE lower(nomtable) = lower($1) AND lower(nomchamp) = "
                              "lower($2)")
                   .arg(quoted(schema)),
               {Value::of(stored.toUtf8()), Value::of(column.toUtf8())}, {}, shown);
    });
}

void PgBase::widenColumn(const QString& tableName, const QString& column, int width) {
    TableInfo& t = baseTable(tableName);
    const ColInfo* col = t.col(column);
    if (!col) throw DbError::make(DbError::FieldNotFound, column);
    if (col->type == JetType::Memo) return;
    if (col->type == JetType::Text && (col->width == 0 || col->width >= width)) return;
    const QString stored = t.name;
    const FieldDef f(col->name, JetType::Text, width);
    change([&](Connection& c) {
        const QString check = sname(QStringLiteral("MSysMvxLargeur_") + f.name);
        c.run(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT IF EXISTS %2, ADD CONSTRAINT %2 CHECK (mvx.fits(%3, %4, "
                             "%5)) NOT VALID")
                  .arg(qualified(stored), check, sname(f.name))
                  .arg(width)
                  .arg(literal(f.name)),
              shown);
        recordColumn(c, stored, f);
    });
}

void PgBase::createIndex(const QString& tableName, const IndexDef& index) {
    TableInfo& t = baseTable(tableName);
    const QString stored = t.name;
    QStringList q;
    for (const QString& f : index.fields) {
        if (!t.col(f)) throw DbError::make(DbError::FieldNotFound, f);
        q << sname(f);
    }
    const QString name = stored + u'_' + (index.name.isEmpty() ? index.fields.join(u'_') : index.name);
    // Tried at every start: an index the catalogue read costs nothing, one it did not a look-up.
    if (t.indexes.contains(serverName(name))) return;
    if (run(QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = $1 "
                           "AND c.relname = $2 AND c.relkind = 'i'"),
            {Value::of(schema.toUtf8()), Value::of(serverName(name).toUtf8())})
            .rows() > 0)
        return;
    change([&](Connection& c) {
        c.run(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                  .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(), sname(name),
                       qualified(stored), q.join(QStringLiteral(", "))),
              shown);
    });
}

// ---------------------------------------------------------------------------------------------
// Saved queries

void PgBase::setQueryText(const QString& name, const QString& jetText, bool createIfMissing) {
    const QueryInfo* existing = query(name);
    if (!existing && !createIfMissing) throw DbError::make(DbError::ObjectNotFound, name);
    const QString storedName = existing ? existing->name : name;
    const Translation tr = translate(jetText, LikeStyle::Dao);
    const bool select = tr.kind == Translation::Kind::Select;
    // The columns of the view as its readers see them, each of a table with its type.
    std::vector<FieldDef> columns;
    for (const Translation::Output& o : tr.outputs) {
        FieldDef f(o.name, JetType::Text, 0);
        QString type;
        if (!o.table.isEmpty())
            if (const TableInfo* t = table(o.table))
                if (const ColInfo* c = t->col(o.column); c && c->type) {
                    f.type = *c->type;
                    f.size = c->width;
                    type = jetTypeName(*c->type);
                }
        if (type.isEmpty() && tr.amountColumns.contains(o.name, Qt::CaseInsensitive)) {
            f.type = JetType::Currency;
            type = jetTypeName(JetType::Currency);
        }
        if (type.isEmpty()) f.name = u'\x01' + o.name;  // no type known
        columns.push_back(f);
    }
    // The other saved queries, to make again those that read this one (the server drops them with it).
    QList<QueryInfo> others;
    for (const QueryInfo& q : std::as_const(queries))
        if (q.select && lower(q.name) != lower(storedName)) others << q;
    change([&](Connection& c) {
        c.run(QStringLiteral("DROP VIEW IF EXISTS %1.%2 CASCADE").arg(quoted(schema), sname(storedName)), shown);
        if (select) c.run(QStringLiteral("CREATE VIEW %1.%2 AS %3").arg(quoted(schema), sname(storedName), tr.sql), shown);
        c.exec(QStringLiteral("DELETE FROM %1.msysmvxrequetes WHERE lower(nom) = lower($1)").arg(quoted(schema)),
               {Value::of(storedName.toUtf8())}, {}, shown);
        c.exec(QStringLiteral("INSERT INTO %1.msysmvxrequetes (nom, genre, texte) VALUES ($1, $2, $3)").arg(quoted(schema)),
               {Value::of(storedName.toUtf8()), Value::of(select ? "SELECT" : "ACTION"), Value::of(jetText.toUtf8())},
               {}, shown);
        c.exec(QStringLiteral("DELETE FROM %1.msysmvxcolonnes WHERE lower(nomtable) = lower($1)").arg(quoted(schema)),
               {Value::of(storedName.toUtf8())}, {}, shown);
        for (const FieldDef& f : columns) {
            if (f.name.startsWith(u'\x01')) {
                c.exec(QStringLiteral("INSERT INTO %1.msysmvxcolonnes (nomtable, nomchamp, typejet, largeur) VALUES ($1, "
                                      "$2, '', 0) ON CONFLICT DO NOTHING")
                           .arg(quoted(schema)),
                       {Value::of(storedName.toUtf8()), Value::of(f.name.mid(1).toUtf8())}, {}, shown);
                continue;
            }
            FieldDef g = f;
            if (g.type != JetType::Text) g.size = 0;
            c.exec(QStringLiteral("INSERT INTO %1.msysmvxcolonnes (nomtable, nomchamp, typejet, largeur) VALUES ($1, $2, "
                                  "$3, $4) ON CONFLICT DO NOTHING")
                       .arg(quoted(schema)),
                   {Value::of(storedName.toUtf8()), Value::of(g.name.toUtf8()), Value::of(jetTypeName(g.type).toUtf8()),
                    whole(g.type == JetType::Text ? g.size : 0)},
                   {}, shown);
        }
        // The views that read this one, made again in turn (a view that reads another waits for it).
        if (!select) return;
        for (bool made = true; made && !others.isEmpty();) {
            made = false;
            for (auto it = others.begin(); it != others.end();) {
                const bool present =
                    c.exec(QStringLiteral("SELECT 1 FROM pg_class k JOIN pg_namespace n ON n.oid = k.relnamespace WHERE "
                                          "n.nspname = $1 AND k.relname = $2"),
                           {Value::of(schema.toUtf8()), Value::of(serverName(it->name).toUtf8())})
                        .rows() > 0;
                if (present) {
                    it = others.erase(it);
                    continue;
                }
                try {
                    const Translation o = translate(it->text, LikeStyle::Dao);
                    c.run(QStringLiteral("SAVEPOINT mvx_vue; CREATE VIEW %1.%2 AS %3; RELEASE SAVEPOINT mvx_vue")
                              .arg(quoted(schema), sname(it->name), o.sql),
                          shown);
                    made = true;
                    it = others.erase(it);
                } catch (const DbError&) {
                    c.run(QStringLiteral("ROLLBACK TO SAVEPOINT mvx_vue; RELEASE SAVEPOINT mvx_vue"), shown);
                    ++it;
                }
            }
        }
    });
}

void PgBase::deleteQuery(const QString& name) {
    const QueryInfo* q = query(name);
    if (!q) return;
    const QString stored = q->name;
    change([&](Connection& c) {
        c.run(QStringLiteral("DROP VIEW IF EXISTS %1.%2 CASCADE").arg(quoted(schema), sname(stored)), shown);
        c.exec(QStringLiteral("DELETE FROM %1.msysmvxrequetes WHERE lower(nom) = lower($1)").arg(quoted(schema)),
               {Value::of(stored.toUtf8())}, {}, shown);
        c.exec(QStringLiteral("DELETE FROM %1.msysmvxcolonnes WHERE lower(nomtable) = lower($1)").arg(quoted(schema)),
               {Value::of(stored.toUtf8())}, {}, shown);
    });
}

bool PgBase::readOnly() {
    try {
        refuseWhenReadOnly();
    } catch (const DbError&) {
        return true;
    }
    // Outside a transaction, as the catalogue read by the practice's found it.
    if (catalogLoaded && readOnlyRead_ && !unit && !tx_) return *readOnlyRead_;
    const Result r = run(QStringLiteral("SELECT current_setting('transaction_read_only') = 'on' OR NOT "
                                        "has_schema_privilege($1, 'CREATE')"),
                         {Value::of(schema.toUtf8())});
    return r.rows() > 0 && r.text(0, 0) == QLatin1String("t");
}

// ---------------------------------------------------------------------------------------------
// Transactions

void PgBase::beginTransaction() {
    if (txDepth == 0 && !borrowed) {
        // The database's write lock for the whole transaction, as BEGIN IMMEDIATE takes a file's: no other
        // workstation writes it until the commit, so that what the transaction reads stays what it writes on.
        claimHere();
        try {
            tx_ = poolOf(server).take();
            tx_->run(QStringLiteral("BEGIN; ") + writeLock().join(QStringLiteral("; ")), shown);
        } catch (...) {
            if (tx_) poolOf(server).give(std::move(tx_));
            freeHere();
            throw;
        }
        txAborted = false;
    }
    ++txDepth;
}

void PgBase::beginNew() {
    // A schema nobody else can see until the commit: no write lock to take.
    tx_ = poolOf(server).take();
    tx_->run(QStringLiteral("BEGIN"), shown);
    txAborted = false;
    txDepth = 1;
}

void PgBase::commitTransaction() {
    if (txDepth == 0) throw DbError::make(DbError::TransactionMisuse);
    if (--txDepth > 0) return;
    if (borrowed) return;
    std::unique_ptr<Connection> c = std::move(tx_);
    if (!c) throw DbError::make(DbError::TransactionMisuse);
    if (txAborted || !c->usable() || !c->inTransaction()) {
        txAborted = false;
        poolOf(server).give(std::move(c));  // rolled back as it is given back
        freeHere();
        flush();
        throw DbError::make(DbError::TransactionMisuse);
    }
    try {
        c->run(QStringLiteral("COMMIT"), shown);
    } catch (const DbError&) {
        poolOf(server).give(std::move(c));
        freeHere();
        flush();
        throw;
    }
    poolOf(server).give(std::move(c));
    freeHere();
}

void PgBase::rollbackTransaction() {
    if (txDepth == 0) throw DbError::make(DbError::TransactionMisuse);
    if (borrowed) {
        // A database of a unit of work: the unit is rolled back as a whole, and cannot commit any more.
        --txDepth;
        txAborted = true;
        return;
    }
    if (tx_) {
        try {
            if (tx_->usable() && tx_->inTransaction()) tx_->run(QStringLiteral("ROLLBACK"), shown);
        } catch (const DbError&) {}
        poolOf(server).give(std::move(tx_));
        freeHere();
    }
    --txDepth;
    txAborted = txDepth > 0;
    flush();  // a table or field made inside the transaction is gone with it
    if (txDepth > 0) {
        // The outer levels go on without a connection of their own: their commit raises 3034.
        tx_.reset();
    }
}

// ---------------------------------------------------------------------------------------------
// Protocols

void PgBase::writeParameter(long long number, const QString& tableName, const QString& field) {
    refuseWhenReadOnly();
    // Always written, even when it holds the number already: the row's lock keeps every other workstation's
    // selection or edit through this table behind this one until the commit.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = $1").arg(qualified(tableName), sname(field));
    passes({Translation::Kind::Update, tableName, shown, Target::Postgres, sql});
    if (run(sql, {whole(number)}).changed() == 0) throw DbError::make(DbError::NoCurrentRecord);
}

std::optional<Recordset> PgBase::transferToTwin(Database& self, long long number, const QString& tableName,
                                                const QString& field, const QString& transferSql,
                                                const QString& twinTable, const TwinWriteBack* before) {
    // Inside a transaction only, which holds the database (or the parameter row, for a unit with keys) from the
    // parameter written to the edit written back.
    if (!unit && !tx_) return std::nullopt;
    // The line before is written without being read again: only while its twin is as stored (asStored).
    if (before && !asStored(*before->twin)) return std::nullopt;
    refuseWhenReadOnly();
    std::optional<Select> twin;
    std::vector<Connection::Statement> steps;
    const size_t first = before ? 2 : 0;  // the parameter's step
    try {
        if (before) {
            Connection::Statement row;
            row.sql = rowUpdate(*before->twin, before->rowId, before->columns, before->values, row.values);
            const Translation back = translate(before->writeBackSql, LikeStyle::Dao);
            if (back.kind != Translation::Kind::Update && back.kind != Translation::Kind::Delete) return std::nullopt;
            steps.push_back(std::move(row));
            steps.push_back({back.sql, valuesFor(back, {}, before->writeBackSql)});
        }
        const QString parameter = QStringLiteral("UPDATE %1 SET %2 = $1").arg(qualified(tableName), sname(field));
        passes({Translation::Kind::Update, tableName, shown, Target::Postgres, parameter});
        const Translation tr = translate(transferSql, LikeStyle::Dao);
        if (tr.kind != Translation::Kind::Update && tr.kind != Translation::Kind::Delete) return std::nullopt;
        Values transferValues = valuesFor(tr, {}, transferSql);
        twin = selectOf(twinTable, {}, LikeStyle::Dao, true);
        steps.push_back({parameter, {whole(number)}});
        steps.push_back({tr.sql, std::move(transferValues)});
        steps.push_back({twin->sql, twin->values});
    } catch (const DbError&) {
        return std::nullopt;  // a name or a text the steps one by one tell best
    }
    Connection& c = unit ? *unit : *tx_;
    const auto together = stepsTogether(c, steps);
    if (!together) return std::nullopt;
    const std::vector<Result>& done = *together;
    if (before && done[0].rows() == 0) throw DbError::make(DbError::RecordDeleted);
    // No parameter row: the transfer, which reads through it, had nothing to copy.
    if (done[first].changed() == 0) throw DbError::make(DbError::NoCurrentRecord);
    return recordsetOf(self, *twin, done[first + 2], c.lastSent());
}

void PgBase::holdNumbering(const QString& table) {
    // The write transaction the numbering runs in holds the database's write lock, or for a unit with keys the
    // table's own numbering lock: no other workstation numbers it until the commit.
    if (!keyed) return;
    if (!numbered.contains(table.toLower()))
        throw DbError(DbError::TransactionMisuse,
                      QStringLiteral("La numérotation de « %1 » n'est pas prévue par cette opération.").arg(table));
    if (!numbering || numbering->held) return;
    // Taken here, at the unit's first number, rather than with its other locks: a numbered table is held only
    // from its number to the commit, not through all the unit does before. The unit waits for it holding its
    // other locks; that is safe since a unit that holds numbering locks waits for no lock after them, and takes
    // them all in one statement, in the same order as every other unit.
    try {
        unit->execStep(numbering->take, {}, {}, shown);
    } catch (const DbError& e) {
        if (e.number() == DbError::LockedByOther || e.number() == DbError::StatementTimeout)
            throw unitBusy({shown}, {shown});
        throw;
    }
    numbering->held = true;
}

// ---------------------------------------------------------------------------------------------
// Rows of a recordset

namespace {

// The columns of the table that a recordset read, with where each lies in its rows.
struct TableColumns {
    QStringList names;  // server names
    std::vector<int> at;
};

TableColumns tableColumns(const RecordsetData& d) {
    TableColumns t;
    for (int i = 0; i < int(d.cols.size()); ++i)
        if (!d.cols[size_t(i)].baseColumn.isEmpty()) {
            t.names << sname(d.cols[size_t(i)].baseColumn);
            t.at.push_back(i);
        }
    return t;
}

// The values of the columns read back, as the recordset reads them.
void readBack(const RecordsetData& d, const TableColumns& t, const Result& r, int first, std::vector<Variant>& row) {
    row.resize(d.cols.size());
    if (r.rows() == 0) return;
    ReadRows cells;
    cells.columns = r.columns();
    for (int c = 0; c < r.columns(); ++c) appendCell(cells, r, 0, c);
    for (size_t k = 0; k < t.at.size(); ++k) {
        const ReadCell& cell = cells.cells[size_t(first) + k];
        const ColMeta& m = d.cols[size_t(t.at[k])];
        row[size_t(t.at[k])] =
            cell.type == CellText ? Variant(decodeText(cells.text(cell), cell.bytes)) : readCell(cells, cell, m.type);
    }
}

}  // namespace

bool PgBase::asStored(const RecordsetData& d) const {
    const Connection* const own = unit ? unit : tx_.get();
    return d.readMark != 0 && !keyed && own && own->lastSent() == d.readMark;
}

// The statement that writes `names` of a row by its key and gives it back as stored, and its values.
QString PgBase::rowUpdate(const RecordsetData& d, long long rowId, const QStringList& names, const Params& values,
                          Values& v) {
    const QString key = sname(rowKey(d.baseTable));
    const TableColumns cols = tableColumns(d);
    QStringList sets;
    for (int i = 0; i < names.size(); ++i) {
        sets << sname(names[i]) + QStringLiteral(" = $") + QString::number(i + 1);
        std::optional<JetType> type;
        for (const ColMeta& m : d.cols)
            if (m.baseColumn == names[i]) type = m.type;
        v.push_back(forColumn(values[size_t(i)], type));
    }
    v.push_back(whole(rowId));
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = $%4 RETURNING %5")
                            .arg(qualified(d.baseTable), sets.join(QStringLiteral(", ")), key)
                            .arg(names.size() + 1)
                            .arg(cols.names.join(QStringLiteral(", ")));
    passes({Translation::Kind::Update, d.baseTable, shown, Target::Postgres, sql});
    return sql;
}

std::optional<std::vector<Result>> PgBase::stepsTogether(Connection& c,
                                                         const std::vector<Connection::Statement>& steps) {
    try {
        return c.execSteps(steps, namer(), shown);
    } catch (const DbError& e) {
        if (e.number() == DbError::LockedByOther || e.number() == DbError::StatementTimeout || !c.usable() ||
            c.transactionFailed())
            throw;
        return std::nullopt;
    }
}

bool PgBase::updateRowThen(RecordsetData& d, long long rowId, const QStringList& names, const Params& values,
                           std::vector<Variant>& row, const QString& thenSql) {
    // Only for rows as stored (asStored): written without being read again, the action sent with the write.
    if (!asStored(d)) return false;
    Connection* const own = unit ? unit : tx_.get();
    refuseWhenReadOnly();
    std::vector<Connection::Statement> steps(2);
    try {
        steps[0].sql = rowUpdate(d, rowId, names, values, steps[0].values);
        const Translation tr = translate(thenSql, LikeStyle::Dao);
        if (tr.kind != Translation::Kind::Update && tr.kind != Translation::Kind::Delete) return false;
        steps[1] = {tr.sql, valuesFor(tr, {}, thenSql)};
    } catch (const DbError&) {
        return false;  // what the steps one by one tell best
    }
    const auto done = stepsTogether(*own, steps);
    if (!done) return false;
    if ((*done)[0].rows() == 0) throw DbError::make(DbError::RecordDeleted);
    readBack(d, tableColumns(d), (*done)[0], 0, row);
    return true;
}

void PgBase::updateRow(RecordsetData& d, long long rowId, const QStringList& names, const Params& values,
                       std::vector<Variant>& row) {
    refuseWhenReadOnly();
    const QString key = sname(rowKey(d.baseTable));
    const TableColumns cols = tableColumns(d);
    Database::WriteTransaction t(d.db);
    // The row as stored now (the transaction holds the database: nobody writes it until the commit): written
    // only if nobody changed it since it was read.
    if (!asStored(d)) {
        const Result now = run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = $1")
                                   .arg(cols.names.join(QStringLiteral(", ")), qualified(d.baseTable), key),
                               {whole(rowId)});
        if (now.rows() == 0) throw DbError::make(DbError::RecordDeleted);
        std::vector<Variant> stored;
        readBack(d, cols, now, 0, stored);
        for (int i : cols.at)
            if (!(stored[size_t(i)] == row[size_t(i)])) throw DbError::make(DbError::WriteConflict);
    }
    Values v;
    const QString sql = rowUpdate(d, rowId, names, values, v);
    const Result r = run(sql, v);
    if (r.rows() == 0) throw DbError::make(DbError::RecordDeleted);
    readBack(d, cols, r, 0, row);
    t.commit();
}

long long PgBase::insertRow(RecordsetData& d, const QStringList& names, const Params& values, std::vector<Variant>& row) {
    const QString key = sname(rowKey(d.baseTable));
    const TableColumns cols = tableColumns(d);
    QStringList quotedNames, marks;
    Values v;
    for (int i = 0; i < names.size(); ++i) {
        quotedNames << sname(names[i]);
        marks << QStringLiteral("$") + QString::number(i + 1);
        std::optional<JetType> type;
        for (const ColMeta& m : d.cols)
            if (m.baseColumn == names[i]) type = m.type;
        v.push_back(forColumn(values[size_t(i)], type));
    }
    const QString returning = key + (cols.names.isEmpty() ? QString() : QStringLiteral(", ") + cols.names.join(QStringLiteral(", ")));
    const QString sql =
        names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(qualified(d.baseTable), returning)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                  .arg(qualified(d.baseTable), quotedNames.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                       returning);
    passes({Translation::Kind::Insert, d.baseTable, shown, Target::Postgres, sql});
    const Result r = runWrite(sql, v);
    readBack(d, cols, r, 1, row);
    lastKey_ = r.rows() > 0 ? r.integer(0, 0) : 0;
    return lastKey_;
}

void PgBase::deleteRow(RecordsetData& d, long long rowId) {
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE %2 = $1").arg(qualified(d.baseTable), sname(rowKey(d.baseTable)));
    passes({Translation::Kind::Delete, d.baseTable, shown, Target::Postgres, sql});
    runWrite(sql, {whole(rowId)});
}

// ---------------------------------------------------------------------------------------------
// The tests' faults

void PgBase::refuseWhenReadOnly() const {
    std::lock_guard lock(heldMutex());
    if (readOnlyHere().contains(identity())) throw DbError::make(DbError::ReadOnly);
}

void PgBase::setReadOnly(bool refuses) {
    std::lock_guard lock(heldMutex());
    if (refuses)
        readOnlyHere().insert(identity());
    else
        readOnlyHere().remove(identity());
}

void PgBase::plantRefusal(const QString& tableName, const QString& write, const QString& column,
                          const QString& literalValue, int afterRows, const QString& message) {
    const QString fn = quoted(schema) + u'.' + sname(QStringLiteral("faute_") + tableName + u'_' + write);
    const QString row = write == QLatin1String("insert") ? QStringLiteral("NEW") : QStringLiteral("OLD");
    QStringList when;
    if (!column.isEmpty()) when << row + u'.' + sname(column) + QStringLiteral(" = ") + literalValue;
    if (afterRows > 0) when << QStringLiteral("(SELECT count(*) FROM %1) >= %2").arg(qualified(tableName)).arg(afterRows);
    const QString test = when.isEmpty() ? QStringLiteral("true") : when.join(QStringLiteral(" AND "));
    Borrowed c(poolOf(server));
    c->run(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2; "
                          "CREATE OR REPLACE FUNCTION %3() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN IF %4 THEN "
                          "RAISE EXCEPTION USING ERRCODE = 'MV000', MESSAGE = %5; END IF; "
                          "RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END; END $f$; "
                          "CREATE TRIGGER %1 BEFORE %6 ON %2 FOR EACH ROW EXECUTE FUNCTION %3()")
               .arg(sname(QStringLiteral("faute_") + write), qualified(tableName), fn, test,
                    literal(QStringLiteral("MVX|3000|") + message), write.toUpper()),
           shown);
}

void PgBase::liftRefusals(const QString& tableName) {
    Borrowed c(poolOf(server));
    for (const char* write : {"insert", "update", "delete"})
        c->run(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2; DROP FUNCTION IF EXISTS %3()")
                   .arg(sname(QStringLiteral("faute_") + QLatin1String(write)), qualified(tableName),
                        quoted(schema) + u'.' + sname(QStringLiteral("faute_") + tableName + u'_' + QLatin1String(write))),
               shown);
}

void PgBase::renameTable(const QString& from, const QString& to) {
    Borrowed c(poolOf(server));
    c->run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(qualified(from), sname(to)), shown);
    flush();
}

// ---------------------------------------------------------------------------------------------
// Units of work

namespace {

// One lock of a unit: how it is tried, and waited for.
struct UnitLock {
    QString tried;
    QString waited;
};

UnitLock databaseLock(unsigned oid, bool shared) {
    const QString how = shared ? QStringLiteral("_shared") : QString();
    const QString key = QStringLiteral("(%1, %2)").arg(kWriteSpace).arg(int(oid));
    return {QStringLiteral("pg_try_advisory_xact_lock%1%2").arg(how, key),
            QStringLiteral("pg_advisory_xact_lock%1%2").arg(how, key)};
}

UnitLock keyLock(const QString& text) {
    const QString key = QStringLiteral("(%1, hashtext(%2))").arg(kKeySpace).arg(literal(text));
    return {QStringLiteral("pg_try_advisory_xact_lock") + key, QStringLiteral("pg_advisory_xact_lock") + key};
}

// What a unit and a snapshot of the server share: one connection in one transaction, and the practice's
// databases as copies of the process's cached ones, bound to that transaction.
class ServerTransaction : public UnitPart {
public:
    std::shared_ptr<Base> base(size_t i) override { return bases_[i]; }
    bool active() const override { return c_ != nullptr; }
    void savepoint(const QString& name) override { c_->run(QStringLiteral("SAVEPOINT ") + name); }
    void release(const QString& name) override { c_->run(QStringLiteral("RELEASE SAVEPOINT ") + name); }
    void rollbackTo(const QString& name) override { c_->run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name); }
    bool transactionGone() const override { return !c_ || !c_->usable() || !c_->inTransaction(); }
    void setBusyTimeout(int milliseconds) override {
        if (c_) c_->run(QStringLiteral("SET LOCAL lock_timeout = %1").arg(milliseconds));
    }

protected:
    explicit ServerTransaction(const ServerConnection& server) : server_(server) {}
    // The unit's own copy of each cached database, its statements run in the transaction (its catalogue the
    // cached one's, when read).
    void borrow(const std::vector<std::shared_ptr<PgBase>>& cached) {
        for (const auto& b : cached) {
            auto mine = std::make_shared<PgBase>(server_, b->schema, b->shown);
            mine->borrowed = true;
            mine->unit = c_.get();
            mine->txDepth = 1;  // the unit's transaction: a begin on the database only counts a level
            if (b->catalogLoaded) {
                mine->tables = b->tables;
                mine->queries = b->queries;
                mine->catalogLoaded = true;
            }
            bases_.push_back(mine);
        }
    }
    // The transaction rolled back if still open, its databases ended, the connection given back.
    void finish() {
        if (!c_) return;
        try {
            if (c_->usable() && c_->inTransaction()) c_->run(QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {}
        giveBack();
    }
    // Its databases ended and the connection given back.
    void giveBack() {
        for (const auto& b : bases_) {
            b->ended = true;
            b->unit = nullptr;
            b->txDepth = 0;
        }
        poolOf(server_).give(std::move(c_));
    }

    ServerConnection server_;
    std::unique_ptr<Connection> c_;
    std::vector<std::shared_ptr<PgBase>> bases_;
};

class ServerUnit final : public ServerTransaction {
public:
    ServerUnit(const ServerConnection& server, const std::vector<std::shared_ptr<PgBase>>& cached,
               const QStringList& rowKeys, const std::vector<QStringList>& numbered)
        : ServerTransaction(server) {
        // Keyed, each database is held shared (a change of its tables, or a unit without keys, waits for the
        // keyed units and they for it), and the row keys alone; each table numbered, by its schema, is held from
        // the unit's first number (PgBase::holdNumbering).
        const bool keyed = !rowKeys.isEmpty();
        std::vector<UnitLock> locks;
        QSet<QString> keys, numberingKeys;
        for (const QString& k : rowKeys) keys.insert(QStringLiteral("rows ") + k);
        for (size_t i = 0; i < cached.size(); ++i) {
            const auto& b = cached[i];
            try {
                b->claimHere();
            } catch (const DbError&) {
                freeClaims();
                throw;
            }
            claimed_.push_back(b.get());
            locks.push_back(databaseLock(b->schemaOid(), keyed));
            if (keyed && i < numbered.size())
                for (const QString& t : numbered[i])
                    numberingKeys.insert(QStringLiteral("numbering %1.%2").arg(b->schema, t.toLower()));
        }
        QStringList sorted(keys.begin(), keys.end());
        sorted.sort();
        for (const QString& k : std::as_const(sorted)) locks.push_back(keyLock(k));
        std::shared_ptr<PgBase::UnitNumbering> numbering;
        if (!numberingKeys.isEmpty()) {
            QStringList waits(numberingKeys.begin(), numberingKeys.end());
            waits.sort();
            for (QString& k : waits) k = keyLock(k).waited;
            numbering = std::make_shared<PgBase::UnitNumbering>();
            numbering->take = QStringLiteral("SELECT ") + waits.join(QStringLiteral(", "));
        }
        try {
            c_ = poolOf(server).take();
            lockAll(locks, cached.front()->shown);
        } catch (const DbError& e) {
            const bool busy = e.number() == DbError::LockedByOther || e.number() == DbError::StatementTimeout;
            if (c_) poolOf(server).give(std::move(c_));
            freeClaims();
            if (!busy) throw;
            throw busyError(cached);
        }
        borrow(cached);
        for (size_t i = 0; i < bases_.size(); ++i) {
            PgBase& mine = *bases_[i];
            mine.keyed = keyed;
            mine.numbering = numbering;
            if (keyed && i < numbered.size())
                for (const QString& t : numbered[i]) mine.numbered << t.toLower();
        }
        cached_ = cached;
    }
    ~ServerUnit() override { rollback(); }

    bool spoilt() const override {
        for (const auto& b : bases_)
            if (b->txAborted || b->txDepth != 1) return true;
        return !c_ || !c_->usable() || !c_->inTransaction() || c_->transactionFailed();
    }
    void commit() override {
        try {
            c_->run(QStringLiteral("COMMIT"), bases_.front()->shown);
        } catch (const DbError&) {
            end();
            throw;
        }
        // A catalog the unit read is the committed one now: the cached database keeps it for the next unit,
        // which would else read it again from the server.
        // One whose schema the unit changed has a stale catalogue: it takes the unit's, or reads it again.
        for (size_t i = 0; i < bases_.size() && i < cached_.size(); ++i) {
            PgBase& mine = *bases_[i];
            PgBase& kept = *cached_[i];
            if (kept.txDepth != 0) continue;
            if (mine.catalogLoaded && (!kept.catalogLoaded || mine.flushedInUnit)) {
                kept.tables = mine.tables;
                kept.queries = mine.queries;
                kept.catalogLoaded = true;
            } else if (mine.flushedInUnit) {
                kept.flush();
            }
        }
        end();
    }
    void rollback() override {
        finish();
        freeClaims();
    }

private:
    // Every lock of the unit at once, or none, within the busy time: a unit never waits holding some of them,
    // so that it cannot wait on a unit that itself waits on a lock this one took first. A lock found held is
    // waited for alone, in a new transaction, and kept; the others are then tried again beside it. The unit's
    // transaction is begun with the locks.
    void lockAll(const std::vector<UnitLock>& locks, const QString& shown) {
        QElapsedTimer waited;
        waited.start();
        std::optional<size_t> first;  // the lock waited for before the others are tried
        for (;;) {
            QStringList tries;
            for (size_t i = 0; i < locks.size(); ++i) tries << (first == i ? QStringLiteral("true") : locks[i].tried);
            const QString all =
                QStringLiteral("SELECT array_position(ARRAY[%1], false)").arg(tries.join(QStringLiteral(", ")));
            if (first) {
                const qint64 left = kBusyMs - waited.elapsed();
                if (left <= 0) throw DbError::make(DbError::LockedByOther, shown);
                c_->run(QStringLiteral("BEGIN; SET LOCAL lock_timeout = %1; SELECT %2; SET LOCAL lock_timeout = DEFAULT")
                            .arg(left)
                            .arg(locks[*first].waited),
                        shown);
            } else {
                c_->run(QStringLiteral("BEGIN"), shown);
            }
            const Result r = c_->exec(all, {}, {}, shown);
            if (r.isNull(0, 0)) return;
            c_->run(QStringLiteral("ROLLBACK"), shown);
            first = size_t(r.integer(0, 0)) - 1;
        }
    }
    void freeClaims() {
        for (PgBase* c : claimed_) c->freeHere();
        claimed_.clear();
    }
    void end() {
        giveBack();
        freeClaims();
    }
    // Which databases another workstation holds, told by trying each for an instant.
    DbError busyError(const std::vector<std::shared_ptr<PgBase>>& cached) const {
        QStringList all, busy;
        try {
            Borrowed c(poolOf(server_));
            for (const auto& b : cached) {
                all << b->shown;
                const QString key = QStringLiteral("%1, %2").arg(kWriteSpace).arg(int(b->schemaOid()));
                const Result r = c->exec(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(key));
                if (r.text(0, 0) == QLatin1String("t"))
                    c->exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(key));
                else
                    busy << b->shown;
            }
        } catch (const DbError&) {
        }
        return unitBusy(all, busy);
    }
    std::vector<std::shared_ptr<PgBase>> cached_;  // the process's databases the unit's are copies of
    std::vector<PgBase*> claimed_;  // the cached databases this unit marked held in this process
};

// A read of the practice's databases in one snapshot of the server: a read-only repeatable-read transaction on a
// connection of its own. It claims no database in this process and takes no advisory write lock: a unit of another
// workstation, or of this one, writes meanwhile as if no one read, and the snapshot does not see it.
class ServerSnapshot final : public ServerTransaction {
public:
    ServerSnapshot(const ServerConnection& server, const std::vector<std::shared_ptr<PgBase>>& cached)
        : ServerTransaction(server) {
        c_ = poolOf(server).take();
        try {
            // A repeatable-read transaction sees what was committed when its first statement ran: that moment is
            // taken here, before any database is read.
            c_->run(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SELECT 1"), cached.front()->shown);
        } catch (const DbError&) {
            poolOf(server).give(std::move(c_));
            throw;
        }
        borrow(cached);
    }
    ~ServerSnapshot() override { rollback(); }

    bool spoilt() const override { return !c_ || !c_->usable() || !c_->inTransaction() || c_->transactionFailed(); }
    void commit() override { rollback(); }  // nothing was written
    void rollback() override { finish(); }
};

// The cached databases of the process, by server and schema (lower case).
struct Registry {
    std::mutex m;
    QHash<QString, std::shared_ptr<PgBase>> bases;
};

Registry& registry() {
    static Registry* r = new Registry;  // never destroyed: connections may outlive static objects
    return *r;
}

QString keyOf(const ServerConnection& server, const QString& stem) { return server.text() + u'\x01' + stem.toLower(); }

// The names of the server's schemas, listed by the first look-up and kept until this process forgets its
// databases or takes a schema away, by server and name in lower case: the start finds each of its databases'
// schemas without a statement of its own. Only names of Latin-1 letters, which lower here as the server lowers
// them, are kept; two that lower alike are left to the server.
struct SchemaNames {
    std::mutex m;
    QHash<QString, QHash<QString, QString>> byServer;
};
SchemaNames& schemaNames() {
    static SchemaNames n;
    return n;
}

bool latin1(const QString& name) {
    for (const QChar ch : name)
        if (ch.unicode() > 0xff) return false;
    return true;
}

void forgetSchemaNames() {
    SchemaNames& n = schemaNames();
    std::lock_guard lock(n.m);
    n.byServer.clear();
}

std::optional<QString> listedSchema(const ServerConnection& server, const QString& stem) {
    if (!latin1(stem)) return std::nullopt;
    SchemaNames& n = schemaNames();
    {
        std::lock_guard lock(n.m);
        if (auto it = n.byServer.constFind(server.text()); it != n.byServer.constEnd()) {
            const QString name = it->value(stem.toLower());
            return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        }
    }
    QHash<QString, QString> listed;
    {
        Borrowed c(poolOf(server));
        const Result r = c->exec(QStringLiteral("SELECT nspname::text FROM pg_namespace"));
        for (int i = 0; i < r.rows(); ++i) {
            const QString name = r.text(i, 0);
            if (!latin1(name)) continue;
            const QString key = name.toLower();
            // Two names alike but for case: the server says which.
            listed.insert(key, listed.contains(key) ? QString() : name);
        }
    }
    const QString name = listed.value(stem.toLower());
    std::lock_guard lock(n.m);
    n.byServer.insert(server.text(), std::move(listed));
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// The schema of a file's stem as the server spells it, if it has one. A name missing from the list is asked
// of the server, which may have made it since.
std::optional<QString> existingSchema(const ServerConnection& server, const QString& stem) {
    if (auto listed = listedSchema(server, stem)) return listed;
    Borrowed c(poolOf(server));
    const Result r = c->exec(QStringLiteral("SELECT nspname::text FROM pg_namespace WHERE lower(nspname COLLATE "
                                            "\"und-x-icu\") = lower($1 COLLATE \"und-x-icu\")"),
                             {Value::of(stem.toUtf8())});
    if (r.rows() == 0) return std::nullopt;
    return r.text(0, 0);
}

}  // namespace

std::unique_ptr<UnitPart> makeServerUnit(const ServerConnection& server, const std::vector<std::shared_ptr<PgBase>>& bases,
                                         const QStringList& rowKeys, const std::vector<QStringList>& numbered) {
    return std::make_unique<ServerUnit>(server, bases, rowKeys, numbered);
}

std::unique_ptr<UnitPart> makeServerSnapshot(const ServerConnection& server,
                                             const std::vector<std::shared_ptr<PgBase>>& bases) {
    return std::make_unique<ServerSnapshot>(server, bases);
}

std::shared_ptr<PgBase> openServerBase(const ServerConnection& server, const QString& fileName, bool create) {
    const QString stem = fileStem(fileName);
    const QString key = keyOf(server, stem);
    {
        Registry& r = registry();
        std::lock_guard lock(r.m);
        if (auto b = r.bases.value(key)) return b;
    }
    auto schema = existingSchema(server, stem);
    if (!schema && !create) throw DbError::make(DbError::FileNotFound, fileName);
    auto b = std::make_shared<PgBase>(server, schema.value_or(stem), fileName);
    if (!schema) b->createSchema();
    Registry& r = registry();
    std::lock_guard lock(r.m);
    if (auto other = r.bases.value(key)) return other;
    r.bases.insert(key, b);
    return b;
}

std::shared_ptr<PgBase> openOwnServerBase(const ServerConnection& server, const QString& fileName) {
    const QString stem = fileStem(fileName);
    const auto schema = existingSchema(server, stem);
    if (!schema) throw DbError::make(DbError::FileNotFound, fileName);
    return std::make_shared<PgBase>(server, *schema, fileName);
}

bool serverSchemaExists(const ServerConnection& server, const QString& fileName) {
    {
        Registry& r = registry();
        std::lock_guard lock(r.m);
        if (r.bases.contains(keyOf(server, fileStem(fileName)))) return true;
    }
    return existingSchema(server, fileStem(fileName)).has_value();
}

void createServerBaseWhole(const ServerConnection& server, const QString& fileName,
                           const std::function<void(Database&)>& fill) {
    auto b = std::make_shared<PgBase>(server, fileStem(fileName), fileName);
    Database db = Opening::adopt(b, fileName);
    b->beginNew();
    try {
        b->createSchema();
        fill(db);
        db.commitTransaction();
    } catch (...) {
        if (db.inTransaction()) db.rollbackTransaction();
        throw;
    }
}

void releaseServerBases() {
    forgetSchemaNames();
    {
        std::lock_guard lock(practiceCatalogs().m);
        practiceCatalogs().byServer.clear();
    }
    Registry& r = registry();
    std::lock_guard lock(r.m);
    for (auto it = r.bases.begin(); it != r.bases.end();) {
        (*it)->flush();
        // A database nobody holds is forgotten: the next open looks for its schema again.
        if ((*it)->refs == 0 && (*it)->txDepth == 0)
            it = r.bases.erase(it);
        else
            ++it;
    }
    clearPools();
}

int serverBaseCount() {
    Registry& r = registry();
    std::lock_guard lock(r.m);
    return int(r.bases.size());
}

int serverBaseReferences(const ServerConnection& server, const QString& fileName) {
    Registry& r = registry();
    std::lock_guard lock(r.m);
    const auto b = r.bases.value(keyOf(server, fileStem(fileName)));
    return b ? b->refs : 0;
}

namespace {

// Runs a statement that takes the database away, once this process has forgotten it (which may end the object
// whose member is running: what the statement needs is taken first).
void forgetThenRun(const ServerConnection& server, const QString& schema, const QString& sql, const QString& shown) {
    const ServerConnection s = server;
    const QString key = keyOf(server, schema), text = sql, name = shown;
    forgetSchemaNames();
    {
        Registry& r = registry();
        std::lock_guard lock(r.m);
        r.bases.remove(key);
    }
    Borrowed c(poolOf(s));
    c->run(text, name);
}

}  // namespace

void PgBase::dropSchema() {
    forgetThenRun(server, schema, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(quoted(schema)), shown);
}

void PgBase::renameSchema(const QString& name) {
    forgetThenRun(server, schema, QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(quoted(schema), quoted(name)),
                  shown);
}

void unhideServerSchema(const QString& windowsPath) {
    const auto server = databaseServer(windowsPath);
    if (!server) return;
    const QString stem = fileStem(windowsPath.section(u'\\', -1));
    const auto aside = existingSchema(*server, stem + QStringLiteral("~cache"));
    if (!aside) return;
    forgetSchemaNames();
    Borrowed c(poolOf(*server));
    c->run(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(quoted(*aside), quoted(aside->chopped(6))));
}

}  // namespace platform::db::detail::pg
