// Tried as a new user would: Molvex started on a practice whose chart settings the test writes, the chart
// opened from the main window, an act recorded on a tooth with "Acte", listed and drawn in the act's
// colour, the views switched. With MOLVEX_CAPTURES set, each view goes to that folder as a picture.
#include "tests/mainwindow/DemarrageFixture.h"

#include "acts/LgActe.h"
#include "chart/ImagesDents.h"
#include "chart/PlanBouche.h"
#include "chart/painters/Peintres.h"

#include <QDir>

namespace peintres = chart::peintres;
using acts::LgActe;
using chart::PlanBouche;
using mainwindow::HistoBase;

namespace {

using namespace demarragetest;
using namespace platform::ui;

// Saves a picture only when MOLVEX_CAPTURES names a folder. An unset or empty variable returns
// before the window is shown, so an ordinary run writes nothing.
void capture(QWidget& f, const QString& nom) {
    const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES");
    if (dossier.isEmpty()) return;
    QDir().mkpath(dossier);
    f.show();
    // Handles the pending show and layout events, so that the grab renders the window as it stands
    // on screen.
    QCoreApplication::processEvents();
    f.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

class EssaiPlanBouche : public DemarrageMolvex {
protected:
    QStringList dessins;
    void SetUp() override {
        DemarrageMolvex::SetUp();
        chart::EcritImagesDents(QStringLiteral("C:\\Molvex"));
        // Painters standing in for those still to come: each fills the crown of its tooth in the colour
        // it is given, and says what it was asked.
        using namespace chart::peintres;
        ReinitialiseRegistre();
        for (int f = 0; f <= static_cast<int>(Forme::Radio); ++f)
            Registre().enregistreToutes(static_cast<Forme>(f), [this, f](ToothCanvas& t, Couleur c, int dent) {
                dessins << NomPeintre(static_cast<Forme>(f), dent) + QLatin1Char(' ') + QString::number(c);
                // Tooth numbers below 30 are in the upper jaw, with the crown at the bottom of the
                // picture: tooth 26 is filled on rows 84 to 127, tooth 46 on rows 12 to 54.
                const bool haute = dent < 30;
                for (int y = haute ? 84 : 12; y < (haute ? 128 : 55); ++y) t.run(6, 30, y, c);
            });
    }
    void TearDown() override {
        peintres::ReinitialiseRegistre();
        DemarrageMolvex::TearDown();
    }
};

TEST_F(EssaiPlanBouche, ANewUserOpensTheChartRecordsAnActAndSwitchesViews) {
    const long long n = ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("20/05/1990"));
    execute(QStringLiteral("Param.MDB"), QStringLiteral("update Cabinet set retienpatient = ?"), {QString::number(n)});
    execute(QStringLiteral("Fisoin.mdb"),
            QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, complet2, codess, quantite, "
                           "Montant, famindex) values (1, 'HBLD036', 'Couronne céramo-métallique', ' ', 'SPR', '1', "
                           "'500', 8)"));
    // Both codes get the same rule in all three tables, so a crown's colour is 255 whichever of
    // them a view reads.
    for (const char* table : {"Actes", "ActeInitialisation", "ActeTraitement"}) {
        execute(QStringLiteral("paramplanbouche.mdb"),
                QStringLiteral("insert into %1 (code, NumPrat, TypeActe, couleur) values ('HBLD036', '01', "
                               "'Couronnes', 255)")
                    .arg(QString::fromUtf8(table)));
        execute(QStringLiteral("paramplanbouche.mdb"),
                QStringLiteral("insert into %1 (code, NumPrat, TypeActe, couleur) values ('EXT', '01', "
                               "'Extractions', 0)")
                    .arg(QString::fromUtf8(table)));
    }
    // Writes one act of patient n. The values are bound in the order of the columns, tooth before
    // code, while the parameters take the code first.
    auto ligne = [&](const char* base, const char* date, const char* code, const char* dent) {
        execute(QString::fromUtf8(base),
                QStringLiteral("insert into Actes (DateActe, Heure, Libellé, CodeSecu, Coefficient, MontantEuros, "
                               "NumPatient, NumPraticien, NumerosDent, CodeSoin) values (?, '100000', 'Acte', "
                               "'SPR', '1', '500,00', ?, '01', ?, ?)"),
                {QString::fromUtf8(date), n, QString::fromUtf8(dent), QString::fromUtf8(code)});
    };
    ligne("Initialisation.mdb", "20250101", "EXT", "18");
    ligne("Initialisation.mdb", "20250101", "HBLD036", "26");
    ligne("Traitement.mdb", "20260401", "HBLD036", "46");

    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    // Emitting click() runs the connected handlers even on a disabled button, so the enabled state
    // needs its own check.
    ASSERT_TRUE(h->Btn_PlanBouche->enabled());
    emit h->Btn_PlanBouche->click();
    PlanBouche* chart = registre->loaded<PlanBouche>();
    ASSERT_NE(chart, nullptr);
    // Of the three acts written above, only the crown on 26 reaches a painter on opening: the
    // extraction of 18 calls none, and the planned crown on 46 is not drawn in this view.
    EXPECT_EQ(dessins, QStringList({"CouronneDent26 255"}));
    EXPECT_EQ(chart->Label1->caption(), QStringLiteral("Patient n° %1 : Jean DUPONT").arg(n));
    capture(*chart, QStringLiteral("plan-bouche-1-actes"));

    emit chart->Command4->click();
    auto* acte = static_cast<LgActe*>(registre->findByName(QStringLiteral("LgActe")));
    ASSERT_NE(acte, nullptr);
    acte->LACodeSoin->setText(QStringLiteral("HBLD036"));
    acte->ladent->setText(QStringLiteral("36"));
    // Emptied so that the check below sees only what is drawn once the act is validated.
    dessins.clear();
    emit acte->cmdValiderActe->click();
    EXPECT_EQ(chart->ListeACTE->textMatrix(1, 1), "HBLD036");
    EXPECT_EQ(chart->ListeACTE->textMatrix(1, 4), "36");
    EXPECT_TRUE(dessins.contains(QStringLiteral("CouronneDent36 255")));
    capture(*chart, QStringLiteral("plan-bouche-2-acte-enregistre"));

    emit chart->btn_initialisation->click();
    EXPECT_EQ(chart->Label3->caption(), "INITIALISATION");
    // Two acts were written to Initialisation.mdb; the third row is the heading, row 0, which is
    // why the first act is read at row 1 elsewhere.
    EXPECT_EQ(chart->ListeInitialisation->rows(), 3);
    capture(*chart, QStringLiteral("plan-bouche-3-initialisation"));
    emit chart->btn_plantraitement->click();
    EXPECT_EQ(chart->Label3->caption(), "PLAN DE TRAITEMENT");
    EXPECT_EQ(chart->PlanTraite->textMatrix(1, 4), "46");
    capture(*chart, QStringLiteral("plan-bouche-4-plan-de-traitement"));
    emit chart->Dent(46)->click();
    capture(*chart, QStringLiteral("plan-bouche-5-filtre-dent-46"));
    emit chart->menuActe->click();
    // The chart is unloaded by this click, so the chart pointer must not be used from here on.
    EXPECT_FALSE(registre->isLoaded<PlanBouche>());
}

}  // namespace
