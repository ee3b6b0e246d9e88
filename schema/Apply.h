#pragma once
// Creates database files from their definitions through the database layer, and completes a file that
// lacks part of its definition. What a file holds is never changed or removed.
#include "schema/Schema.h"

#include <QStringList>

namespace schema {

// Creates the database at a Windows path with its tables, indexes, rows and saved queries, whole: it is
// made under a temporary name beside it (platform/fs/WholeFile.h) and takes its name only once complete,
// so that a crash leaves no half-made database. Returns false, doing nothing, when the file exists. On a
// failure nothing is left and the error (platform::db::DbError, or PracticeError when the file cannot take
// its name) goes to the caller.
bool createDatabase(const DatabaseDef& def, const QString& windowsPath);

// Adds to an existing database, in one transaction, the tables of its definition that it lacks (with
// the rows they hold from the start) and the saved queries it lacks. Tables, rows and queries that
// exist are left as they are. Returns what was added, one name each ("table TabPat", "requête X");
// empty when the file was complete. Errors (a file that is no database) go to the caller.
QStringList completeDatabase(const DatabaseDef& def, const QString& windowsPath);

// The tables of a definition missing from a list of table names (compared case-blind), without those
// that the programs create when they find them missing (TableDef::createdOnDemand): what a file under
// that name must hold, whatever version of the practice it comes from.
QStringList missingRequiredTables(const DatabaseDef& def, const QStringList& tableNames);

}  // namespace schema
