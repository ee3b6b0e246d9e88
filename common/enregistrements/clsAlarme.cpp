/*
 * Describes the reminder table to the base class. List positions matter: the header's accessors
 * address columns by index, and the 5 after the list is the position of the key, IdAlarme.
 */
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

clsAlarme::clsAlarme() : ClasseACleEntiere(definition()) {}

}  // namespace common
