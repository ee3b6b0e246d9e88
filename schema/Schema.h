#pragma once
// The empty practice: every database file the two programs open, with its tables, columns, saved
// queries and the rows it must hold from the first day. The layouts are those that the start-up
// upgrade of Molvex produces (fields added, text columns widened), so that a new practice and an
// upgraded old one are alike.
//
// Columns are written as one text each, in the Jet DDL style: "Name TYPE[(width)] [KEY] [NOTNULL]",
// with TYPE one of TEXT, MEMO, LONG (32-bit), INTEGER (16-bit), BYTE, SINGLE, DOUBLE, CURRENCY,
// YESNO, COUNTER, DATETIME. A TEXT without a width is 255 wide.
#include "platform/core/Variant.h"
#include "platform/db/Schema.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace schema {

using platform::db::FieldDef;
using platform::db::IndexDef;
using platform::db::JetType;

// Parses one column text ("Nom TEXT(150)", "Cptid COUNTER KEY"); throws std::invalid_argument.
// *key tells whether the column is (part of) the table's key.
FieldDef parseColumn(const QString& colonne, bool* key = nullptr);

// A table as the database layer creates it (name, fields, indexes with the key as its primary
// index), with the rows it holds from the start: each row gives values for rowColumns, in order.
struct TableDef : platform::db::TableDef {
    QStringList rowColumns;
    std::vector<std::vector<platform::Variant>> rows;
    // The programs create the table when they find it missing (the start-up upgrade, the claims):
    // a practice of an older version may lack it.
    bool createdOnDemand = false;
    // Columns as a practice of an older version holds them, which the start-up upgrade turns into the
    // columns above of the same name (a type changed).
    std::vector<FieldDef> earlierFields;
    // A table of the database layer's protocols (the parameter table TEST, a line table's edit twin):
    // written by the layer's selection and edit, never shown as it is by a window.
    bool protocol = false;

    const FieldDef* field(const QString& name) const;  // case-blind
    QStringList keyFields() const;                     // fields of the primary index
};

struct QueryDef {
    QString name;
    QString sql;          // Jet SQL, as stored
    bool action = false;  // UPDATE/INSERT/DELETE run by name; otherwise a select (a view)
    // Texts that a practice of an older version holds, which the start-up writes again as `sql`.
    QStringList earlierTexts;
};

// Where a database file lies. A file may lie in several places (its copies share one layout).
enum Place : unsigned {
    FixedRoot = 1u << 0,     // "C:\" (the folder settings)
    ProgramFiles = 1u << 1,  // <program folder>\Fichiers (each workstation's own databases)
    ProgramPrint = 1u << 2,  // <program folder>\Impression
    DataFiles = 1u << 3,     // <data root>\Fichiers (the shared databases)
};

struct DatabaseDef {
    QString fileName;     // as the programs spell it
    unsigned places = 0;  // Place flags
    std::vector<TableDef> tables;
    std::vector<QueryDef> queries;

    const TableDef* table(const QString& name) const;  // case-blind
};

// Every database of a practice, the folder settings "C:\CheminMolvex.mdb" first.
const std::vector<DatabaseDef>& allDatabases();
// One database by file name (case-blind); nullptr when unknown.
const DatabaseDef* findDatabase(const QString& fileName);

// True for a table whose rows a window shows, as the database layer's write check asks it
// (platform/db/WriteCheck.h): every table of a database of the data folder (DataFiles), which the
// workstations share, but the protocol tables. `file` is the database's name, case-blind.
bool shownTable(const QString& file, const QString& table);

// The version a new practice is installed with (both Version.MDB files).
QString installedVersion();

// The folders of one workstation, as Windows path texts without a trailing backslash.
struct Folders {
    QString program;   // LeChemin, "C:\Molvex" by default
    QString dataRoot;  // CheminBase, "C:\Molvex" by default
};

// The Windows path of a database in one of its places ("C:\Molvex\Fichiers\Patient.mdb").
QString databasePath(const DatabaseDef& db, Place place, const Folders& folders);

}  // namespace schema
