#pragma once
// Creates database files from their definitions through the database layer. A file that exists
// is never touched.
#include "schema/Schema.h"

namespace schema {

// Creates the database at a Windows path with its tables, indexes, rows and saved queries.
// Returns false, doing nothing, when the file exists. On a failure the half-made file is removed
// and the error (platform::db::DbError) goes to the caller.
bool createDatabase(const DatabaseDef& def, const QString& windowsPath);

}  // namespace schema
