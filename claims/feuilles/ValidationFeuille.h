#pragma once
// The validation of a care sheet as its windows run it: the acts of the sheet's lines get the
// patient's next letter in one unit (EnregistreValidationFeuille), and the user is told what went
// wrong: a failure (nothing written), a patient without record (nothing written; one deleted on another
// workstation is told as common::SignalePatientDisparu tells him), acts deleted since
// the sheet was opened (skipped, named). On success the letter becomes the sheet in progress's, and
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

// The sheet's patient as TabPat holds him at the print's click: false, told as common::SignalePatientDisparu
// tells it, when another workstation deleted him since the sheet was filled (nothing is then printed);
// true with no patient (the sheet prints no name). Errors of the database layer go to the caller.
bool PatientDeLaFeuillePresent(std::optional<common::NumeroPatient> patient);

}  // namespace claims
