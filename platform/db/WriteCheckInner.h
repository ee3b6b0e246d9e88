#pragma once
// The database layer's own calls into its write check (WriteCheck.h), made by its front (Database.cpp,
// Recordset.cpp) whatever engine serves the database.
#include "platform/db/JetDialect.h"

#include <QString>

namespace platform::db::detail {

class Base;

// Before an UPDATE (`deletion` false) or a DELETE of `table`: refuses or traces one made outside both
// scopes (WriteCheck.h). `what` names the statement ("UPDATE", "Recordset.Update").
void checkWrite(Base& h, bool deletion, const QString& table, const char* what);
// Before execute/executeMany: the statement's kind and table as the translator reads them.
void checkStatement(Base& h, const QString& jetSql, LikeStyle style);
// The compared writes of a transaction end with it.
void endComparedWrites(Base& h);

}  // namespace platform::db::detail
