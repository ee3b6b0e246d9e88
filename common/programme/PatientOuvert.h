#pragma once
// The patient a window works on: the session's current patient (common/programme/Session.h), a patient read from
// TabPat or none. An opener of a line, a document or a program for the current patient also checks that
// he still exists: a patient deleted on another workstation leaves the session's patient behind.
// (LitPatientLu, the one maker of a patient as read, is declared in common/programme/Session.h.)
#include "common/programme/Changements.h"
#include "common/programme/Session.h"
#include "platform/db/UnitOfWork.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <type_traits>

namespace common {

// The main window's current patient as TabPat holds him now (his row read again: names changed on
// another workstation come with it); nothing without a main window, with no patient, or when his row
// is gone. An action on the current patient starts from this, never from the session's copy. Errors of
// the database layer go to the caller.
std::optional<PatientLu> PatientOuvertLu();
// His number alone, his row looked for by its key only.
std::optional<NumeroPatient> PatientOuvert();

// The same for the openers of the actions on the current patient, and for every print and save started
// from him (read at the click): with no patient, tells "Il n'y a de patient sélectionné !" (title
// "Action Impossible"); with his row gone, tells it as SignalePatientDisparu does; and gives nothing.
std::optional<PatientLu> PatientOuvertLuOuMessage();
std::optional<NumeroPatient> PatientOuvertOuMessage();

// The one refusal of an action for a patient deleted on another workstation: "Le patient n° N n'existe
// plus : il a été supprimé sur un autre poste." (title "Action Impossible"), never an error number; then,
// while he is still the main window's current patient, the main window shows no patient
// (OubliePatientEnCours: the header, the balance and the history empty, the appointment book's
// hand-over naming nobody). A failure of that refresh is told after it.
void SignalePatientDisparu(NumeroPatient numero);
// The same for a refusal that has more to say: `suite` on the lines after the sentence, in the same box
// (what became of what the action had begun elsewhere, as a claim the service had created).
void SignalePatientDisparu(NumeroPatient numero, const QString& suite);

// A patient a window holds (the one a sheet, a request or a record was filled for) as TabPat holds him
// at a print's or a save's click: true when he is there, or when the window holds none; false, told as
// SignalePatientDisparu tells it, when another workstation deleted him. Errors of the database layer go
// to the caller.
bool PatientPresentOuMessage(std::optional<NumeroPatient> patient);

// The current patient's number for a write started from him (a line window's recording): the session's;
// with no patient, raises Erreurs::PatientSupprime ("Il n'y a de patient sélectionné !"), which the
// window's recording tells as any database error. Whether TabPat still holds him is asked inside the
// write's own unit (UnitePatient).
NumeroPatient NumeroPatientPourEcrire();
// The same for a patient a window holds: his number, or that refusal with none.
NumeroPatient NumeroPatientPourEcrire(const std::optional<NumeroPatient>& patient);

// TabPat of the open Patient.mdb `patients` holds patient `numero` (0 names nobody).
bool PatientPresent(platform::db::Database& patients, NumeroPatient numero);

// The unit of work of a write that names a patient (platform/db/UnitOfWork.h): the files `bases` with
// Patient.mdb joined to them, and the patient's row of TabPat read once the unit holds every file's
// write lock, so that no workstation deletes him before the commit. Every write started from a patient
// (the current one, the one the appointment book was handed) makes its unit through this: a patient
// deleted on another workstation after the window's own check is seen here, and the write refuses
// with nothing written. No patient (nothing) is never present. Errors of the database layer (a busy
// file) go to the caller, as the unit's. What a data function announces while its unit is open
// (common/programme/Changements.h) is announced once the unit is committed, or left.
class UnitePatient {
public:
    UnitePatient(const QStringList& bases, std::optional<NumeroPatient> patient);
    // What a write says of itself when it reads and writes only the patient's own rows (his lines, his
    // balance, his reminder level): the tables it numbers, and the key of anything else its checks read (a
    // time of the appointment book). On the server it then runs beside the writes of other patients, and
    // after any other write of his (platform/db/UnitOfWork.h: keys).
    struct SeulementLePatient {
        std::vector<platform::db::UnitOfWork::Numbered> numerotees;
        QStringList autresCles;
    };
    UnitePatient(const QStringList& bases, std::optional<NumeroPatient> patient, const SeulementLePatient& portee);

    platform::db::Database& base(const QString& chemin) { return unite_.base(chemin); }
    platform::db::UnitOfWork& unite() { return unite_; }
    // TabPat holds him, as read inside the unit.
    bool present() const { return present_; }
    // For a write that tells its refusals as database errors: his number, read present; raises
    // Erreurs::PatientSupprime when he is gone (the unit, left uncommitted, then rolls back: nothing written).
    NumeroPatient exigePresent() const;
    void commit() {
        unite_.commit();
        retenues_.libere();
    }

private:
    AnnoncesRetenues retenues_;  // first: ends after the unit rolled back
    platform::db::UnitOfWork unite_;
    std::optional<NumeroPatient> patient_;
    bool present_ = false;
};

// The common case: one write `ecrit(db)` on the one file `base`, in a unit made for `patient` and
// refused as exigePresent refuses, nothing written; gives what `ecrit` gives, committed.
template <class F>
auto EcritPourPatient(const QString& base, std::optional<NumeroPatient> patient, F&& ecrit) {
    UnitePatient u({base}, patient);
    u.exigePresent();
    if constexpr (std::is_void_v<decltype(ecrit(u.base(base)))>) {
        ecrit(u.base(base));
        u.commit();
    } else {
        auto r = ecrit(u.base(base));
        u.commit();
        return r;
    }
}

// The message alone, for an action that found no patient by other means.
void SignaleAucunPatient();
// For a handler that found the patient it started from missing (no patient, or `numero` gone):
// SignalePatientDisparu for a number, SignaleAucunPatient for none.
void SignalePatientAbsent(std::optional<NumeroPatient> numero);

}  // namespace common
