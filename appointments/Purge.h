#pragma once
// The purge: the practitioner's appointments before a date move out of CarnetRDV.mdb into a new
// archive, a copy of the empty template ZeroRDV.mdb.
#include <QDate>
#include <QString>

namespace appointments {

namespace carnet {

// The date typed in the purge box, read day first ("dd/mm/yyyy", prompts not allowed); invalid
// otherwise (12/31/2005, "__/01/2005").
QDate LitDateSaisie(const QString& texte);

// Copies the template to `archive` (a new file), gives the copy the chair column when the template
// is older than it, then moves every appointment of the practitioner (by value, all chairs) whose
// day lies before `jusquau` into the archive (key, names, telephone, description, patient, day,
// times, practitioner, flags, chair, sortable day) and deletes them from the book, in one unit over
// both files. Any failure (template missing, a base locked, a column missing) leaves the book as it
// was, removes the new archive and goes to the caller as a DbError. Returns the number moved.
int EnregistrePurge(const QDate& jusquau, const QString& numPraticien, const QString& archive);

}  // namespace carnet

}  // namespace appointments
