#pragma once
// A history comment: one row of Commentaires in Commentaires.mdb, keyed by NumCommentaire (numbered by
// the database when a row is added without it).
// Accessors are getter then setter, named as the columns; a variant column also takes an object
// whose value it follows.
#include "common/enregistrements/clsEnregistrement.h"

namespace common {

class clsCommentaires {
public:
    clsCommentaires();

    clsDataAccessPtr DataObject() { return e_.DataObject(); }
    void DataObject(const clsDataAccessPtr& donnees) { e_.DataObject(donnees); }

    MVX_TEXTE(DateCommentaire, 0)
    MVX_TEXTE(Heure, 1)
    MVX_TEXTE(Libellé, 2)
    MVX_ENTIER(NumCommentaire, 3)
    MVX_TEXTE(NumDent, 4)
    MVX_ENTIER(NumPatient, 5)
    MVX_ENTIER(NumPraticien, 6)

    // With a key other than 0, NumCommentaire first takes its value.
    bool SQLSelect(std::int32_t lngNumCommentaire = 0);
    bool SQLInsert(std::int32_t lngNumCommentaire = 0);
    bool SQLUpdate(std::int32_t lngNumCommentaire = 0);
    bool SQLDelete(std::int32_t lngNumCommentaire = 0);

    // The shared state, for the collection selects and for checks.
    enregistrement::Enregistrement& enregistrement() { return e_; }
    const enregistrement::Enregistrement& enregistrement() const { return e_; }

    static const enregistrement::Definition& definition();

private:
    enregistrement::Enregistrement e_;
};

}  // namespace common
