#pragma once
// A reminder shown on a given day: one row of Alarme in Alarmes.mdb, keyed by IdAlarme (numbered by the
// database). The column UniquementPourPatient is neither read nor written here.
// Accessors are getter then setter, named as the columns; a variant column also takes an object
// whose value it follows.
#include "common/enregistrements/clsEnregistrement.h"

namespace common {

class clsAlarme : public enregistrement::ClasseACleEntiere {
public:
    clsAlarme();

    MVX_TEXTE(CodePraticien, 0)
    MVX_TEXTE(DateAlarme, 1)
    MVX_TEXTE(DateAlarmeInver, 2)
    MVX_TEXTE(DateCréation, 3)
    MVX_TEXTE(Description, 4)
    MVX_ENTIER(IdAlarme, 5)
    MVX_ENTIER(NumPatient, 6)

    static const enregistrement::Definition& definition();
};

}  // namespace common
