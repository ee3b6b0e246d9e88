#pragma once
// Whether a time range of a day is free for a practitioner and chair, how many grid steps a
// duration covers, whether n steps in a row are free, and the default description of a new
// appointment; then the two writes that rely on those tests: adding an appointment and rewriting
// one, each with its overlap test inside the same write transaction, so that two workstations
// booking the same range at the same moment cannot both pass.
//
// Times are compared as times of day to the minute. A booked appointment collides with the range
// s..e when it starts inside it, ends inside it or spans its start: two ranges that only touch do
// not collide. The practitioner is compared by its numeric value ("01" and "1" are one), the chair
// as a number, the day by its sortable text DateInv.
//
// An appointment's patient is a patient number as the one reading gives it (common::NumeroPatient), or
// nobody (stored as 0). A write that links a patient reads him in TabPat inside its transaction, with
// Patient.mdb in the same unit of work: a patient deleted on another workstation gets no appointment.
//
// Failures: a database that cannot be opened or read raises platform::db::DbError to the caller.
#include "appointments/RendezVous.h"
#include "common/programme/Session.h"
#include "platform/db/Database.h"

#include <algorithm>

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace appointments {

namespace carnet {

// Whom and where a test or a write concerns: the practitioner's code (text, compared by value) and
// the chair number.
struct Poste {
    QString numPraticien;
    int fauteuil = 0;
};

// The range s..e of a booked appointment bs..be collides with it (to the minute).
bool Chevauche(const QTime& bs, const QTime& be, const QTime& s, const QTime& e);

// True when no appointment of that practitioner, chair and day ("yyyymmdd") collides with
// debut..fin ("hh:mm"). CreneauLibreSauf leaves appointment `refRDV` out of the test.
bool CreneauLibre(const QString& debut, const QString& fin, const QString& dateInv, const Poste& p);
bool CreneauLibreSauf(qint64 refRDV, const QString& debut, const QString& fin, const QString& dateInv, const Poste& p);

// Grid steps of `intervalle` minutes that make the duration: minutes ÷ interval, rounded up (00:20
// at 15 gives 2); 0 for 00:00 or an interval that is not positive. Seconds are dropped.
int NbCreneauxDuree(const QTime& duree, int intervalle);

// True when the n instants debut, debut + i, ..., debut + (n - 1)·i of the day are each free: no
// appointment of the practitioner and chair starts at or before the instant and ends after it.
// n = 0 answers true and reads nothing. Reads through the caller's open database.
bool CreneauxSuivantsLibres(platform::db::Database& db, const QDate& jour, const QTime& debut, int intervalle, int n,
                            const Poste& p);

// "Libellé (CodeSecu Coefficient)" of the patient's act still to do with the largest NumActe; ""
// when there is none. Empty fields give nothing.
QString DernierActeAFaire(qint64 numPatient);

// The up-downs of the add and edit dialogs: each moves the start, the end or both by one step up
// (`haut`) or down. The start never goes below 00:00, the end never above 23:00, and the end stays at
// least one step after the start; a move that would cross a limit stops at it, also for times off the
// step grid. Returns false, the times untouched, when nothing can move.
enum class BorneRDV { Debut, Fin, LesDeux };
bool CalculeUpDown(BorneRDV quoi, bool haut, int pas, QTime& debut, QTime& fin);

// Adds appointment `r` (its texts, patient, day, times, practitioner, chair and Professionnel; its key
// and presence are not read) unless the range collides with an appointment of its day, practitioner
// and chair, or its patient is no longer in TabPat; the tests and the insert are one write
// transaction. Nothing is written when refused.
struct AjoutRDV {
    enum Resultat { Ajoute, Occupe, PatientDisparu } resultat = Occupe;
    std::optional<qint64> RefRDV;  // the new row's key, when added
};
AjoutRDV AjouteRDV(const RendezVous& r);

enum class ResultatModif { Modifie, Occupe, Disparu, ChangeAilleurs, PatientDisparu };
// Rewrites the row of `lu` (the appointment as the edit dialog read it) with the texts, patient, day
// and times of `m`; its practitioner, chair, Professionnel and Present stay. Only when the row still
// holds what `lu` read (ChangeAilleurs otherwise: another workstation changed it meanwhile), the row
// still exists, the new range is free in the row's own practitioner and chair (the row itself left
// out) and TabPat still holds the patient the row is to name, its own or another (PatientDisparu
// otherwise, as the add refuses him: nothing written); the tests and the rewrite are one write
// transaction with TabPat read. `lu` not stored: Disparu.
ResultatModif ModifieRDV(const RendezVous& m, const RendezVous& lu);

// Deletes row `refRDV`; false when it was already gone.
bool SupprimeRDV(qint64 refRDV);

}  // namespace carnet

}  // namespace appointments
