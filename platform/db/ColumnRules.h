#pragma once
// The rules of a file's columns in SQL (see ColumnRules.cpp) and the upgrade of a file's storage.
struct sqlite3;

namespace platform::db::detail {

struct Handle;

// Registers jet_store, which the column triggers call.
void installColumnRules(sqlite3* db);

// The storage form a file is brought to once, when it is opened (kept in PRAGMA user_version):
// 1: currency columns hold whole numbers of ten-thousandths (INTEGER), no longer REAL amounts;
//    date columns hold their one stored form; the column triggers are the current ones.
// 2: the width triggers say the column's width with its name, for the message of a text too long.
inline constexpr int kStorageVersion = 2;

// Brings an older file to kStorageVersion in one write transaction; does nothing on a file already
// there or opened read-only. Idempotent.
void upgradeStorage(Handle& h);

}  // namespace platform::db::detail
