#pragma once
// A practice database's rows carried from one engine to the other (a practice of files moved onto a server,
// a server's database written into a backup's file, a backup's file restored onto a server), and what says
// that two copies hold the same rows.
#include "platform/db/Database.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace schema {

// Appends every table's rows of `source` to the same table of `target`, inside the caller's transaction: the
// columns of the source that the target has (a table the target lacks is made with the source's columns
// first, which needs a target outside a unit of work), and the saved queries the target lacks. With
// `emptyFirst`, the target's tables lose their rows first (a restore; declared as the repair it is).
// Returns the rows copied.
long long copyRows(platform::db::Database& source, platform::db::Database& target, bool emptyFirst = false);

// What a table holds, for comparing a database on two engines: its rows counted, and one checksum of them
// whatever their order (each row's values by column name, numbers by their value, texts as they are).
struct TableFingerprint {
    QString table;  // lower case
    long long rows = 0;
    QByteArray sum;  // hex
    bool operator==(const TableFingerprint&) const = default;
};
// Every table of a database, by name; read in the caller's transaction when there is one.
std::vector<TableFingerprint> fingerprints(platform::db::Database& db);
// The same of a database by its path (a Windows path text, a native file, or a served database).
std::vector<TableFingerprint> fingerprints(const QString& path);
// The first table of `expected` that `found` does not hold alike, with both counts; empty when none.
QString firstDifference(const std::vector<TableFingerprint>& expected, const std::vector<TableFingerprint>& found);

}  // namespace schema
