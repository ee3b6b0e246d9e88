#pragma once
// Faults the tests plant in a practice database, whatever engine serves it, to see what the program does
// when a write fails part way or a database is missing: a table that refuses some of its writes (as a file
// made read-only in the middle of the work, or a damaged row, refuses them), a database that refuses every
// change (a read-only file), a database gone or put back, a table gone or put back. For the tests only: the
// program's own code never includes this header (the include check refuses it).
//
// A refused write fails as the engine fails a write a trigger refuses: DbError 3000, "Erreur du moteur de base
// de données : <message>", nothing of the statement written.
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

#include <QString>

namespace platform::db::faults {

enum class Write { Insert, Update, Delete };

struct Refusal {
    QString table;
    Write write = Write::Insert;
    // Only the rows whose column holds the value: as the row is stored, for an update or a deletion; as it is
    // written, for an insert. No column: every row.
    QString column;
    platform::Variant value;
    // Only once the table holds at least that many rows (0: from the first).
    int afterRows = 0;
    QString message = QStringLiteral("attempt to write a readonly database");
};

// Plants a refusal on its table (one per table and kind of write: planting again replaces it).
void plant(Database& db, const Refusal& refusal);
// Lifts every refusal of the table.
void lift(Database& db, const QString& table);

// The database refuses every change of this program from now on (3027, as a read-only file does), or, with
// false, takes them again.
void readOnly(Database& db, bool refuses);

// The database is gone (its file removed, its schema dropped); every handle of it is released first.
void remove(const QString& windowsPath);
// The database is put aside under another name and back: it is missing meanwhile.
void hide(const QString& windowsPath);
void unhide(const QString& windowsPath);
// A table of the database is renamed aside and back: it is missing meanwhile.
void hideTable(Database& db, const QString& table);
void unhideTable(Database& db, const QString& table);

}  // namespace platform::db::faults
