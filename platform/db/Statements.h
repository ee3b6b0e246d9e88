#pragma once
// The one place every statement that the database layer runs on a practice database passes, whatever its
// engine, once translated and before it runs: the Jet texts of the practice code (through execute,
// executeMany, scalar, recordsets, forEachRow and the saved queries), the recordsets' writes through their
// row key and the protocols' writes of the parameter table. Each is told with its parsed form: its kind,
// the table it writes (or reads, for a select of one table), the database and the engine.
//
// An observer set here sees them all, in the thread that runs them (a check of the test build: the writes
// to the tables a window shows made outside a comparison of the row as read). Without one, nothing is done.
#include "platform/db/JetDialect.h"

#include <QString>
#include <functional>

namespace platform::db {

struct PassingStatement {
    Translation::Kind kind = Translation::Kind::Other;
    QString table;     // as the text names it; empty when none
    QString database;  // the database's file name ("Patient.mdb")
    Target engine = Target::Sqlite;
    QString sql;  // the engine's statement
};

using StatementObserver = std::function<void(const PassingStatement&)>;
// Sets the observer (nothing: none); returns the one it replaces.
StatementObserver setStatementObserver(StatementObserver observer);

namespace detail {
// Called by the engines for each statement, before it runs.
void passes(const PassingStatement& s);
}  // namespace detail

}  // namespace platform::db
