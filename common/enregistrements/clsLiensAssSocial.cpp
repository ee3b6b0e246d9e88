#include "common/enregistrements/clsLiensAssSocial.h"

namespace common {

using enregistrement::Genre;

const enregistrement::Definition& clsLiensAssSocial::definition() {
    static const enregistrement::Definition d{
        "LiensAssSocial",
        {
            {"NomAssSocial", Genre::Texte},
            {"NomPatient", Genre::Texte},
            {"NumAssurSocial", Genre::Entier},
            {"NumPatient", Genre::Entier},
            {"PrenomAssSocial", Genre::Texte},
            {"PrenomPatient", Genre::Texte},
        },
        3,
        false,
        " ",
    };
    return d;
}

clsLiensAssSocial::clsLiensAssSocial() : e_(definition()) {}

bool clsLiensAssSocial::SQLSelect(std::int32_t lngNumPatient) {
    if (lngNumPatient != 0) NumPatient(lngNumPatient);
    return e_.SQLSelect();
}

bool clsLiensAssSocial::SQLInsert(std::int32_t lngNumPatient) {
    if (lngNumPatient != 0) NumPatient(lngNumPatient);
    return e_.SQLInsert(lngNumPatient != 0);
}

bool clsLiensAssSocial::SQLUpdate(std::int32_t lngNumPatient) {
    if (lngNumPatient != 0) NumPatient(lngNumPatient);
    return e_.SQLUpdate();
}

bool clsLiensAssSocial::SQLDelete(std::int32_t lngNumPatient) {
    if (lngNumPatient != 0) NumPatient(lngNumPatient);
    return e_.SQLDelete();
}

}  // namespace common
