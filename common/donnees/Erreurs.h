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
// 3021: no patient of TabPat has that number (deleted on another workstation, or never created).
DbError PatientIntrouvable(long long numPatient, const QString& source = Source);
// 3167: the patient a write names was deleted on another workstation since the window read him, or
// the write names none (the write, refused inside its unit of work, wrote nothing).
DbError PatientSupprime(std::optional<NumeroPatient> numPatient, const QString& source = Source);
// 5: a failure that is no database error, told in the same shape (an invalid procedure call).
DbError AppelProcedureIncorrect(const QString& texte, const QString& source = Source);
// 282: no program answered the opening of an exchange conversation.
DbError AucuneReponseDde(const QString& source = Source);

}  // namespace Erreurs

}  // namespace common
