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

clsCommentaires::clsCommentaires() : e_(definition()) {}

bool clsCommentaires::SQLSelect(std::int32_t lngNumCommentaire) {
    if (lngNumCommentaire != 0) NumCommentaire(lngNumCommentaire);
    return e_.SQLSelect();
}

bool clsCommentaires::SQLInsert(std::int32_t lngNumCommentaire) {
    if (lngNumCommentaire != 0) NumCommentaire(lngNumCommentaire);
    return e_.SQLInsert(lngNumCommentaire != 0);
}

bool clsCommentaires::SQLUpdate(std::int32_t lngNumCommentaire) {
    if (lngNumCommentaire != 0) NumCommentaire(lngNumCommentaire);
    return e_.SQLUpdate();
}

bool clsCommentaires::SQLDelete(std::int32_t lngNumCommentaire) {
    if (lngNumCommentaire != 0) NumCommentaire(lngNumCommentaire);
    return e_.SQLDelete();
}

}  // namespace common
