#pragma once
// What the prescription windows keep between calls, in one object (EtatDesOrdonnances), put back as at
// program start by the program's reset (common/programme/Remises.h). Each value is read and written through
// this object only.

namespace prescriptions {

struct EtatOrdonnances {
    // Set by the drug file window before it opens the editor: true to add a drug, false to change one.
    bool NouveauMedicament = false;
};
extern EtatOrdonnances EtatDesOrdonnances;

}  // namespace prescriptions
