#pragma once
// The widening of text columns that the main window runs at every start, right after the schema
// upgrade (MajStructureBases.h): names of patients, payers, insured persons, family links,
// practitioners and appointments to 150 characters, act codes and the catalogue's act labels to
// 30, the rejection text of electronic claims to 200, in nineteen databases of CheminFichiers.
// Every statement runs at every start; a column already that wide is left as it is, at the cost of
// a catalog look-up.
//
// Nothing is caught: the first database that cannot be opened, or table or column that is
// missing, stops the widening and is raised as platform::db::DbError for the start-up's error
// handling; the databases before it are widened.

namespace mainwindow {

// For Histo (1024x768): every database, the history table's CodeSoin first.
void ElargitColonnesTexte();
// For Histo2 (800x600): the same without the history table of Acteseffectues.mdb.
void ElargitColonnesTexteHisto2();

}  // namespace mainwindow
