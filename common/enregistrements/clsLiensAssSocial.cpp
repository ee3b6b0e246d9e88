/*
 * Describes the LiensAssSocial table to the shared record code, with NumPatient, at index 3, as
 * the integer key.
 */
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

// SQLInsert called without a number leaves NumPatient out of the statement, even when its accessor
// has set it.
clsLiensAssSocial::clsLiensAssSocial() : ClasseACleEntiere(definition()) {}

}  // namespace common
