#pragma once
// Helpers that keep the database definitions compact: one text per column, one line per row.
// Used only by the definition files of this folder.
#include "schema/Schema.h"

#include <initializer_list>

namespace schema::defs {

using platform::Variant;
using Row = std::vector<Variant>;

// A table from its column texts (see Schema.h for their form).
TableDef table(const QString& name, std::initializer_list<const char*> columns);
// A table of the same layout under another name.
TableDef renamed(TableDef layout, const QString& name);
// Adds rows: each row gives values for `columns`, in that order.
TableDef withRows(TableDef t, const QStringList& columns, std::vector<Row> rows);
// A table that the programs create when they find it missing (TableDef::createdOnDemand).
TableDef createdOnDemand(TableDef t);
TableDef withIndex(TableDef t, const QString& name, const QStringList& columns, bool unique = false);
// A column as a practice of an older version holds it (TableDef::earlierFields), from its text.
TableDef withEarlierColumn(TableDef t, const char* column);

DatabaseDef database(const QString& fileName, unsigned places, std::vector<TableDef> tables,
                     std::vector<QueryDef> queries = {});
inline QueryDef select(const QString& name, const QString& sql) { return {name, sql, false, {}}; }
inline QueryDef action(const QString& name, const QString& sql) { return {name, sql, true, {}}; }

// The four saved queries of a line database (patient selection, line selection, transfer into
// the edit twin, write-back), built from the line table's columns in the pattern of the acts'
// queries: the selections return every column of the line table joined to TEST on NumPatient or
// on the line number; the transfer copies every column into the twin; the write-back copies every
// column of the twin but the line number onto the line of the same number.
struct LineQueryNames {
    QString patientSelection, lineSelection, transfer, writeBack;
};
// The one-row edit twin of a line table: the same columns, the line number a plain LONG that the
// transfer query overwrites.
TableDef editTwin(const TableDef& lines, const QString& twinName, const QString& lineNumber);
// The one-row parameter table TEST of the selection queries.
TableDef parameterTable();
std::vector<QueryDef> lineQueries(const TableDef& lines, const QString& twin, const QString& lineNumber,
                                  const LineQueryNames& names);

// The definition files, one function per area; each returns its databases.
std::vector<DatabaseDef> workstationDatabases();
std::vector<DatabaseDef> patientDatabases();
std::vector<DatabaseDef> actDatabases();
std::vector<DatabaseDef> paymentDatabases();
std::vector<DatabaseDef> prescriptionDatabases();
std::vector<DatabaseDef> quoteDatabases();
std::vector<DatabaseDef> claimDatabases();
std::vector<DatabaseDef> appointmentDatabases();
std::vector<DatabaseDef> followUpDatabases();
std::vector<DatabaseDef> settingsDatabases();

}  // namespace schema::defs
