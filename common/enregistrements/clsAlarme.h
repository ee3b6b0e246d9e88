#pragma once
// A reminder shown on a given day: one row of Alarme in Alarmes.mdb, keyed by IdAlarme (numbered by the
// database). The column UniquementPourPatient is neither read nor written here.
// Accessors are getter then setter, named as the columns; a variant column also takes an object
// whose value it follows.
#include "common/enregistrements/clsEnregistrement.h"

namespace common {

class clsAlarme {
public:
    clsAlarme();

    clsDataAccessPtr DataObject() { return e_.DataObject(); }
    void DataObject(const clsDataAccessPtr& donnees) { e_.DataObject(donnees); }

    MVX_TEXTE(CodePraticien, 0)
    MVX_TEXTE(DateAlarme, 1)
    MVX_TEXTE(DateAlarmeInver, 2)
    MVX_TEXTE(DateCréation, 3)
    MVX_TEXTE(Description, 4)
    MVX_ENTIER(IdAlarme, 5)
    MVX_ENTIER(NumPatient, 6)

    // With a key other than 0, IdAlarme first takes its value.
    bool SQLSelect(std::int32_t lngIdAlarme = 0);
    bool SQLInsert(std::int32_t lngIdAlarme = 0);
    bool SQLUpdate(std::int32_t lngIdAlarme = 0);
    bool SQLDelete(std::int32_t lngIdAlarme = 0);

    // The shared state, for the collection selects and for checks.
    enregistrement::Enregistrement& enregistrement() { return e_; }
    const enregistrement::Enregistrement& enregistrement() const { return e_; }

    static const enregistrement::Definition& definition();

private:
    enregistrement::Enregistrement e_;
};

}  // namespace common
