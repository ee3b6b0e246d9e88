// The chart window: opening, the three views, what is drawn and listed, pictures, the tooth filter,
// marks and deletions.
#include "tests/chart/ChartFixture.h"

#include "chart/ImagesDents.h"

#include "platform/fs/Paths.h"

#include "common/programme/EtatCommun.h"
#include "common/programme/clsLogger.h"
#include "tests/support/Scenario.h"

#include <QFile>

using chart::FichierImageDent;
using chart::PlanBouche;
using common::EtatDuCommun;

namespace charttest {
namespace {

using namespace platform::ui;

// Drives the chart window through its own handlers and checks what it draws, lists and deletes. A
// test writes act lines into the Actes, Initialisation and Traitement bases, opens the chart with
// Ouvre, then reads the results from dessins(), which records painter calls in order, and from the
// grids and tooth boxes. The record keeps growing from view to view, so tests clear it before the
// step they measure. The rules laid down in SetUp are shared by the window tests; the last test
// needs no window and compares the tooth pictures directly.
class ChartWindow : public Chart {
protected:
    void SetUp() override {
        // The base fixture comes first, since the rules below are written into the practice it
        // prepares.
        Chart::SetUp();
        regle("Actes", QStringLiteral("CCM"), QStringLiteral("Couronnes"), 255);
        regle("Actes", QStringLiteral("EXT"), QStringLiteral("Extractions"), 0);
        // CCM has a rule in two tables with different colours, so the number after a crown tells
        // which table was used: 255 for a performed act, 65280 for the initial state.
        regle("ActeInitialisation", QStringLiteral("CCM"), QStringLiteral("Couronnes"), 65280);
        regle("ActeInitialisation", QStringLiteral("RAD"), QStringLiteral("Radios"), 16711680);
        regle("ActeTraitement", QStringLiteral("TEN"), QStringLiteral("Tenons"), 8421504);
    }
};

TEST_F(ChartWindow, OpeningDrawsTheInitialStateThenThePerformedActsAndListsTheActsOnly) {
    ligne("Initialisation.mdb", "20230101", "RAD", "46");
    ligne("Actes.mdb", "20240110", "CCM", "36");
    ligne("Actes.mdb", "20240201", "CCM", "21");
    // No tooth here, so this line can only show in the list. Patient 0 stands for the test's own
    // patient, as the three listed rows below confirm.
    ligne("Actes.mdb", "20240301", "SC", "", {}, {}, QStringLiteral("01"), 0, QStringLiteral("C"));
    ligne("Traitement.mdb", "20240401", "TEN", "11");
    ligne("Actes.mdb", "20240115", "CCM", "36", {}, {}, QStringLiteral("01"), 999);  // another patient

    chart().Ouvre();
    // Each entry is a painter call followed by its colour. The initial state comes first, then the
    // acts from oldest to newest; the planned TEN line and patient 999's crown must be absent.
    EXPECT_EQ(dessins(), QStringList({"TraceRadio 46 16711680", "CouronneDent36 255", "CouronneDent21 255"}));
    EXPECT_EQ(chart().Label3->caption(), "ACTES");
    EXPECT_EQ(chart().Label1->caption(), QStringLiteral("Patient n° %1 : Paul DURAND").arg(patient));
    EXPECT_EQ(chart().NumPrat->text(), "01");
    EXPECT_TRUE(chart().ListeACTE->visible());
    EXPECT_TRUE(chart().Command4->visible());
    // These controls belong to the other two views. One left visible would let the user act on a
    // list that is not shown.
    for (Control* c :
         std::initializer_list<Control*>{chart().ListeInitialisation, chart().PlanTraite, chart().Command6,
                                         chart().Command1, chart().cmdSuppression, chart().cmdSuppression2})
        EXPECT_FALSE(c->visible()) << c->name().toStdString();
    // Newest first; the act without a tooth but with a social-security code is listed too.
    FlexGrid* g = chart().ListeACTE;
    // The list runs newest first, the reverse of the drawing order, where a later act has to land
    // on top of an earlier one.
    EXPECT_EQ(colonne(g, 0), QStringList({"01/03/2024", "01/02/2024", "10/01/2024"}));
    EXPECT_EQ(colonne(g, 4), QStringList({"", "21", "36"}));
    EXPECT_EQ(g->formatString(), "^Date |^Code Acte |^Code SS |^Coeff. |^N° Dents |<N°Patient |<N°PRAT ");
    EXPECT_EQ(g->colWidth(0), 1500);
    // The patient and practitioner columns are hidden by a zero width, so their values stay in the
    // grid for code that reads them.
    EXPECT_EQ(g->colWidth(5), 0);
    EXPECT_EQ(g->colWidth(6), 0);
}

TEST_F(ChartWindow, EachViewShowsItsOwnLinesOverTheInitialState) {
    ligne("Initialisation.mdb", "20230101", "RAD", "46");
    ligne("Initialisation.mdb", "20230301", "CCM", "17");
    ligne("Initialisation.mdb", "20230401", "XX", "");  // no tooth: neither listed nor drawn
    ligne("Actes.mdb", "20240110", "CCM", "36");
    ligne("Traitement.mdb", "20240501", "TEN", "11");
    ligne("Traitement.mdb", "20240401", "TEN", "12");
    chart().Ouvre();

    // Opening has already drawn the acts view, so the record is emptied to hold this view's calls
    // alone.
    dessins().clear();
    chart().AfficheInitialisation();
    // Crown 17 takes the initial-state colour 65280, not the 255 of performed acts. Drawing runs
    // oldest first, although the list below shows 17 before 46.
    EXPECT_EQ(dessins(), QStringList({"TraceRadio 46 16711680", "CouronneDent17 65280"}));
    EXPECT_EQ(chart().Label3->caption(), "INITIALISATION");
    EXPECT_TRUE(chart().ListeInitialisation->visible() && chart().Command6->visible() &&
                chart().cmdSuppression2->visible());
    EXPECT_FALSE(chart().ListeACTE->visible());
    EXPECT_EQ(colonne(chart().ListeInitialisation, 4), QStringList({"17", "46"}));
    // Column 7 carries the line's number in its base, which the deletion test compares with the
    // numbers ligne returned; it is hidden from the user.
    EXPECT_EQ(chart().ListeInitialisation->colWidth(7), 0);

    dessins().clear();
    chart().AffichePlanTraitement();
    // The plan lies over the initial state, and the performed crown on 36 is left out. Tooth 12
    // precedes 11 because its date is earlier, though it was inserted second.
    EXPECT_EQ(dessins(), QStringList({"TraceRadio 46 16711680", "CouronneDent17 65280", "TenonDent12 8421504",
                                      "TenonDent11 8421504"}));
    EXPECT_EQ(chart().Label3->caption(), "PLAN DE TRAITEMENT");
    // Oldest first, with the amount.
    EXPECT_EQ(colonne(chart().PlanTraite, 4), QStringList({"12", "11"}));
    EXPECT_EQ(colonne(chart().PlanTraite, 8), QStringList({"20,00", "20,00"}));
    EXPECT_EQ(chart().PlanTraite->colWidth(8), 1200);

    dessins().clear();
    chart().Acte_Click();
    // Going back to the acts drops the two planned posts: a view is drawn afresh over the initial
    // state, not added to the previous one.
    EXPECT_EQ(dessins(), QStringList({"TraceRadio 46 16711680", "CouronneDent17 65280", "CouronneDent36 255"}));
}

// A material's colour wins over the rule's, but only where the line's practitioner has that
// material. Or on 36 gives 65535; Ac on 37 is known only to 02, so the rule's 255 stands; for 02,
// Ac on 46 gives 333, while Or on 47 falls back to that practitioner's own rule, 111.
TEST_F(ChartWindow, EachLineTakesItsPractitionersRuleAndItsMaterialColour) {
    regle("Actes", QStringLiteral("CCM"), QStringLiteral("Couronnes"), 111, QStringLiteral("02"));
    regle("Actes", QStringLiteral("OBT"), QStringLiteral("Obturation 2 canaux"), 222);
    matiere("Matières", QStringLiteral("Or"), 65535);
    matiere("Matières", QStringLiteral("Ac"), 333, QStringLiteral("02"));
    ligne("Actes.mdb", "20240101", "CCM", "36", QStringLiteral("Or"));
    ligne("Actes.mdb", "20240102", "CCM", "37", QStringLiteral("Ac"));
    ligne("Actes.mdb", "20240103", "CCM", "46", QStringLiteral("Ac"), {}, QStringLiteral("02"));
    ligne("Actes.mdb", "20240104", "CCM", "47", QStringLiteral("Or"), {}, QStringLiteral("02"));
    ligne("Actes.mdb", "20240105", "OBT", "45");
    ligne("Actes.mdb", "20240106", "CCM", "26", {}, {}, QStringLiteral("03"));  // no rule for 03
    chart().Ouvre();
    EXPECT_EQ(dessins(), QStringList({"CouronneDent36 65535", "CouronneDent37 255", "CouronneDent46 333",
                                      "CouronneDent47 111", "Obturation1faceDent45 222"}));
    // One header and six lines: the act of practitioner 03 is listed although it has no rule to
    // draw it.
    EXPECT_EQ(chart().ListeACTE->rows(), 7);
    // These two fields keep the colour and tooth of the last act drawn, so they show 45 and not
    // the undrawn 26.
    EXPECT_EQ(chart().VarCouleur->text(), "222");
    EXPECT_EQ(chart().NumeroDent->text(), "45");
}

TEST_F(ChartWindow, PicturesAreReloadedAtEachViewButNotAtASecondOpening) {
    ligne("Actes.mdb", "20240110", "CCM", "36");
    chart().Ouvre();
    PictureBox* d36 = chart().Dent(36);
    // The drawing layer is transparent where nothing is painted, so one pixel's alpha tells
    // whether a mark is there. A null layer means nothing was drawn and is tested first.
    const auto dessine = [](PictureBox* b) {
        const QImage l = b->drawing();
        return !l.isNull() && l.pixelColor(5, 100).alpha() > 0;
    };
    EXPECT_TRUE(dessine(d36));
    const QImage plain(platform::fs::nativePath(FichierImageDent(QStringLiteral("Dents"), QStringLiteral("36"))));
    EXPECT_EQ(d36->picture().size(), plain.size());
    // Lower boxes such as 36 are taller than upper ones such as 16, and each picture must fit its
    // own box.
    EXPECT_EQ(d36->picture().height(), 156);
    EXPECT_EQ(chart().Dent(16)->picture().height(), 144);
    EXPECT_EQ(d36->borderStyle(), 0);
    // An extraction after the crown replaces the picture and so the crown.
    ligne("Actes.mdb", "20240210", "EXT", "36");
    chart().Ouvre();
    EXPECT_FALSE(dessine(d36));
    // An extraction changes the picture itself instead of calling a painter, so the picture is
    // compared with its file.
    EXPECT_EQ(d36->picture(),
              QImage(platform::fs::nativePath(FichierImageDent(QStringLiteral("Extractions"), QStringLiteral("36")))));
    // The initial-state view alone: a clean plain picture.
    chart().AfficheInitialisation();
    EXPECT_FALSE(dessine(d36));
    EXPECT_EQ(d36->picture(), plain);
    // After "&Quitter", the next opening loads the window again.
    chart().menuActe_Click();
    EXPECT_FALSE(registre().isLoaded<PlanBouche>());
    dessins().clear();
    chart().Ouvre();
    // Only the crown is recorded, since the extraction makes no painter call; its effect is
    // checked on the picture below.
    EXPECT_EQ(dessins(), QStringList({"CouronneDent36 255"}));
    // The box is fetched again because d36 came from the window that has just been unloaded.
    EXPECT_EQ(chart().Dent(36)->picture(),
              QImage(platform::fs::nativePath(FichierImageDent(QStringLiteral("Extractions"), QStringLiteral("36")))));
    EXPECT_FALSE(dessine(chart().Dent(36)));
}

TEST_F(ChartWindow, BadLinesAreListedNotDrawnAndTheRestIsDrawn) {
    regle("Actes", QStringLiteral("PAR"), QStringLiteral("Partiels"), 5);
    regle("Actes", QStringLiteral("ZZZ"), QStringLiteral("Inconnu"), 5);
    // Each of the first five lines fails in its own way: a range given to a crown, a tooth the
    // chart lacks, a leading space, a type that lies on no tooth, and an unknown type. The sixth
    // is good and must still be drawn.
    ligne("Actes.mdb", "20240101", "CCM", "14-16");
    ligne("Actes.mdb", "20240102", "CCM", "51");
    ligne("Actes.mdb", "20240103", "CCM", " 36");
    ligne("Actes.mdb", "20240104", "PAR", "36");
    ligne("Actes.mdb", "20240105", "ZZZ", "36");
    ligne("Actes.mdb", "20240106", "CCM", "21");
    // A plain picture that cannot be read leaves its box white; the others stay.
    QFile::remove(platform::fs::nativePath(FichierImageDent(QStringLiteral("Dents"), QStringLiteral("11"))));
    EtatDuCommun.JournalAppli->LogFile(QStringLiteral("C:\\Molvex.log"));
    EtatDuCommun.JournalAppli->LogLevel(3);
    ASSERT_TRUE(EtatDuCommun.JournalAppli->BeginLogging());
    chart().Ouvre();
    dessins().clear();
    chart().Acte_Click();
    // The log is stopped before it is read back, and released because EtatDuCommun is shared
    // beyond this test.
    EtatDuCommun.JournalAppli->StopLogging();
    EtatDuCommun.JournalAppli.reset();
    EXPECT_EQ(dessins(), QStringList({"CouronneDent21 255"}));
    QFile journal(platform::fs::nativePath(QStringLiteral("C:\\Molvex.log")));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(journal.readAll());
    EXPECT_TRUE(trace.contains(QStringLiteral("Acte non dessiné;")) && trace.contains(QStringLiteral("14-16")) &&
                trace.contains(QStringLiteral("51;")));
    // The teeth are shown twice, by Ouvre and by Acte_Click, yet the unreadable picture is
    // reported once.
    EXPECT_EQ(trace.count(QStringLiteral("Image de dent illisible")), 1);
    EXPECT_EQ(chart().ListeACTE->rows(), 7);
    // 16777215 is 0xFFFFFF, full red, green and blue: the white of a box without a picture.
    EXPECT_EQ(chart().Dent(11)->point(5, 5), 16777215);
    EXPECT_FALSE(chart().Dent(12)->picture().isNull());
}

TEST_F(ChartWindow, WithoutACurrentPatientTheViewsAreEmpty) {
    ligne("Actes.mdb", "20240110", "CCM", "36");
    testsupport::RendPatientCourant(std::nullopt);
    chart().Ouvre();
    EXPECT_TRUE(dessins().isEmpty());
    // Only the header row remains.
    EXPECT_EQ(chart().ListeACTE->rows(), 1);
}

TEST_F(ChartWindow, TheToothFilterWithoutACurrentPatientSaysSoAndHidesTheLists) {
    chart().Ouvre();
    testsupport::RendPatientCourant(std::nullopt);
    // The message is announced beforehand because it appears during the click itself.
    services->expectMsgBox(QStringLiteral("Erreur de récupération du Patient !\nVeuillez relancer Molvex."));
    chart().Dent_Click(36);
    EXPECT_FALSE(chart().ListeACTE->visible());
    chart().Dent_Click(36);  // no list shown: nothing more
    EXPECT_FALSE(chart().ListeACTE->visible());
}

TEST_F(ChartWindow, TheToothFilterListsTheCurrentPatientsLinesOfThatToothOnly) {
    ligne("Actes.mdb", "20240110", "CCM", "36");
    ligne("Actes.mdb", "20240210", "CCM", "36");
    // A range that includes 36 is not a line of tooth 36: the filter compares the whole tooth
    // text.
    ligne("Actes.mdb", "20240310", "CCM", "35-36");
    ligne("Actes.mdb", "20240410", "CCM", "21");
    ligne("Actes.mdb", "20240510", "CCM", "36", {}, {}, QStringLiteral("01"), 999);
    // The practice row names another patient: the main window's patient is the one filtered.
    {
        Database db(base("Param.mdb"));
        testsupport::enScenario([&] { db.execute(QStringLiteral("update Cabinet set retienpatient = 999")); });
    }
    chart().Ouvre();
    dessins().clear();
    chart().Dent_Click(36);
    // Filtering changes the list only; the drawing stays as it was.
    EXPECT_TRUE(dessins().isEmpty());
    EXPECT_EQ(colonne(chart().ListeACTE, 0), QStringList({"10/02/2024", "10/01/2024"}));
    EXPECT_TRUE(chart().ListeACTE->visible());
    EXPECT_EQ(chart().Label3->caption(), "ACTES");

    ligne("Traitement.mdb", "20240101", "TEN", "36");
    ligne("Traitement.mdb", "20230101", "TEN", "36");
    chart().AffichePlanTraitement();
    // A row is marked before filtering, to check that the reload drops the mark.
    chart().PlanTraite->setRow(1);
    chart().PlanTraite_Click();
    chart().Dent_Click(36);
    EXPECT_EQ(colonne(chart().PlanTraite, 0), QStringList({"01/01/2023", "01/01/2024"}));
    EXPECT_EQ(chart().PlanTraite->cols(), 9);
    // The reloaded list has no marks.
    EXPECT_NE(chart().PlanTraite->model()->cell(1, 0).back, 65535);
}

TEST_F(ChartWindow, RowsAreMarkedAndUnmarkedAndSuppDeletesTheMarkedLines) {
    const long long a = ligne("Initialisation.mdb", "20230101", "CCM", "11");
    const long long b = ligne("Initialisation.mdb", "20230201", "CCM", "12");
    const long long c = ligne("Initialisation.mdb", "20230301", "CCM", "13");
    chart().Ouvre();
    chart().AfficheInitialisation();
    FlexGrid* g = chart().ListeInitialisation;
    ASSERT_EQ(g->rows(), 4);
    auto clic = [&](int r) {
        // The click handler works on the grid's current row, so the row is set first.
        g->setRow(r);
        chart().ListeInitialisation_Click();
    };
    clic(1);
    EXPECT_EQ(g->model()->cell(1, 0).back, 65535);
    // The mark covers the row, not just the clicked cell; 65535 is the marking colour and 16777215
    // the plain white.
    EXPECT_EQ(g->model()->cell(1, 4).back, 65535);
    clic(1);
    EXPECT_EQ(g->model()->cell(1, 0).back, 16777215);
    // Row 1 has been marked and unmarked, so this third click leaves it marked.
    clic(1);
    clic(3);
    // "Supp." with the newest (13) and the oldest (11) marked.
    EXPECT_EQ(colonne(g, 7), QStringList({QString::number(c), QString::number(b), QString::number(a)}));
    // The header marked too: passed over.
    g->model()->setBack(0, 0, 65535);
    chart().cmdSuppression2_Click();
    EXPECT_EQ(compte("Initialisation.mdb", QStringLiteral("select count(*) from Actes")), 1);
    EXPECT_EQ(colonne(g, 4), QStringList({"12"}));
    EXPECT_NE(g->model()->cell(1, 0).back, 65535);
    EXPECT_EQ(chart().Label3->caption(), "INITIALISATION");
    // Nothing marked: nothing deleted, the view shown again.
    chart().cmdSuppression2_Click();
    EXPECT_EQ(compte("Initialisation.mdb", QStringLiteral("select count(*) from Actes")), 1);
}

TEST_F(ChartWindow, ADoubleClickOnAnEmptyPlanOpensNothing) {
    chart().Ouvre();
    chart().AffichePlanTraitement();
    // With no line in the plan, the current row can only be the header.
    chart().PlanTraite->setRow(0);
    chart().PlanTraite_DblClick();
    EXPECT_EQ(registre().findByName(QStringLiteral("LgActe")), nullptr);
}

}  // namespace
}  // namespace charttest

TEST(ImagesDents, EachStateHasItsOwnPicture) {
    const QStringList etats = {QStringLiteral("Dents"),    QStringLiteral("Bridges"),  QStringLiteral("Extractions"),
                               QStringLiteral("Implants"), QStringLiteral("Agénésie"), QStringLiteral("Incluses")};
    for (int dent : {11, 36}) {
        // Starting j after i compares each pair once: six states give 15 pairs for a tooth.
        for (int i = 0; i < etats.size(); ++i)
            for (int j = i + 1; j < etats.size(); ++j)
                EXPECT_NE(chart::DessineImageDent(dent, etats[i]), chart::DessineImageDent(dent, etats[j]))
                    << dent << ' ' << etats[i].toStdString() << ' ' << etats[j].toStdString();
    }
}
