#pragma once
// Alarms: dated reminders in Alarme of Alarmes.mdb. A general alarm (patient 0, or linked to a patient
// with his name and telephone in the list) is listed for everybody; an alarm reserved to a patient
// (UniquementPourPatient) only while that patient is current. An alarm is due from its date on
// (DateAlarmeInver <= today, as texts) until it is deleted. Database errors go to the caller.
#include "common/programme/Session.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace patient {

struct NouvelleAlarme {
    QString dateAlarme;  // "dd/mm/yyyy", a real date
    QString description;
    QString codePraticien;
    std::optional<common::NumeroPatient> numPatient;  // nothing: no patient (written 0)
    bool uniquementPourPatient = false;
};
// Adds the alarm. One linked to a patient reads him in TabPat in the same unit: one deleted on another
// workstation is refused as DbError (common::Erreurs::PatientSupprime), nothing written.
void EnregistreAlarme(const NouvelleAlarme& a, const QDate& aujourdhui);

struct LigneAlarme {
    QString dateAlarme, description, nomPrenom, telephone;
    long long idAlarme = 0;
};
// The two selections every reader of the table uses: a general alarm due (the main window's alarm
// picture), an alarm reserved to that patient due (the alarm light, "Patient spécial").
bool AlarmesGeneralesDues(const QDate& aujourdhui);
bool AlarmesPatientDues(common::NumeroPatient patient, const QDate& aujourdhui);
bool AlarmesPatientDues(platform::db::Database& alarmes, long long patient, const QDate& aujourdhui);

// The due alarms: the general selection, or the patient selection of `patient`.
std::vector<LigneAlarme> LitAlarmesDuJour(bool generales, long long patient, const QDate& aujourdhui);
// Deletes the alarms of these numbers in one transaction.
void SupprimeAlarmes(const std::vector<long long>& ids);

}  // namespace patient
