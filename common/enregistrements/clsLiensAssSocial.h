#pragma once
// A patient's link to the insured person who covers the patient: one row of LiensAssSocial in
// LienAssurSocial.mdb, keyed by the patient's own number (not numbered by the database).
// Accessors are getter then setter, named as the columns; a variant column also takes an object
// whose value it follows.
#include "common/enregistrements/clsEnregistrement.h"

namespace common {

class clsLiensAssSocial {
public:
    clsLiensAssSocial();

    clsDataAccessPtr DataObject() { return e_.DataObject(); }
    void DataObject(const clsDataAccessPtr& donnees) { e_.DataObject(donnees); }

    MVX_TEXTE(NomAssSocial, 0)
    MVX_TEXTE(NomPatient, 1)
    MVX_ENTIER(NumAssurSocial, 2)
    MVX_ENTIER(NumPatient, 3)
    MVX_TEXTE(PrenomAssSocial, 4)
    MVX_TEXTE(PrenomPatient, 5)

    // With a key other than 0, NumPatient first takes its value.
    bool SQLSelect(std::int32_t lngNumPatient = 0);
    bool SQLInsert(std::int32_t lngNumPatient = 0);
    bool SQLUpdate(std::int32_t lngNumPatient = 0);
    bool SQLDelete(std::int32_t lngNumPatient = 0);

    // The shared state, for the collection selects and for checks.
    enregistrement::Enregistrement& enregistrement() { return e_; }
    const enregistrement::Enregistrement& enregistrement() const { return e_; }

    static const enregistrement::Definition& definition();

private:
    enregistrement::Enregistrement e_;
};

}  // namespace common
