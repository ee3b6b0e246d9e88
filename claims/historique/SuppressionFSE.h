#pragma once
// The deletion of a claim not sent yet. The claims service is asked first ("supprimer_FSE.xml":
// IdNat, IdFac, NumFse); only once it has deleted the claim are its records removed on this side, in
// one unit over FSE.mdb, Actes.mdb and the workstation's history table (all or nothing): the claim's
// histo row, its detail lines, its link rows, and the acts it validated set free again (no letter,
// not validated), so that a care sheet or a new claim can take them. The patient's last sheet letter
// (LettreSS) is left as it is.
//
// The acts freed are exactly those the claim's link (ActesFSE) names that still carry the claim's
// letter; another sheet or claim of the same letter keeps its acts. A claim recorded before the link
// existed frees the patient's acts of its letter dated on one of its lines' dates. A claim whose histo
// row is gone already (deleted from another workstation) has nothing left here: the user is told so.
//
// Failures: every message is shown here (the reader not set up, the library's failure, the service's
// refusal with its own text, a database failure after the service's acceptance); nothing local
// changes then, and the result is false.
#include <QString>
#include <optional>

namespace claims {

// The practitioner's identifiers for the claims service (his Teletrans row): none when the row is
// missing or either identifier is empty. DbError to the caller.
struct IdentifiantsFSE {
    QString numFact;    // IdFac
    QString nossordre;  // IdNat
};
std::optional<IdentifiantsFSE> LitIdentifiantsFSE(const QString& codePrat);

// What the local deletion did.
struct SuppressionLocaleFSE {
    bool trouvee = false;  // the histo row was there (false: nothing was changed)
    bool parLien = false;  // the acts were found through the claim's link
    int actesLiberes = 0;  // rows of Actes set free
    int lignesSupprimees = 0;
};

// Removes claim (numFSE, codePrat) and frees its acts, in one unit; once it is committed, its patient's
// history is announced changed. DbError to the caller, nothing written then.
SuppressionLocaleFSE EnregistreSuppressionFSE(const QString& numFSE, const QString& codePrat);

// Asks the service to delete the claim, then deletes it here; true once both are done (the list is
// then to be filled again). Tells the user of every outcome.
bool Supprimer_FSE(const QString& numFSE, const QString& idNat, const QString& idFac, const QString& codePrat);

}  // namespace claims
