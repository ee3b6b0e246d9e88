#pragma once
// Shared reads of the practice databases: the collection selects, which return one record object
// per row of a table under a condition, and the largest value of a column (for numbering).
//
// A condition is an SQL condition of the caller's making ("NumPatient = 57 and NumGroupe = 2",
// optionally ending with an ORDER BY clause); an empty one selects every row. Callers write numbers
// from numeric variables only and texts as literals doubled by DoubleApostrophes, never a typed
// text as it stands.
//
// The objects of a collection share the connection that the select opened (in their DataObject),
// so that the caller can change one and call its SQLUpdate or SQLDelete without opening anything.
// Failures are raised as DbError with "\r\nMySelect" (or "\r\nSelectMax") appended to the source.
#include "common/enregistrements/clsAlarme.h"
#include "common/enregistrements/clsFeuille.h"
#include "common/enregistrements/clsPraticien.h"
#include "platform/core/Variant.h"

#include <QString>
#include <vector>

namespace common {

// "SELECT * FROM Alarme" of Alarmes.mdb.
std::vector<clsAlarme> SelectAlarmes(const QString& condition);
// "SELECT * FROM Feuille as F1" of depOrtho.mdb (a subquery of the condition can name F1).
std::vector<clsFeuille> SelectFeuilles(const QString& condition);
// "SELECT * FROM Praticien" of Param.MDB.
std::vector<clsPraticien> SelectPraticiens(const QString& condition);

// The largest value of `colonne` in `table` of the database `fichier` (a file name in
// CheminFichiers) under the condition: Null when no row qualifies (nothing numbered yet). In a
// text column whose values are all numbers ("9", "10"), the largest number (10), so that
// numbering never gives the same number twice. Numbering reads and inserts in one write transaction
// on the file (platform::db::Database::WriteTransaction), whose insert goes through the same
// file's shared connection: outside one, SelectMax is refused (3034), as two workstations would
// otherwise read the same largest value and number two rows alike.
platform::Variant SelectMax(const QString& fichier, const QString& table, const QString& colonne,
                            const QString& condition);

}  // namespace common
