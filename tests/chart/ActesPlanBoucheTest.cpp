// Act entry from the chart: the "Acte" buttons open the act windows as the chart sets them, a recorded
// act is listed and drawn, a plan line becomes an act of today.
#include "tests/chart/ChartFixture.h"
#include "tests/support/NumeroPatient.h"

#include "acts/ActeInitialisation.h"
#include "acts/LgActe.h"
#include "acts/ReglesActes.h"
#include "common/programme/ModesLignes.h"
#include "tests/support/Scenario.h"

using acts::ActeInitialisation;
using acts::LgActe;
using common::EtatModesLignes;

namespace charttest {
namespace {

using namespace platform::ui;

// Gives the code CCM a fee entry and one drawing rule per view table, each in its own colour: 255
// for performed acts, 65535 for the plan, 65280 for the initial state. A recorded drawing such as
// "CouronneDent36 255" therefore tells which view's rule was applied, not just that a crown was
// drawn.
class ChartActs : public Chart {
protected:
    // The base SetUp comes first because it builds the practice that the inserts below write to.
    // The line modes and the act state are shared by the whole process, so they are reset here to
    // keep one test's open window from colouring the next.
    void SetUp() override {
        Chart::SetUp();
        common::ReinitialiseModesLignes();
        acts::ReinitialiseEtatActes();
        acts::ChargeFamillesActes();
        Database db(base("Fisoin.mdb"));
        db.execute(
            QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, complet2, codess, "
                           "quantite, Montant, famindex) values (1, 'CCM', 'Couronne', ' ', 'SPR', '1', '120', 8)"));
        regle("Actes", QStringLiteral("CCM"), QStringLiteral("Couronnes"), 255);
        regle("ActeTraitement", QStringLiteral("CCM"), QStringLiteral("Couronnes"), 65535);
        regle("ActeInitialisation", QStringLiteral("CCM"), QStringLiteral("Couronnes"), 65280);
    }
    // Resets the line modes before the base fixture takes the practice down, the reverse of the
    // order in SetUp.
    void TearDown() override {
        common::ReinitialiseModesLignes();
        Chart::TearDown();
    }
    // Gives null when no such window is registered, which the refusal test relies on. The cast is
    // unchecked, so the name looked up must stay that of the LgActe class.
    LgActe* lgActe() { return static_cast<LgActe*>(registre().findByName(QStringLiteral("LgActe"))); }
};

TEST_F(ChartActs, AnActRecordedWithActeIsListedAndDrawnInItsColour) {
    // The session's practitioner code is blanked on purpose: the window must still show "01" in
    // LACP below.
    common::sessionModifiable().codePraticien.clear();
    f->montreActesEnCours();
    chart().Ouvre();
    chart().Command4_Click();
    LgActe* w = lgActe();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Viensde->text(), "PB");
    EXPECT_EQ(w->LACP->text(), "01");
    EXPECT_TRUE(w->txtNumLigneActe->text().isEmpty());
    EXPECT_TRUE(EtatModesLignes.SaisieActeActive && EtatModesLignes.RegleDentsSurCode);
    EXPECT_EQ(EtatModesLignes.CibleRechercheCode, 1);
    EXPECT_EQ(f->basculesActesEnCours, 1);
    // Being modeless, the window leaves Command4_Click free to return, and the test can fill it in
    // directly without an expectModal handler.
    EXPECT_FALSE(w->isModal());
    w->LACodeSoin->setText(QStringLiteral("CCM"));
    w->ladent->setText(QStringLiteral("36"));
    // Cleared after the opening, so that the list checked below holds just what validating the act
    // draws.
    dessins().clear();
    w->cmdValiderActe_Click();
    EXPECT_EQ(compte("Actes.mdb", QStringLiteral("select count(*) from Actes where NumerosDent = '36'")), 1);
    EXPECT_EQ(colonne(chart().ListeACTE, 1), QStringList({"CCM"}));
    // The view shown again (the act drawn), then the performed acts drawn once more.
    EXPECT_EQ(dessins(), QStringList({"CouronneDent36 255", "CouronneDent36 255"}));
    EXPECT_EQ(chart().Label3->caption(), "ACTES");
}

TEST_F(ChartActs, AnInitialStateLineIsAddedModallyAndTheInitialStateRedrawn) {
    chart().Ouvre();
    chart().AfficheInitialisation();
    dessins().clear();
    // The handler has to be registered before Command6_Click: the window is modal, so it is filled
    // in and validated from inside that call, and the checks after it see the finished result.
    services->expectModal(QStringLiteral("ActeInitialisation"), [](Form& fenetre) {
        auto& w = static_cast<ActeInitialisation&>(fenetre);
        EXPECT_EQ(w.Viensde->text(), "PB");
        w.LACodeSoin->setText(QStringLiteral("CCM"));
        w.ladent->setText(QStringLiteral("17"));
        w.cmdValiderActe_Click();
    });
    chart().Command6_Click();
    // A single drawing here, against two for a performed act, and in 65280, the colour of the
    // ActeInitialisation rule.
    EXPECT_EQ(dessins(), QStringList({"CouronneDent17 65280"}));
    EXPECT_EQ(colonne(chart().ListeInitialisation, 4), QStringList({"17"}));
    EXPECT_EQ(chart().Label3->caption(), "INITIALISATION");
}

// Both buttons open the same ActeInitialisation class, so the test uses them one after the other
// and checks that the second does not inherit the first one's destination.
TEST_F(ChartActs, EachActButtonWritesItsOwnViewWhateverIsClickedFirst) {
    chart().Ouvre();
    // The plan's "Acte", modeless: the tooth clicked first fills the tooth and the line goes to the plan.
    chart().AffichePlanTraitement();
    chart().Command1_Click();
    auto* w = static_cast<ActeInitialisation*>(registre().findByName(QStringLiteral("ActeInitialisation")));
    ASSERT_NE(w, nullptr);
    w->LACodeSoin->setText(QStringLiteral("CCM"));
    // Goes through the button's click signal instead of calling a handler, so the connection is
    // tested too. Index 2 is tooth 16 and index 1, used further down, is tooth 17.
    emit w->ListeDts(2)->click();  // 16
    EXPECT_EQ(w->ladent->text(), "16");
    EXPECT_EQ(w->Viensde->text(), "PT");
    dessins().clear();
    emit w->cmdValiderActe->click();
    EXPECT_EQ(compte("Traitement.mdb", QStringLiteral("select count(*) from Actes where NumerosDent = '16'")), 1);
    EXPECT_EQ(colonne(chart().PlanTraite, 4), QStringList({"16"}));
    EXPECT_EQ(dessins(), QStringList({"CouronneDent16 65535"}));
    // The initial state's "Acte", modal, the same clicks: its own file.
    chart().AfficheInitialisation();
    services->expectModal(QStringLiteral("ActeInitialisation"), [](Form& fenetre) {
        auto& a = static_cast<ActeInitialisation&>(fenetre);
        a.LACodeSoin->setText(QStringLiteral("CCM"));
        emit a.ListeDts(1)->click();  // 17
        emit a.cmdValiderActe->click();
    });
    chart().Command6_Click();
    EXPECT_EQ(compte("Initialisation.mdb", QStringLiteral("select count(*) from Actes where NumerosDent = '17'")), 1);
    // The count without a tooth filter matters: it would reach 2 if the plan's act on 16 had also
    // landed in the initial state. The two counts after it check the other files in the same way.
    EXPECT_EQ(compte("Initialisation.mdb", QStringLiteral("select count(*) from Actes")), 1);
    EXPECT_EQ(compte("Traitement.mdb", QStringLiteral("select count(*) from Actes")), 1);
    EXPECT_EQ(compte("Actes.mdb", QStringLiteral("select count(*) from Actes")), 0);
}

// With no patient open (a blank number, one that names nobody, one deleted on another workstation),
// each "Acte" button of the chart tells so and opens nothing: no line of a patient who does not exist.
TEST_F(ChartActs, TheActButtonsRefuseWhenNoPatientIsOpen) {
    // The chart is opened while the patient is still valid, then the current patient is changed
    // under it, so the refusal must come from the buttons and not from the opening.
    chart().Ouvre();
    chart().AffichePlanTraitement();
    const struct {
        const char* cas;
        QString numero;
        bool supprime;
    } cas[] = {{"blank", QStringLiteral(" "), false},
               {"zero", QStringLiteral("0"), false},
               {"nobody has it", QString::number(patient + 40), false},
               {"deleted on another workstation", QString::number(patient), true}};
    // The order of the cases counts: the last one empties TabPat, and nothing puts the patient
    // back afterwards.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        testsupport::enScenario([&] {
            if (c.supprime) Database(base("Patient.mdb")).execute(QStringLiteral("delete from TabPat"));
        });
        testsupport::RendPatientCourant(testsupport::LitNumeroPatientTest(c.numero));
        for (const char* bouton : {"Command4", "Command6", "Command1"}) {
            SCOPED_TRACE(bouton);
            // One message is expected per click and verified straight after it, so a button that
            // stays silent is caught under its own name in the trace.
            services->expectMsgBox(QStringLiteral("Il n'y a de patient sélectionné !"));
            // Wrapped in QByteArray to compare the text; == between two char pointers would
            // compare addresses.
            if (QByteArray(bouton) == "Command4")
                chart().Command4_Click();
            else if (QByteArray(bouton) == "Command6")
                chart().Command6_Click();
            else
                chart().Command1_Click();
            EXPECT_TRUE(services->verify());
            EXPECT_EQ(registre().findByName(QStringLiteral("ActeInitialisation")), nullptr);
            EXPECT_EQ(lgActe(), nullptr);
        }
    }
}

TEST_F(ChartActs, APlanLineBecomesAnActOfTodayAndCancelKeepsIt) {
    // Two lines with different dates and tooth forms: a range in row 1 and a single tooth in row
    // 2. The number of the first is kept to check which line the double click picked.
    const long long l1 = ligne("Traitement.mdb", "20200101", "CCM", "14-16");
    ligne("Traitement.mdb", "20210101", "CCM", "21");
    chart().Ouvre();
    chart().AffichePlanTraitement();
    FlexGrid* g = chart().PlanTraite;
    // Header plus two lines. Asserted, since the setRow calls below depend on it.
    ASSERT_EQ(g->rows(), 3);
    // Cancel: the plan line stays, the chart goes back to its performed acts.
    g->setRow(1);
    chart().PlanTraite_DblClick();
    LgActe* w = lgActe();
    ASSERT_NE(w, nullptr);
    // The chart remembers the plan line by its record number, not by its grid row.
    EXPECT_EQ(chart().plantritligne->text(), QString::number(l1));
    EXPECT_EQ(w->Viensde->text(), "PT");
    // The date is today's in the test practice, not the plan line's 2020-01-01.
    EXPECT_EQ(w->LADateSoin->text(), "15/03/2024");
    EXPECT_EQ(w->LACodeSoin->text(), "CCM");
    // A range goes to ListeDents, whereas the single tooth of the other line goes to ladent, as
    // checked further down.
    EXPECT_EQ(w->ListeDents->text(), "14-16");
    EXPECT_EQ(w->LALibelle->text(), "Couronne");
    w->cmdAnnuler_Click();
    EXPECT_EQ(compte("Traitement.mdb", QStringLiteral("select count(*) from Actes")), 2);
    EXPECT_EQ(chart().Label3->caption(), "ACTES");
    // The close box keeps it too.
    chart().AffichePlanTraitement();
    chart().PlanTraite->setRow(2);
    chart().PlanTraite_DblClick();
    EXPECT_EQ(lgActe()->ladent->text(), "21");
    lgActe()->close();
    EXPECT_EQ(compte("Traitement.mdb", QStringLiteral("select count(*) from Actes")), 2);
    // Validated: an act of today, the plan line gone.
    chart().AffichePlanTraitement();
    // Row 2 is still the line on 21, because neither the cancel nor the close removed anything.
    chart().PlanTraite->setRow(2);
    chart().PlanTraite_DblClick();
    lgActe()->cmdValiderActe_Click();
    // Of the two plan lines, the one on 14-16 is left: validating removes just the line it was
    // opened from.
    EXPECT_EQ(compte("Traitement.mdb", QStringLiteral("select count(*) from Actes")), 1);
    // The act is stored under 20240315, the day of validation, and not under the plan line's
    // 20210101.
    EXPECT_EQ(compte("Actes.mdb", QStringLiteral("select count(*) from Actes where DateActe = '20240315' and "
                                                 "NumerosDent = '21' and CodeSoin = 'CCM'")),
              1);
    EXPECT_EQ(chart().Label3->caption(), "ACTES");
    EXPECT_EQ(colonne(chart().ListeACTE, 4), QStringList({"21"}));
}

}  // namespace
}  // namespace charttest
