#pragma once
// A history comment: one row of Commentaires in Commentaires.mdb, keyed by NumCommentaire (numbered by
// the database when a row is added without it).
// Accessors are getter then setter, named as the columns; a variant column also takes an object
// whose value it follows.
#include "common/enregistrements/clsEnregistrement.h"

namespace common {

class clsCommentaires : public enregistrement::ClasseACleEntiere {
public:
    clsCommentaires();

    MVX_TEXTE(DateCommentaire, 0)
    MVX_TEXTE(Heure, 1)
    MVX_TEXTE(Libellé, 2)
    MVX_ENTIER(NumCommentaire, 3)
    MVX_TEXTE(NumDent, 4)
    MVX_ENTIER(NumPatient, 5)
    MVX_ENTIER(NumPraticien, 6)

    static const enregistrement::Definition& definition();
};

}  // namespace common
