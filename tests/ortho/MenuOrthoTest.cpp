// The orthodontics menu's listing and statistics from the main window, on both layouts: the listing's
// double click makes its patient current through the main window, which keeps its complete history.
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Session.h"
#include "ortho/FeuilleOrtho.h"
#include "ortho/ListingDemEntente.h"
#include "ortho/StatOrtho.h"
#include "tests/mainwindow/DemarrageFixture.h"

namespace orthotest {
namespace {

using mainwindow::HistoBase;
using namespace demarragetest;
using namespace platform::ui;

// Anne is the patient kept in Cabinet and Luc is the one with a request, so the double click has
// to change the current patient. Both passes expect to start on Anne, although the first one ends
// on Luc.
TEST_F(DemarrageMolvex, TheOrthodonticsListingAndStatisticsOpenFromBothLayouts) {
    const long long anne = ajoutePatient(QStringLiteral("Lebrun"), QStringLiteral("Anne"), QStringLiteral("02/05/2012"));
    const long long luc = ajoutePatient(QStringLiteral("D'Artois"), QStringLiteral("Luc"), QStringLiteral("03/04/2013"));
    execute(QStringLiteral("Param.mdb"), QStringLiteral("update Cabinet set retienpatient = ?, TypeCabinet = '2'"),
            {QString::number(anne)});
    execute(QStringLiteral("depOrtho.mdb"),
            QStringLiteral("insert into Feuille (NumPatient, NumGroupe, NumDemande, NumPrat, DateDoc, EstModifiable, "
                           "TraitOrtho, Agnesie) values (?, 1, 1, '01', '20250910', 'O', 'DEBUT', '18 28')"),
            {luc});
    for (QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(ecran.width());
        // Each pass gets its own form registry, installed before the main window starts, so no
        // window of the first layout is found again in the second.
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        HistoBase* h = demarre(ecran);
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->MListingDemEntente->enabled());
        EXPECT_TRUE(h->mStatOrtho->enabled());
        services.expectModal(QStringLiteral("StatOrtho"), [](Form& f) {
            auto& s = static_cast<ortho::StatOrtho&>(f);
            EXPECT_EQ(s.caption(), "Statistiques - Cabinet d'Orthodontie pour le Praticien n° 01");
            // Luc's open request in phase 'DEBUT' is the one counted, under Actif in the first
            // semester.
            EXPECT_EQ(s.GrilleStat->textMatrix(1, 1), "1");
            f.unload();
        });
        h->mStatOrtho->click();

        EXPECT_EQ(h->NumPatientEnCours->text(), QString::number(anne));
        // The complete history is switched on only in the wide layout. The state is noted before
        // the listing opens, to be compared once the patient has changed.
        if (ecran.width() == 1024) h->menuHistoComplet->click();
        const bool complet = common::EtatFenetre.HistoComplet;
        services.expectModal(QStringLiteral("ListingDemEntente"), [&](Form& f) {
            auto& l = static_cast<ortho::ListingDemEntente&>(f);
            // Two rows are the headings and one line. An empty search would also give two, so the
            // name checked next is what proves that the request was found.
            ASSERT_EQ(l.ListingDemande->rows(), 2);
            EXPECT_EQ(l.ListingDemande->textMatrix(1, 1), "D'Artois");
            l.ListingDemande->setRow(1);
            services.expectModal(QStringLiteral("FeuilleOrtho"), [&](Form& r) {
                EXPECT_EQ(common::session().patient.numero(), luc);
                EXPECT_EQ(static_cast<ortho::FeuilleOrtho&>(r).Agnesie->text(), "18 28");
                r.unload();
            });
            emit l.ListingDemande->dblClick();
        });
        // This click returns only after the listing and the request window it started have both
        // closed, so the main window can be read straight away.
        h->MListingDemEntente->click();
        EXPECT_EQ(h->NumPatientEnCours->text(), QString::number(luc));
        EXPECT_EQ(common::EtatFenetre.HistoComplet, complet);
        // Without this check, a history that was never switched on would satisfy the comparison
        // above with false on both sides.
        if (ecran.width() == 1024) {
            EXPECT_TRUE(complet);
        }
        registre->endProgram();
    }
}

}  // namespace
}  // namespace orthotest
