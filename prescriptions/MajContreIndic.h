#pragma once
// The contra-indication family editor MajContreIndic (caption "Mise à jour des Familles de Contre
// Indications"), the family editor on ContreIndication of Medicaments.mdb, opened by the drug file's
// btn_ajoutmodif2. A rename is not compared with the other names, and changes no drug and no
// patient's file, which keep the names they stored.
#include "prescriptions/EditeurFamilles.h"

namespace prescriptions {

class MajContreIndic : public EditeurFamilles {
public:
    MajContreIndic();

    platform::ui::FlexGrid*& ListeContreIndic = grille;
};

}  // namespace prescriptions
