/*
 * Builds the errors that the programs raise themselves, each with a fixed number, a French text
 * and the source given by the caller. The functions return the error without throwing it. The
 * refusal for a patient gone has its own type, which CommePatientSupprime finds again later.
 */
#include "common/donnees/Erreurs.h"

namespace common {

namespace Erreurs {

DbError VariableObjetNonDefinie(const QString& source) {
    return DbError(91, QStringLiteral("Variable objet ou variable de bloc With non définie."), source);
}

DbError TypeIncompatible(const QString& texte, const QString& source) {
    return DbError(13, texte.isEmpty() ? QStringLiteral("Type incompatible") : texte, source);
}

DbError NumeroPatientIncorrect(const QString& numPatient, const QString& source) {
    return DbError(
        13,
        QStringLiteral("Incompatibilité de type : le numéro de patient « %1 » n'est pas un nombre.").arg(numPatient),
        source);
}

ErreurPatientSupprime PatientSupprime(std::optional<NumeroPatient> numPatient, const QString& source) {
    return ErreurPatientSupprime(numPatient, source);
}

DbError AppelProcedureIncorrect(const QString& texte, const QString& source) { return DbError(5, texte, source); }

DbError AucuneReponseDde(const QString& source) {
    return DbError(
        282, QStringLiteral("Aucune application étrangère n'a répondu à l'ouverture d'une conversation DDE."), source);
}

// The number is the general RecordDeleted, so only the type sets this refusal apart from another
// deleted record. Without a patient number the sentence says that none is selected.
ErreurPatientSupprime::ErreurPatientSupprime(std::optional<NumeroPatient> numPatient, const QString& source)
    : DbError(DbError::RecordDeleted,
              numPatient ? QStringLiteral("Le patient n° %1 n'existe plus : il a été supprimé sur un autre poste.")
                               .arg(numPatient->texte())
                         : QStringLiteral("Il n'y a de patient sélectionné !"),
              source),
      numPatient_(numPatient) {}

}  // namespace Erreurs

// The cast looks at the object's real type: a refusal copied into a plain DbError gives nullptr.
// The pointer returned is to `e` itself and is valid only as long as it.
const Erreurs::ErreurPatientSupprime* CommePatientSupprime(const DbError& e) {
    return dynamic_cast<const Erreurs::ErreurPatientSupprime*>(&e);
}

}  // namespace common
