/*
 * Runs SQL for the record classes over one connection object and gives failures a uniform shape.
 * An opener saves its settings, builds a new AdoConnection and opens it; selects first reopen a
 * closed connection from those settings, while statements use the command's connection as it is.
 * AdoConnection records the database layer's errors, and releve turns them, or the exception in
 * flight, into a DbError that names the operation. Transactions on a Jet file move to a private
 * connection and come back to the shared one when the outermost level ends.
 */
#include "common/enregistrements/clsDataAccess.h"

namespace common {

using platform::db::Database;
using platform::db::DbError;
using platform::db::LikeStyle;
using platform::db::Recordset;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Builds the error without throwing it. Callers throw it outside provider, so it is not recorded
// in Errors() and releve handles it as an error of another origin.
DbError connexionInutilisable() {
    return DbError(ErrConnexionInutilisable,
                   QStringLiteral("La connexion ne peut pas être utilisée pour effectuer cette opération. "
                                  "Elle est fermée ou n'est pas valide dans ce contexte."),
                   SourceProgramme);
}

}  // namespace

// ---------------------------------------------------------------- AdoConnection

template <class F>
decltype(auto) AdoConnection::provider(F&& f) {
    // Starting from an empty list makes Errors() speak of this call alone. A failure is recorded
    // and then thrown on, so the caller gets the exception and releve can still find the provider
    // error.
    errors_.clear();
    try {
        return f();
    } catch (const DbError& e) {
        errors_.push_back(e);
        throw;
    } catch (const std::exception& e) {
        // Other standard exceptions become a DbError with the Reserved number, so that callers
        // have one type to catch and the list holds one kind of entry.
        DbError d(DbError::Reserved, QString::fromLocal8Bit(e.what()));
        errors_.push_back(d);
        throw d;
    }
}

// Both conditions count: open_ says that Open succeeded and Close has not been called since, and
// the database handle must itself still be open.
int AdoConnection::State() const { return open_ && db_.isOpen() ? adStateOpen : adStateClosed; }

void AdoConnection::Open() {
    provider([&] {
        // Thrown inside provider, so the refusal is recorded like a real provider error and releve
        // adds the provider text to its source.
        if (!jet_) {
            throw DbError(ErrConnexionServeur,
                          QStringLiteral("ODBC--la connexion à « %1 » a échoué : aucun serveur de bases de données "
                                         "n'est joignable depuis ce poste.")
                              .arg(target_));
        }
        if (target_.trimmed().isEmpty()) throw DbError::make(DbError::InvalidPath, target_);
        db_ = Database(target_, Database::OpenMode::Existing);
        // Set last: when the file cannot be opened, a new connection keeps reporting
        // adStateClosed.
        open_ = true;
    });
}

void AdoConnection::Close() {
    open_ = false;
    if (niveaux_ > 0) {
        // Closed inside a transaction: its work is not kept.
        try {
            db_.rollbackTransaction();
        } catch (const DbError&) {}
        niveaux_ = 0;
    }
    // During a transaction the file is held twice, by the private connection in db_ and the shared
    // one in partagee_, so both are closed.
    db_.close();
    partagee_.close();
}

// Only the outermost level on a Jet file switches connections. Deeper levels begin on the
// connection already in db_.
void AdoConnection::BeginTrans() {
    if (State() != adStateOpen) throw connexionInutilisable();
    provider([&] {
        if (niveaux_ == 0 && jet_) {
            Database propre = Database::openOwn(target_);
            // The transaction begins before the handles are swapped. If opening the private
            // connection or beginning fails, db_ is still the shared connection and the level
            // count is still 0.
            propre.beginTransaction();
            partagee_ = std::move(db_);
            db_ = std::move(propre);
        } else {
            db_.beginTransaction();
        }
        ++niveaux_;
    });
}

// Back on the file's shared connection once the outermost transaction is over.
void AdoConnection::finTransaction() {
    // Ends one level. After two BeginTrans the first end takes the count from 2 to 1 and returns;
    // the second takes it to 0 and puts the shared connection back into db_. When no connection
    // was set aside, db_ stays as it is.
    if (--niveaux_ > 0 || !partagee_.isOpen()) return;
    db_ = std::move(partagee_);
    // A fresh object makes sure partagee_ reads as closed, since its state decides above whether
    // there is a connection to put back.
    partagee_ = Database();
}

void AdoConnection::CommitTrans() { termineTransaction(true); }

void AdoConnection::RollbackTrans() { termineTransaction(false); }

void AdoConnection::termineTransaction(bool valide) {
    if (State() != adStateOpen) throw connexionInutilisable();
    provider([&] {
        // Checked before the guard below exists, so an end without a beginning cannot take the
        // count below 0.
        if (niveaux_ == 0) throw DbError::make(DbError::TransactionMisuse);
        // The destructor counts the level off even when the commit or rollback throws. After a
        // failed outermost commit the shared connection is therefore back in place, and a
        // RollbackTrans that follows raises TransactionMisuse.
        struct Fin {
            AdoConnection* c;
            ~Fin() { c->finTransaction(); }
        } fin{this};
        if (valide)
            db_.commitTransaction();
        else
            db_.rollbackTransaction();
    });
}

Recordset AdoConnection::openRecordset(const QString& sql) {
    if (State() != adStateOpen) throw connexionInutilisable();
    return provider([&] { return db_.openRecordset(sql, {}, LikeStyle::Ado); });
}

long long AdoConnection::execute(const QString& sql) {
    if (State() != adStateOpen) throw connexionInutilisable();
    return provider([&] { return db_.execute(sql, {}, LikeStyle::Ado); });
}

// ---------------------------------------------------------------- clsDataAccess

clsDataAccess::clsDataAccess() = default;

// A destructor must not let an exception out, so failures of Close are swallowed. Close acts on
// the object itself: a caller still holding the pointer from cnConnection finds it closed, with
// any pending transaction rolled back.
clsDataAccess::~clsDataAccess() {
    try {
        if (m_connData) m_connData->Close();
    } catch (...) {}
    commande_.reset();
    m_connData.reset();
}

// Stays true after a failed opener too, because openers store the new object before they try to
// open it.
bool clsDataAccess::IsConnected() const { return m_connData != nullptr; }

AdoConnectionPtr clsDataAccess::cnConnection() {
    if (!m_connData) {
        throw DbError(ErrPasDeConnexion,
                      QStringLiteral("There is no connection set - OpenConnection method must be used first."),
                      QStringLiteral(": clsDataAccess -> Property Get cnConnection"));
    }
    // Reopening replaces the connection object, so pointers obtained earlier keep the old, closed
    // one. The member is read again after the check for that reason.
    if (!m_bolIsConnected || m_connData->State() == AdoConnection::adStateClosed) CheckConnection();
    return m_connData;
}

// Does nothing without a connection. Errors of the three transaction calls reach the caller as
// thrown, without the operation text that releve appends.
void clsDataAccess::BeginTransaction() {
    if (m_connData) m_connData->BeginTrans();
}

void clsDataAccess::CommitTransaction() {
    if (m_connData) m_connData->CommitTrans();
}

void clsDataAccess::RollbackTransaction() {
    if (m_connData) m_connData->RollbackTrans();
}

// Call it only from a catch block: the bare throw below needs an exception in flight, and without
// one the program terminates.
void clsDataAccess::releve(const AdoConnectionPtr& connexion, const QString& texteFournisseur,
                           const QString& texteAutre, const QString& suiteDescription) {
    // A recorded provider error wins over the exception in flight and gets texteFournisseur;
    // anything else gets texteAutre. For example, SQLExecute before any opener has no connection
    // to look at, so error 3709 leaves with the source "Molvex: clsDataAccess -> SQLExecute".
    if (connexion && !connexion->Errors().empty()) {
        const DbError& e = connexion->Errors().front();
        throw DbError(e.number(), e.description() + suiteDescription, e.source() + texteFournisseur);
    }
    try {
        throw;
    } catch (const DbError& e) {
        throw DbError(e.number(), e.description() + suiteDescription, e.source() + texteAutre);
    } catch (const std::exception& e) {
        throw DbError(DbError::Reserved, QString::fromLocal8Bit(e.what()) + suiteDescription,
                      SourceProgramme + texteAutre);
    }
}

bool clsDataAccess::OpenConnectionAccess(const QString& strDatabase, const QString& strUserID,
                                         const QString& strUserPwd, const QString& strSysDBPath,
                                         const QString& strSysDBPwd) {
    const QString texte = QStringLiteral(": clsDataAccess -> OpenConnectionAccess");
    auto cn = std::make_shared<AdoConnection>();
    // The new object replaces the current one before it is open, but commande_ keeps its former
    // connection until the opening succeeds. The settings are saved first as well, since the
    // reopening calls read them.
    m_connData = cn;
    database_ = strDatabase;
    user_ = strUserID;
    password_ = strUserPwd;
    sysDbPath_ = strSysDBPath;
    dbPassword_ = strSysDBPwd;
    try {
        QString cs;
        if (!strUserID.isEmpty() || !strUserPwd.isEmpty())
            cs = QStringLiteral("Data Source=") + strDatabase + QStringLiteral(";User ID=") + strUserID +
                 QStringLiteral(";Password=") + strUserPwd + QStringLiteral(";");
        else
            cs = QStringLiteral("Data Source=") + strDatabase + QStringLiteral(";User ID=;Password=;");
        cn->Provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
        cn->ConnectionString = cs;
        cn->ConnectionTimeout = 30;
        cn->CursorLocation = AdoConnection::adUseClient;
        // The SQLite files carry no password of their own: the properties are kept as given.
        if (!strSysDBPwd.isEmpty()) cn->Properties.insert(QStringLiteral("Jet OLEDB:Database Password"), strSysDBPwd);
        if (!strSysDBPath.isEmpty()) cn->Properties.insert(QStringLiteral("Jet OLEDB:System Database"), strSysDBPath);
        // This path decides which file Open opens. The connection string above is only kept on the
        // object.
        cn->setJetDatabase(strDatabase);
        cn->Open();
        // Reached only after a successful Open, so a failure leaves the command, the backend type
        // and the connected flag as they were.
        commande_ = cn;
        backendType_ = Jet;
        m_bolIsConnected = true;
        return true;
    } catch (...) {
        // releve never returns, which is why this path has no return value.
        releve(cn, texte, texte);
    }
}

// Common part of the three server openers. It catches nothing itself: exceptions go to the calling
// opener, which adds its own name to them.
bool clsDataAccess::openServer(const AdoConnectionPtr& cn, const QString& connectionString, int type,
                               QString* progression) {
    // Each step goes on a line of its own in the caller's trail. Only the Oracle opener passes
    // one; a null pointer turns the trail off.
    auto etape = [&](const char* texte) {
        if (progression) *progression += kCrLf + QString::fromLatin1(texte);
    };
    cn->ConnectionString = connectionString;
    etape("Created the Connection String...");
    cn->ConnectionTimeout = 30;
    cn->CursorLocation = AdoConnection::adUseClient;
    etape("Creating Connection properties...");
    cn->setServer(server_);
    etape("Connection Open...");
    cn->Open();
    etape("Set Command ActiveConnection property...");
    commande_ = cn;
    etape("Command ActiveConnection property is set...");
    backendType_ = type;
    etape("Server Type is set...");
    etape("Setting class variable m_bolIsConnected...");
    m_bolIsConnected = true;
    etape("Exiting function...");
    return true;
}

bool clsDataAccess::OpenConnectionOracle(const QString& strServer, const QString& strUserID,
                                         const QString& strPassword) {
    const QString texte = QStringLiteral(": clsDataAccess -> OpenConnectionOracle");
    // Declared outside the try so that the handler can append it to the error description. When
    // Open fails, the last line of the trail is "Connection Open...", which shows how far the call
    // got.
    QString progression = QStringLiteral("Set Function = False...");
    auto cn = std::make_shared<AdoConnection>();
    m_connData = cn;
    progression += kCrLf + QStringLiteral("Created Connection Object...");
    server_ = strServer;
    user_ = strUserID;
    password_ = strPassword;
    progression += kCrLf + QStringLiteral("Set internal vars (server, id, pw)...");
    try {
        return openServer(cn,
                          QStringLiteral("Provider=MSDAORA.1;Password=") + strPassword + QStringLiteral(";User ID=") +
                              strUserID + QStringLiteral(";Data Source=") + strServer +
                              QStringLiteral(";Persist Security Info=True"),
                          Oracle, &progression);
    } catch (...) {
        releve(cn, texte, texte, kCrLf + progression);
    }
}

bool clsDataAccess::OpenConnectionSQLServer(const QString& strServer, const QString& strDatabase,
                                            const QString& strUserID, const QString& strPassword) {
    const QString texte = QStringLiteral(": clsDataAccess -> OpenConnectionSQLServer");
    auto cn = std::make_shared<AdoConnection>();
    m_connData = cn;
    server_ = strServer;
    database_ = strDatabase;
    user_ = strUserID;
    password_ = strPassword;
    try {
        return openServer(cn,
                          QStringLiteral("Driver={SQL Server};Server=") + strServer + QStringLiteral(";Database=") +
                              strDatabase + QStringLiteral(";Uid=") + strUserID + QStringLiteral(";Pwd=") + strPassword,
                          SQLServer, nullptr);
    } catch (...) {
        releve(cn, texte, texte);
    }
}

bool clsDataAccess::OpenConnectionSybase(const QString& strServer, const QString& strUserID,
                                         const QString& strPassword) {
    const QString texte = QStringLiteral(": clsDataAccess -> OpenConnectionSybase");
    auto cn = std::make_shared<AdoConnection>();
    m_connData = cn;
    server_ = strServer;
    user_ = strUserID;
    password_ = strPassword;
    try {
        return openServer(cn,
                          QStringLiteral("Provider=MSDASQL;Driver={SYBASE ASE ODBC Driver};") +
                              QStringLiteral("Srvr=") + strServer + QStringLiteral(";Uid=") + strUserID +
                              QStringLiteral(";Pwd=") + strPassword + QStringLiteral(";"),
                          Sybase, nullptr);
    } catch (...) {
        releve(cn, texte, texte);
    }
}

// An open connection is left alone. Before any opener was called, the backend type is Jet and the
// saved path is empty, so a select ends in the InvalidPath error that Open raises for a blank
// path.
void clsDataAccess::CheckConnection() {
    if (m_connData && m_connData->State() == AdoConnection::adStateOpen) return;
    m_connData.reset();
    ReopenConnection();
}

void clsDataAccess::ReopenConnection() {
    switch (backendType_) {
        case Jet: ReopenAccess(); break;
        case Sybase: ReopenSybase(); break;
        case Oracle: ReopenOracle(); break;
        case SQLServer: ReopenSQLServer(); break;
        default: break;
    }
}

// The copies keep the arguments separate from the fields, which the opener overwrites while it
// still reads its parameters. The other reopening calls do the same.
void clsDataAccess::ReopenOracle() { OpenConnectionOracle(QString(server_), QString(user_), QString(password_)); }

void clsDataAccess::ReopenSybase() { OpenConnectionSybase(QString(server_), QString(user_), QString(password_)); }

void clsDataAccess::ReopenAccess() {
    OpenConnectionAccess(QString(database_), QString(user_), QString(password_), QString(sysDbPath_),
                         QString(dbPassword_));
}

void clsDataAccess::ReopenSQLServer() {
    OpenConnectionSQLServer(QString(server_), QString(database_), QString(user_), QString(password_));
}

template <class Resultat, class Prise>
Resultat clsDataAccess::selectTout(const QString& strSQL, const QString& texteFournisseur, const QString& texteAutre,
                                   Prise&& prise) {
    // Old errors must go first, or releve would report an earlier failure in place of this one.
    if (commande_) commande_->ClearErrors();
    try {
        // When reopening fails here, the opener has already added its text to the source, and the
        // handler below adds the select's own after it, so the source names both operations.
        CheckConnection();
        // Points the command at the checked connection, so that later statements run on the same
        // one as this select.
        commande_ = m_connData;
        Recordset rs = commande_->openRecordset(strSQL);
        Resultat resultat{};
        // Without a row, prise is not called and the result stays as default-built: nullopt for
        // the array, an empty string for the text.
        if (rs.hasCurrentRow()) resultat = prise(rs);
        // The rows are already copied into the result, so a failing close does not spoil the
        // select.
        try {
            rs.close();
        } catch (...) {}
        return resultat;
    } catch (...) {
        releve(commande_, texteFournisseur, texteAutre);
    }
}

std::optional<TableauVariants> clsDataAccess::SQLSelectAllArray(const QString& strSQL) {
    const QString texte = QStringLiteral(": clsDataAccess -> SQLSelectArray");
    return selectTout<std::optional<TableauVariants>>(strSQL, texte, texte, [](Recordset& rs) {
        const int colonnes = rs.fieldCount();
        const auto lignes = rs.getRows();
        // Turns rows into columns. Three rows of two columns give two vectors of three values, and
        // t[1][2] is the second column of the third row.
        TableauVariants t(static_cast<size_t>(colonnes));
        for (auto& c : t) c.reserve(lignes.size());
        for (const auto& ligne : lignes)
            for (int c = 0; c < colonnes && c < static_cast<int>(ligne.size()); ++c) t[c].push_back(ligne[c]);
        return std::optional<TableauVariants>(std::move(t));
    });
}

QString clsDataAccess::SQLSelectArrayTabString(const QString& strSQL) {
    return selectTout<QString>(strSQL, QStringLiteral(": clsDataAccess -> SQLSelectArrayTabString"),
                               QStringLiteral(": clsDataAccess -> SQLSelectArraytabStrstring"), [](Recordset& rs) {
                                   return rs.getString(QStringLiteral("\t"), QStringLiteral("\r"), QString());
                               });
}

// Common part of the three recordset selects; they differ in the detaching and in the operation
// named on failure. Unlike selectTout, it hands the open recordset to the caller.
Recordset clsDataAccess::select(const QString& strSQL, bool detach, const QString& texte) {
    if (commande_) commande_->ClearErrors();
    try {
        CheckConnection();
        Recordset rs = m_connData->openRecordset(strSQL);
        if (detach) rs.detach();
        return rs;
    } catch (...) {
        releve(commande_, texte, texte);
    }
}

Recordset clsDataAccess::SQLSelect_ReadOnly(const QString& strSQL) {
    return select(strSQL, true, QStringLiteral(": clsDataAccess -> SQLSelect_ReadOnly"));
}

Recordset clsDataAccess::SQLSelect_Updateable(const QString& strSQL) {
    return select(strSQL, false, QStringLiteral(": clsDataAccess -> SQLSelect_Updateable"));
}

Recordset clsDataAccess::SQLSelect_BatchUpdate(const QString& strSQL) {
    return select(strSQL, false, QStringLiteral(": clsDataAccess -> SQLSelectArray"));
}

// rsData itself is not touched or linked to another connection. The call only makes sure that the
// wrapper's connection is open, and raises an error when it cannot be reopened.
bool clsDataAccess::ReconnectRecordsetForUpdate(Recordset& rsData) {
    const QString texte = QStringLiteral(": clsDataAccess -> ReconnectRecordsetForUpdate");
    try {
        CheckConnection();
        if (commande_) commande_->ClearErrors();
        // Edited rows were written through on Update: no batch is pending.
        return true;
    } catch (...) {
        releve(commande_, texte, texte);
    }
}

// Unlike the selects, this does not reopen a closed connection: it raises 3709. The result is true
// whenever the call returns, since failures are thrown, and the count given by execute is dropped.
bool clsDataAccess::SQLExecute(const QString& strSQL) {
    if (commande_) commande_->ClearErrors();
    try {
        if (!commande_) throw connexionInutilisable();
        commande_->execute(strSQL);
        return true;
    } catch (...) {
        releve(commande_, QStringLiteral(": clsDataAccess -> err_SQLExecute"),
               QStringLiteral(": clsDataAccess -> SQLExecute"));
    }
}

bool clsDataAccess::CheckValidRecordset(const Recordset& rsData) const {
    // Tested first so that bof and eof are asked only of an open recordset.
    if (!rsData.isOpen()) return false;
    return !rsData.bof() && !rsData.eof();
}

}  // namespace common
