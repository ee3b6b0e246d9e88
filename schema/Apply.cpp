/*
 * Turns definitions into files. Creation and completion both go through addMissing(): a new file
 * lacks everything and receives the whole definition, an existing one only the names it lacks.
 * Comparison is by name alone, so a table with other columns or a query with another text counts
 * as present.
 */
#include "schema/Apply.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "schema/Practice.h"


namespace schema {

namespace {

bool holds(const QStringList& names, const QString& name) {
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Values are paired with rowColumns by position and row[i] is not bounds-checked, so each row
// needs at least as many values as there are column names.
void addTable(platform::db::Database& db, const TableDef& t) {
    db.createTable(t);
    if (t.rows.empty()) return;
    auto rs = db.openRecordset(t.name);
    for (const auto& row : t.rows) {
        rs.addNew();
        for (int i = 0; i < t.rowColumns.size(); ++i) rs.setField(t.rowColumns[i], row[static_cast<size_t>(i)]);
        rs.update();
    }
    rs.close();
}

// Adds the tables and queries of the definition that the database lacks; what was added.
QStringList addMissing(platform::db::Database& db, const DatabaseDef& def) {
    QStringList added;
    const QStringList tables = db.tableNames();
    for (const auto& t : def.tables)
        if (!holds(tables, t.name)) {
            addTable(db, t);
            added << QStringLiteral("table %1").arg(t.name);
        }
    const QStringList queries = db.queryNames();
    // Select queries first: the action queries read them.
    for (const bool action : {false, true})
        for (const auto& q : def.queries)
            if (q.action == action && !holds(queries, q.name)) {
                // Tables are already in place by now, since these texts refer to them.
                db.setQueryText(q.name, q.sql);
                added << QStringLiteral("requête %1").arg(q.name);
            }
    return added;
}

}  // namespace

bool createDatabase(const DatabaseDef& def, const QString& windowsPath) {
    if (platform::db::Database::exists(windowsPath)) return false;
    try {
        return platform::db::Database::createWhole(
            windowsPath, [&](platform::db::Database& db) { db.inWriteTransaction([&] { addMissing(db, def); }); });
    } catch (const platform::db::DbError& e) {
        // Only an invalid path becomes a PracticeError; the bare throw passes other database
        // errors on with their type and number intact.
        if (e.number() == platform::db::DbError::InvalidPath) throw PracticeError(e.description());
        throw;
    }
}

QStringList completeDatabase(const DatabaseDef& def, const QString& windowsPath) {
    QStringList added;
    try {
        platform::db::Database db(windowsPath);
        // A look first: a complete file, the usual case, takes no write lock.
        const QStringList tables = db.tableNames(), queries = db.queryNames();
        bool complete = true;
        for (const auto& t : def.tables) complete = complete && holds(tables, t.name);
        for (const auto& q : def.queries) complete = complete && holds(queries, q.name);
        if (!complete) db.inWriteTransaction([&] { added = addMissing(db, def); });
        db.close();
    } catch (...) {
        // The Database object is local to the try block, so it is already destroyed here, as it is
        // before the release on the normal path.
        platform::db::Database::release(windowsPath);
        throw;
    }
    platform::db::Database::release(windowsPath);
    return added;
}

// Checks table names only; missing queries or columns are not reported.
QStringList missingRequiredTables(const DatabaseDef& def, const QStringList& tableNames) {
    QStringList missing;
    for (const auto& t : def.tables)
        if (!t.createdOnDemand && !holds(tableNames, t.name)) missing << t.name;
    return missing;
}

}  // namespace schema
