// The month picker, the about box and the postpone calendar of the appointment book.
#include "tests/appointments/FenetreFixture.h"
#include "appointments/dialogues/FrmAPropos.h"
#include "appointments/dialogues/FrmJourMois.h"
#include "appointments/dialogues/FrmMois.h"

using appointments::FrmAPropos;
using appointments::FrmEntree;
using appointments::FrmJourMois;
using appointments::FrmMois;

using carnettest::Fenetre;
using platform::db::Database;
using namespace platform::ui;

// Each handler given to expectModal is set before the click that opens the box, because the modal
// runs inside that click; by the next line the box has closed and the book can be checked.
TEST_F(Fenetre, MonthPickerRedrawsTheWeekOrTheDayOfTheDayPicked) {
    // The booking is on a Thursday more than five weeks after 15/01/2003, the day the picker opens
    // on, so it shows up only if the book really moves.
    ajoute(QStringLiteral("FEVRIER"), QStringLiteral("20/02/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    FrmEntree& f = registre.get<FrmEntree>();
    // OK in the week view: the week holding the day, the selection on its column.
    services.expectModal(QStringLiteral("FrmMois"), [&](Form& w) {
        auto& m = static_cast<FrmMois&>(w);
        EXPECT_EQ(m.MonthView1->value(), QDate(2003, 1, 15));
        EXPECT_EQ(m.caption(), " Séléction par Mois");
        captureBoite(m, QStringLiteral("FrmMois"));
        m.MonthView1->clickDate(QDate(2003, 2, 20));
        m.BtnOK->click();
    });
    f.BtnMois->click();
    EXPECT_FALSE(registre.isLoaded<FrmMois>());
    EXPECT_EQ(f.txtNumJourEnCours->text(), "20/02/2003");
    // Row 0 holds the day headings. Thursday is column 4, and its 09:00 booking sits in row 5.
    EXPECT_EQ(f.GrilleRDV->model()->text(0, 4), "jeudi 20 févr.");
    EXPECT_EQ(f.GrilleRDV->model()->text(5, 4), "  FEVRIER Léa");
    EXPECT_EQ(f.GrilleRDV->col(), 4);
    EXPECT_EQ(f.StatusBar1->panelText(4), "20 févr. 2003");
    // "Aujourd'hui" then "Annuler": nothing changes.
    services.expectModal(QStringLiteral("FrmMois"), [&](Form& w) {
        auto& m = static_cast<FrmMois&>(w);
        m.BtnNow->click();
        EXPECT_EQ(m.MonthView1->value(), QDate(2003, 1, 15));
        EXPECT_TRUE(m.isVisible());
        m.BtnAnnuler->click();
    });
    f.BtnMois->click();
    // BtnNow had moved the calendar to 15/01/2003, yet the book keeps 20/02/2003: a day counts
    // only once confirmed.
    EXPECT_EQ(f.txtNumJourEnCours->text(), "20/02/2003");
    // A double click in the day view: that day's morning and afternoon.
    f.mnuJour->click();
    // No button is pressed here, so the double click must both choose the day and close the box.
    services.expectModal(QStringLiteral("FrmMois"),
                         [&](Form& w) { static_cast<FrmMois&>(w).MonthView1->dblClickDate(QDate(2003, 2, 20)); });
    f.BtnMois->click();
    EXPECT_EQ(f.txtNumJourEnCours->text(), "20/02/2003");
    EXPECT_TRUE(f.GrilleRDV02->model()->text(0, 1).startsWith("jeudi 20 février"));
    EXPECT_EQ(f.GrilleRDV02->model()->text(5, 1), "  FEVRIER Léa");
    EXPECT_FALSE(f.GrilleRDV->visible());
}

TEST_F(Fenetre, AboutBoxListsThePractitionersInMenuOrder) {
    Database p(common::Bases::Param());
    // Codes 02 and 04 leave a gap at 03, which gives no blank entry: these two rows and DURAND
    // Anne, already there, make three.
    p.execute(QStringLiteral("insert into Praticien (codeprat, Nom, Prenom) values ('02', 'BLANC', 'Paul')"));
    p.execute(QStringLiteral("insert into Praticien (codeprat, Nom, Prenom) values ('04', 'NOIR', 'Lise')"));
    p.close();
    FrmEntree& f = registre.get<FrmEntree>();
    EXPECT_TRUE(f.mnuAPropos->enabled());
    services.expectModal(QStringLiteral("FrmAPropos"), [&](Form& w) {
        auto& a = static_cast<FrmAPropos&>(w);
        EXPECT_EQ(a.caption(), " À propos du Carnet de rendez-vous");
        // An ASSERT in a lambda leaves only the lambda: it keeps list(0) to list(2) from being
        // read on a shorter list, while the checks after the menu click still run.
        ASSERT_EQ(a.List1->listCount(), 3);
        EXPECT_EQ(a.List1->list(0), "docteur DURAND Anne");
        EXPECT_EQ(a.List1->list(1), "docteur BLANC Paul");
        EXPECT_EQ(a.List1->list(2), "docteur NOIR Lise");
        captureBoite(a, QStringLiteral("FrmAPropos"));
        a.BtnOK->click();
    });
    f.mnuAPropos->click();
    EXPECT_FALSE(registre.isLoaded<FrmAPropos>());
}

TEST_F(Fenetre, PostponeCalendarStaysHiddenAndItsOkDoesNothing) {
    FrmEntree& f = registre.get<FrmEntree>();
    EXPECT_FALSE(f.mnuReporter->visible());
    EXPECT_FALSE(f.mnuReporter->enabled());
    f.mnuReporter_Click();  // disabled: opens nothing
    FrmJourMois& j = registre.get<FrmJourMois>();
    EXPECT_EQ(j.MonthView1->value(), QDate(2003, 1, 15));
    // Moved to May first, so that the return to 15/01/2003 can only come from the button.
    j.MonthView1->setValue(QDate(2003, 5, 1));
    j.BtnNow->click();
    EXPECT_EQ(j.MonthView1->value(), QDate(2003, 1, 15));
    j.BtnOK->click();
    // OK leaves the form loaded; BtnAnnuler is what unloads it.
    EXPECT_TRUE(registre.isLoaded<FrmJourMois>());
    j.BtnAnnuler->click();
    EXPECT_FALSE(registre.isLoaded<FrmJourMois>());
}

TEST_F(Fenetre, HelpSendsF1) {
    FrmEntree& f = registre.get<FrmEntree>();
    f.mnuRubrique->click();
    // The whole list is compared, so one F1 and no other key may have been sent.
    EXPECT_EQ(services.sentKeys(), QStringList({"{F1}"}));
}
