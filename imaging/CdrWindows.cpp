#include "imaging/CdrWindows.h"

#include "common/FenetrePrincipale.h"
#include "common/textes/Texte.h"
#include "imaging/AutresProgrammes.h"
#include "platform/db/DbError.h"
#include "platform/ui/MousePointer.h"

namespace imaging {

QString EnregistrementCdrWindows(const QString& nom, const QString& prenom, const QString& numero, const QDate& jour) {
    const QString dix(10, QLatin1Char(' '));
    return common::AjusteLongueur(nom, 30) + dix + common::AjusteLongueur(prenom, 30) + dix +
           common::AjusteLongueur(numero, 20) + jour.toString(QStringLiteral("ddMMyy")) + QString(129, QLatin1Char(' '));
}


void BrancheCdrWindows(const ContexteLancement& c) {
    DemarreProgramme(ProgrammeCdrWindows, platform::ui::WindowStyle::Normal);
    platform::ui::setScreenMousePointer(platform::ui::vbDefault);
    if (!common::FenetrePrincipale) return;
    common::LienDde& nomH = common::FenetrePrincipale->lienImagerie(common::ControleLien::NomH);
    nomH.LinkData(EnregistrementCdrWindows(c.nomPatient, c.prenomPatient, c.numeroTexte,
                                           platform::ui::services().now().date()));
    // Each step ignores its failure, as the branch always did: nothing is told.
    const auto etape = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const platform::db::DbError&) {
        }
    };
    etape([&] { nomH.LinkMode(0); });
    nomH.LinkTopic(SujetCdrWindows);
    nomH.LinkItem(ArticleCdrWindows);
    etape([&] { nomH.LinkMode(2); });
    etape([&] { nomH.LinkPoke(); });
    etape([&] { nomH.LinkMode(0); });
}

}  // namespace imaging
