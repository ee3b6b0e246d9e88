#pragma once
// What the database layer checks of every write of a table whose rows a window shows: two workstations
// may have the same row open, and a save must never silently undo what the other saved meanwhile. The
// layer reads each statement's kind and table from the translator; an UPDATE or DELETE of a shown table
// (SQL run by execute or executeMany, a saved action query run by name, a recordset's Edit ... Update or
// Delete, the write-back of an edit through a twin) is let through only
//   - inside a compared write: a comparison of the rows as read found them unchanged, inside the same
//     write transaction, for that table (or, for a set of values compared as a whole, for that database).
//     Only the comparing functions of the row as read (common/donnees/LigneLue.h: VerifieLigneLue,
//     VerifieLignesSuivies, VerifieValeursLues, SupprimeLignesSuivies) open one; it lasts until the
//     transaction ends, which is exactly as long as what it compared holds (the write lock is kept from
//     the comparison to the commit);
//   - or inside a WriteWithoutComparison declared where the write is made: the tables it writes and why
//     none is needed. It covers this thread's writes of those tables while it lives, and only the kinds
//     of statement its reason allows.
// Anything else is refused (a test build) or traced (the programs), naming the table, the statement
// and what to do.
//
// Which tables are shown comes from the programs' start (setWriteCheck): the schema's tables of the
// databases of the data folder, the layer's protocol tables (TEST, the edit twins) aside. With none set
// the check is off.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace common {
struct LectureLigne;  // common/donnees/LigneLue.cpp: the reading and comparing of rows as read
}

namespace platform::db {

// Why a write of a shown table needs no comparison with the row as read. Each reason allows the
// statements it names; any other is refused inside the declaration as outside it.
enum class NoComparisonNeeded {
    // DELETE only: rows deleted by a key that is never handed out again (a counter, AUTOINCREMENT; a
    // number the claims service gives once): the rows the window shows, or none.
    CounterKey,
    // UPDATE or DELETE whose WHERE states what it changes (an old value, a state, a date, a lot): what
    // it finds is what it means to change, whatever another workstation wrote.
    Predicate,
    // UPDATE: a value read and written in the one transaction, nothing shown in between (a sum added to
    // a balance, a counter increased, a state set by the action that reads it).
    ReadInTheWrite,
    // UPDATE or DELETE: what an action chooses (a mark, a link, a colour picked), no value a window shows
    // written back over another's.
    Action,
    // UPDATE or DELETE: values no window shows (a secret, the date of the last backup, this
    // installation's folders).
    NotShown,
    // UPDATE or DELETE: a table of this workstation's own files (its history and print tables, rebuilt from
    // the stored rows at each use; its own settings), which no other workstation writes.
    WorkstationTable,
    // UPDATE or DELETE: the structure upgrade or the repair at the start, before any window shows rows.
    Upgrade,
    // UPDATE or DELETE: rows that follow a row compared in the same transaction and are written from it
    // alone (the receipt of a payment, the lines of a deleted claim), which no window writes back apart.
    FollowsComparedRow,
    // UPDATE or DELETE: a test's own statements (the practice it sets up, another workstation it plays).
    TestScenario,
};

// A write of shown tables that needs no comparison, declared around it (a block, never a whole
// window's code):
//     const platform::db::WriteWithoutComparison sansComparaison(
//         platform::db::NoComparisonNeeded::CounterKey, {QStringLiteral("Règlements")});
// No table named: every table (for TestScenario only; any other reason raises 3219).
class WriteWithoutComparison {
public:
    WriteWithoutComparison(NoComparisonNeeded why, std::initializer_list<QString> tables);
    explicit WriteWithoutComparison(NoComparisonNeeded why);
    ~WriteWithoutComparison();
    WriteWithoutComparison(const WriteWithoutComparison&) = delete;
    WriteWithoutComparison& operator=(const WriteWithoutComparison&) = delete;

    NoComparisonNeeded why() const { return why_; }
    // True when it covers a statement of that kind on that table.
    bool covers(bool deletion, const QString& table) const;
    // True when a declaration open on this thread covers it.
    static bool coveredOnThisThread(bool deletion, const QString& table);

private:
    NoComparisonNeeded why_;
    QStringList tables_;  // lower case; empty: every table
    const WriteWithoutComparison* outer_;
};

// The scope of a compared write, opened by the comparing functions of the row as read once the rows
// compared hold what the window read. Its key is made only there.
class ComparedWrite {
public:
    class Key {
        friend struct ::common::LectureLigne;
        Key() = default;
    };
    // The rows of `table` of `db` compared unchanged, inside db's write transaction: its writes of that
    // table are compared writes until the transaction ends. An empty table: every table of db (a set
    // of values read from that database and compared as a whole). Nothing outside a transaction.
    static void open(Key, const Database& db, const QString& table);
};

// What the check does with a write of a shown table made outside both scopes.
enum class WriteCheckMode {
    Off,
    Trace,   // a trace line, once per database, table and statement kind; the write goes on
    Refuse,  // DbError 3219 naming the table, the statement and what to do; nothing written
};
// Which tables are shown: `file` is the database's name ("Patient.mdb"), `table` as the statement names it.
using ShownTable = bool (*)(const QString& file, const QString& table);
// Set once at a program's start (the check's settings are plain values, safe to set from a static
// initializer). Mode Off or no `shown`: no check.
void setWriteCheck(WriteCheckMode mode, ShownTable shown);
WriteCheckMode writeCheckMode();
// The refusals made since the last call (the test build reports each with its test), and forgets them.
QStringList takeRefusedWrites();

}  // namespace platform::db
