/*
 * Sends Flash-dent two commands over a DDE link, one adding the patient and one choosing it. The
 * link is reused if an earlier launch left it connected; otherwise it is opened, and Flash-dent is
 * started when nothing answers. FlashDentConnecte carries this knowledge between launches and must
 * be cleared whenever the link is dropped.
 */
#include "imaging/FlashDent.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/textes/Texte.h"
#include "imaging/AutresProgrammes.h"
#include "platform/db/DbError.h"
#include "platform/ui/Services.h"

namespace imaging {

// For Bernard Luc: "[addrec(BERNARD,LUC)]" then "[chooserec(BERNARD,LUC)]". The order matters: the
// record is added before it is chosen.
QStringList CommandesFlashDent(const QString& nom, const QString& prenom) {
    const QString patient =
        common::trimSpaces(nom).toUpper() + QLatin1Char(',') + common::trimSpaces(prenom).toUpper() + QStringLiteral(")]");
    return {QStringLiteral("[addrec(") + patient, QStringLiteral("[chooserec(") + patient};
}


namespace {

// Turns the link's exception into a result that can be tested and retried.
bool ouvreLienFlashDent(common::LienDde& lien) {
    try {
        lien.LinkMode(1);
        return true;
    } catch (const platform::db::DbError&) {
        return false;
    }
}

}  // namespace

void BrancheFlashDent(const ContexteLancement& c) {
    if (!common::FenetrePrincipale) return;
    common::LienDde& lien = common::FenetrePrincipale->lienImagerie(common::ControleLien::Antecedants);
    auto& etat = Attentes();
    const QString entree = QStringLiteral("Flash-dent");
    const QStringList commandes = CommandesFlashDent(c.nomPatient, c.prenomPatient);
    bool demarre = false;
    // Two passes at most: a link kept from an earlier launch that no longer answers is dropped and
    // opened again (Flash-dent was closed since).
    for (int passe = 0; passe < 2; ++passe) {
        lien.LinkTopic(SujetFlashDent);
        // Evaluated left to right: a kept link is not reopened, and Flash-dent is started only
        // after an attempt to open has failed. If that attempt succeeds, FlashDentConnecte stays
        // false and the next launch opens the link again.
        if (!etat.FlashDentConnecte && !ouvreLienFlashDent(lien) && !demarre) {
            demarre = true;
            // Flash-dent missing: told, nothing is sent.
            if (!DemarreOuSignale(entree, ProgrammeFlashDent, platform::ui::WindowStyle::Normal, DossierFlashDent)) return;
            const bool ouvert = RelanceOuSignale(etat.conversation, entree, RaisonSansReponse,
                                                 [&] { return ouvreLienFlashDent(lien) ? Essai::Reussi : Essai::Occupe; });
            if (!ouvert) return;
            etat.FlashDentConnecte = true;
        }
        bool envoyees = true;
        for (const QString& commande : commandes) {
            try {
                lien.LinkExecute(commande);
            } catch (const platform::db::DbError&) {
                // Stops at the first failure, so a patient whose addition failed is not then
                // chosen. A second pass sends both commands again.
                envoyees = false;
                break;
            }
        }
        if (envoyees) {
            // Shown only when the link came from an earlier launch, not when it was opened during
            // this one.
            if (etat.FlashDentConnecte && !demarre)
                platform::ui::services().msgBox(MessageFlashDent, platform::ui::vbOKOnly);
            return;
        }
        // A command that did not go through: the link is dropped, and with it the connection.
        const bool ancienLien = etat.FlashDentConnecte && !demarre;
        // Closing a link that is already dead may itself fail; that is ignored, since the link is
        // being given up anyway.
        try {
            lien.LinkMode(0);
        } catch (const platform::db::DbError&) {
        }
        // Cleared only after `ancienLien` has read it. The second pass then starts unconnected, so
        // `ancienLien` is false there and another failure ends with the box.
        etat.FlashDentConnecte = false;
        if (!ancienLien) {
            SignalePatientNonTransmis(entree, RaisonSansReponse);
            return;
        }
    }
}

}  // namespace imaging
