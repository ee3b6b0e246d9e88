#include "imaging/CdrWindows.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/textes/Texte.h"
#include "imaging/AutresProgrammes.h"
#include "imaging/TableImagerie.h"
#include "platform/db/DbError.h"
#include "platform/ui/MousePointer.h"

namespace imaging {

QString EnregistrementCdrWindows(const QString& nom, const QString& prenom, const QString& numero, const QDate& jour) {
    const QString dix(10, QLatin1Char(' '));
    return common::AjusteLongueur(nom, 30) + dix + common::AjusteLongueur(prenom, 30) + dix +
           common::AjusteLongueur(numero, 20) + jour.toString(QStringLiteral("ddMMyy")) + QString(129, QLatin1Char(' '));
}


void BrancheCdrWindows(const ContexteLancement& c) {
    const QString entree = NomEntreeImagerie(ChoixCdrWindows);
    const platform::ui::StartResult demarrage = DemarreProgramme(ProgrammeCdrWindows, platform::ui::WindowStyle::Normal);
    platform::ui::setScreenMousePointer(platform::ui::vbDefault);
    if (!common::FenetrePrincipale) return;
    common::LienDde& nomH = common::FenetrePrincipale->lienImagerie(common::ControleLien::NomH);
    nomH.LinkData(EnregistrementCdrWindows(c.nomPatient, c.prenomPatient, c.numeroTexte,
                                           platform::ui::services().now().date()));
    const auto ferme = [&nomH] {
        try {
            nomH.LinkMode(0);
        } catch (const platform::db::DbError&) {
        }
    };
    // One attempt: the link opened on the record's item, the record poked, the link closed.
    const auto transmet = [&] {
        ferme();
        nomH.LinkTopic(SujetCdrWindows);
        nomH.LinkItem(ArticleCdrWindows);
        try {
            nomH.LinkMode(2);
            nomH.LinkPoke();
        } catch (const platform::db::DbError&) {
            ferme();
            return Essai::Occupe;
        }
        ferme();
        return Essai::Reussi;
    };
    // CDR just started answers once it is up: its link is tried again within the bound. Not started, it
    // may still run from elsewhere: one attempt, then the program is told missing.
    if (demarrage == platform::ui::StartResult::Started)
        RelanceOuSignale(Attentes().conversation, entree, RaisonSansReponse, transmet);
    else if (transmet() != Essai::Reussi)
        SignalePatientNonTransmis(entree, RaisonEchecDemarrage(ProgrammeCdrWindows, demarrage));
}

}  // namespace imaging
