#pragma once
// The copy of practitioner 1's act catalogue (fisoinparprat of Fisoin.mdb) for a new practitioner,
// shared by the act catalogue and the practitioner settings, and of his chart rules (paramplanbouche.mdb),
// so that the new practitioner's acts of the copied codes are drawn on the chart as practitioner 1's are.
//
// Practitioners are known by the number of their two-digit code ("02" is 2). Failures of the database
// layer go to the caller as DbError.
#include <QString>

namespace platform::db {
class Database;
}

namespace common {

// Gives a new practitioner (code "02", "03"...) a copy of every catalogue row of practitioner 1, with
// the old full label emptied. Practitioner 1, and a code that is no number, copies nothing. Rows
// the new practitioner already had stay, and a code he already has is not copied again (a
// practitioner number created a second time would otherwise list each code twice). One unit.
void CopieFichierActes(const QString& codePraticien);
// The same on an open Fisoin.mdb, inside the caller's transaction when one is open on it (a unit of
// work that creates the practitioner's other rows with the copy).
void CopieFichierActes(platform::db::Database& fisoin, const QString& codePraticien);

// Gives a new practitioner practitioner 1's drawing rules and material colours of the chart's three
// views (stored under the code as given, "02"). A code or material the new practitioner already has
// keeps his own row; practitioner 1, and a code that is no number, copies nothing. Inside the caller's
// transaction when one is open on the file.
void CopieReglesPlanBouche(platform::db::Database& paramplanbouche, const QString& codePraticien);

}  // namespace common
