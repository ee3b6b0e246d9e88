/*
 * Fills and stores the quote letterhead by passing the session's practitioner code and patient
 * number to the shared header-template functions, with both paths built from the program folder.
 */
#include "quotes/EnTeteDevis.h"

#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "common/documents/ModeleEnTete.h"

namespace quotes {

void RemplitEnteteDevis(common::ApplicationWord& word) {
    const common::Session& s = common::session();
    const common::CellulesEnTete cellules = common::LitCellulesEnTete(s.codePraticien, s.patient.numero(), 15);
    common::RemplitModeleEntete(word,
                                common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleDevis.doc"),
                                cellules, common::EchecEnTete::Arrete);
}

void EnregistreEnteteDevis(common::ApplicationWord& word) {
    // The target differs from the file filled above, so the master is not the file written.
    common::EnregistreModeleEntete(
        word, common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleDevis1.doc"), true);
}

}  // namespace quotes
