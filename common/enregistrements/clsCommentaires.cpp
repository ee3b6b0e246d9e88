/*
 * Describes the history comment table to the base class, which handles the integer key. The 3
 * after the list is the position of NumCommentaire, and the column order must stay that of the
 * accessor indexes in the header.
 */
#include "common/enregistrements/clsCommentaires.h"

namespace common {

using enregistrement::Genre;

const enregistrement::Definition& clsCommentaires::definition() {
    static const enregistrement::Definition d{
        "Commentaires",
        {
            {"DateCommentaire", Genre::Texte},
            {"Heure", Genre::Texte},
            {"Libellé", Genre::Texte},
            {"NumCommentaire", Genre::Entier},
            {"NumDent", Genre::Texte},
            {"NumPatient", Genre::Entier},
            {"NumPraticien", Genre::Entier},
        },
        3,
        false,
        "",
    };
    return d;
}

clsCommentaires::clsCommentaires() : ClasseACleEntiere(definition()) {}

}  // namespace common
