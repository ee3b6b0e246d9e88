#pragma once
// What the patient windows keep between calls, in one object (EtatDesDossiers), put back as at program
// start by the program's reset (common/programme/Remises.h). Each value is read and written through this object
// only.

namespace patient {

struct EtatDossiers {
    // With ModeListing 3, the link the chosen patient takes: 0 family head, 1 insured person.
    int TypeLienListing = 0;
};
extern EtatDossiers EtatDesDossiers;

}  // namespace patient
