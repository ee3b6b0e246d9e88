#pragma once
// The patient sheet's staging and texts, shared by the patient record's sheet and the chart's print: the
// patient is staged alone in the Patient table of the program's ImpressionPatients.mdb, then the sheet's
// bookmarks are read back from that row. A column that holds no value gives the empty text. Failures of
// the database layer go to the caller as DbError.
#include "common/programme/Session.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace common {

// Replaces the staged patient by `cptid` (one unit: the table holds exactly that patient afterwards).
// False, the table left as it was, when the patient is not in TabPat.
bool EnregistrePatientAImprimer(NumeroPatient cptid);
// Empties the staging table (a print for no patient keeps no other patient's row).
void VidePatientAImprimer();
// The sheet's bookmarks and their texts for the staged patient, in the template's order; the
// practitioner's line from his Praticien row (`codePrat`), empty without one. Empty without a staged row.
std::vector<std::pair<QString, QString>> LitTextesFichePatient(const QString& codePrat);
// The sheet's text bookmarks, in the template's order: every one the sheet writes through (the patient
// record's print and the chart's), which the template must hold before anything is written.
QStringList SignetsFichePatient();

}  // namespace common
