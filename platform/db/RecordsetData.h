#pragma once
// The shared state behind Recordset objects.
#include "platform/db/Database.h"
#include "platform/db/Engine.h"

#include <cstdint>

namespace platform::db {

namespace detail {
struct Handle;
}

struct RecordsetData {
    Database db;  // not open once detached
    bool open = true;
    QString baseTable;
    std::vector<detail::ColMeta> cols;
    QHash<QString, int> byName;  // lower-case name -> first column of that name
    std::vector<std::vector<platform::Variant>> rows;
    std::vector<long long> rowIds;
    std::vector<char> deleted;
    long liveRows = 0;
    long pos = -1;
    Recordset::EditMode mode = Recordset::EditMode::None;
    std::vector<platform::Variant> buffer;
    std::vector<char> touched;
    // The engine's mark of the statement that read the rows, in the transaction they were read in (0: none).
    std::uint64_t readMark = 0;

    // A recordset on rows as read (both engines), at its first row.
    static Recordset from(Database& db, const QString& baseTable, std::shared_ptr<const detail::PlanColumns> columns,
                          std::vector<std::vector<platform::Variant>> rows, std::vector<long long> rowIds,
                          std::uint64_t readMark = 0);
    // The recordset of an SQLite file's plan, its rows read.
    static Recordset make(Database& db, detail::Handle& h, const QString& planKey, const Params& params);
};

}  // namespace platform::db
