#pragma once
// What the main window exchanges with the appointment book and keeps in small stores, as plain
// routines on the databases (the window's handlers call them):
// - the hand-over rows of PatientCarnetRDV.mdb: the patient and the practitioner in hand, which the
//   appointment book reads when it starts and when its add-appointment dialog is activated;
// - the hand-back number of ChangePatient.mdb (table Carnet, one row edited in place): a patient
//   that the appointment book sends back to Molvex, 0 when there is none;
// - the practice list of contra-indications (Medicaments.mdb) and its standard entries;
// - the practitioner and patient kept in Cabinet for the next start.
//
// The workstation's databases lie in CheminProgramme + "\Fichiers", the shared ones in CheminFichiers.
// Patient numbers go into the SQL texts as bound values.
#include "common/programme/Session.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

namespace mainwindow {

// Writes a failure that a handler goes on after into the trace file (level 1): the procedure, then
// the error's number and description when it is a database error, its text otherwise.
void TraceEchec(const QString& procedure, const std::exception& erreur);

// ---- Hand-over to the appointment book ----

// What LePatient receives when there is no patient to hand over: the row of nobody (NumPatient 0, names
// blank: the book proposes no patient), or the row handed over before, left as it is (a patient record
// not stored yet).
enum class LePatientSansPatient { Aucun, Garde };
// Replaces the one row of LePatient (NomPatient, PrenomPatient, NumPatient of the patient as read) and
// of LePraticien (NumPraticien: the practitioner code as a whole number, "07" gives 7) in one write
// transaction. Errors of the database layer go to the caller (the rows are then left as they were).
void EcritPassationCarnetRDV(const std::optional<common::PatientLu>& patient, const QString& pratEnCours,
                             LePatientSansPatient sansPatient);

// ---- Hand-back from the appointment book ----

// NumPatient of the first row of Carnet: its text (the empty text when the database cannot be opened
// or read, when the table is empty or when the field is Null) and the patient number it holds, read by
// common::LitNumeroPatient (nothing when it holds none).
struct PatientRendu {
    QString texte;
    std::optional<common::NumeroPatient> numero;
};
PatientRendu LitPatientRendu();
// Writes 0 into NumPatient of the first row of Carnet when it still holds `numeroLu` (the text that
// LitPatientRendu gave): a number the appointment book wrote in between stays for the next look.
// No row is added when the table is empty. False when the database cannot be written.
bool RemetPatientRenduAZero(const QString& numeroLu);

// ---- Practice row (Cabinet of Param.MDB) ----

// retienpatient := the patient number, 0 for none (nothing when Cabinet has no row). Errors go to the
// caller.
void RetientPatientCabinet(std::optional<common::NumeroPatient> numPatient);
// retienpratencours := the numeric value of the practitioner code ("03" gives 3, "" gives 0);
// nothing when Cabinet has no row. Errors go to the caller.
void RetientPraticienCabinet(const QString& pratEnCours);
// The numeric value of a code as the practice reads it: the whole number the text begins with
// ("03" 3, "07 " 7, "" 0).
long long ValeurCode(const QString& code);

// ---- Practice list of contra-indications (Medicaments.mdb) ----

// The 17 standard entries, numbered 1 to 17 in this order.
const QStringList& ContreIndicationsStandard();
// Writes the standard entries into an empty practice list; true when it wrote them, false when the
// list already held an entry. Errors of the database layer go to the caller.
bool RemplitContreIndicStandard();

}  // namespace mainwindow
