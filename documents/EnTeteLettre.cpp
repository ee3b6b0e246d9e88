#include "documents/EnTeteLettre.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "common/documents/ModeleEnTete.h"

namespace documents {

common::ApplicationWord& RafraichitEnTeteLettre() {
    common::ApplicationWord& word = common::FenetrePrincipale->NouvelleApplicationWord();
    const common::Session& s = common::session();
    const common::CellulesEnTete cellules =
        common::LitCellulesEnTete(s.codePraticien, s.patient.numero(), 25, common::EchecEnTete::Passe);
    if (common::RemplitModeleEntete(word,
                                    common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleWord.doc"),
                                    cellules, common::EchecEnTete::Passe, false))
        common::EnregistreModeleEntete(
            word, common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleWord1.doc"), true,
            common::EchecEnTete::Passe);
    return word;
}

}  // namespace documents
