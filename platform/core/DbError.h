#pragma once
// The one error type of the database layer: a number, a French description and a source.
// Numbers are stable: Jet's own numbers where the practice code knows them, so that handlers
// testing a number and the start-up message "Erreur n° : " read as they always did.
// It lives beside the amounts (Currency.h) because an amount past the currency's range raises it too
// (6, "Dépassement de capacité"), so that every handler that tells a database failure tells that one;
// the database layer includes it as platform/db/DbError.h.
#include <QString>
#include <exception>
#include <string>

namespace platform::db {

class DbError : public std::exception {
public:
    // Numbers the layer raises (the description comes from describe()).
    enum Number : long {
        Reserved = 3000,      // an engine failure with no number of its own (its text follows)
        FileNotFound = 3024,  // "Fichier « x » introuvable."
        DiskFull = 3026,
        DiskIo = 3043,        // the disk or the network failed a read or a write
        FileRemoved = 3045,   // the file was deleted or moved while it was open
        ReadOnly = 3027,           // file or object read-only
        NoCurrentRecord = 3021,    // Fields/Edit/Delete with no current row
        UpdateWithoutEdit = 3020,  // Update without Edit or AddNew
        TransactionMisuse = 3034,  // commit or rollback with no transaction open
        TableExists = 3010,
        Duplicate = 3022,        // unique index or key refused the value
        FileNotDatabase = 3343,  // not a database file
        Corrupt = 3049,
        InvalidPath = 3044,
        Syntax = 3075,               // SQL text that cannot be read
        ObjectNotFound = 3078,       // table or query not found
        FieldTooSmall = 3163,        // text longer than the column's width
        LockedByOther = 3260,        // another workstation holds the file (busy)
        Locked = 3218,               // locked
        FieldNotFound = 3265,        // "Élément non trouvé dans cette collection."
        RequiredField = 3314,        // Null into a required field
        FieldExists = 3380,          // adding a field the table already has
        ConversionError = 3421,      // a value that does not convert to the column's type
        TypeMismatch = 3464,         // type mismatch in criteria
        NotUpdatable = 3027,         // a recordset or query that cannot be written (same text as ReadOnly)
        TooFewParameters = 3061,     // a name in the SQL that is no field, or a missing bound value
        SelectNotExecutable = 3065,  // Execute of a select query
        UndefinedFunction = 3085,
        RecordDeleted = 3167,     // the current row was deleted
        WriteConflict = 3197,     // the row was changed by another user since it was read
        Overflow = 3349,          // a number too large for its field
        InvalidOperation = 3219,  // a recordset on an action statement, and the like
        InvalidObject = 3420,     // a Database or Recordset that is not open
        // The server's faults (a practice whose databases are on a PostgreSQL server), under the numbers
        // the engine gave the faults of a remote database.
        ServerUnreachable = 3151,      // the server cannot be reached, or refuses the connection
        ServerCertificateRefused = 3152,  // the workstation refuses the server's TLS certificate
        ServerConnectionLost = 3146,   // the connection broke in the middle of the work
        AuthenticationRefused = 3029,  // the server refused the role or its password
        StatementTimeout = 3234,       // a statement ran past the server's time limit
        // The expression service's own numbers, raised while a statement runs.
        NumberOverflow = 6,     // a number beyond any number type (1e400), or beyond the currency range
        TypeIncompatible = 13,  // CLng("abc"), CInt(""): a text that is no number
    };

    DbError(long number, QString description, QString source = defaultSource());
    // A known number with its French description; `name` fills the object named in it.
    static DbError make(long number, const QString& name = {});
    // 3163 for a text longer than its column: the description names the column and how many
    // characters it takes, for the user who typed it ("Le texte saisi pour « Nom » est trop long : ce
    // champ prend au plus 50 caractères."). Every write path raises this one.
    static DbError fieldTooLong(const QString& field, int width);
    static QString describe(long number, const QString& name = {});
    static QString defaultSource() { return QStringLiteral("Molvex.Base"); }

    long number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const QString& source() const noexcept { return source_; }

    // Appends to the source (": clsDataAccess -> SQLSelect_ReadOnly", "\r\nSQLSelect") and returns
    // the error itself, for `catch (DbError& e) { e.appendSource(...); throw; }`.
    DbError& appendSource(const QString& text);
    // Raises a copy whose source has `text` appended.
    [[noreturn]] void rethrowWith(const QString& text) const;

    const char* what() const noexcept override { return what_.c_str(); }

private:
    void refreshWhat();
    long number_;
    QString description_;
    QString source_;
    std::string what_;
};

}  // namespace platform::db
