// The cached handle of one database file: opening, the catalog, statements, triggers, errors.
#include "platform/db/ColumnRules.h"
#include "platform/db/DbInternal.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <mutex>

namespace platform::db::detail {

// Inner quotes are doubled, so a"b becomes "a""b"; names with spaces, keywords or a "~" can then
// stand in SQL.
QString quoteName(const QString& name) {
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// Gives the key form of the catalog's maps: tables, queries and columns are stored under it, so a
// lookup must pass through it too.
QString lower(const QString& s) { return s.toLower(); }

namespace {

bool isHiddenName(const QString& name) {
    return name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// Used when the catalog table says nothing of a column. The order of the tests matters, since they
// look for parts of words: INT comes before CHAR, as in SQLite's own affinity rules. "VARCHAR(50)"
// gives Text, "SMALLINT" Long, "DATETIME" Date; a column declared without a type gives nothing.
std::optional<JetType> typeFromDeclared(const QString& declared) {
    const QString d = declared.toUpper();
    if (d.isEmpty()) return std::nullopt;
    if (d.contains(QLatin1String("BOOL")) || d == QLatin1String("BIT")) return JetType::Boolean;
    if (d.contains(QLatin1String("INT"))) return JetType::Long;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) || d.contains(QLatin1String("CLOB")))
        return JetType::Text;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return JetType::Double;
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME"))) return JetType::Date;
    if (auto t = jetTypeFromName(d)) return t;
    return std::nullopt;
}

QString fileNameOf(const QString& native) { return QFileInfo(native).fileName(); }

// The wait for a file that another connection holds: up to 5 seconds, in SQLite's own steps; none
// when the other connection is one of this process's (it cannot end while this one waits).
int busyWait(void* handle, int count) {
    if (writtenElsewhereHere(static_cast<const Handle*>(handle))) return 0;
    // Inside a WriteTurn the turn sets the pace and the limit, and the steps below do not apply.
    // Returning 0 makes SQLite give up with SQLITE_BUSY, which errorFromSqlite turns into
    // LockedByOther.
    if (WriteTurn* turn = WriteTurn::current()) return turn->waitStep() ? 1 : 0;
    static const int steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kSteps = int(sizeof steps / sizeof steps[0]);
    constexpr int kTimeout = 5000;
    int waited = 0;
    // SQLite passes just the number of earlier calls, so the time already slept is added up again:
    // at count 3 it is 1 + 2 + 5 = 8 ms. The twelve steps make 328 ms, and each later one adds
    // 100.
    for (int i = 0; i < count; ++i) waited += i < kSteps ? steps[i] : steps[kSteps - 1];
    if (waited >= kTimeout) return 0;
    // The last step is cut to land on the limit: at count 58, 4928 ms have passed, so it sleeps 72
    // ms and the next call gives up.
    const int step = std::min(count < kSteps ? steps[count] : steps[kSteps - 1], kTimeout - waited);
    sqlite3_sleep(step);
    return 1;
}

// The marks of this process, by mark file: one descriptor each, kept open (closing any descriptor of
// a file drops every lock the process holds on it), and how many of its waits hold the mark.
struct Marque {
    // Stays -1 until the mark file is opened; a failed opening is tried again at the next call.
    int fd = -1;
    // Waits of this process on octet 0, and below, long waits on octet 1. The first one takes the
    // lock and the last one drops it.
    int attentes = 0;
    int longues = 0;
};
// A wait past this is long: the others then let it go first.
constexpr qint64 kAttenteLongueMs = 100;
// Guards the marks and their locks. It is not recursive: descripteurMarque does not take it and
// expects its caller to hold it.
std::mutex& marquesMutex() {
    static std::mutex m;
    return m;
}
QHash<QString, Marque>& marques() {
    static QHash<QString, Marque> m;
    return m;
}
int descripteurMarque(const QString& native) {
    Marque& m = marques()[native];
    // The mark is a file of its own beside the database, so its locks do not mix with those SQLite
    // takes on the database file. O_CLOEXEC keeps the descriptor out of programs started from this
    // one.
    if (m.fd < 0) m.fd = ::open(QFile::encodeName(native + QStringLiteral("-attente")).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    return m.fd;
}
// Locks, unlocks or tests a single byte, which may lie past the end of the file, so the mark file
// can stay empty. For F_GETLK, true means that another process holds a conflicting lock; for
// F_SETLK, that the lock was granted or dropped. Neither command blocks.
bool verrouOctet(int fd, short type, int commande, off_t octet) {
    struct flock l{};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = octet;
    l.l_len = 1;
    return ::fcntl(fd, commande, &l) == 0 && (commande != F_GETLK || l.l_type != F_UNLCK);
}
// True when a connection of another process waits for the file (octet 0), or has waited long
// (octet 1).
bool autreEnAttente(const QString& native, off_t octet = 0) {
    std::lock_guard lock(marquesMutex());
    const int fd = descripteurMarque(native);
    // Testing for a write lock reveals the read locks other processes hold. The process's own
    // locks do not conflict with it, so its own waits are not seen here. Without a mark file,
    // nobody is taken to be waiting.
    return fd >= 0 && verrouOctet(fd, F_WRLCK, F_GETLK, octet);
}
// One current turn per thread; nested turns chain through previous_.
thread_local WriteTurn* tourCourant = nullptr;

// The steady clock is used so that setting the system's time neither shortens nor stretches a
// wait.
qint64 maintenantNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

WriteTurn::WriteTurn(const QStringList& natives, int timeoutMs)
    : natives_(natives), timeoutMs_(timeoutMs), startNs_(maintenantNs()), previous_(tourCourant) {
    // From here on busyWait finds this turn on the thread. Turns must end in the reverse order of
    // their start, on the same thread, for previous_ to be restored rightly.
    tourCourant = this;
    // Another workstation waits: this write goes behind it.
    for (const QString& n : natives_)
        if (autreEnAttente(n)) {
            // One call marks all the turn's files, so the first file with someone waiting is
            // enough and the loop stops.
            markWaiting();
            sqlite3_sleep(2);
            break;
        }
}

WriteTurn::~WriteTurn() {
    tourCourant = previous_;
    // A turn that did not wait has raised no count, so there is nothing to give back.
    if (!waiting_) return;
    std::lock_guard lock(marquesMutex());
    for (const QString& n : natives_) {
        Marque& m = marques()[n];
        // Matches markWaiting, which counts a wait only where the mark file is open.
        if (m.fd < 0) continue;
        // The lock belongs to the whole process: dropping it before the count reaches 0 would
        // erase the mark of another thread's turn that still waits.
        if (--m.attentes == 0) verrouOctet(m.fd, F_UNLCK, F_SETLK, 0);
        if (longue_ && --m.longues == 0) verrouOctet(m.fd, F_UNLCK, F_SETLK, 1);
    }
}

// Null outside a turn; busyWait then keeps to its own 5 seconds.
WriteTurn* WriteTurn::current() { return tourCourant; }

void WriteTurn::markWaiting() {
    // Makes repeated calls harmless: waitStep calls this at each step, yet the turn is counted
    // once.
    if (waiting_) return;
    waiting_ = true;
    std::lock_guard lock(marquesMutex());
    for (const QString& n : natives_) {
        const int fd = descripteurMarque(n);
        // Read locks are shared, so several workstations can mark the same file at the same time.
        if (fd >= 0 && marques()[n].attentes++ == 0) verrouOctet(fd, F_RDLCK, F_SETLK, 0);
    }
}

// Called by busyWait each time the file is found busy: true means try again, false means the time
// is up.
bool WriteTurn::waitStep() {
    markWaiting();
    for (;;) {
        // Counted from the start of the turn, not of this wait: with a limit of 3000 ms, a turn
        // that has already lasted 2900 ms has 100 ms left, whichever of its files is busy.
        const qint64 attendu = (maintenantNs() - startNs_) / 1000000;
        if (attendu >= timeoutMs_) return false;
        // Done once per turn: the second mark asks the younger waits of other processes to stand
        // back.
        if (!longue_ && attendu >= kAttenteLongueMs) {
            longue_ = true;
            std::lock_guard lock(marquesMutex());
            for (const QString& n : natives_) {
                Marque& m = marques()[n];
                if (m.fd >= 0 && m.longues++ == 0) verrouOctet(m.fd, F_RDLCK, F_SETLK, 1);
            }
        }
        sqlite3_sleep(1);
        // A workstation that has waited long goes first: the others look again only once it is served.
        if (longue_) return true;
        // A younger wait stays in the loop while another process has a long one. It is not held
        // there for good: 40 ms after its start it stands back, but at 100 ms it becomes long
        // itself and returns to try the file.
        bool devant = false;
        for (const QString& n : natives_) devant = devant || autreEnAttente(n, 1);
        if (!devant) return true;
    }
}

// ---------------------------------------------------------------------------------------------
// Errors

DbError errorFromSqlite(sqlite3* db, int rc, const QString& fileName) {
    // Reads the connection's last error, so it must run before another call on the connection
    // replaces it.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, gives 19,
    // SQLITE_CONSTRAINT.
    const int prim = (db ? ext : rc) & 0xff;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    auto after = [&](const QString& marker) {
        // Keeps what follows the marker, without the schema: "UNIQUE constraint failed:
        // Clients.Nom" gives "Clients.Nom". Without the marker, the result is empty.
        const int i = msg.indexOf(marker);
        QString s = i < 0 ? QString() : msg.mid(i + marker.size()).trimmed();
        if (s.startsWith(QLatin1String("main."))) s = s.mid(5);
        if (s.startsWith(QLatin1String("mvx"))) s = s.mid(s.indexOf(u'.') + 1);  // a file of a unit of work
        return s;
    };
    // A message in this form carries its own error number, which goes before SQLite's result code.
    if (msg.startsWith(QLatin1String("MVX|"))) {
        const QStringList parts = msg.split(u'|');
        // A width check says the column's width last: "MVX|3163|Nom|50".
        if (parts.size() >= 4 && parts[1].toLong() == DbError::FieldTooSmall)
            return DbError::fieldTooLong(parts.mid(2, parts.size() - 3).join(u'|'), parts.last().toInt());
        // The text may itself contain "|", so the parts after the number are joined again.
        if (parts.size() >= 3) return DbError::make(parts[1].toLong(), parts.mid(2).join(u'|'));
    }
    switch (prim) {
        // BUSY means that another connection holds the file; LOCKED comes from a conflict inside
        // the connection itself or its shared cache.
        case SQLITE_BUSY: return DbError::make(DbError::LockedByOther, fileName);
        case SQLITE_LOCKED: return DbError::make(DbError::Locked, fileName);
        case SQLITE_READONLY:
            // A file deleted or moved while it was open is no read-only file.
            if (ext == SQLITE_READONLY_DBMOVED) return DbError::make(DbError::FileRemoved, fileName);
            return DbError::make(DbError::ReadOnly);
        case SQLITE_IOERR: return DbError::make(DbError::DiskIo, fileName);
        case SQLITE_CANTOPEN: return DbError::make(DbError::FileNotFound, fileName);
        case SQLITE_NOTADB: return DbError::make(DbError::FileNotDatabase, fileName);
        case SQLITE_CORRUPT: return DbError::make(DbError::Corrupt, fileName);
        case SQLITE_FULL: return DbError::make(DbError::DiskFull);
        case SQLITE_CONSTRAINT:
            if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
                return DbError::make(DbError::Duplicate, after(QStringLiteral("failed:")));
            if (ext == SQLITE_CONSTRAINT_NOTNULL)
                return DbError::make(DbError::RequiredField, after(QStringLiteral("failed:")));
            // Other constraints, such as a trigger's RAISE(ABORT), go on to the text tests; if
            // none matches, they end as Reserved with the trigger's message.
            break;
        default: break;
    }
    // Here the code alone says too little, so SQLite's English wording decides. The patterns are
    // anchored at both ends, so the names they capture are whole.
    static const QRegularExpression noTable(QStringLiteral("^no such (?:table|view): (.+)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.+)$"));
    static const QRegularExpression noFunction(QStringLiteral("^no such function: (.+)$"));
    static const QRegularExpression exists(QStringLiteral("^(?:table|view) (.+) already exists$"));
    static const QRegularExpression dupColumn(QStringLiteral("^duplicate column name: (.+)$"));
    auto strip = [](QString s) {
        if (s.startsWith(QLatin1String("main."))) s = s.mid(5);
        if (s.startsWith(QLatin1String("mvx"))) s = s.mid(s.indexOf(u'.') + 1);
        if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"')) s = s.mid(1, s.size() - 2);
        return s;
    };
    QRegularExpressionMatch m;
    if ((m = noTable.match(msg)).hasMatch()) return DbError::make(DbError::ObjectNotFound, strip(m.captured(1)));
    // Jet takes an unknown name in a query for a parameter without a value, hence this number for
    // a missing column.
    if ((m = noColumn.match(msg)).hasMatch()) return DbError::make(DbError::TooFewParameters, strip(m.captured(1)));
    if ((m = noFunction.match(msg)).hasMatch()) return DbError::make(DbError::UndefinedFunction, m.captured(1));
    if ((m = exists.match(msg)).hasMatch()) return DbError::make(DbError::TableExists, strip(m.captured(1)));
    if ((m = dupColumn.match(msg)).hasMatch()) return DbError::make(DbError::FieldExists, m.captured(1));
    if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("incomplete input")) ||
        msg.contains(QLatin1String("unrecognized token")))
        return DbError::make(DbError::Syntax, msg);
    return DbError::make(DbError::Reserved, msg);
}

// Throws in every case: Stmt::step ends on it without a return value.
void Handle::raise(int rc, const QString&) { throw errorFromSqlite(db, rc, fileNameOf(native)); }

// ---------------------------------------------------------------------------------------------
// Opening and closing

Handle::~Handle() { closeFile(); }

// Opens the file on first use and again after closeFile, but does not create it: a missing file
// throws FileNotFound. A borrowed or ended handle cannot open itself again.
sqlite3* Handle::get() {
    if (!db) {
        if (borrowed || ended) throw DbError::make(DbError::InvalidObject);
        openFile(false);
    }
    return db;
}

void Handle::openFile(bool create) {
    if (db) return;
    // With NOMUTEX SQLite does not serialise calls on the connection, so two threads must not use
    // it at the same time.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(native.toUtf8().constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; the error is read from
        // it before it is closed.
        DbError e = rc == SQLITE_CANTOPEN ? DbError::make(DbError::FileNotFound, native)
                                          : errorFromSqlite(h, rc, fileNameOf(native));
        sqlite3_close(h);
        throw e;
    }
    // Set before the first exec, which goes through get(): with db still null, get() would open
    // the file again.
    db = h;
    sqlite3_extended_result_codes(db, 1);
    // Installed before the first statement, so that reading the journal mode can already wait for
    // a busy file.
    sqlite3_busy_handler(db, &busyWait, this);
    try {
        installJetDialect(db);
        // Reading the journal mode reads the file: a file that is no database fails here.
        exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (scratch) exec(QStringLiteral("PRAGMA synchronous=OFF"));  // kept across a release
        if (create) ensureCatalogTables();
    } catch (const DbError& e) {
        // These two errors are made again with the full path, where errorFromSqlite was given the
        // bare file name.
        DbError err = e.number() == DbError::FileNotDatabase || e.number() == DbError::Corrupt
                          ? DbError::make(e.number(), native)
                          : e;
        closeFile();
        throw err;
    }
    struct stat st {};
    // Device and inode identify the file itself, whatever path leads to it.
    if (::stat(native.toUtf8().constData(), &st) == 0) {
        dev = st.st_dev;
        ino = st.st_ino;
    }
    flushSchema();
    checkSchemaVersion();
    try {
        // If the upgrade fails, the handle is closed again, so that a later get() starts from a
        // fresh opening.
        upgradeStorage(*this);
    } catch (...) {
        closeFile();
        throw;
    }
}

// The first table keeps each column's Jet type and width, which SQLite's declared types do not
// fully tell; the second keeps the stored queries. Names are compared without case in both keys.
// IF NOT EXISTS lets this run on a file that already has them.
void Handle::ensureCatalogTables() {
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (NomTable TEXT NOT NULL COLLATE NOCASE, "
                        "NomChamp TEXT NOT NULL COLLATE NOCASE, TypeJet TEXT NOT NULL, "
                        "Largeur INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (NomTable, NomChamp))")
             .arg(QLatin1String(kCatalogTable)));
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Nom TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, "
                        "Genre TEXT NOT NULL, Texte TEXT NOT NULL)")
             .arg(QLatin1String(kQueryTable)));
}

void Handle::closeFile() {
    // Cached statements are finalised before the connection closes. One that a caller still owns
    // does not make sqlite3_close_v2 fail: the connection then ends with its last statement.
    for (sqlite3_stmt* s : std::as_const(stmts)) sqlite3_finalize(s);
    stmts.clear();
    flushSchema();
    // A borrowed connection is just forgotten; closing it is left to its owner.
    if (db && !borrowed) sqlite3_close_v2(db);
    db = nullptr;
    if (txDepth > 0) txAborted = true;  // the outer commit must not report success
    schemaVersion = -1;
}

// Ends the life of every TableInfo pointer that table() has handed out. The prepared statements
// stay, since SQLite prepares them again itself when the schema changes.
void Handle::flushSchema() {
    catalogLoaded = false;
    tables.clear();
    queries.clear();
    plans.clear();
}

// SQLite raises this number whenever the schema changes, through whichever connection. After
// closeFile the kept value is -1, so the first check on a reopened file empties the caches and
// records the number.
void Handle::checkSchemaVersion() {
    Stmt s(*this, schema.isEmpty() ? QStringLiteral("PRAGMA schema_version")
                                   : QStringLiteral("PRAGMA %1.schema_version").arg(quoteName(schema)));
    int v = -1;
    if (s.step()) v = sqlite3_column_int(s, 0);
    if (v != schemaVersion) {
        flushSchema();
        schemaVersion = v;
    }
}

// ---------------------------------------------------------------------------------------------
// Statements

sqlite3_stmt* Handle::prepare(const QString& sql, bool* owned) {
    get();
    *owned = false;
    auto it = stmts.constFind(sql);
    if (it != stmts.constEnd()) {
        // A statement still running serves an outer reader, as when the same query is nested in
        // its own loop; using it again would disturb that reader, so a second copy is made outside
        // the cache.
        if (!sqlite3_stmt_busy(*it)) return *it;
        *owned = true;
    }
    sqlite3_stmt* s = nullptr;
    const QByteArray utf8 = encodeText(sql);
    const int rc =
        sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), *owned ? 0 : SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
        if (s) sqlite3_finalize(s);
        raise(rc);
    }
    // A blank text or a lone comment prepares without error but gives no statement.
    if (!s) raise(SQLITE_MISUSE);  // an empty text
    if (!*owned) {
        // At 400 texts the idle statements are dropped together; running ones stay, so the cache
        // can exceed 400 if many are in use.
        if (stmts.size() >= 400) {
            for (auto i = stmts.begin(); i != stmts.end();) {
                if (sqlite3_stmt_busy(*i)) {
                    ++i;
                } else {
                    sqlite3_finalize(*i);
                    i = stmts.erase(i);
                }
            }
        }
        stmts.insert(sql, s);
    }
    return s;
}

void Handle::exec(const QString& sql) {
    get();
    char* err = nullptr;
    const int rc = sqlite3_exec(db, encodeText(sql).constData(), nullptr, nullptr, &err);
    // The text is freed unread: raise takes the same message from the connection.
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) raise(rc);
}

// Parameters count from 1. Empty and Null are both stored as NULL, and a Currency goes in as a
// double.
void Stmt::bindOne(int index, const platform::Variant& v) {
    int rc = SQLITE_OK;
    switch (v.kind()) {
        case platform::Variant::Kind::Empty:
        case platform::Variant::Kind::Null: rc = sqlite3_bind_null(s_, index); break;
        case platform::Variant::Kind::Bool: rc = sqlite3_bind_int(s_, index, v.toBool() ? 1 : 0); break;
        case platform::Variant::Kind::Long: rc = sqlite3_bind_int64(s_, index, *v.tryLong()); break;
        case platform::Variant::Kind::Double: rc = sqlite3_bind_double(s_, index, *v.tryDouble()); break;
        case platform::Variant::Kind::Currency: rc = sqlite3_bind_double(s_, index, v.tryCurrency()->toDouble()); break;
        case platform::Variant::Kind::Text: {
            // SQLITE_STATIC makes SQLite read these bytes in place without copying them, so they
            // must live until the statement has been reset.
            texts_.push_back(encodeText(*v.text()));
            const QByteArray& u = texts_.back();  // its data stays in place when the vector grows
            rc = sqlite3_bind_text(s_, index, u.constData(), int(u.size()), SQLITE_STATIC);
            break;
        }
    }
    if (rc != SQLITE_OK) h_.raise(rc);
}

void Stmt::bind(const Params& params) {
    const int wanted = sqlite3_bind_parameter_count(s_);
    // Too many values are refused as well as too few: two places given three values say "2
    // attendu(s), 3 donné(s)".
    if (wanted != int(params.size()))
        throw DbError(
            DbError::TooFewParameters,
            QStringLiteral("Trop peu de paramètres. %1 attendu(s), %2 donné(s).").arg(wanted).arg(params.size()));
    for (int i = 0; i < wanted; ++i) bindOne(i + 1, params[size_t(i)]);
}

// sqlite3_reset keeps the bindings, but the text bytes they point to go with texts_: texts must be
// bound again before the next step.
void Stmt::reset() {
    sqlite3_reset(s_);
    texts_.clear();
}

// True for a row, false at the end; anything else throws. Reading the counter also sets it back to
// zero, so a change of schema is noted once.
bool Stmt::step() {
    const int rc = sqlite3_step(s_);
    // Prepared again by SQLite since last looked at: the file's tables changed under it.
    if (sqlite3_stmt_status(s_, SQLITE_STMTSTATUS_REPREPARE, 1) > 0) h_.schemaMayHaveChanged = true;
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    h_.raise(rc);
}

// ---------------------------------------------------------------------------------------------
// Catalog

void Handle::loadCatalog() {
    // Loads the names alone; a table's columns are read when table() first asks for them.
    if (catalogLoaded) return;
    tables.clear();
    queries.clear();
    bool haveQueries = false;
    {
        Stmt s(*this, QStringLiteral("SELECT type, name FROM %1 WHERE type IN ('table','view')")
                          .arg(qual(QStringLiteral("sqlite_schema"))));
        while (s.step()) {
            const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
            // Tested before the filter on hidden names, which could otherwise skip the table and
            // lose the stored queries.
            if (name.compare(QLatin1String(kQueryTable), Qt::CaseInsensitive) == 0) haveQueries = true;
            if (isHiddenName(name)) continue;
            TableInfo t;
            t.name = name;
            t.view = type == QLatin1String("view");
            tables.insert(lower(name), t);
        }
    }
    // A file without the query table is valid and simply has no stored queries; selecting from it
    // would throw.
    if (haveQueries) {
        Stmt s(*this, QStringLiteral("SELECT Nom, Genre, Texte FROM %1").arg(qual(QLatin1String(kQueryTable))));
        while (s.step()) {
            QueryInfo q;
            q.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            q.select =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))) == QLatin1String("SELECT");
            q.text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
            queries.insert(lower(q.name), q);
        }
    }
    // Set last: if a read throws, the next call starts again from empty maps.
    catalogLoaded = true;
}

// Returns a pointer into the cached map, or null for an unknown name. The pointer holds until
// flushSchema, so it must not be kept across a change of schema.
TableInfo* Handle::table(const QString& name, bool reloadOnMiss) {
    loadCatalog();
    auto it = tables.find(lower(name));
    if (it == tables.end()) {
        if (!reloadOnMiss) return nullptr;
        // Perhaps made since by another workstation.
        const int before = schemaVersion;
        checkSchemaVersion();
        // An unchanged schema number proves that no table was added, so the miss is final.
        // Otherwise checkSchemaVersion has emptied the maps and the names are read again.
        if (schemaVersion == before) return nullptr;
        loadCatalog();
        it = tables.find(lower(name));
        if (it == tables.end()) return nullptr;
    }
    TableInfo& t = *it;
    if (t.loaded) return &t;
    t.loaded = true;
    t.cols.clear();
    t.byName.clear();
    if (!t.view) {
        bool hasCatalog = false;
        QHash<QString, std::pair<JetType, int>> facts;
        {
            Stmt c(*this,
                   QStringLiteral("SELECT count(*) FROM %1 WHERE name = ?").arg(qual(QStringLiteral("sqlite_schema"))));
            c.bindOne(1, QString::fromLatin1(kCatalogTable));
            hasCatalog = c.step() && sqlite3_column_int(c, 0) > 0;
        }
        // Without the catalog table, the types come from the declared ones alone.
        if (hasCatalog) {
            Stmt c(*this, QStringLiteral("SELECT NomChamp, TypeJet, Largeur FROM %1 WHERE NomTable = ?")
                              .arg(qual(QLatin1String(kCatalogTable))));
            c.bindOne(1, t.name);
            while (c.step()) {
                const QString col = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(c, 0)));
                const QString ty = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(c, 1)));
                // An unknown type name is left out, and the column then falls back on its declared
                // type.
                if (auto jt = jetTypeFromName(ty)) facts.insert(lower(col), {*jt, sqlite3_column_int(c, 2)});
            }
        }
        int pkCount = 0;
        QString pkName, pkDecl;
        Stmt s(*this, QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?, ?)"));
        s.bindOne(1, t.name);
        s.bindOne(2, schemaOrMain());
        while (s.step()) {
            ColInfo c;
            c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            const QString decl = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
            c.required = sqlite3_column_int(s, 2) != 0;
            if (sqlite3_column_int(s, 3) > 0) {
                ++pkCount;
                pkName = c.name;
                pkDecl = decl;
            }
            auto f = facts.constFind(lower(c.name));
            if (f != facts.constEnd()) {
                c.type = f->first;
                c.width = f->second;
            } else {
                // A width written in the declaration is not read: VARCHAR(50) without a catalog
                // entry gives Text with width 0.
                c.type = typeFromDeclared(decl);
                if (c.type == JetType::Text) c.width = 0;
            }
            t.byName.insert(lower(c.name), int(t.cols.size()));
            t.cols.push_back(c);
        }
        // A single key column declared exactly INTEGER is SQLite's rowid, which it numbers by
        // itself. "INT" does not qualify, nor does a key of several columns.
        if (pkCount == 1 && pkDecl.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
            t.counter = pkName;
            t.cols[size_t(t.byName.value(lower(pkName)))].primaryKey = true;
        }
    } else {
        // Prepared but not stepped: the column names and origins are known without reading a row.
        Stmt s(*this, QStringLiteral("SELECT * FROM %1").arg(qual(t.name)));
        const int n = sqlite3_column_count(s);
        for (int i = 0; i < n; ++i) {
            ColInfo c;
            c.name = QString::fromUtf8(sqlite3_column_name(s, i));
            const char* ot = sqlite3_column_table_name(s, i);
            const char* oc = sqlite3_column_origin_name(s, i);
            // A computed column has no origin, so its type stays unset; a plain one takes type,
            // width and key from its base table.
            if (ot && oc) {
                const QString otn = QString::fromUtf8(ot);
                if (lower(otn) != lower(t.name)) {
                    // Passing false avoids a reload, which would empty the map while t still
                    // refers to an entry in it.
                    if (TableInfo* base = table(otn, false)) {
                        if (const ColInfo* bc = base->col(QString::fromUtf8(oc))) {
                            c.type = bc->type;
                            c.width = bc->width;
                            c.primaryKey = bc->primaryKey;
                        }
                    }
                }
            }
            // When two columns share a name, a lookup by name finds the first; both keep their
            // place in cols.
            if (!t.byName.contains(lower(c.name))) t.byName.insert(lower(c.name), int(t.cols.size()));
            t.cols.push_back(c);
        }
    }
    // `it` may have moved while loading a base table of a view.
    return &tables[lower(name)];
}

}  // namespace platform::db::detail
