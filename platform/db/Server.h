#pragma once
// The practice's shared databases on a PostgreSQL server, for a practice of several workstations.
//
// A workstation serves a data folder from a server: every database whose file lies directly in that folder
// ("C:\Molvex\Fichiers\Patient.mdb") is then the schema of the file's name without its extension ("Patient")
// in the practice's database on the server, and nothing of it is read from or written to the folder. Every
// other database (the workstation's own, in its program folder) stays a file. Above the database layer
// nothing changes: the same Database, Recordset and UnitOfWork, the same Jet SQL, the same errors.
//
// The connection: a host (a name or address, reached over TLS with the server's certificate checked), the
// loopback, or a socket folder (an absolute path: a server on this machine); a port; the practice's
// database; the role the programs connect as. The password never passes through the program: libpq reads it
// from the workstation's ~/.pgpass (or the file PGPASSFILE names), readable by its owner only.
//
// The programs and the tests point a workstation at a server by the environment variable MOLVEX_SERVEUR, a
// connection in libpq's "keyword=value" form ("host=/run/molvex port=5432 dbname=cabinet user=molvex");
// the settings of a workstation will name it too.
#include <QDateTime>
#include <QString>
#include <vector>
#include <QStringList>
#include <optional>

namespace platform::db {

struct ServerConnection {
    QString host;  // a host name or address, or a socket folder (an absolute path)
    int port = 5432;
    QString database;
    QString role;

    // Reads a connection in libpq's "keyword=value" form (host, port, dbname, user; hostaddr is not taken).
    // Nothing, with the reason in French in `error`, for a text libpq does not read, a keyword that is none
    // of those, a missing host, database or role, or a password: a password is never written there.
    static std::optional<ServerConnection> fromText(const QString& text, QString* error = nullptr);
    QString text() const;  // the same form
    // How the messages name it: "cabinet sur serveur:5432".
    QString shown() const;
    bool isLocal() const;  // a socket folder or the loopback: no TLS asked for

    bool operator==(const ServerConnection& o) const {
        return host == o.host && port == o.port && database == o.database && role == o.role;
    }
};

// Serves a data folder (a Windows path text, "C:\Molvex\Fichiers") from a server, or, with nothing, from its
// files again. `keptAsFiles`: the names of databases of the folder that stay files all the same (the
// workstation's own, on a workstation whose program folder is its data root). The databases of the folder
// already open stay as they are until released (Database::release).
void serveFolder(const QString& windowsFolder, const std::optional<ServerConnection>& server,
                 const QStringList& keptAsFiles = {});
// The server that serves a folder, if any.
std::optional<ServerConnection> folderServer(const QString& windowsFolder);
// The server that serves a database (its path text), if any: its folder is served and it is not kept a file.
std::optional<ServerConnection> databaseServer(const QString& windowsPath);
// True when the database of that path text is served by a server.
bool isServed(const QString& windowsPath);

// The name of the environment variable, and the connection it names (nothing when it is not set; 3151 with
// the reason when it is set but cannot be read).
QString serverVariable();
std::optional<ServerConnection> serverFromEnvironment();
// Serves the folder from the server that MOLVEX_SERVEUR names, if it names one; true when it does.
bool serveFolderFromEnvironment(const QString& windowsFolder, const QStringList& keptAsFiles = {});

// Connects once to the server: nothing when it answers, else the French message that says why not. The
// connection is kept for the statements that follow.
std::optional<QString> tryServer(const ServerConnection& server);

// Creating and removing a practice's database (the installer, the tests): a connection to the server's
// maintenance database as `admin` (its database field names the maintenance database), the new database
// copied from `templateDatabase` when one is named. Raise DbError with a French message.
void createServerDatabase(const ServerConnection& admin, const QString& database,
                          const QString& templateDatabase = QString());
void dropServerDatabase(const ServerConnection& admin, const QString& database);
bool serverDatabaseExists(const ServerConnection& admin, const QString& database);

// The programs' role of a practice (the installer): made when missing with the right to log in and nothing
// more (no superuser, no right to create databases or roles, no replication), with `password` (sent as the
// SCRAM verifier libpq makes of it here, never as the password itself; empty: none, the server's own rule
// for its sockets then lets it in or not). A role that exists is taken as it is when it has no more rights
// than that, else refused (DbError, in French). True when it was made.
bool roleExists(const ServerConnection& admin, const QString& role);
bool ensureProgramsRole(const ServerConnection& admin, const QString& role, const QByteArray& password);
// A practice's new database on the server, owned by the programs' role and open to that role alone (and the
// server's administrators); DbError when it cannot be made.
void createPracticeDatabase(const ServerConnection& admin, const QString& database, const QString& owner);
// The server's statistics of every table of a practice's database made again (ANALYZE), for its planner to
// choose its indexes: after a practice's data are loaded in bulk, which the server's own upkeep would see only
// a while later. DbError when the server refuses.
void analyseServerDatabase(const ServerConnection& server);
// A program connected to a practice's database, as the server knows it: what each connection of this
// system names (sessionName in pg/PgConnection.h); another client's name as it gives it, its workstation
// the address it comes from and its process unknown (0).
struct ServerSession {
    QString program;
    QString workstation;
    qint64 process = 0;
    QDateTime since;  // its first connection
};
// The other programs connected to a practice's database, one each however many connections it holds, for
// the tools that must work on it alone, which ask before they use it (this process's idle connections are
// closed first).
std::vector<ServerSession> otherSessions(const ServerConnection& server);

}  // namespace platform::db
