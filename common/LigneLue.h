#pragma once
// A row as a record window read it, kept so that the window's write can check, inside its write
// transaction, that the row still holds what the window showed: two workstations may have the same
// row open, and a save must never silently undo what the other saved meanwhile.
//
// Only the columns the window writes back are kept and compared, as stored (type and value): a row
// whose other columns changed elsewhere (a balance, a date of last visit) is still written. The
// caller runs LitLigneLue when it fills the window and VerifieLigneLue inside the transaction of
// its write, and writes nothing unless the result is LigneInchangee.
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace common {

struct LigneLue {
    std::vector<platform::Variant> valeurs;  // the columns, in the order asked
    bool operator==(const LigneLue&) const = default;
};

// The columns of the row of `table` whose `cle` is `valeurCle`; nothing when there is no such row.
std::optional<LigneLue> LitLigneLue(platform::db::Database& db, const QString& table, const QString& cle,
                                    const platform::Variant& valeurCle, const QStringList& colonnes);

enum class EtatLigneLue { LigneInchangee, LigneAbsente, LigneChangeeAilleurs };
// Reads the row again (inside the caller's transaction) and compares it with what the window read.
EtatLigneLue VerifieLigneLue(platform::db::Database& db, const QString& table, const QString& cle,
                             const platform::Variant& valeurCle, const QStringList& colonnes, const LigneLue& lue);

}  // namespace common
