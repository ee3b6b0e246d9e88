#include "schema/Apply.h"

#include "platform/db/Database.h"
#include "platform/fs/Paths.h"

namespace schema {

namespace {

void fill(platform::db::Database& db, const DatabaseDef& def) {
    for (const auto& t : def.tables) db.createTable(t);
    for (const auto& t : def.tables) {
        if (t.rows.empty()) continue;
        auto rs = db.openRecordset(t.name);
        for (const auto& row : t.rows) {
            rs.addNew();
            for (int i = 0; i < t.rowColumns.size(); ++i) rs.setField(t.rowColumns[i], row[static_cast<size_t>(i)]);
            rs.update();
        }
        rs.close();
    }
    // Select queries first: the action queries read them.
    for (const bool action : {false, true})
        for (const auto& q : def.queries)
            if (q.action == action) db.setQueryText(q.name, q.sql);
}

}  // namespace

bool createDatabase(const DatabaseDef& def, const QString& windowsPath) {
    if (platform::fs::fileExists(windowsPath)) return false;
    try {
        platform::db::Database db(windowsPath, platform::db::Database::OpenMode::Create);
        db.inWriteTransaction([&] { fill(db, def); });
        db.close();
        platform::db::Database::release(windowsPath);
    } catch (...) {
        platform::db::Database::release(windowsPath);
        platform::fs::removeFile(windowsPath);
        throw;
    }
    return true;
}

}  // namespace schema
