/*
 * Sends the patient to VixWin over a DDE link held by the main window's hidden labels. One attempt
 * is made at once; if it fails, the program is started and the same attempt is repeated within a
 * bound, and if it succeeds, the program is started afterwards.
 */
#include "imaging/VixWin.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/textes/Texte.h"
#include "imaging/AutresProgrammes.h"
#include "platform/db/DbError.h"

namespace imaging {

// The width of 6 is a minimum: 42 gives "000042" and 1234567 keeps its seven digits.
QString TexteVixWin(const QString& nom, const QString& prenom, long long numero) {
    return common::AjusteLongueur(nom, 30) + QLatin1Char(' ') + common::AjusteLongueur(prenom, 30) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')) + QLatin1Char(' ');
}


void BrancheVixWin(const ContexteLancement& c) {
    // The labels belong to the main window, so without it nothing is sent or started.
    if (!common::FenetrePrincipale) return;
    common::LienDde& nomH = common::FenetrePrincipale->lienImagerie(common::ControleLien::NomH);
    common::LienDde& prenomH = common::FenetrePrincipale->lienImagerie(common::ControleLien::PrenomH);
    const auto tentative = [&] {
        try {
            nomH.LinkData(common::AjusteLongueur(c.nomPatient, 30));
            prenomH.LinkData(common::AjusteLongueur(c.prenomPatient, 30));
            // The two padded names are read back from the labels and joined in NomH, the label
            // that pokes, so it must hold the full text before LinkPoke.
            nomH.LinkData(nomH.LinkData() + QLatin1Char(' ') + prenomH.LinkData() + QLatin1Char(' ') +
                          QStringLiteral("%1").arg(c.numero, 6, 10, QLatin1Char('0')) + QLatin1Char(' '));
            // The link of an earlier attempt or launch is closed before the label takes its topic.
            nomH.LinkMode(0);
            nomH.LinkTopic(SujetVixWin);
            nomH.LinkItem(ArticleVixWin);
            nomH.LinkMode(2);
            nomH.LinkPoke();
            return Essai::Reussi;
        } catch (const platform::db::DbError&) {
            return Essai::Occupe;
        }
    };
    if (tentative() == Essai::Occupe) {
        // VixWin is started once; its link is tried again until it answers, within the bound.
        if (!DemarreOuSignale(QStringLiteral("VixWin"), ProgrammeVixWin, platform::ui::WindowStyle::Maximised)) return;
        RelanceOuSignale(Attentes().conversation, QStringLiteral("VixWin"), RaisonSansReponse, tentative);
        return;
    }
    // Reached only after a successful first attempt, as the other path has returned.
    DemarreProgramme(ProgrammeVixWin, platform::ui::WindowStyle::Maximised);
}

}  // namespace imaging
