/*
 * Hands the patient to ProImage over a DDE link: Text1 holds the record and Text3 carries the
 * conversation. The order counts: close the old link, set topic and item, fill Text1, open the
 * link, then execute.
 */
#include "imaging/ProImage.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/passerelles/Imagerie.h"
#include "imaging/Signalement.h"
#include "imaging/TableImagerie.h"
#include "platform/db/DbError.h"

namespace imaging {

QString EnregistrementProImage(long long numero, const QString& nom, const QString& prenom) {
    // The number is filled in before the names are joined, so a "%1" in a name stays plain text.
    // Numbers over nine digits are not cut.
    return QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QLatin1Char(',') + prenom + QLatin1Char(',') + nom +
           QStringLiteral(",1/1/97,F,a,a,a,10523");
}

QString CommandeProImage(const QString& enregistrement) { return QStringLiteral("Image,") + enregistrement; }


void BrancheProImage(const ContexteLancement& c) {
    if (!common::FenetrePrincipale) return;
    common::LienDde& text3 = common::FenetrePrincipale->lienImagerie(common::ControleLien::Text3);
    common::LienDde& text1 = common::FenetrePrincipale->lienImagerie(common::ControleLien::Text1);
    try {
        text3.LinkMode(0);  // closes the conversation an earlier launch left open
    } catch (const platform::db::DbError&) {
    }
    text3.LinkTopic(SujetProImage);
    text3.LinkItem(ArticleProImage);
    text1.LinkData(EnregistrementProImage(c.numero, c.nomPatient, c.prenomPatient));
    const QString entree = NomEntreeImagerie(ChoixProImage);
    // A ProImage that answers is used as it is; it is started only otherwise. The start is tested
    // before the link, so that a program that did not start is not reported as one that did not
    // answer.
    if (!common::OuvreLienProImage()) {
        const common::LancementProImage l = common::LanceProImage();
        if (l.demarrage != platform::ui::StartResult::Started) {
            SignalePatientNonTransmis(entree, RaisonEchecDemarrage(l.chemin, l.demarrage));
            return;
        }
        if (!l.lienOuvert) {
            SignalePatientNonTransmis(entree, RaisonSansReponse);
            return;
        }
    }
    try {
        text3.LinkExecute(CommandeProImage(text1.LinkData()));
    } catch (const platform::db::DbError&) {
        SignalePatientNonTransmis(entree, RaisonSansReponse);
    }
}

}  // namespace imaging
