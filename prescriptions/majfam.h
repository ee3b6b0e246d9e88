#pragma once
// The drug family editor majfam (caption "Mise à jour des Familles de Médicaments"), the family
// editor on FamillesMedicament: a rename is refused too when another family bears the new name, and
// a renamed family's drugs stay filed under its number.
#include "prescriptions/EditeurFamilles.h"

namespace prescriptions {

class majfam : public EditeurFamilles {
public:
    majfam();

    platform::ui::FlexGrid*& ListeFamilles = grille;

    void ListeFamilles_DblClick() { Liste_DblClick(); }
};

}  // namespace prescriptions
