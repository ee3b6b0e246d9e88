/*
 * Reads and writes the text form of a server connection, remembers which data folders are served
 * from a PostgreSQL server, and runs administrative statements on such servers. The served folders
 * form one list for the whole process: serveFolder changes it, folderServer and databaseServer
 * search it, and all three hold the same mutex and compare folders by folderKey. A connection
 * named by the environment goes through fromText before serveFolder registers it. The
 * administrative functions each open a connection of their own, and those that need a database
 * free of sessions empty this process's pools first.
 */
#include "platform/db/Server.h"

#include "platform/db/DbError.h"
#include "platform/db/pg/PgConnection.h"
#include "platform/fs/Paths.h"

#include <libpq-fe.h>

#include <QHash>
#include <algorithm>
#include <QStringList>
#include <QThread>

#include <cstring>

#include <mutex>
#include <vector>

namespace platform::db {

namespace {

// Quotes a value for libpq's "keyword=value" form. A plain value stays bare; an empty one must
// become a pair of quotes, or the next keyword would be read as its value.
QString quotedValue(const QString& v) {
    if (!v.isEmpty() && !v.contains(u' ') && !v.contains(u'\'') && !v.contains(u'\\')) return v;
    QString q = v;
    // Backslashes are doubled before quotes are escaped; in the other order, the backslash added
    // before each quote would itself be doubled and the quote would end the value early.
    q.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + q + u'\'';
}

}  // namespace

// libpq does the parsing, and its option array is then sorted into the four accepted keywords.
// `error` is written only on refusal, so on success it keeps what the caller had in it.
std::optional<ServerConnection> ServerConnection::fromText(const QString& text, QString* error) {
    const auto refuse = [&](const QString& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(text.toUtf8().constData(), &message);
    if (!options) {
        // The message is copied before it is freed, since libpq allocated it; it can be null when
        // memory ran out, and the French text then goes without a reason.
        const QString why = message ? QString::fromUtf8(message).trimmed() : QString();
        PQfreemem(message);
        return refuse(QStringLiteral("La connexion au serveur « %1 » ne se lit pas%2.")
                          .arg(text, why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
    }
    ServerConnection s;
    // A refusal is noted rather than returned from inside the loop, so that the option array is
    // freed on one path. The password reason overwrites an earlier one, while an unknown keyword
    // is noted only if nothing was refused before it.
    QString refused;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        // libpq lists every keyword it knows; a null value means the text did not name it. A text
        // without a port therefore keeps the default 5432.
        if (!o->val) continue;
        const QString key = QString::fromLatin1(o->keyword), value = QString::fromUtf8(o->val);
        if (key == QLatin1String("host"))
            s.host = value;
        else if (key == QLatin1String("port"))
            s.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            s.database = value;
        else if (key == QLatin1String("user"))
            s.role = value;
        else if (key == QLatin1String("password"))
            refused = QStringLiteral("un mot de passe ne s'écrit jamais dans la connexion : il se met dans le fichier "
                                     "des mots de passe du poste (~/.pgpass)");
        else if (refused.isEmpty())
            refused = QStringLiteral("le paramètre « %1 » n'est pas pris en compte").arg(key);
    }
    PQconninfoFree(options);
    if (!refused.isEmpty()) return refuse(QStringLiteral("Connexion au serveur refusée : %1.").arg(refused));
    // A port that is not a number was read as 0 by toInt, so "port=abc" is refused here along with
    // a missing name.
    if (s.host.isEmpty() || s.database.isEmpty() || s.role.isEmpty() || s.port <= 0)
        return refuse(QStringLiteral("La connexion au serveur doit nommer le serveur (host), la base du cabinet "
                                     "(dbname) et le compte des programmes (user)."));
    return s;
}

QString ServerConnection::text() const {
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
        .arg(quotedValue(host))
        .arg(port)
        .arg(quotedValue(database), quotedValue(role));
}

QString ServerConnection::shown() const {
    return QStringLiteral("%1 sur %2:%3").arg(database, host).arg(port);
}

bool ServerConnection::isLocal() const {
    return host.startsWith(u'/') || host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
           host == QLatin1String("::1");
}

// ---------------------------------------------------------------------------------------------
// Served folders

namespace {

// The folder is kept as the caller wrote it, and its key is worked out at each comparison, so it
// follows the current root folder.
struct Served {
    QString folder;  // Windows path text
    ServerConnection server;
    QStringList keptAsFiles;  // lower case
};

// Guards both the list below and the memo inside folderKey. It is not recursive: a function
// holding it must not call another one that locks it.
std::mutex& servedMutex() {
    static std::mutex m;
    return m;
}
std::vector<Served>& served() {
    static std::vector<Served> s;
    return s;
}

// A folder as the served folders are compared: its native path, in lower case. The native path is looked
// up once for each root and text (every database opened asks).
QString folderKey(const QString& windowsFolder) {
    // The memo has no lock of its own; callers hold servedMutex.
    static QHash<QString, QString> memo;
    // The root is part of the key, so a changed root folder does not find paths worked out for the
    // former one. The control character keeps the two texts from running together.
    const QString key = platform::fs::rootFolder() + u'\x01' + windowsFolder.toLower();
    auto it = memo.constFind(key);
    if (it != memo.constEnd()) return *it;
    QString f = platform::fs::nativePath(windowsFolder);
    while (f.size() > 1 && f.endsWith(u'/')) f.chop(1);
    // The memo is emptied whole once it passes 1000 entries, which bounds its size; a dropped
    // entry is simply looked up again.
    if (memo.size() > 1000) memo.clear();
    return memo.insert(key, f.toLower()).value();
}

}  // namespace

// Any entry for the same folder is removed before the new one is added, so a folder has at most
// one server, and calling without a server puts it back on its files.
void serveFolder(const QString& windowsFolder, const std::optional<ServerConnection>& server,
                 const QStringList& keptAsFiles) {
    std::lock_guard lock(servedMutex());
    auto& s = served();
    const QString key = folderKey(windowsFolder);
    std::erase_if(s, [&](const Served& x) { return folderKey(x.folder) == key; });
    QStringList kept;
    // Lower case here matches the lowered file name in databaseServer, which makes the exclusion
    // case-blind.
    for (const QString& f : keptAsFiles) kept << f.toLower();
    if (server) s.push_back({windowsFolder, *server, kept});
}

std::optional<ServerConnection> folderServer(const QString& windowsFolder) {
    std::lock_guard lock(servedMutex());
    const QString key = folderKey(windowsFolder);
    for (const Served& x : served())
        if (folderKey(x.folder) == key) return x.server;
    return std::nullopt;
}

// Splits the path at its last separator of either kind and looks for the folder part among the
// served ones. For "C:\Molvex\Fichiers\Patient.mdb" the cut is at 18, giving the folder
// "C:\Molvex\Fichiers" and the name "patient.mdb". The folder must match exactly, so a database in
// a subfolder of a served folder is not served.
std::optional<ServerConnection> databaseServer(const QString& windowsPath) {
    const QString& p = windowsPath;
    const int cut = std::max(p.lastIndexOf(u'\\'), p.lastIndexOf(u'/'));
    // No separator, or only a leading one, leaves no folder text to compare.
    if (cut <= 0) return std::nullopt;
    std::lock_guard lock(servedMutex());
    // With nothing served, the answer comes without translating the path.
    if (served().empty()) return std::nullopt;
    const QString key = folderKey(p.left(cut));
    const QString name = p.mid(cut + 1).toLower();
    for (const Served& x : served())
        if (folderKey(x.folder) == key) {
            if (x.keptAsFiles.contains(name)) return std::nullopt;
            return x.server;
        }
    return std::nullopt;
}

bool isServed(const QString& windowsPath) { return databaseServer(windowsPath).has_value(); }

QString serverVariable() { return QStringLiteral("MOLVEX_SERVEUR"); }

std::optional<ServerConnection> serverFromEnvironment() {
    const QString text = qEnvironmentVariable(serverVariable().toLatin1().constData());
    if (text.trimmed().isEmpty()) return std::nullopt;
    QString why;
    auto s = ServerConnection::fromText(text, &why);
    // A variable that is set but unreadable raises an error instead of counting as unset, which
    // would quietly leave the workstation on its files.
    if (!s) throw DbError(DbError::ServerUnreachable, why);
    return s;
}

// Without a named server the list is left untouched, so a folder served earlier by serveFolder
// stays served.
bool serveFolderFromEnvironment(const QString& windowsFolder, const QStringList& keptAsFiles) {
    const auto s = serverFromEnvironment();
    if (!s) return false;
    serveFolder(windowsFolder, s, keptAsFiles);
    return true;
}

// Both connecting and the trivial query report failure by DbError, whose description becomes the
// answer; other exceptions pass through to the caller.
std::optional<QString> tryServer(const ServerConnection& server) {
    try {
        auto c = std::make_unique<detail::pg::Connection>(server);
        c->exec(QStringLiteral("SELECT 1"));
        // Kept for the statements that follow: a start that asks whether its server answers connects once.
        detail::pg::poolOf(server).give(std::move(c));
        return std::nullopt;
    } catch (const DbError& e) {
        return e.description();
    }
}

// ---------------------------------------------------------------------------------------------
// Databases of a server

void createServerDatabase(const ServerConnection& admin, const QString& database, const QString& templateDatabase) {
    detail::pg::clearPools();  // a template is copied only while nobody is connected to it
    detail::pg::Connection c(admin);
    QString sql = QStringLiteral("CREATE DATABASE %1").arg(detail::pg::quoted(database));
    if (!templateDatabase.isEmpty()) {
        sql += QStringLiteral(" TEMPLATE %1").arg(detail::pg::quoted(templateDatabase));
        // A server that does not wait for its disk (a throwaway one) copies the template's files for less than
        // it logs each of its pages, which it otherwise does to keep the copy safe without a checkpoint.
        if (c.exec(QStringLiteral("SELECT current_setting('fsync')")).text(0, 0) == QLatin1String("off"))
            sql += QStringLiteral(" STRATEGY FILE_COPY");
    }
    // A template that another session still leaves is retried a moment later.
    for (int attempt = 0;; ++attempt) {
        try {
            c.run(sql);
            return;
        } catch (const DbError& e) {
            // Only LockedByOther is retried. Attempts run from 0 to 50, so the statement is tried
            // at most 51 times with 50 pauses of 100 ms, about five seconds of waiting, before the
            // error reaches the caller.
            if (attempt >= 50 || e.number() != DbError::LockedByOther) throw;
        }
        QThread::msleep(100);
    }
}

// FORCE ends the sessions other programs still hold on the database, and a database that does not
// exist is no error.
void dropServerDatabase(const ServerConnection& admin, const QString& database) {
    detail::pg::clearPools();
    detail::pg::Connection c(admin);
    c.run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(detail::pg::quoted(database)));
}

// The name is compared exactly as the catalog stores it, so "Cabinet" and "cabinet" are two
// databases.
bool serverDatabaseExists(const ServerConnection& admin, const QString& database) {
    detail::pg::Connection c(admin);
    return c.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"),
                  {detail::pg::Value::of(database.toUtf8())})
               .rows() > 0;
}

bool roleExists(const ServerConnection& admin, const QString& role) {
    detail::pg::Connection c(admin);
    return c.exec(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = $1"), {detail::pg::Value::of(role.toUtf8())})
               .rows() > 0;
}

// An existing role is only checked, never altered: its password stays as it was and `password` is
// ignored. False then means the role was already fit for use.
bool ensureProgramsRole(const ServerConnection& admin, const QString& role, const QByteArray& password) {
    detail::pg::Connection c(admin);
    const detail::pg::Result r =
        c.exec(QStringLiteral("SELECT rolsuper, rolcreatedb, rolcreaterole, rolreplication, rolbypassrls, rolcanlogin "
                              "FROM pg_roles WHERE rolname = $1"),
               {detail::pg::Value::of(role.toUtf8())});
    if (r.rows() > 0) {
        // Relies on the order of the SELECT: columns 0 to 4 are the rights the role must not have,
        // column 5 is the right to log in. Changing the column list means changing these indexes.
        for (int col = 0; col < 5; ++col)
            if (QString::fromLatin1(r.raw(0, col)) == QLatin1String("t"))
                throw DbError(DbError::AuthenticationRefused,
                              QStringLiteral("Le compte « %1 » existe sur le serveur avec plus de droits que les programmes "
                                             "n'en ont besoin (administrateur, création de bases ou de comptes, "
                                             "réplication) : choisissez un autre compte pour les programmes.")
                                  .arg(role));
        if (QString::fromLatin1(r.raw(0, 5)) != QLatin1String("t"))
            throw DbError(DbError::AuthenticationRefused,
                          QStringLiteral("Le compte « %1 » existe sur le serveur mais ne peut pas se connecter.").arg(role));
        return false;
    }
    QString sql = QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS")
                      .arg(detail::pg::quoted(role));
    if (!password.isEmpty()) {
        const QByteArray name = role.toUtf8();
        // The null algorithm lets libpq follow the server's own password_encryption setting, which
        // it asks for over this connection.
        char* verifier = PQencryptPasswordConn(c.raw(), password.constData(), name.constData(), nullptr);
        if (!verifier)
            throw DbError(DbError::AuthenticationRefused,
                          QStringLiteral("Le mot de passe du compte « %1 » n'a pas pu être préparé : %2")
                              .arg(role, QString::fromUtf8(PQerrorMessage(c.raw())).trimmed()));
        // CREATE ROLE takes no bound parameters, so the verifier goes into the text as a literal.
        // PQescapeLiteral adds the surrounding quotes itself, which is why PASSWORD %1 has none.
        char* literal = PQescapeLiteral(c.raw(), verifier, strlen(verifier));
        PQfreemem(verifier);
        if (!literal) throw DbError::make(DbError::ServerConnectionLost);
        sql += QStringLiteral(" PASSWORD %1").arg(QString::fromUtf8(literal));
        PQfreemem(literal);
    }
    c.run(sql);
    return true;
}

// The owner must already exist on the server, so ensureProgramsRole comes before this.
void createPracticeDatabase(const ServerConnection& admin, const QString& database, const QString& owner) {
    detail::pg::Connection c(admin);
    // Made from the server's pristine template, in UTF-8; CREATE DATABASE runs outside a transaction.
    c.run(QStringLiteral("CREATE DATABASE %1 OWNER %2 ENCODING 'UTF8' TEMPLATE template0")
              .arg(detail::pg::quoted(database), detail::pg::quoted(owner)));
    // No other role connects to it; its public schema is its owner's (the server's own default since 15).
    c.run(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(detail::pg::quoted(database)));
}

// ANALYZE works on the database of the connection, so `server` must name the practice's database
// and not the maintenance one.
void analyseServerDatabase(const ServerConnection& server) {
    detail::pg::Connection c(server);
    c.run(QStringLiteral("ANALYZE"));
}

std::vector<ServerSession> otherSessions(const ServerConnection& server) {
    // This process's idle connections go first: what is left is another program's (or this one's, in use).
    // Another role's sessions show no kind to a role that is no administrator: those are taken as clients.
    detail::pg::clearPools();
    detail::pg::Connection c(server);
    // Sessions are grouped by name and address, and the earliest start of each group is kept. The
    // dates are text in year-first order, so sorting them as text puts the oldest program first.
    const detail::pg::Result r = c.exec(
        QStringLiteral("SELECT coalesce(nullif(application_name, ''), 'programme'), coalesce(host(client_addr), 'local'), "
                       "to_char(min(backend_start), 'YYYY-MM-DD\"T\"HH24:MI:SS') "
                       "FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() "
                       "AND (backend_type = 'client backend' OR backend_type IS NULL) "
                       "GROUP BY 1, 2 ORDER BY 3, 1"));
    std::vector<ServerSession> others;
    for (int i = 0; i < r.rows(); ++i) {
        ServerSession s;
        const QStringList parts = r.text(i, 0).split(QChar(detail::pg::kSessionSeparator));
        bool number = false;
        // A name counts as this system's only when it splits into exactly three parts with a
        // numeric third and the first two not empty. Otherwise the raw name and the address are
        // used and the process stays 0.
        const qint64 process = parts.size() == 3 ? parts[2].toLongLong(&number) : 0;
        if (number && !parts[0].isEmpty() && !parts[1].isEmpty()) {
            s.program = parts[0];
            s.workstation = parts[1];
            s.process = process;
        } else {
            s.program = r.text(i, 0);
            s.workstation = r.text(i, 1);
        }
        s.since = QDateTime::fromString(r.text(i, 2), Qt::ISODate);
        others.push_back(std::move(s));
    }
    return others;
}

}  // namespace platform::db
