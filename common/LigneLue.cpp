/*
 * Reads chosen columns of one row, then reads them again later to tell whether the row is
 * unchanged, gone or different. VerifieLigneLue calls LitLigneLue itself, so both readings go
 * through the same query and compare value by value.
 */
#include "common/LigneLue.h"

namespace common {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

std::optional<LigneLue> LitLigneLue(Database& db, const QString& table, const QString& cle, const Variant& valeurCle,
                                    const QStringList& colonnes) {
    QStringList champs;
    for (const QString& c : colonnes) champs << QLatin1Char('[') + c + QLatin1Char(']');
    // The names are bracketed so that ones with spaces or accents are accepted; the key value is
    // bound as a parameter.
    Recordset rs = db.openRecordset(
        QStringLiteral("select %1 from [%2] where [%3] = ?").arg(champs.join(QStringLiteral(", ")), table, cle),
        {valeurCle});
    if (!rs.hasCurrentRow()) return std::nullopt;
    LigneLue l;
    for (int i = 0; i < colonnes.size(); ++i) l.valeurs.push_back(rs.field(i));
    return l;
}

// Values are compared by position: pass the same columns in the same order as at the first
// reading, or an untouched row counts as changed.
EtatLigneLue VerifieLigneLue(Database& db, const QString& table, const QString& cle, const Variant& valeurCle,
                             const QStringList& colonnes, const LigneLue& lue) {
    const auto maintenant = LitLigneLue(db, table, cle, valeurCle, colonnes);
    if (!maintenant) return EtatLigneLue::LigneAbsente;
    return *maintenant == lue ? EtatLigneLue::LigneInchangee : EtatLigneLue::LigneChangeeAilleurs;
}

}  // namespace common
