/*
 * Renews the letter header by checking the master document, filling it with the cells of the
 * session's practitioner and patient, and saving the result under another name.
 */
#include "documents/EnTeteLettre.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "common/documents/ModeleEnTete.h"
#include "platform/fs/Paths.h"
#include "platform/word/WordDocument.h"

namespace documents {

common::ApplicationWord& RafraichitEnTeteLettre(QString* refus) {
    common::ApplicationWord& word = common::FenetrePrincipale->NouvelleApplicationWord();
    const QString maitre = common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleWord.doc");
    // A master that lost a bookmark the header writes through is refused whole: no header is made.
    if (platform::word::WordDocument d; !common::OuvreEnTeteVerifie(d, maitre, refus) && refus &&
                                        platform::fs::fileExists(platform::word::docxName(maitre)))
        return word;
    // A failed check also gets here when refus is null or the master file does not exist. Clearing
    // the text lets the caller read an empty refus as not refused.
    if (refus) refus->clear();
    const common::Session& s = common::session();
    const common::CellulesEnTete cellules =
        common::LitCellulesEnTete(s.codePraticien, s.patient.numero(), 25, common::EchecEnTete::Passe);
    // Nothing is saved unless the filling succeeded; the Word application is returned either way.
    if (common::RemplitModeleEntete(word, maitre, cellules, common::EchecEnTete::Passe, false))
        common::EnregistreModeleEntete(
            word, common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleWord1.doc"), true,
            common::EchecEnTete::Passe);
    return word;
}

}  // namespace documents
