#include "common/enregistrements/clsAlarme.h"

namespace common {

using enregistrement::Genre;

const enregistrement::Definition& clsAlarme::definition() {
    static const enregistrement::Definition d{
        "Alarme",
        {
            {"CodePraticien", Genre::Texte},
            {"DateAlarme", Genre::Texte},
            {"DateAlarmeInver", Genre::Texte},
            {"DateCréation", Genre::Texte},
            {"Description", Genre::Texte},
            {"IdAlarme", Genre::Entier},
            {"NumPatient", Genre::Entier},
        },
        5,
        false,
        "",
    };
    return d;
}

clsAlarme::clsAlarme() : e_(definition()) {}

bool clsAlarme::SQLSelect(std::int32_t lngIdAlarme) {
    if (lngIdAlarme != 0) IdAlarme(lngIdAlarme);
    return e_.SQLSelect();
}

bool clsAlarme::SQLInsert(std::int32_t lngIdAlarme) {
    if (lngIdAlarme != 0) IdAlarme(lngIdAlarme);
    return e_.SQLInsert(lngIdAlarme != 0);
}

bool clsAlarme::SQLUpdate(std::int32_t lngIdAlarme) {
    if (lngIdAlarme != 0) IdAlarme(lngIdAlarme);
    return e_.SQLUpdate();
}

bool clsAlarme::SQLDelete(std::int32_t lngIdAlarme) {
    if (lngIdAlarme != 0) IdAlarme(lngIdAlarme);
    return e_.SQLDelete();
}

}  // namespace common
