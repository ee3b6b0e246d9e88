#pragma once
// Adding a field to, or removing one from, a table of an open database, as the start-up schema
// upgrades of both programs do at every start.
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

#include <QString>

namespace common {

// A table of a database that the caller has opened (and closes afterwards).
struct DefinitionTable {
    platform::db::Database base;
    QString nom;
    // A table definition can be updated when the database is open, accepts changes and has the table.
    bool Updatable() const;
};

// "APPEND" adds the field (type code: 1 yes/no, 3 integer, 7 double, 10 text with `taille`
// characters...), "DELETE" removes it; any other action (compared exactly) does nothing. A failing
// add or removal (a field that exists already, or that is missing) is passed over silently, so that
// the upgrade can run at every start. A table definition that cannot be updated shows
// "TableDef ne peut pas être mis à jour ! Tâche impossible à exécuter." and changes nothing.
void ModifieChampTable(const DefinitionTable& table, const QString& action, const QString& nomChamp,
                       const platform::Variant& typeChamp, const platform::Variant& taille = platform::Variant());

}  // namespace common
