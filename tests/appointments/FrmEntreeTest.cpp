/*
 * Drives the book's main window as a user would and checks what it draws, selects, says and
 * stores. A test usually seeds rows, gets the form from the registry, which starts the book, then
 * moves the grid selection or clicks, and reads the cells, the status bar, the menus and the
 * databases. A message box or dialog has to be announced before the action that opens it. The
 * fixture's day is Wednesday 15 January 2003, just past 10:00. Row numbers follow from the
 * configuration: row 0 is the header and row 1 the opening time, so with 08:00 and 15 minutes
 * 10:00 is row 1 + 120 / 15 = 9.
 */
#include "tests/appointments/CarnetFixture.h"
#include "appointments/dialogues/FrmAjouter.h"
#include "appointments/FrmEntree.h"
#include "appointments/ImagesBlocs.h"

#include "common/textes/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/Faults.h"

#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"
#include "tests/support/Poste.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

#include <csignal>

using carnettest::Carnet;
using platform::db::Database;
using namespace platform::ui;

#include "tests/appointments/FenetreFixture.h"
#include "tests/support/Scenario.h"

namespace carnet = appointments::carnet;
using appointments::FrmAjouter;
using appointments::FrmEntree;

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;

using carnettest::Fenetre;

namespace {

// The grid's colour numbers hold red in the lowest byte, as 0x0000FF for red shows below. This
// grey reads the same in either byte order.
constexpr ColorNumber kGris = 0xA0A0A0;

}  // namespace

TEST_F(Fenetre, StartsOnTheHandedOverPatientAndPractitionerAndDrawsTheWeek) {
    // The hand-over and the appointments are written before the form exists, because the window
    // reads them when it starts.
    passe(QStringLiteral("MARTIN"), 40000, 1);
    // The description is stored with blanks around it; the grid is expected to show it trimmed
    // between the brackets.
    ajoute(QStringLiteral("MER"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:45"), 1, 0,
           false, QStringLiteral(" contrôle "));
    ajoute(QStringLiteral("LUN"), QStringLiteral("13/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:45"), 1, 0,
           true);
    ajoute(QStringLiteral("TOT"), QStringLiteral("15/01/2003"), QStringLiteral("07:30"), QStringLiteral("08:30"));
    ajoute(QStringLiteral("TARD"), QStringLiteral("16/01/2003"), QStringLiteral("18:30"), QStringLiteral("20:00"));
    FrmEntree& f = registre.get<FrmEntree>();
    EXPECT_FALSE(registre.ended());
    EXPECT_EQ(f.caption(), "Carnet de rendez-vous du docteur DURAND Anne");
    EXPECT_EQ(f.StatusBar1->panelText(2), "docteur DURAND Anne");
    EXPECT_EQ(f.StatusBar1->panelText(4), "15 janv. 2003");
    EXPECT_EQ(f.StatusBar1->panelText(5), "10:01");
    EXPECT_EQ(f.txtUnPatientMolvex->text(), "40000");
    EXPECT_EQ(f.txtNumJourEnCours->text(), "15/01/2003");
    // The first slot of today is selected; on an empty slot the handed-over patient is proposed.
    EXPECT_EQ(std::make_tuple(f.GrilleRDV->row(), f.GrilleRDV->col()), std::make_tuple(1, 3));
    f.GrilleRDV->setRow(5);
    EXPECT_EQ(f.selection().NumPatient, 40000);
    EXPECT_FALSE(f.menuFaut->visible());
    EXPECT_TRUE(f.mnuquitter->enabled());
    // Adding is disabled because the practitioner has no configuration of his own; the drawing
    // alone uses the factory values.
    EXPECT_FALSE(f.mnuAjouter->enabled());

    const FlexGridModel* m = f.GrilleRDV->model();
    // Factory configuration: 08:00-19:00 at 15 minutes, Monday to Saturday.
    EXPECT_EQ(f.GrilleRDV->rows(), 46);
    // One time column on the left, six days and a second time column on the right make 8. The 46
    // rows are 11 hours of 4 steps, the header and the closing row.
    EXPECT_EQ(f.GrilleRDV->cols(), 8);
    EXPECT_EQ(m->text(0, 0), "Heure");
    EXPECT_EQ(m->text(0, 1), "lundi 13 janv.");
    EXPECT_EQ(m->cell(0, 1).back, 0xFF8000);
    EXPECT_EQ(m->text(0, 3), "mercredi 15 janv.");
    EXPECT_EQ(m->text(9, 0), "10:00");
    EXPECT_EQ(m->text(9, 7), "10:00");
    // Row 17 is 12:00, since 1 + 240 / 15 = 17. Row 30 below is 15:15.
    EXPECT_EQ(m->cell(17, 2).back, kGris);  // lunch
    EXPECT_EQ(m->cell(30, 6).back, kGris);  // Saturday afternoon greyed

    // Wednesday 10:00-10:45: rows 9 to 11, text on the first, red (today, past 10:00).
    EXPECT_EQ(m->text(9, 3), "  MER Léa  [contrôle]");
    EXPECT_FALSE(m->cell(9, 3).picture.isNull());
    EXPECT_FALSE(m->cell(11, 3).picture.isNull());
    EXPECT_TRUE(m->cell(12, 3).picture.isNull());
    EXPECT_EQ(m->cell(9, 3).fore, 0x0000FF);
    // Only the row carrying the text turns red, not the rest of the block.
    EXPECT_NE(m->cell(10, 3).fore, 0x0000FF);
    // Monday present: weekday colour, white text, never red.
    for (int r = 5; r <= 7; ++r) {
        EXPECT_EQ(m->cell(r, 1).back, 0xFF8000);
        EXPECT_EQ(m->cell(r, 1).fore, 0xFFFFFF);
    }
    // 07:30-08:30 starts above: row 1 with the text.
    EXPECT_EQ(m->text(1, 3), "  TOT Léa");
    // A block that began before the opening time shows a middle piece on its first visible row,
    // because its top lies above the grid. The drawn piece is converted to the cell's image format
    // first, as images of different formats compare as different.
    EXPECT_EQ(m->cell(1, 3).picture,
              carnet::DessinePiece(QStringLiteral("Mid"), 3).convertToFormat(m->cell(1, 3).picture.format()));
    // 18:30-20:00 runs past the end: row G stays empty.
    EXPECT_EQ(m->text(43, 4), "  TARD Léa");
    // Row 44 is 18:45, the last bookable step. Row 45 is the closing row and takes no picture even
    // though the appointment goes on until 20:00.
    EXPECT_FALSE(m->cell(44, 4).picture.isNull());
    EXPECT_TRUE(m->cell(45, 4).picture.isNull());

    // Week buttons: next week is empty, back again, another process's row appears at Rafraichir.
    f.BtnSuivant->click();
    // A step of one week keeps the weekday: the 15th becomes the 22nd, both Wednesdays.
    EXPECT_EQ(f.txtNumJourEnCours->text(), "22/01/2003");
    EXPECT_EQ(m->text(0, 1), "lundi 20 janv.");
    EXPECT_EQ(m->text(9, 3), "");
    EXPECT_TRUE(m->cell(9, 3).picture.isNull());
    EXPECT_EQ(m->cell(17, 2).back, kGris);  // greyed cells keep their grey
    f.BtnAujourdhui->click();
    EXPECT_EQ(m->text(9, 3), "  MER Léa  [contrôle]");
    ajoute(QStringLiteral("NOUVEAU"), QStringLiteral("17/01/2003"), QStringLiteral("15:00"), QStringLiteral("15:15"));
    f.BtnRafraichir->click();
    // 15:00 is row 1 + 420 / 15 = 29, and Friday is column 5.
    EXPECT_EQ(m->text(29, 5), "  NOUVEAU Léa");
    EXPECT_EQ(f.BtnSuivant->toolTipText(), "Aller à la semaine suivante");

    capture(f, QStringLiteral("semaine"), 1024, 768);
    capture(f, QStringLiteral("semaine"), 800, 600);
}

TEST_F(Fenetre, ShownDaysGiveColumnsAndPractitionerCodesCompareByValue) {
    Database p(Bases::Param());
    p.execute(QStringLiteral("insert into Praticien (codeprat, Nom, Prenom) values ('02', 'BLANC', 'Paul')"));
    p.execute(QStringLiteral("insert into Praticien (codeprat, Nom, Prenom) values ('04', 'NOIR', 'Lise')"));
    p.close();
    passe(QStringLiteral("MARTIN"), 0, 4);
    // Wednesday, Saturday and Sunday are hidden. Four days and two time columns give 6 columns,
    // and Thursday moves up to column 3.
    config(QStringLiteral("Lise"), 4, 0, true, 15, {1, 2, 0, 4, 5, 0, 0});
    ajoute(QStringLiteral("MER"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:15"), 4);
    ajoute(QStringLiteral("JEU"), QStringLiteral("16/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:15"), 4);
    ajoute(QStringLiteral("AUTRE"), QStringLiteral("16/01/2003"), QStringLiteral("11:00"), QStringLiteral("11:15"), 1);
    FrmEntree& f = registre.get<FrmEntree>();
    EXPECT_EQ(f.caption(), "Carnet de rendez-vous du docteur NOIR Lise");
    // 4 was handed over and '04' is stored, so the match is made on the number. The index is the
    // position in the menu, here after 01 and 02.
    EXPECT_TRUE(f.mnuDocteur(2)->checked());
    EXPECT_FALSE(f.mnuDocteur(0)->checked());
    EXPECT_EQ(f.txtUnPatientMolvex->text(), "");  // row 0: nobody handed over
    EXPECT_FALSE(f.selection().NumPatient.has_value());
    const FlexGridModel* m = f.GrilleRDV->model();
    EXPECT_EQ(f.GrilleRDV->cols(), 6);
    EXPECT_EQ(m->text(0, 3), "jeudi 16 janv.");
    EXPECT_EQ(m->cell(0, 3).back, 0x008080);
    EXPECT_EQ(m->text(9, 3), "  JEU Léa");
    // The Wednesday appointment belongs to this practitioner but its day is hidden, so it must not
    // slip into a neighbouring column.
    for (int c = 1; c <= 4; ++c) EXPECT_NE(m->text(9, c), "  MER Léa");
    // Row 13 is 11:00, where practitioner 1 has an appointment on that same Thursday.
    EXPECT_EQ(m->text(13, 3), "");
}

TEST_F(Fenetre, UnusableConfigurationDrawsTheFactoryValuesAfterSayingSo) {
    config(QStringLiteral("Zéro"), 1, 0, true, 0);
    // Announced before the form is obtained, because the message comes up while the book starts.
    services.expectMsgBox(QStringLiteral(
        "Aucune configuration utilisable n'a été trouvée : le carnet utilise la configuration par défaut."));
    FrmEntree& f = registre.get<FrmEntree>();
    // 46 rows prove the factory hours. The stored configuration ends at 18:00 and would give 42
    // rows at 15 minutes.
    EXPECT_EQ(f.GrilleRDV->rows(), 46);
    ASSERT_FALSE(services.shownBoxes().empty());
    EXPECT_EQ(services.shownBoxes().back().title, "Configuration");
    Database db(Bases::CarnetRDV());
    // The fall back concerns the drawing alone; the stored interval of 0 is not corrected.
    EXPECT_EQ(db.scalar(QStringLiteral("select Intervalle from Config where NomConfig = 'Zéro'")).toLong(), 0);
}

TEST_F(Fenetre, ChairDayViewShowsTheCheckedChairAndTheNext) {
    // The three chairs get different intervals, so the interval in force shows which chair's
    // configuration is loaded.
    config(QStringLiteral("C1"), 1, 1, false, 15);
    config(QStringLiteral("C2"), 1, 2, false, 20);
    config(QStringLiteral("C3"), 1, 3, true, 30);
    ajoute(QStringLiteral("UN"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"), 1, 1);
    ajoute(QStringLiteral("TROIS"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("10:00"), 1,
           3);
    FrmEntree& f = registre.get<FrmEntree>();
    EXPECT_TRUE(f.menuFaut->visible());
    EXPECT_TRUE(f.mnuFauteuil(2)->checked());
    EXPECT_EQ(f.config.IntervalleMinutes, 30);
    EXPECT_EQ(f.GrilleRDV->model()->text(3, 3), "  TROIS Léa");
    // The argument is a menu index: 2 puts chair 3 in the first grid, and the second grid wraps
    // round to chair 1.
    f.AffichageParJour(2);
    // Each chair's header carries the day.
    EXPECT_EQ(f.GrilleRDV02->model()->text(0, 1), "mercredi 15 janvier       Fauteuil 3");
    EXPECT_EQ(f.GrilleRDV03->model()->text(0, 1), "mercredi 15 janvier       Fauteuil 1");
    // Both appointments start at 09:00, one hour after opening: row 1 + 60 / 30 = 3 in this grid
    // and 1 + 60 / 15 = 5 in the other. Each grid keeps its own chair's interval.
    EXPECT_EQ(f.GrilleRDV02->model()->text(3, 1), "  TROIS Léa");  // 30-minute rows
    EXPECT_EQ(f.GrilleRDV03->model()->text(5, 1), "  UN Léa");     // 15-minute rows
    f.AffichageParJour(0);
    EXPECT_TRUE(f.GrilleRDV02->model()->text(0, 1).endsWith("Fauteuil 1"));
    EXPECT_TRUE(f.GrilleRDV03->model()->text(0, 1).endsWith("Fauteuil 2"));
    EXPECT_EQ(f.config.JoursAffiches, (std::array<int, 7>{1, 2, 3, 4, 5, 6, 0}));
    // A release over the other chair's grid loads that chair's configuration, once.
    f.VueSemaine = false;
    // Forgets which grid's configuration was loaded, so the next release has to load one. After
    // the release over the second grid the field is 1.
    f.RechargerConfigJour = -1;
    emit f.GrilleRDV03->mouseUp(1, 0, 0, 0);
    EXPECT_EQ(f.config.IntervalleMinutes, 20);
    EXPECT_EQ(f.RechargerConfigJour, 1);
    // The first grid shows chair 1 since the call with index 0, so its 15 minutes replace the 20
    // of chair 2.
    emit f.GrilleRDV02->mouseUp(1, 0, 0, 0);
    EXPECT_EQ(f.config.IntervalleMinutes, 15);
    f.VueSemaine = true;
    f.AffichageParJour(2);
    f.GrilleRDV->setVisible(false);
    f.Frame1->setVisible(false);
    f.Frame4->setVisible(true);
    capture(f, QStringLiteral("fauteuils"), 1024, 768);
    capture(f, QStringLiteral("fauteuils"), 800, 600);
}

TEST_F(Fenetre, WithoutFolderSettingsTheBookEndsSilently) {
    Database db(QStringLiteral("C:\\CheminMolvex.mdb"));
    db.execute(QStringLiteral("delete from Chemin"));
    db.close();
    registre.get<FrmEntree>();
    // The request still returns a form, but the program has been ended and no box was announced
    // for it.
    EXPECT_TRUE(registre.ended());
}

TEST_F(Fenetre, MissingAppointmentDatabaseIsNamedAndOnlyQuitActs) {
    Database::releaseAll();
    platform::db::faults::remove(Bases::CarnetRDV());
    // Part of the message is enough to announce a box; here the name of the database that could
    // not be found.
    services.expectMsgBox(QStringLiteral("CarnetRDV.mdb"));
    FrmEntree& f = registre.get<FrmEntree>();
    // The form exists but has not started. The checks that follow make sure that a refresh in this
    // state neither fails nor draws.
    EXPECT_FALSE(f.demarre);
    EXPECT_TRUE(f.mnuquitter->enabled());
    EXPECT_FALSE(f.mnuRafraichir->enabled());
    f.BtnRafraichir->click();  // nothing to draw with: nothing happens
    EXPECT_EQ(f.GrilleRDV->model()->text(0, 0), "");
}

TEST_F(Fenetre, AnotherWorkstationHandsOverAndItsRowsAppearAtRafraichir) {
    // Molvex, in another process, hands over patient 40000 and practitioner 1.
    EXPECT_EQ(dbtest::runWorker({QStringLiteral("exec"), BasesPoste::PatientCarnetRDV(),
                                 QStringLiteral("update LePatient set NomPatient = 'MARTIN', PrenomPatient = 'Zoé', "
                                                "NumPatient = 40000")}),
              0);
    FrmEntree& f = registre.get<FrmEntree>();
    // The worker's write is read from the database at start, just as a hand-over made inside this
    // process would be.
    EXPECT_EQ(f.txtUnPatientMolvex->text(), "40000");
    EXPECT_EQ(f.passation.NomPatient, "MARTIN");
    EXPECT_EQ(f.caption(), "Carnet de rendez-vous du docteur DURAND Anne");
    EXPECT_EQ(f.GrilleRDV->model()->text(9, 2), "");
    // The raw insert bypasses the booking functions, so it has to fill both forms of the day
    // itself: Date1 and the yyyymmdd DateInv.
    EXPECT_EQ(dbtest::runWorker(
                  {QStringLiteral("exec"), Bases::CarnetRDV(),
                   QStringLiteral("insert into RDV (Nom, Prenom, NumPatient, Date1, HeureDebut, HeureFin, "
                                  "NumPraticien, Professionnel, Present, Fauteuil, DateInv) values ('AILLEURS', "
                                  "'Jean', 0, '14/01/2003', '10:00:00', '10:30:00', 1, true, false, 0, '20030114')")}),
              0);
    // The row stays unseen until the refresh. It then appears at 10:00, row 9, in Tuesday's column
    // 2.
    f.BtnRafraichir->click();
    EXPECT_EQ(f.GrilleRDV->model()->text(9, 2), "  AILLEURS Jean");
}

TEST_F(Fenetre, SelectionGivesTimesDayAndTheAppointmentUnderIt) {
    passe(QStringLiteral("MARTIN"), 40000, 1);
    // 321 is the patient of this appointment and differs from the 40000 handed over, so the
    // selection shows which of the two is current.
    ajoute(QStringLiteral("MER"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:45"), 1, 0,
           true, QStringLiteral("contrôle"), 321);
    ajoute(QStringLiteral("TOT"), QStringLiteral("16/01/2003"), QStringLiteral("07:30"), QStringLiteral("08:30"), 1, 0,
           false, platform::Variant::null(), 55);
    FrmEntree& f = registre.get<FrmEntree>();
    FlexGrid* g = f.GrilleRDV;

    // Rows 5-6 of Wednesday's column, an empty slot: the handed-over patient stays proposed.
    g->setCol(3);
    g->setRow(5);
    g->setRowSel(6);
    // The end shown is the end of the last selected row: rows 5 and 6 start at 09:00 and 09:15, so
    // the range closes at 09:30.
    EXPECT_EQ(f.StatusBar1->panelText(3), "09:00  /  09:30");
    EXPECT_EQ(f.StatusBar1->panelText(4), "15 janv. 2003");
    EXPECT_EQ(f.StatusBar1->panelText(1), " ");
    EXPECT_EQ(f.horaireSelection(), carnet::Horaire::Professionnel);
    EXPECT_EQ(f.selection().NumPatient, 40000);
    EXPECT_FALSE(f.menus().editer);
    // Whether an empty slot can be booked depends on the practitioner having a configuration, not
    // on the slot alone.
    EXPECT_EQ(f.menus().ajouter, f.etat.ConfigPraticienTrouvee);
    // Monday's column gives Monday.
    g->setCol(1);
    EXPECT_EQ(f.txtNumJourEnCours->text(), "13/01/2003");
    EXPECT_EQ(f.StatusBar1->panelText(4), "13 janv. 2003");
    EXPECT_EQ(f.horaireSelection(), carnet::Horaire::Professionnel);
    // Row 18 is 12:15. The kind of hours follows from where the selection lies, so the same Monday
    // changes kind between row 5 and this one.
    g->setRow(18);  // lunch
    EXPECT_EQ(f.horaireSelection(), carnet::Horaire::ExtraProfessionnel);

    // Inside an appointment: the selection snaps onto it, it becomes current.
    g->setCol(3);
    g->setRow(10);
    EXPECT_EQ(f.txtNumJourEnCours->text(), "15/01/2003");
    // Row 10 is the middle of the 10:00-10:45 block, so the selection widens to rows 9 to 11 and
    // the status bar gives the appointment's own times.
    EXPECT_EQ(g->row(), 9);
    EXPECT_EQ(g->rowSel(), 11);
    EXPECT_EQ(g->colSel(), 3);
    EXPECT_EQ(f.selection().Nom, "MER");
    EXPECT_EQ(f.selection().NumPatient, 321);
    EXPECT_TRUE(f.selection().stocke());
    EXPECT_TRUE(f.menus().presentActif);
    EXPECT_TRUE(f.menus().presentCoche);
    EXPECT_TRUE(f.mnuPresent->checked());
    EXPECT_TRUE(f.menus().editer && f.menus().supprimer && f.menus().lettre);
    EXPECT_FALSE(f.menus().ajouter);
    EXPECT_EQ(f.StatusBar1->panelText(1), "MER Léa   [ contrôle ]");
    EXPECT_EQ(f.StatusBar1->panelText(3), "10:00  /  10:45");
    f.GrilleRDV_Click();
    EXPECT_EQ(g->toolTipText(), "RDV: 10:00 à 10:45 pour MER Léa, descripif : contrôle");

    // Starting above the grid: current, the selection not moved; null description: no brackets.
    g->setCol(4);
    g->setRow(2);
    // 07:30 has no row, so there is nothing to snap to. Rows 1 and 2 are covered up to 08:30,
    // which is enough to make the appointment current.
    EXPECT_EQ(g->row(), 2);
    EXPECT_EQ(g->rowSel(), 2);
    EXPECT_EQ(f.selection().Nom, "TOT");
    EXPECT_EQ(f.StatusBar1->panelText(1), "TOT Léa");

    // An empty slot again: nobody current, the handed-over patient proposed.
    g->setRow(30);
    EXPECT_EQ(f.selection().Nom, "");
    // The patient of the appointment left behind must not linger: the number goes back to the one
    // handed over.
    EXPECT_EQ(f.selection().NumPatient, 40000);
    EXPECT_FALSE(f.mnuPresent->checked());
}

TEST_F(Fenetre, SelectionRefusedOrPulledBackFromWhereNoBookingGoes) {
    FrmEntree& f = registre.get<FrmEntree>();
    FlexGrid* g = f.GrilleRDV;
    // The index of the closing row, which only marks the end of the day and cannot be booked.
    const int dernier = g->rows() - 1;
    g->setCol(2);
    g->setRow(6);
    // Two columns: told, back to the first cell.
    services.expectMsgBox(QStringLiteral("Vous ne pouvez pas sélectionner plusieurs colonnes !"));
    // Widening to a second column is the one refusal here that opens a box; the others correct the
    // selection silently.
    g->setColSel(3);
    ASSERT_FALSE(services.shownBoxes().empty());
    EXPECT_EQ(services.shownBoxes().back().title, "Erreur de sélection !");
    EXPECT_EQ(std::make_tuple(g->row(), g->col(), g->rowSel(), g->colSel()), std::make_tuple(1, 1, 1, 1));
    // The status bar and the day follow the corrected selection, so they show the first step of
    // Monday and not the refused range.
    EXPECT_EQ(f.StatusBar1->panelText(3), "08:00  /  08:15");
    EXPECT_EQ(f.txtNumJourEnCours->text(), "13/01/2003");
    // Header row and time columns: the first cell, no word.
    g->setCol(4);
    g->setRow(0);
    EXPECT_EQ(std::make_tuple(g->row(), g->col()), std::make_tuple(1, 1));
    g->setCol(g->cols() - 1);
    EXPECT_EQ(std::make_tuple(g->row(), g->col()), std::make_tuple(1, 1));
    g->setCol(0);
    EXPECT_EQ(std::make_tuple(g->row(), g->col()), std::make_tuple(1, 1));
    // The closing row: the moving end is pulled up, and so is an anchor lying on it.
    g->setCol(2);
    // With 46 rows the closing one is 45: an anchor on 42 stays while the moving end comes back
    // from 45 to 44.
    g->setRow(dernier - 3);
    g->setRowSel(dernier);
    EXPECT_EQ(std::make_tuple(g->row(), g->rowSel()), std::make_tuple(dernier - 3, dernier - 1));
    g->setRow(dernier);
    EXPECT_EQ(std::make_tuple(g->row(), g->rowSel()), std::make_tuple(dernier - 1, dernier - 1));
    // Row 44 is the last step, so the range ends exactly at closing time.
    EXPECT_EQ(f.StatusBar1->panelText(3), "18:45  /  19:00");
}

TEST_F(Fenetre, RedrawsKeepTheSelectionAndFindWhatLiesUnderIt) {
    FrmEntree& f = registre.get<FrmEntree>();
    FlexGrid* g = f.GrilleRDV;
    g->setCol(3);
    g->setRow(5);
    g->setRowSel(6);
    EXPECT_EQ(f.selection().Nom, "");
    // Another workstation books the selected slot; the refresh finds it, the selection stays.
    ajoute(QStringLiteral("NOUVEAU"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    f.BtnRafraichir->click();
    // A redraw restores rows and column and looks again at what is stored there. The booking
    // covers rows 5 and 6 exactly, so the position alone would not reveal the change.
    EXPECT_EQ(std::make_tuple(g->row(), g->rowSel(), g->col()), std::make_tuple(5, 6, 3));
    EXPECT_EQ(f.selection().Nom, "NOUVEAU");
    EXPECT_EQ(f.StatusBar1->panelText(1), "NOUVEAU Léa");
    // Next week: the same column's day, nothing under it.
    f.BtnSuivant->click();
    EXPECT_EQ(f.txtNumJourEnCours->text(), "22/01/2003");
    EXPECT_EQ(f.selection().Nom, "");
    EXPECT_EQ(f.StatusBar1->panelText(4), "22 janv. 2003");
}

TEST_F(Fenetre, DayViewCutsTheLunchAppointmentInBothGridsAndWeekViewComesBack) {
    config(QStringLiteral("Anne"), 1, 0, true, 15);
    // From 11:30 to 14:30 the appointment spans the lunch break, so a part of it belongs to each
    // half-day grid.
    ajoute(QStringLiteral("MIDI"), QStringLiteral("15/01/2003"), QStringLiteral("11:30"), QStringLiteral("14:30"), 1,
           0);
    ajoute(QStringLiteral("DEMAIN"), QStringLiteral("16/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:15"), 1,
           0);
    FrmEntree& f = registre.get<FrmEntree>();
    ASSERT_TRUE(f.mnuJour->enabled());
    f.mnuJour->click();
    EXPECT_FALSE(f.VueSemaine);
    EXPECT_FALSE(f.GrilleRDV->visible());
    EXPECT_TRUE(f.GrilleRDV02->visible() && f.GrilleRDV03->visible());
    // One grid's value is 1 and the other's 0, so a sum of 1 means a single visible selection
    // whichever grid has it.
    EXPECT_EQ(f.GrilleRDV02->highLight() + f.GrilleRDV03->highLight(), 1) << "one highlighted grid";
    EXPECT_TRUE(f.Frame4->visible());
    EXPECT_FALSE(f.Frame1->visible());
    const FlexGridModel* matin = f.GrilleRDV02->model();
    const FlexGridModel* apres = f.GrilleRDV03->model();
    EXPECT_EQ(matin->text(0, 1), "mercredi 15 janvier       Matin");
    EXPECT_EQ(apres->text(0, 1), "mercredi 15 janvier       Après-midi");
    // Four hours at 15 minutes are 16 steps; the header and the closing row make 18.
    EXPECT_EQ(f.GrilleRDV02->rows(), 18);
    EXPECT_EQ(matin->text(1, 0), "08:00");
    EXPECT_EQ(apres->text(1, 0), "14:00");
    // 11:30-14:30: rows 15-16 of the morning (row 17 stays empty), rows 1-2 of the afternoon.
    EXPECT_EQ(matin->text(15, 1), "  MIDI Léa");
    EXPECT_FALSE(matin->cell(16, 1).picture.isNull());
    EXPECT_TRUE(matin->cell(17, 1).picture.isNull());
    // The text is repeated at the top of the afternoon, where the reader would otherwise see a
    // block without a name.
    EXPECT_EQ(apres->text(1, 1), "  MIDI Léa");
    EXPECT_FALSE(apres->cell(2, 1).picture.isNull());
    EXPECT_TRUE(apres->cell(3, 1).picture.isNull());
    // Afternoon rows 1-2: times from the afternoon's start, the lunch appointment under them,
    // the selection not moved, the day kept.
    f.GrilleRDV03->setCol(1);
    f.GrilleRDV03->setRow(1);
    f.GrilleRDV03->setRowSel(2);
    // The times are those of the whole appointment, although the rows selected in this grid start
    // at 14:00 only.
    EXPECT_EQ(f.StatusBar1->panelText(3), "11:30  /  14:30");
    EXPECT_EQ(f.selection().Nom, "MIDI");
    // The start lies in the other grid, so the selection stays on rows 1 and 2 as it was made.
    EXPECT_EQ(std::make_tuple(f.GrilleRDV03->row(), f.GrilleRDV03->rowSel()), std::make_tuple(1, 2));
    EXPECT_EQ(f.txtNumJourEnCours->text(), "15/01/2003");
    // One selection shows in the day view: that of the grid selected in last.
    EXPECT_EQ(std::make_tuple(f.GrilleRDV02->highLight(), f.GrilleRDV03->highLight()),
              std::make_tuple(int(flexHighlightNever), int(flexHighlightAlways)));
    f.GrilleRDV02->setCol(1);
    f.GrilleRDV02->setRow(5);
    EXPECT_EQ(f.StatusBar1->panelText(3), "09:00  /  09:15");
    EXPECT_EQ(f.selection().Nom, "");
    EXPECT_EQ(std::make_tuple(f.GrilleRDV02->highLight(), f.GrilleRDV03->highLight()),
              std::make_tuple(int(flexHighlightAlways), int(flexHighlightNever)));
    // In the day view the button moves by one day, not by a week, and the two grids change
    // together.
    f.BtnSuivant2->click();
    EXPECT_EQ(matin->text(0, 1), "jeudi 16 janvier       Matin");
    EXPECT_EQ(matin->text(5, 1), "  DEMAIN Léa");
    EXPECT_EQ(apres->text(1, 1), "");
    EXPECT_EQ(f.StatusBar1->panelText(4), "16 janv. 2003");
    capture(f, QStringLiteral("jour"), 1024, 768);
    capture(f, QStringLiteral("jour"), 800, 600);
    f.BtnAujourdhui2->click();
    EXPECT_EQ(matin->text(15, 1), "  MIDI Léa");

    f.mnusemaine->click();
    EXPECT_TRUE(f.VueSemaine);
    EXPECT_TRUE(f.GrilleRDV->visible());
    EXPECT_FALSE(f.GrilleRDV02->visible());
    EXPECT_TRUE(f.Frame1->visible());
    EXPECT_FALSE(f.Frame4->visible());
    // The stored configuration runs from 08:00 to 18:00: 40 steps, the header and the closing row.
    EXPECT_EQ(f.GrilleRDV->rows(), 42);
}

TEST_F(Fenetre, PractitionerAndChairSwitchesFollowTheKeptCode) {
    Database p(Bases::Param());
    p.execute(QStringLiteral("insert into Praticien (codeprat, Nom, Prenom) values ('02', 'BLANC', 'Paul')"));
    p.execute(QStringLiteral("insert into Praticien (codeprat, Nom, Prenom) values ('04', 'NOIR', 'Lise')"));
    p.close();
    // Practitioner 4 has one configuration for each of two chairs, with different intervals, while
    // the others have none. Changing practitioner therefore also changes the menus and the row
    // spacing.
    config(QStringLiteral("L1"), 4, 1, true, 15);
    config(QStringLiteral("L2"), 4, 2, false, 30);
    ajoute(QStringLiteral("LISE"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:15"), 4,
           1);
    ajoute(QStringLiteral("LISE2"), QStringLiteral("15/01/2003"), QStringLiteral("11:00"), QStringLiteral("11:30"), 4,
           2);
    FrmEntree& f = registre.get<FrmEntree>();
    // No practitioner was handed over by the test, so the book starts on number 1.
    EXPECT_EQ(f.NumPraticienRDV.toInt(), 1);
    EXPECT_FALSE(f.menuFaut->visible());

    f.mnuDocteur(2)->click();
    EXPECT_EQ(f.NumPraticienRDV.toInt(), 4);
    EXPECT_EQ(f.caption(), "Carnet de rendez-vous du docteur NOIR Lise");
    EXPECT_EQ(f.StatusBar1->panelText(2), "docteur NOIR Lise");
    EXPECT_TRUE(f.mnuDocteur(2)->checked());
    EXPECT_FALSE(f.mnuDocteur(0)->checked());
    EXPECT_TRUE(f.menuFaut->visible());
    // The entries are indexed right after, so a wrong count has to stop the test here.
    ASSERT_EQ(f.mnuFauteuil.count(), 2);
    EXPECT_TRUE(f.mnuFauteuil(0)->checked());
    EXPECT_EQ(f.config.IntervalleMinutes, 15);
    EXPECT_EQ(f.GrilleRDV->model()->text(9, 3), "  LISE Léa");

    // Chair 2: its own configuration (30-minute rows) and appointments.
    f.mnuFauteuil(1)->click();
    EXPECT_TRUE(f.mnuFauteuil(1)->checked());
    EXPECT_FALSE(f.mnuFauteuil(0)->checked());
    EXPECT_EQ(f.config.IntervalleMinutes, 30);
    // 11:00 at 30 minutes is row 1 + 180 / 30 = 7. At the 15 minutes of chair 1 it would have been
    // row 13.
    EXPECT_EQ(f.GrilleRDV->model()->text(7, 3), "  LISE2 Léa");

    // A practitioner without a configuration: the practice's default, no chair menu.
    f.mnuDocteur(1)->click();
    EXPECT_EQ(f.NumPraticienRDV.toInt(), 2);
    EXPECT_FALSE(f.menuFaut->visible());
    // One chair entry remains although its menu is hidden, so visibility and count are separate
    // facts.
    EXPECT_EQ(f.mnuFauteuil.count(), 1);
    EXPECT_FALSE(f.etat.ConfigPraticienTrouvee);
    EXPECT_EQ(f.GrilleRDV->model()->text(7, 3), "");
}

TEST_F(Fenetre, HandBackSendsTheSelectedAppointmentsOwnPatient) {
    // The two namesakes differ only in number and day. A hand-back that searched by name could
    // return 222, whereas the selected row must give 111.
    ajoute(QStringLiteral("DUPONT"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:30"), 1,
           0, false, platform::Variant::null(), 111);
    // A namesake booked later: never taken for the selected one.
    ajoute(QStringLiteral("DUPONT"), QStringLiteral("20/02/2003"), QStringLiteral("10:00"), QStringLiteral("10:30"), 1,
           0, false, platform::Variant::null(), 222);
    ajoute(QStringLiteral("SANSNUM"), QStringLiteral("15/01/2003"), QStringLiteral("11:00"), QStringLiteral("11:15"));
    FrmEntree& f = registre.get<FrmEntree>();
    // Opens the hand-back database anew for each reading, so it sees what the window has written
    // and not a value kept from before.
    const auto rendu = [] {
        Database db(BasesPoste::ChangePatient());
        const auto v = db.scalar(QStringLiteral("select NumPatient from Carnet")).toLong();
        db.close();
        return v;
    };
    ASSERT_TRUE(f.menuAllerHisto->enabled());
    // An empty slot, then an appointment without a Molvex number: refused, nothing written.
    f.GrilleRDV->setCol(3);
    // Row 20 is 12:45 on an empty slot, and no patient was handed over, so there is no number at
    // all to send.
    f.GrilleRDV->setRow(20);
    services.expectMsgBox(QStringLiteral("Le patient ne possède pas de numéro Molvex !\nActin Impossible à exécuter."));
    f.menuAllerHisto->click();
    f.GrilleRDV->setRow(13);
    EXPECT_EQ(f.selection().Nom, "SANSNUM");
    services.expectMsgBox(QStringLiteral("Le patient ne possède pas de numéro Molvex !"));
    f.menuAllerHisto->click();
    EXPECT_EQ(services.shownBoxes().back().title, "Action Impossible");
    // Both refusals left the number in the Carnet row at 0.
    EXPECT_EQ(rendu(), 0);
    EXPECT_NE(f.windowState(), 1);

    f.GrilleRDV->setRow(9);
    EXPECT_EQ(f.selection().Nom, "DUPONT");
    f.menuAllerHisto->click();
    EXPECT_EQ(rendu(), 111);
    // State 1 is minimised: after a successful hand-back the book gets out of the way, which the
    // refusals before it did not do.
    EXPECT_EQ(f.windowState(), 1);

    // The row deleted by another workstation meanwhile: refused.
    f.setWindowState(2);
    Database db(Bases::CarnetRDV());
    // The window still holds the deleted appointment and its number 111. The refusal shows that
    // the row is looked up again at the moment of the hand-back.
    testsupport::enScenario([&] {
        db.execute(QStringLiteral("delete from RDV where RefRDV = ?"),
                   {static_cast<long long>(f.selection().RefRDV.value())});
    });
    db.close();
    services.expectMsgBox(QStringLiteral("Le patient ne possède pas de numéro Molvex !"));
    f.menuAllerHisto->click();

    // No Carnet row: told, the window stays up.
    f.GrilleRDV->setRow(20);
    ajoute(QStringLiteral("MARTIN"), QStringLiteral("15/01/2003"), QStringLiteral("14:00"), QStringLiteral("14:15"), 1,
           0, false, platform::Variant::null(), 333);
    f.BtnRafraichir->click();
    // 14:00 is row 1 + 360 / 15 = 25.
    f.GrilleRDV->setRow(25);
    EXPECT_EQ(f.selection().Nom, "MARTIN");
    Database cp(BasesPoste::ChangePatient());
    // The hand-back needs the row that Carnet already holds. With none there, nothing reaches the
    // other program, so the window must not be minimised as if it had.
    cp.execute(QStringLiteral("delete from Carnet"));
    cp.close();
    services.expectMsgBox(QStringLiteral("Le patient n'a pas pu être transmis à Molvex"));
    f.menuAllerHisto->click();
    EXPECT_EQ(f.windowState(), 2);
}

TEST_F(Fenetre, PresenceTogglesAndRefusesARowChangedElsewhere) {
    ajoute(QStringLiteral("MER"), QStringLiteral("15/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:30"));
    ajoute(QStringLiteral("NUL"), QStringLiteral("15/01/2003"), QStringLiteral("11:00"), QStringLiteral("11:15"));
    {
        Database db(Bases::CarnetRDV());
        // A presence that was never filled in can be stored as null, which differs from false in
        // SQL; the window has to treat the two alike.
        testsupport::enScenario([&] { db.execute(QStringLiteral("update RDV set Present = null where Nom = 'NUL'")); });
        db.close();
    }
    FrmEntree& f = registre.get<FrmEntree>();
    const FlexGridModel* m = f.GrilleRDV->model();
    // Reads the stored flag and not the menu's tick, so a click is checked in both places. Null
    // answers false.
    const auto present = [](const char* nom) {
        Database db(Bases::CarnetRDV());
        const platform::Variant v =
            db.scalar(QStringLiteral("select Present from RDV where Nom = ?"), {QString::fromLatin1(nom)});
        db.close();
        return !v.isNull() && v.toBool();
    };
    f.GrilleRDV->setCol(3);
    f.GrilleRDV->setRow(20);
    EXPECT_FALSE(f.mnuPresent->enabled());
    f.GrilleRDV->setRow(9);
    ASSERT_TRUE(f.mnuPresent->enabled());
    EXPECT_FALSE(f.mnuPresent->checked());
    f.mnuPresent->click();
    EXPECT_TRUE(present("MER"));
    EXPECT_TRUE(f.mnuPresent->checked());
    EXPECT_EQ(m->cell(9, 3).back, 0x0080FF);  // Wednesday's colour, white text
    EXPECT_EQ(m->cell(9, 3).fore, 0xFFFFFF);
    // The toggle redraws the grid, and the selection has to survive it: the half-hour block is
    // still selected over rows 9 and 10.
    EXPECT_EQ(std::make_tuple(f.GrilleRDV->row(), f.GrilleRDV->rowSel()), std::make_tuple(9, 10));
    f.mnuPresent->click();
    EXPECT_FALSE(present("MER"));
    EXPECT_FALSE(f.mnuPresent->checked());
    // A null presence counts as absent.
    f.GrilleRDV->setRow(13);
    EXPECT_FALSE(f.mnuPresent->checked());
    f.mnuPresent->click();
    EXPECT_TRUE(present("NUL"));
    // Moved by another workstation meanwhile: told, nothing written, redrawn.
    f.GrilleRDV->setRow(9);
    {
        Database db(Bases::CarnetRDV());
        testsupport::enScenario(
            [&] { db.execute(QStringLiteral("update RDV set HeureDebut = '10:15:00' where Nom = 'MER'")); });
        db.close();
    }
    services.expectMsgBox(QStringLiteral("modifié sur un autre poste"));
    f.mnuPresent->click();
    // The flag was switched back to false earlier, so false here means that the refused click
    // wrote nothing. The redraw then shows the block at its new start, 10:15, row 10.
    EXPECT_FALSE(present("MER"));
    EXPECT_EQ(m->text(10, 3), "  MER Léa");
}

TEST_F(Fenetre, RefreshTickShowsOtherRowsAndLeavesAnOpenBoxItsAppointment) {
    ajoute(QStringLiteral("SANSNUM"), QStringLiteral("15/01/2003"), QStringLiteral("11:00"), QStringLiteral("11:15"));
    FrmEntree& f = registre.get<FrmEntree>();
    const FlexGridModel* m = f.GrilleRDV->model();
    ajoute(QStringLiteral("AILLEURS"), QStringLiteral("14/01/2003"), QStringLiteral("10:00"), QStringLiteral("10:30"));
    // One unit short of the period nothing may be redrawn; the single unit added next completes
    // 65535 and sets off the tick.
    services.advance(65534);
    EXPECT_EQ(m->text(9, 2), "");
    services.advance(1);
    EXPECT_EQ(m->text(9, 2), "  AILLEURS Léa");

    f.GrilleRDV->setCol(3);
    f.GrilleRDV->setRow(13);
    ASSERT_EQ(f.selection().Nom, "SANSNUM");
    // Kept aside to check later that the selection still names the deleted row and not just an
    // appointment of the same name.
    const qint64 ref = f.selection().RefRDV.value();
    // Another workstation deletes it while a box is open over it; a tick comes meanwhile.
    services.expectMsgBox(QStringLiteral("Le patient ne possède pas de numéro Molvex !"), [&] {
        // This body runs while the box is open. The tick redraws the grid, where the row has gone,
        // but the selection the box was opened for stays as it was.
        Database db(Bases::CarnetRDV());
        testsupport::enScenario([&] { db.execute(QStringLiteral("delete from RDV where Nom = 'SANSNUM'")); });
        db.close();
        services.advance(65535);
        EXPECT_EQ(m->text(13, 3), "");
        EXPECT_EQ(f.selection().Nom, "SANSNUM");
        EXPECT_EQ(f.selection().RefRDV, ref);
        // The value returned is the button the box is answered with, which lets the waiting click
        // go on.
        return int(vbOK);
    });
    f.menuAllerHisto->click();
    EXPECT_EQ(f.selection().Nom, "SANSNUM");
    // The next tick, no box open: the selection finds what lies under it now.
    services.advance(65535);
    EXPECT_EQ(f.selection().Nom, "");
}

TEST_F(Fenetre, TimeColumnsAndHeadersAreDrawnAsTheGridSaysAtBothScreenSizes) {
    config(QStringLiteral("Anne"), 1, 0, true, 15);
    // A long description on a one-hour appointment of Saturday, the last day shown.
    ajoute(QStringLiteral("BERNARD"), QStringLiteral("18/01/2003"), QStringLiteral("09:00"), QStringLiteral("10:00"), 1,
           0, false, QStringLiteral("Détartrage et polissage des deux arcades"));
    // The book started on an 800x600 screen takes the screen, not its 1024x768 design.
    services.setScreenSize(QSize(800, 600));
    FrmEntree& f = registre.get<FrmEntree>();
    f.show();
    QCoreApplication::processEvents();
    // Measured through QMainWindow to get the real window's size on the emulated 800x600 screen.
    EXPECT_LE(f.QMainWindow::width(), 800);
    EXPECT_LE(f.QMainWindow::height(), 600);
    const FlexGridModel* m = f.GrilleRDV->model();
    // The left time column is the fixed one: its header sections take the cells' grey, light text and
    // centring, as the right one does; the corner reads "Heure" in the same grey.
    EXPECT_EQ(m->headerData(8, Qt::Vertical, Qt::DisplayRole).toString(), "10:00");
    // The view counts its sections without the grid's fixed row, so section 8 is grid row 9, the
    // 10:00 step. Columns are shifted by one in the same way.
    EXPECT_EQ(m->headerData(8, Qt::Vertical, Qt::BackgroundRole).value<QColor>(), QColor(160, 160, 160));
    EXPECT_EQ(m->headerData(8, Qt::Vertical, Qt::ForegroundRole).value<QColor>(), QColor(240, 240, 240));
    EXPECT_EQ(m->headerData(8, Qt::Vertical, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(m->text(0, 0), "Heure");
    for (const QSize ecran : {QSize(800, 600), QSize(1024, 768)}) {
        // Besides saving a picture on request, this resizes and shows the window and processes its
        // events, so the geometry read below belongs to the size of this pass.
        capture(f, QStringLiteral("semaine-grille"), ecran.width(), ecran.height());
        const QRect grille = f.GrilleRDV->view()->geometry();
        // The whole week on screen: Saturday and the right time column inside the window, the status
        // bar at its foot.
        EXPECT_LE(f.QMainWindow::width(), ecran.width());
        EXPECT_LE(f.QMainWindow::height(), ecran.height());
        QTableView* v = f.GrilleRDV->view();
        // The right edge of the last column is the fixed time column's width plus the length of
        // the other columns. If it exceeded the visible width, the week would have to be scrolled.
        const int droite = v->verticalHeader()->width() + v->horizontalHeader()->length();
        EXPECT_LE(droite, v->viewport()->width() + v->verticalHeader()->width()) << ecran.width();
        EXPECT_LE(grille.right(), f.centralWidget()->width());
        EXPECT_LE(f.StatusBar1->widget()->geometry().bottom(), f.centralWidget()->height());
        // A text too long for one row goes on over the block's rows; nothing of it is lost.
        QStringList morceaux;
        for (int r = 5; r <= 8; ++r)
            if (!m->text(r, 6).trimmed().isEmpty()) morceaux << m->text(r, 6).trimmed();
        // The pieces are trimmed and joined with one space, so a word lost or repeated where the
        // text breaks would show in the comparison.
        EXPECT_EQ(morceaux.join(QLatin1Char(' ')), "BERNARD Léa [Détartrage et polissage des deux arcades]");
        const QFontMetrics fm(v->font());
        EXPECT_GT(morceaux.size(), 1) << ecran.width();
        // Grid column 6, Saturday, is the view's column 5, because the fixed time column is not
        // counted there.
        EXPECT_LE(fm.horizontalAdvance(m->text(5, 6)), v->columnWidth(5)) << ecran.width();
    }
}

// The rows of a block show their part of the text whole, in the room the view leaves beside the
// block's picture and inside the cell's margins, at both sizes: a 45-minute block keeps its patient's
// name whole, on one row or over two (the last row takes what is left of a long description).
TEST_F(Fenetre, EachRowOfABlockShowsItsTextWholeBesideThePictureAtBothSizes) {
    config(QStringLiteral("Anne"), 1, 0, true, 15);
    ajoute(QStringLiteral("BERNARD"), QStringLiteral("18/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:45"), 1,
           0, false, QStringLiteral("Contrôle annuel"));
    ajoute(QStringLiteral("DUPONT"), QStringLiteral("17/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:45"), 1, 0,
           false, QStringLiteral("Pose de la couronne céramique sur la 36"));
    {
        // ajoute gives its rows the first name Léa. A longer one is written over it so that the
        // name and first name are harder to fit in one row.
        platform::db::Database db(common::Bases::CarnetRDV());
        testsupport::enScenario(
            [&] { db.execute(QStringLiteral("update RDV set Prenom = 'Lucien' where Nom = 'BERNARD'")); });
        db.close();
    }
    services.setScreenSize(QSize(800, 600));
    FrmEntree& f = registre.get<FrmEntree>();
    f.show();
    QCoreApplication::processEvents();
    const FlexGridModel* m = f.GrilleRDV->model();
    const QFontMetrics fm(f.GrilleRDV->view()->font());
    // The column and full text expected for each block. Both last 45 minutes from 09:00 and so
    // take rows 5 to 7.
    const struct {
        int colonne;
        const char* texte;
    } blocs[] = {{6, "BERNARD Lucien [Contrôle annuel]"}, {5, "DUPONT Léa [Pose de la couronne céramique sur la 36]"}};
    for (const QSize ecran : {QSize(800, 600), QSize(1024, 768)}) {
        SCOPED_TRACE(ecran.width());
        capture(f, QStringLiteral("semaine-bloc-45"), ecran.width(), ecran.height());
        for (const auto& b : blocs) {
            SCOPED_TRACE(b.texte);
            QStringList morceaux;
            for (int r = 5; r <= 7; ++r) {
                EXPECT_FALSE(m->cell(r, b.colonne).picture.isNull());
                // Row 7 is exempt from the width check because it receives whatever text remains,
                // however long; the joined text below still covers it.
                if (r < 7)
                    EXPECT_LE(fm.horizontalAdvance(m->text(r, b.colonne)), f.GrilleRDV->textRoom(r, b.colonne))
                        << m->text(r, b.colonne).toStdString();
                if (!m->text(r, b.colonne).trimmed().isEmpty()) morceaux << m->text(r, b.colonne).trimmed();
            }
            EXPECT_EQ(morceaux.join(QLatin1Char(' ')), QString::fromUtf8(b.texte));
        }
    }
}

TEST_F(Fenetre, CalledForwardTheBookComesUpWithThePatientNowHandedOver) {
    passe(QStringLiteral("MARTIN"), 40000, 1);
    FrmEntree& f = registre.get<FrmEntree>();
    f.show();
    f.setWindowState(1);  // minimised after a hand-back
    // Molvex hands over another patient and calls the running book forward.
    passe(QStringLiteral("DUPRE"), 40001, 1);
    // The handler is installed before the signal is raised. It brings the window forward, which
    // includes reading the hand-over again.
    platform::fs::whenCalledForward(&f, [&f] { f.VientDevant(); });
    // Sends this process the signal with which a second start of the program calls the running one
    // forward.
    std::raise(SIGUSR1);
    // The signal is acted on from the event loop, so the effect may take several rounds. Ten are
    // allowed, and the loop stops as soon as the new number shows.
    for (int i = 0; i < 10 && f.txtUnPatientMolvex->text() != "40001"; ++i) QCoreApplication::processEvents();
    // State 2 is maximised, so the window does not merely return from its minimised state.
    EXPECT_EQ(f.windowState(), 2);
    EXPECT_EQ(f.txtUnPatientMolvex->text(), "40001");
    EXPECT_EQ(f.patientTransmis().Num, 40001);
    f.GrilleRDV->setRow(5);  // an empty slot proposes that patient
    EXPECT_EQ(f.selection().NumPatient, 40001);
}

namespace {
// The practice as a new installation delivers it, with the configurations it ships.
class CabinetNeufLivre : public Fenetre {
protected:
    // Set in the constructor because GoogleTest calls SetUp after construction, so the choice is
    // already made when the databases are prepared.
    CabinetNeufLivre() { configLivree = true; }
};
}  // namespace

TEST_F(CabinetNeufLivre, BooksItsFirstAppointmentWithNoSetUp) {
    FrmEntree& f = registre.get<FrmEntree>();
    EXPECT_EQ(f.config.NomConfig, "Praticien 01");
    EXPECT_FALSE(f.menuFaut->visible());
    // The delivered configuration belongs to the practitioner, so booking is possible at once,
    // unlike in the first test, where he had none.
    EXPECT_TRUE(f.mnuRDVlibre->enabled());
    f.GrilleRDV->setCol(3);
    f.GrilleRDV->setRow(13);
    f.GrilleRDV->setRowSel(14);  // Wednesday 11:00-11:30
    ASSERT_TRUE(f.mnuAjouter->enabled());
    // The dialog is modal, so the click below does not return until it closes. What the user does
    // inside it must therefore be given beforehand: a name is typed and the add button pressed.
    services.expectModal(QStringLiteral("FrmAjouter"), [&](Form& w) {
        auto& a = static_cast<FrmAjouter&>(w);
        a.Text1->setText(QStringLiteral("PREMIER"));
        a.BtnAjouter->click();
    });
    f.mnuAjouter->click();
    Database db(Bases::CarnetRDV());
    // The day, time, practitioner and chair were never typed: they must come from the selected
    // rows 13 and 14, the checked practitioner and the configuration.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from RDV where Nom = 'PREMIER' and DateInv = '20030115' and "
                                       "HeureDebut = '11:00:00' and NumPraticien = 1 and Fauteuil = 0"))
                  .toLong(),
              1);
    db.close();
    // No first name was entered, so the name stands alone; trimming removes the two leading blanks
    // that the grid puts before a text.
    EXPECT_EQ(f.GrilleRDV->model()->text(13, 3).trimmed(), "PREMIER");
    capture(f, QStringLiteral("cabinet-neuf"), 1024, 768);
    capture(f, QStringLiteral("cabinet-neuf"), 800, 600);
}
