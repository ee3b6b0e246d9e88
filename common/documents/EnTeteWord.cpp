#include "common/documents/EnTeteWord.h"

#include "common/Globals.h"
#include "common/Session.h"
#include "common/documents/ModeleEnTete.h"

namespace common {

void RemplitEnteteWord(ApplicationWord& word, const QString& modele, int lignes) {
    const Session& s = session();
    const CellulesEnTete cellules = LitCellulesEnTete(s.codePraticien, s.patient.numero, lignes);
    // The masters end with the date's cell: a move past it would add a row to the saved model.
    RemplitModeleEntete(word, CheminProgramme + modele, cellules, EchecEnTete::Arrete, false);
}

void EnregistreEnteteWord(ApplicationWord& word, const QString& enregistre) {
    EnregistreModeleEntete(word, CheminProgramme + enregistre, true, EchecEnTete::Arrete);
}

}  // namespace common
