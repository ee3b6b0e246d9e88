#pragma once
// One connection to one practice database with the calls of the ADO wrapper that the record
// classes, the collection selects and the start-up use: openers, read-only (detached), updatable
// and batch selects, array and text selects, statements, transactions, and reopening from the
// saved settings when the connection is found closed.
//
// Every failure of an opener, a select or a statement is raised as platform::db::DbError with the
// number and description of the provider's error and ": clsDataAccess -> <operation>" appended
// to its source. Jet databases are the SQLite files of platform::db; SQL texts are read with the
// ADO wildcards (% and _). The Oracle, SQL Server and Sybase openers keep their settings and
// connection strings, but no such server is reachable from this build: they raise error 3151.
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QMap>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace common {

// The raised numbers of the wrapper and of the record classes (as the signed 32-bit values that
// the error object carries).
inline constexpr long ErrPasDeConnexion = static_cast<std::int32_t>(0x8004041Bu);
inline constexpr long ErrEnregistrement = static_cast<std::int32_t>(0x80040802u);
// A statement run without an open connection.
inline constexpr long ErrConnexionInutilisable = 3709;
// The source of the errors that the program raises itself.
inline const QString SourceProgramme = QStringLiteral("Molvex");
// A server connection that cannot be made.
inline constexpr long ErrConnexionServeur = 3151;

// The connection object: provider, connection string, properties, state and the provider errors
// of its last failure.
class AdoConnection {
public:
    enum State { adStateClosed = 0, adStateOpen = 1 };
    enum CursorLocation { adUseServer = 2, adUseClient = 3 };

    QString Provider;
    QString ConnectionString;
    int ConnectionTimeout = 15;
    int CursorLocation = adUseServer;
    QMap<QString, QString> Properties;  // provider properties by name ("Jet OLEDB:System Database")

    int State() const;
    // Opens the data source: a Jet database file (see setJetDatabase), else the server that the
    // connection string names, which this build cannot reach (3151).
    void Open();
    void Close();  // no-op when closed
    // A transaction is the connection's own: it runs on a connection to the file that no other
    // connection object shares, so that its rollback never takes back another connection's writes;
    // another connection's write meanwhile is refused with 3260 (Database::openOwn).
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // The provider errors of the last failing call (empty when it succeeded or failed otherwise).
    const std::vector<platform::db::DbError>& Errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }

    // For the wrapper: what Open opens (a Jet file, or a server), and the database once open.
    void setJetDatabase(const QString& path) {
        target_ = path;
        jet_ = true;
    }
    void setServer(const QString& name) {
        target_ = name;
        jet_ = false;
    }
    platform::db::Database& database() { return db_; }
    platform::db::Recordset openRecordset(const QString& sql);
    long long execute(const QString& sql);

private:
    template <class F>
    decltype(auto) provider(F&& f);
    void finTransaction();
    // Commits (valide) or rolls back one level of the connection's own transaction.
    void termineTransaction(bool valide);
    platform::db::Database db_;
    platform::db::Database partagee_;  // the file's shared connection, kept aside during a transaction
    int niveaux_ = 0;                  // transactions begun and not yet ended
    QString target_;
    bool jet_ = false;
    bool open_ = false;
    std::vector<platform::db::DbError> errors_;
};

using AdoConnectionPtr = std::shared_ptr<AdoConnection>;

// The rows of a select as an array: [column][row], columns in the order of the select list.
using TableauVariants = std::vector<std::vector<platform::Variant>>;

class clsDataAccess {
public:
    enum BackendType { Jet = 0, Sybase = 1, Oracle = 2, SQLServer = 3 };

    clsDataAccess();
    ~clsDataAccess();
    clsDataAccess(const clsDataAccess&) = delete;
    clsDataAccess& operator=(const clsDataAccess&) = delete;

    // True when a connection object exists, open or not.
    bool IsConnected() const;
    // The connection; reopened from the saved settings first when it is closed. 0x8004041B when no
    // opener was ever called.
    AdoConnectionPtr cnConnection();

    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();

    bool OpenConnectionAccess(const QString& strDatabase, const QString& strUserID, const QString& strUserPwd,
                              const QString& strSysDBPath, const QString& strSysDBPwd);
    bool OpenConnectionOracle(const QString& strServer, const QString& strUserID, const QString& strPassword);
    bool OpenConnectionSQLServer(const QString& strServer, const QString& strDatabase, const QString& strUserID,
                                 const QString& strPassword);
    bool OpenConnectionSybase(const QString& strServer, const QString& strUserID, const QString& strPassword);

    // Every row, [column][row]; no value (nullopt) when the select gives no row.
    std::optional<TableauVariants> SQLSelectAllArray(const QString& strSQL);
    // Every row, columns separated by a tab, each row followed by a carriage return, Null as "".
    QString SQLSelectArrayTabString(const QString& strSQL);
    // A read-only copy of the rows, detached: it stays readable after this object is gone.
    platform::db::Recordset SQLSelect_ReadOnly(const QString& strSQL);
    // Updatable rows. The database layer writes each edited row through at once, so these
    // recordsets keep their link to the file (an edit is stored on Update), and
    // ReconnectRecordsetForUpdate has no pending batch left to send.
    platform::db::Recordset SQLSelect_Updateable(const QString& strSQL);
    platform::db::Recordset SQLSelect_BatchUpdate(const QString& strSQL);
    bool ReconnectRecordsetForUpdate(platform::db::Recordset& rsData);
    // Runs a statement that returns no rows on the connection of the last successful opener.
    bool SQLExecute(const QString& strSQL);
    // True when the recordset exists (is open) and stands on a row.
    bool CheckValidRecordset(const platform::db::Recordset& rsData) const;

    // The saved settings, for the callers that show or test them.
    int backendType() const { return backendType_; }
    QString server() const { return server_; }
    QString databaseName() const { return database_; }
    QString user() const { return user_; }

private:
    void CheckConnection();
    void ReopenConnection();
    void ReopenOracle();
    void ReopenSybase();
    void ReopenAccess();
    void ReopenSQLServer();
    platform::db::Recordset select(const QString& strSQL, bool detach, const QString& texte);
    // Runs a select on the command's connection and gives what `prise` takes of its rows (the
    // empty result when there is none); a failure is raised with the two source texts.
    template <class Resultat, class Prise>
    Resultat selectTout(const QString& strSQL, const QString& texteFournisseur, const QString& texteAutre,
                        Prise&& prise);
    [[noreturn]] void releve(const AdoConnectionPtr& connexion, const QString& texteFournisseur,
                             const QString& texteAutre, const QString& suiteDescription = {});
    bool openServer(const AdoConnectionPtr& cn, const QString& texte, int type, QString* progression);

    AdoConnectionPtr m_connData;
    AdoConnectionPtr commande_;  // the command object's active connection
    bool m_bolIsConnected = false;
    QString server_;
    QString database_;
    QString user_;
    QString password_;
    QString sysDbPath_;
    QString dbPassword_;
    int backendType_ = Jet;
};

using clsDataAccessPtr = std::shared_ptr<clsDataAccess>;

}  // namespace common
