#pragma once
// The validation of a care sheet as its windows run it: the acts of the sheet's lines get the
// patient's next letter in one unit (EnregistreValidationFeuille), and the user is told what went
// wrong: a failure (nothing written), a patient without record (nothing written; one deleted on another
// workstation is told as common::SignalePatientDisparu tells him), acts deleted since
// the sheet was opened (skipped, named), acts validated since by another sheet (nothing written, named). On success the letter becomes the sheet in progress's, and
// the main window's history shows the acts lettered (the validation announces them).
#include "common/programme/Session.h"

#include <QString>
#include <optional>
#include <vector>

namespace claims {

// `feuille` names the sheet in the messages ("feuille de soins", "feuille d'entente"). True once
// the acts carry the letter.
bool ValideFeuilleEtSignale(const QString& feuille, std::optional<common::NumeroPatient> patient,
                            const std::vector<long long>& actes);

}  // namespace claims
