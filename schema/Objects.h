#pragma once
// What a database file holds, held to its definition: its tables and their columns, its indexes, triggers,
// views and saved queries, each by name and by definition (the SQL that SQLite keeps for it, its row in the
// column catalog, its row in the query table), compared with what the database layer makes from the
// definition. A file that holds anything else (a trigger, a view, an index or a table of its own, a column of
// another type, a query with another text) is not that database of the practice.
//
// A file of an older version of the practice may hold less, and some things in their earlier form; the
// programs complete and upgrade it when they start:
//   - tables the programs create when they find them missing (TableDef::createdOnDemand; the others must be
//     there: missingRequiredTables), columns the start-up adds (any column but a key's), indexes the
//     start-up adds (any index but a unique one) and saved queries the installation adds;
//   - text columns narrower than the start-up widens them, a column added to a table that had rows (then
//     without NOT NULL);
//   - a column of an earlier type (TableDef::earlierFields) and a query of an earlier text
//     (QueryDef::earlierTexts), which the start-up turns into the present ones.
// The triggers that keep the columns' rules are made from the columns the file holds, as the database layer
// makes them: a file in an older storage form differs until the database layer has opened it (it brings the
// file to the present form as it opens it).
#include "platform/db/DatabaseFile.h"
#include "schema/Schema.h"

#include <QString>
#include <optional>

namespace schema {

// The first difference between a database and its definition, in French, naming the object
// ("le déclencheur « X » de la table TabPat n'en fait pas partie", "la vue « Y » n'a pas la définition que lui
// donne le cabinet", "il y manque l'index « Z » de la table T"); nothing when the file holds exactly the
// definition's objects, in a form described above. `file` is what the database holds, as the database layer
// reads it (platform/db/DatabaseFile.h: of an open database, or of a file opened apart); nothing when it could
// not be read. The definition's reference file is made in `workFolder` (a native folder that exists) and
// removed, once for each shape of a definition in a program. Errors of the database layer in making the
// reference go to the caller (platform::db::DbError).
std::optional<QString> differenceFromDefinition(const DatabaseDef& def,
                                               const std::optional<platform::db::StoredContent>& file,
                                               const QString& workFolder);

}  // namespace schema
