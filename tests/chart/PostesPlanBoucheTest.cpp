// Two workstations on one data folder loading their chart at once: each gets its own patient's lines,
// although both choose their patient through the one TEST row of Actes.mdb.
#include "tests/support/Construction.h"
#include "tests/chart/ChartFixture.h"

#include "chart/VuesPlanBouche.h"
#include "schema/Practice.h"
#include "tests/support/Modele.h"

#include <QProcess>

namespace charttest {
namespace {

// Loads one patient's chart over and over while a second process does the same for another patient
// on the same data. Each loading chooses its patient through a shared row, so a mix-up would show
// as a wrong line count or patient number.
TEST_F(Chart, TwoWorkstationsLoadingAtOnceEachGetTheirOwnPatient) {
    schema::PracticeSetup poste;
    poste.folders = {QStringLiteral("C:\\Poste2"), QStringLiteral("C:\\Molvex")};
    poste.workstationOnly = true;
    testsupport::CreePratique(poste);
    const long long autre = testsupport::ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"));
    for (int i = 0; i < 5; ++i) ligne("Actes.mdb", QStringLiteral("2024010%1").arg(i + 1), "CCM", "36");
    // Five lines against three: the counts differ, so a loading that took the other patient's
    // lines fails on the count.
    for (int i = 0; i < 3; ++i)
        ligne("Actes.mdb", QStringLiteral("2024020%1").arg(i + 1), "CCM", "21", {}, {}, QStringLiteral("01"), autre);
    QProcess autrePoste;
    // The worker gets its own folder, the other patient, and the figures 40 and 3, matching the
    // loop and the lines above.
    autrePoste.start(testsupport::programme(CHART_WORKER),
                     {QStringLiteral("C:\\Poste2"), QString::number(autre), QStringLiteral("40"), QStringLiteral("3")});
    ASSERT_TRUE(autrePoste.waitForStarted());
    for (int i = 0; i < 40; ++i) {
        const chart::VuePlanBoucheChargee v =
            chart::ChargeVuePlanBouche(common::VuePlanBouche::Actes, testsupport::NumeroPatientTest(patient));
        const chart::GrillePlanBouche g = chart::LitGrillePlanBouche(common::VuePlanBouche::Actes);
        ASSERT_EQ(v.lignes, 5);
        ASSERT_EQ(g.lignes.size(), 5u);
        // Column 5 holds the patient number.
        for (const QStringList& l : g.lignes) ASSERT_EQ(l.value(5).toLongLong(), patient);
    }
    ASSERT_TRUE(autrePoste.waitForFinished(60000));
    EXPECT_EQ(autrePoste.exitCode(), 0) << autrePoste.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace charttest
