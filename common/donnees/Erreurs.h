#pragma once
// The run-time errors the program raises itself (those that are not failures of the database layer,
// which DbError::make names), each made in one place with its number, its French text and the
// program's source name, so that "Erreur n° : " and the logs read the same wherever they come from.
// A routine that names itself in its errors passes its own source.
#include "common/programme/Session.h"
#include "platform/db/DbError.h"

#include <QString>
#include <optional>

namespace common {

using platform::db::DbError;

namespace Erreurs {

// The program's source name.
inline const QString Source = QStringLiteral("Molvex");

// 91: an object the routine needs is not there (no main window, no control).
DbError VariableObjetNonDefinie(const QString& source = Source);
// 13: a value is not of the expected type; `texte` says which ("Type incompatible" when empty).
DbError TypeIncompatible(const QString& texte = QString(), const QString& source = Source);
// 13: a patient number that is no number.
DbError NumeroPatientIncorrect(const QString& numPatient, const QString& source = Source);
// 3167: the patient a write names was deleted on another workstation since the window read him, or
// the write names none (the write, refused inside its unit of work, wrote nothing). Its text is the one
// sentence the program tells for it, "Le patient n° 5 n'existe plus : il a été supprimé sur un autre
// poste." ("Il n'y a de patient sélectionné !" for none); its type says what it is to the windows'
// failure messages (common::SignaleSiPatientDisparu), which tell that sentence alone.
class ErreurPatientSupprime : public DbError {
public:
    ErreurPatientSupprime(std::optional<NumeroPatient> numPatient, const QString& source);
    // The patient refused; nothing when the write named none.
    const std::optional<NumeroPatient>& numPatient() const { return numPatient_; }

private:
    std::optional<NumeroPatient> numPatient_;
};
ErreurPatientSupprime PatientSupprime(std::optional<NumeroPatient> numPatient, const QString& source = Source);
// 5: a failure that is no database error, told in the same shape (an invalid procedure call).
DbError AppelProcedureIncorrect(const QString& texte, const QString& source = Source);
// 282: no program answered the opening of an exchange conversation.
DbError AucuneReponseDde(const QString& source = Source);

}  // namespace Erreurs

// The refusal above, when `e` is one (a failure handler tells it as such); null otherwise.
const Erreurs::ErreurPatientSupprime* CommePatientSupprime(const DbError& e);

}  // namespace common
