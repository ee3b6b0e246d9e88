#pragma once
// The validation that letters a care sheet or a claim: the acts get the patient's next sheet letter
// (LettreSS), stamped on each act (Validé, retienlettress) and on its history line. The paper sheets
// and the electronic claims validate through it alike.
//
// EnregistreValidationFeuille writes the patient's letter and every stamp in one unit of work over
// Patient.mdb, Actes.mdb and the workstation's ActesEffectues.mdb: all or nothing; two workstations
// validating a sheet of one patient wait for each other and draw different letters.
#include "common/programme/Session.h"
#include "platform/core/Variant.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace platform::db {
class Database;
class UnitOfWork;
}  // namespace platform::db

namespace claims {

// The letter of the next sheet after the patient's last one (LettreSS): "A" when Null or blank, when
// its first character is no capital "A" to "Z", and after "Z"; otherwise the following letter.
QString CalculeProchaineLettre(const platform::Variant& lettreSS);

// An act as the validation reads it: validated or not, and whose it is (nothing when its number is none).
struct EtatActe {
    bool valide = false;
    std::optional<common::NumeroPatient> patient;
};
// The acts of those numbers in Actes.mdb as they stand, read at once; a number no act has is left out.
std::map<long long, EtatActe> LitEtatsActes(platform::db::Database& actes, const std::vector<long long>& numeros);

struct ValidationFeuille {
    bool patientAbsent = false;           // no TabPat row: nothing written
    QString lettre;                       // the letter drawn and stamped
    std::vector<long long> actesAbsents;  // lines skipped: the act is gone or is another patient's
    // Acts a sheet validated since this one was filled (on another workstation): nothing written.
    std::vector<long long> actesDejaValides;
};
// Draws the patient's next letter, writes it into LettreSS and stamps Validé and retienlettress of
// each act (Actes through its edit twin, and its AffichageHisto row of typeligne 1), in one unit.
// An act that no longer exists, or that belongs to another patient, is skipped and listed; an act
// already validated (by another sheet since this one was read) is listed and nothing is written, the
// letter not drawn: it keeps the sheet that validated it. Raises
// DbError (nothing written) on a failure, 3260 when another workstation keeps a file busy.
ValidationFeuille EnregistreValidationFeuille(common::NumeroPatient patient, const std::vector<long long>& actes);
// The same inside the caller's unit, which must hold Patient.mdb, Actes.mdb and the workstation's
// ActesEffectues.mdb; nothing is written when there is no patient row. The caller commits.
ValidationFeuille ValideActesDansUnite(platform::db::UnitOfWork& u, common::NumeroPatient patient,
                                       const std::vector<long long>& actes);

}  // namespace claims
