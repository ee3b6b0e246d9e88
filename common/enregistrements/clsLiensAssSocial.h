#pragma once
// A patient's link to the insured person who covers the patient: one row of LiensAssSocial in
// LienAssurSocial.mdb, keyed by the patient's own number (not numbered by the database).
// Accessors are getter then setter, named as the columns; a variant column also takes an object
// whose value it follows.
#include "common/enregistrements/clsEnregistrement.h"

namespace common {

class clsLiensAssSocial : public enregistrement::ClasseACleEntiere {
public:
    clsLiensAssSocial();

    MVX_TEXTE(NomAssSocial, 0)
    MVX_TEXTE(NomPatient, 1)
    MVX_ENTIER(NumAssurSocial, 2)
    MVX_ENTIER(NumPatient, 3)
    MVX_TEXTE(PrenomAssSocial, 4)
    MVX_TEXTE(PrenomPatient, 5)

    static const enregistrement::Definition& definition();
};

}  // namespace common
