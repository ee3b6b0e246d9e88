/*
 * Two independent lookups, each of which opens its own database and takes the first row found. An
 * empty optional means no row, so the caller can tell it from a row whose text is empty.
 */
#include "claims/transmission/MailSupport.h"

#include "common/donnees/Bases.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

namespace claims {

using platform::db::Database;

std::optional<QString> LitAdresseSupport() {
    Database db(common::Bases::ParametresFTP());
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select adresseMail from Parametres"));
    if (rs.eof()) return std::nullopt;
    const QString a = rs.field(0).toText();
    rs.close();
    db.close();
    return a;
}

std::optional<QString> LitNomPraticien(const QString& codePraticien) {
    // The number replaces the text on the query's side and clng does so on the column's side, so
    // leading zeros don't matter; a code that is no number returns before the database is opened.
    const std::optional<long long> numero = platform::Variant(codePraticien.trimmed()).tryLong();
    if (!numero) return std::nullopt;
    Database db(common::Bases::Param());
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("select Nom from Praticien where clng(codeprat) = ?"),
                                                  {QString::number(*numero)});
    if (rs.eof()) return std::nullopt;
    const QString nom = rs.field(0).toText();
    rs.close();
    db.close();
    return nom;
}

}  // namespace claims
