// The unpaid-fees window: its search, marks, reminder keys, reminder text and return to the window.
#include "followup/Impayes.h"
#include "tests/followup/ImpayesFixture.h"

#include <QApplication>
#include <cmath>

using followup::LitTexteRelance;

using followup::Impaye2;

using namespace impayestest;
using platform::ui::form;

namespace {
// One search: regle fills the criteria on a freshly opened window, and attendus is compared with
// the name column, order included. nom labels a failure.
struct Cas {
    const char* nom;
    std::function<void(Impaye2&)> regle;
    QStringList attendus;  // names in grid order
};
}  // namespace

// Every criterion of the search, one data set, one table of cases.
TEST_F(ImpayesTest, SearchCriteriaSelectTheExpectedPatients) {
    // A negative balance is money owed by the patient. The two spellings of the fund serve the
    // "any case" search at the end of the table.
    patient(QStringLiteral("ALBERT"), -30.0, QStringLiteral("20240110"), QStringLiteral("MGEN"));
    patient(QStringLiteral("CZERNY"), -10.0, QStringLiteral("20240110"), QStringLiteral("mgen"));
    patient(QStringLiteral("DANTON"), -5.0);
    patient(QStringLiteral("DUBOIS"), 0.0);
    patient(QStringLiteral("dupont"), 15.0);
    patient(QStringLiteral("D'ARC"), -12.5);
    // A null balance is in none of the expected lists, not even with a threshold that admits
    // credits.
    patient(QStringLiteral("NEANT"), Variant::null());
    patient(QStringLiteral("DEBUT"), -40.0, QStringLiteral("20230101"));  // on the start date
    patient(QStringLiteral("FIN"), -40.0, QStringLiteral("20240315"));    // on the end date
    // Base criteria that most cases start from and then narrow. Option1 at 1 searches without
    // letters; the cases that give letters set it back to 0.
    auto plage = [](Impaye2& w) {
        w.DateDeb->setText(QStringLiteral("01/01/2023"));
        w.DateDer->setText(QStringLiteral("15/03/2024"));
        w.Option1->setValue(1);
    };
    // A threshold t keeps balances up to -t. With 10, CZERNY at -10 stays and DANTON at -5 goes;
    // with -20, dupont at +15 comes in. The "abc" case expects the order in which the patients
    // were created, which puts D'ARC after DUBOIS.
    const std::vector<Cas> cas = {
        {"range after its start, up to its end date included; threshold 0 (balances of 0 and below, sorted)",
         plage,
         {"ALBERT", "CZERNY", "D'ARC", "DANTON", "DUBOIS", "FIN"}},
        {"not seen since: strictly before",
         [](Impaye2& w) {
             // FIN was last seen on this very day and stays out, while DEBUT, excluded by the
             // range search, comes in.
             w.NonVus->setValue(1);
             w.NonVus_Click();
             w.DateNonVus->setText(QStringLiteral("15/03/2024"));
             w.Option1->setValue(1);
         },
         {"ALBERT", "CZERNY", "D'ARC", "DANTON", "DEBUT", "DUBOIS"}},
        {"threshold 10",
         [&](Impaye2& w) { plage(w), w.Montantmin->setText(QStringLiteral("10")); },
         {"ALBERT", "CZERNY", "D'ARC", "FIN"}},
        {"threshold -20 lists credits up to 20",
         [&](Impaye2& w) { plage(w), w.Montantmin->setText(QStringLiteral("-20")); },
         {"ALBERT", "CZERNY", "D'ARC", "DANTON", "DUBOIS", "dupont", "FIN"}},
        {"threshold abc: no sort, threshold 0",
         [&](Impaye2& w) { plage(w), w.Montantmin->setText(QStringLiteral("abc")); },
         {"ALBERT", "CZERNY", "DANTON", "DUBOIS", "D'ARC", "FIN"}},
        {"DU and du",
         [&](Impaye2& w) {
             plage(w);
             w.Option1->setValue(0);
             w.Lettre->setText(QStringLiteral("du"));
             w.Lettre2->setText(QStringLiteral("du"));
             // Admits balances up to 100; with the threshold at 0, dupont at +15 would be missing
             // whatever the letters matched.
             w.Montantmin->setText(QStringLiteral("-100"));
         },
         {"DUBOIS", "dupont"}},
        {"A to CZ: CZE in, DA out",
         [&](Impaye2& w) {
             plage(w);
             w.Option1->setValue(0);
             w.Lettre->setText(QStringLiteral("A"));
             // The end bound covers names that begin with it: CZERNY sorts after the bare string
             // "CZ" and is still expected.
             w.Lettre2->setText(QStringLiteral("CZ"));
         },
         {"ALBERT", "CZERNY"}},
        {"D' finds its names",
         [&](Impaye2& w) {
             plage(w);
             w.Option1->setValue(0);
             // The apostrophe also delimits SQL strings, so a criterion that contains one gets its
             // own case.
             w.Lettre->setText(QStringLiteral("D'"));
             w.Lettre2->setText(QStringLiteral("D'"));
         },
         {"D'ARC"}},
        {"fund, any case",
         [&](Impaye2& w) {
             plage(w);
             w.ListeCaMut->setText(QStringLiteral("MGEN"));
         },
         {"ALBERT", "CZERNY"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Unloading first gives each case a new window; criteria set by the previous case would
        // otherwise still apply. The reference w is therefore taken afterwards.
        form<Impaye2>().unload();
        Impaye2& w = fenetre();
        c.regle(w);
        w.btn_applicrit_Click();
        EXPECT_EQ(colonne(w, 1), c.attendus);
    }
}

TEST_F(ImpayesTest, GridColumnsWidthsReminderAndTotal) {
    const long a = patient(QStringLiteral("ALBERT"), -30.5);
    const long b = patient(QStringLiteral("BERNARD"), -10.0, QStringLiteral("20231231"));
    relance(a, 2, QStringLiteral("20240201"));
    Impaye2& w = cherche();
    // The header row and two patients.
    ASSERT_EQ(w.ListingImpaye->rows(), 3);
    EXPECT_EQ(w.ListingImpaye->formatString(),
              QStringLiteral("^N° |<Nom Patient |<Prénom Patient |^Solde |<Adresse |<Complète |<Code Postal |<Ville "
                             "|^N° Rel.  |^Date Rel. |^Der. Vis."));
    // Widths in twips, 15 to the pixel, rounded to whole pixels: 500 becomes 33 pixels, or 495,
    // and 1000 becomes 67 pixels, or 1005. The four address columns have width 0 but are still
    // filled, as the row check below shows.
    const int largeurs[11] = {500, 1680, 1000, 900, 0, 0, 0, 0, 700, 1100, 1100};
    for (int c = 0; c < 11; ++c)  // whole pixels
        EXPECT_EQ(w.ListingImpaye->colWidth(c), int(std::lround(largeurs[c] / 15.0)) * 15) << c;
    QStringList ligne;
    for (int c = 0; c < 11; ++c) ligne << w.ListingImpaye->textMatrix(1, c);
    EXPECT_EQ(ligne, (QStringList{QString::number(a), "ALBERT", "Jean", "-30,5", "3 place Bellecour", "", "69002",
                                  "Lyon", "2", "01/02/2024", "10/01/2024"}));
    // BERNARD has no reminder record: the grid shows number 0 and the blank date mask rather than
    // empty cells.
    EXPECT_EQ(w.ListingImpaye->textMatrix(2, 0), QString::number(b));
    EXPECT_EQ(w.ListingImpaye->textMatrix(2, 8), "0");
    EXPECT_EQ(w.ListingImpaye->textMatrix(2, 9), "__/__/____");
    EXPECT_EQ(w.ListingImpaye->textMatrix(2, 10), "31/12/2023");
    // 30.5 + 10: the total is the amount owed, shown without the sign of the balances and with a
    // decimal comma.
    EXPECT_EQ(w.txtTotalImpayés->text(), "40,5");
}

TEST_F(ImpayesTest, LatestActPractitionerOnlyAndPatientWithoutActsOut) {
    const long a = patient(QStringLiteral("ALBERT"), -30.0);
    const long b = patient(QStringLiteral("BERNARD"), -10.0);
    patient(QStringLiteral("CHARLES"), -10.0);  // no act
    // ALBERT has an act by 02, but a later one by 01, so the search for 02 must leave him out.
    // Only the last act of a patient counts.
    acte(a, "02");
    acte(a, "01");  // latest: 01
    acte(b, "01");
    acte(b, "02");  // latest: 02
    Impaye2& w = fenetre();
    w.NumPraticien->setText(QStringLiteral("02"));
    w.NumPraticien_Click();
    EXPECT_EQ(w.nompraticien->text(), "Docteur MARTIN Paul");
    w.DateDeb->setText(QStringLiteral("01/01/2000"));
    w.Option1->setValue(1);
    w.btn_applicrit_Click();
    EXPECT_EQ(colonne(w, 1), QStringList{"BERNARD"});
    // The empty entry keeps the name shown and drops the criterion.
    w.NumPraticien->setText(QString());
    w.NumPraticien_Click();
    EXPECT_EQ(w.nompraticien->text(), "Docteur MARTIN Paul");
    w.btn_applicrit_Click();
    // CHARLES, who has no act, is back: acts matter only while a practitioner is chosen.
    EXPECT_EQ(colonne(w, 1), (QStringList{"ALBERT", "BERNARD", "CHARLES"}));
}

TEST_F(ImpayesTest, MissingDatesAndLettersAreRefusedWithTheGridUnchanged) {
    patient(QStringLiteral("ALBERT"), -30.0);
    Impaye2& w = cherche();
    // The window is shown and made active so that activeControl() can tell where a refusal puts
    // the focus.
    w.show();
    QApplication::setActiveWindow(&w);
    const QStringList avant = colonne(w, 1);
    struct Refus {
        const char* message;
        std::function<void()> regle;
        platform::ui::Control* focus;
    };
    // The cases run in order on the same window, each repairing the field the previous one broke
    // before breaking its own. In the last one the second letter is still missing, so it also
    // shows that the "not seen since" date is checked before the letters.
    const std::vector<Refus> refus = {
        {"Vous devez saisir une date de fin!", [&] { w.DateDer->setText(QStringLiteral("__/__/____")); }, w.DateDer},
        {"Vous devez saisir une date de début!",
         [&] {
             w.DateDer->setText(QStringLiteral("15/03/2024"));
             // A day that does not exist is refused like a missing date.
             w.DateDeb->setText(QStringLiteral("31/02/2024"));
         },
         w.DateDeb},
        {"Vous devez saisir une lettre de début et une lettre de fin!",
         [&] {
             w.DateDeb->setText(QStringLiteral("01/01/2000"));
             w.Option1->setValue(0);
             w.Lettre->setText(QStringLiteral("A"));
         },
         w.Lettre2},
        {"Vous devez saisir une date !",
         [&] {
             w.NonVus->setValue(1);
             w.NonVus_Click();
         },
         w.DateNonVus},
    };
    for (const Refus& r : refus) {
        SCOPED_TRACE(r.message);
        r.regle();
        // The expected message is registered before the click that raises it.
        services->expectMsgBox(QString::fromUtf8(r.message));
        w.btn_applicrit_Click();
        EXPECT_EQ(colonne(w, 1), avant);
        EXPECT_EQ(w.activeControl(), r.focus);
    }
}

TEST_F(ImpayesTest, YearCompletionOfTheRangeDates) {
    Impaye2& w = fenetre();
    // Day and month typed without separators get their slashes and the year 2024. An empty field
    // receives the year alone, and a complete date keeps its own year.
    w.DateDeb->setText(QStringLiteral("0502"));
    w.DateDeb_LostFocus();
    EXPECT_EQ(w.DateDeb->text(), "05/02/2024");
    w.DateDeb->setText(QString());
    w.DateDeb_LostFocus();
    EXPECT_EQ(w.DateDeb->text(), "__/__/2024");
    w.DateDer->setText(QStringLiteral("01/03/2023"));
    w.DateDer_LostFocus();
    EXPECT_EQ(w.DateDer->text(), "01/03/2023");
}

TEST_F(ImpayesTest, MarksPlusMinusAndReturnToTheWindow) {
    const long a = patient(QStringLiteral("ALBERT"), -30.0);
    const long b = patient(QStringLiteral("BERNARD"), -10.0);
    Impaye2& w = cherche();
    clique(w, 1);
    // Marking colours the visible columns only; 4 to 7 are the address columns of width 0.
    for (int c : {0, 1, 2, 3, 8, 9, 10}) EXPECT_EQ(w.ListingImpaye->model()->cell(1, c).back, Impaye2::kJaune) << c;
    for (int c : {4, 5, 6, 7}) EXPECT_NE(w.ListingImpaye->model()->cell(1, c).back, Impaye2::kJaune) << c;
    EXPECT_TRUE(w.ligneMarquee(1));
    // A second click on the same row takes the mark off again.
    clique(w, 2);
    clique(w, 2);
    EXPECT_EQ(w.ListingImpaye->model()->cell(2, 0).back, Impaye2::kBlanc);
    EXPECT_FALSE(w.ligneMarquee(2));

    touche(w, 1, '+');  // no record: made at 1
    EXPECT_EQ(numRelance(a), 1);
    EXPECT_EQ(w.ListingImpaye->textMatrix(1, 8), "1");
    touche(w, 1, '+');
    EXPECT_EQ(numRelance(a), 2);
    touche(w, 2, '-');  // no record: made at 0
    EXPECT_EQ(lignesRelances(b), 1);
    EXPECT_EQ(numRelance(b), 0);
    touche(w, 2, '-');  // at 0 stays 0
    EXPECT_EQ(numRelance(b), 0);
    EXPECT_EQ(w.ListingImpaye->textMatrix(2, 8), "0");
    // Any other key leaves both the number and the record count as they were.
    touche(w, 1, 'x');
    EXPECT_EQ(numRelance(a), 2);
    EXPECT_EQ(lignesRelances(a), 1);

    // Hide and come back: criteria and total reset, rows and marks kept.
    w.Lettre->setText(QStringLiteral("A"));
    w.Montantmin->setText(QStringLiteral("50"));
    // Stopping hides the window without unloading it, so form<Impaye2>() still returns the same
    // object. That is why rows and marks survive, and why Form_Activate has to reset the criteria.
    w.btn_stop_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(&form<Impaye2>(), &w);
    w.Form_Activate();
    EXPECT_EQ(w.Lettre->text(), "");
    EXPECT_EQ(w.Montantmin->text(), "0");
    EXPECT_EQ(w.txtTotalImpayés->text(), "");
    EXPECT_EQ(w.DateDer->text(), "15/03/2024");
    EXPECT_EQ(w.DateDeb->text(), "01/01/2000");
    EXPECT_EQ(colonne(w, 1), (QStringList{"ALBERT", "BERNARD"}));
    EXPECT_TRUE(w.ligneMarquee(1));
}

TEST_F(ImpayesTest, ReminderTextIsKeptAndAnEmptyTextIsStoredAsOneBlank) {
    Impaye2& w = fenetre();
    w.txtRelance->setText(QStringLiteral("Merci de régulariser."));
    w.btn_entregi_Click();
    EXPECT_EQ(followup::LitTexteRelance(), "Merci de régulariser.");
    w.txtRelance->setText(QString());
    w.btn_entregi_Click();
    EXPECT_EQ(followup::LitTexteRelance(), " ");
    // The second save replaces the first, so the table still holds a single row.
    EXPECT_EQ(long(Database(common::Bases::Relance())
                       .scalar(QStringLiteral("select count(*) from TextePourRelance"))
                       .toLong()),
              1);
    // After unloading, the new window has to read the text from the database, so this checks the
    // stored blank and not what the old control held.
    form<Impaye2>().unload();
    EXPECT_EQ(form<Impaye2>().txtRelance->text(), " ");
}

// A has the unpaid-bills window open; another workstation saves a new reminder text; A's own text
// is not written over it: A is told and shown the text as now stored; saved again, A's text goes in.
TEST_F(ImpayesTest, AReminderTextSavedOnAnotherWorkstationSinceItWasShownIsNotOverwritten) {
    // Each save as a window makes it: the text read when it opens, compared by the save.
    const auto enregistre = [](const QString& texte) {
        // Reading the row just before saving makes the comparison succeed, so this stands for a
        // workstation whose window is up to date.
        const common::LigneSuivie lue = followup::LitLigneTexteRelance();
        ASSERT_TRUE(followup::EnregistreTexteRelance(texte, &lue));
    };
    enregistre(QStringLiteral("Premier texte"));
    // Opened between the two saves: the window remembers "Premier texte" as the stored text, which
    // the next save makes out of date.
    Impaye2& w = fenetre();
    ASSERT_EQ(w.txtRelance->text(), "Premier texte");
    enregistre(QStringLiteral("Texte du poste B"));
    w.txtRelance->setText(QStringLiteral("Texte du poste A"));
    services->expectMsgBox(
        QStringLiteral("Le texte de relance a été modifié sur un autre poste depuis son affichage : "
                       "rien n'a été enregistré"));
    w.btn_entregi_Click();
    // Checked here so that the message belongs to the refused save; none is expected from the
    // saves that follow.
    ASSERT_TRUE(services->verify());
    EXPECT_EQ(LitTexteRelance(), "Texte du poste B");
    EXPECT_EQ(w.txtRelance->text(), "Texte du poste B");
    // The refusal also renewed the text the window compares with, so the same words typed again
    // are now accepted.
    w.txtRelance->setText(QStringLiteral("Texte du poste A"));
    w.btn_entregi_Click();
    EXPECT_EQ(LitTexteRelance(), "Texte du poste A");
    // The next save of the same window checks against what it saved.
    w.txtRelance->setText(QStringLiteral("Texte du poste A, revu"));
    w.btn_entregi_Click();
    EXPECT_EQ(LitTexteRelance(), "Texte du poste A, revu");
}

TEST_F(ImpayesTest, EmptySearchLeavesHeaderAndOneEmptyRowWhichIgnoresKeys) {
    Impaye2& w = cherche();
    // The header and one blank row. The total reads "0" here, unlike the empty text after a return
    // to the window.
    EXPECT_EQ(w.ListingImpaye->rows(), 2);
    EXPECT_EQ(w.ListingImpaye->textMatrix(1, 0), "");
    EXPECT_EQ(w.txtTotalImpayés->text(), "0");
    touche(w, 1, '+');
    // The blank row carries no patient number, so "+" must not create a reminder record as it does
    // for a patient without one.
    EXPECT_EQ(
        long(Database(common::Bases::RelancesKorsa()).scalar(QStringLiteral("select count(*) from Relances")).toLong()),
        0);
}
