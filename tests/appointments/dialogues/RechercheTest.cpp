/*
 * Drives the free-slot search and the patient search of the appointment book from the first entry
 * to the stored or printed result. Each test books its appointments before it opens the book, and
 * scripts a modal before the action that opens it, since the handler runs inside that action. The
 * slot path goes from the menu to the list of free times, then to the add dialog, and ends as a
 * row in the database. The patient path goes from the name lookup to the result window and ends in
 * a recording print sink.
 */
#include "tests/appointments/DialoguesFixture.h"
#include "appointments/dialogues/FrmAjouter.h"
#include "appointments/dialogues/FrmRDVlibre.h"
#include "appointments/dialogues/FrmRecherche.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"

using appointments::FrmAjouter;
using appointments::FrmEntree;
using appointments::FrmRDVlibre;
using appointments::FrmRecherche;
using appointments::FrmResultatRech;

using carnettest::DialoguesCarnet;
using platform::db::Database;
using namespace platform::ui;

TEST_F(DialoguesCarnet, FreeSlotDialogListsTheFirstDayWithRoomAndOpensTheAddCommandOnAClick) {
    config(QStringLiteral("Repos"), 1, 1, false, 15, {0, 0, 0, 0, 0, 0, 3});
    ajoute(QStringLiteral("APRES"), QStringLiteral("15/01/2003"), QStringLiteral("15:00"), QStringLiteral("16:00"));
    FrmEntree& f = entree();
    // The book's rest state: Sunday greyed all day.
    f.config.JoursGrises = {0, 0, 0, 0, 0, 0, 3};
    services.expectModal(QStringLiteral("FrmRDVlibre"), [&](Form& w) {
        auto& d = static_cast<FrmRDVlibre&>(w);
        EXPECT_EQ(d.TextDuree->text(), QStringLiteral("00:15"));
        d.UpDown1_DownClick();
        EXPECT_EQ(d.TextDuree->text(), QStringLiteral("00:15"));  // never below one step
        d.UpDown1_UpClick();
        EXPECT_EQ(d.TextDuree->text(), QStringLiteral("00:30"));
        // Setting the value to true acts as a press of the button: the list is filled when the
        // call returns.
        d.BtnOK->setValue(true);
        // Stops here on an empty list, because first() and last() below need at least one entry.
        ASSERT_GT(d.List1->listCount(), 0);
        QStringList lignes;
        for (int i = 0; i < d.List1->listCount(); ++i) lignes << d.List1->list(i);
        // Today at 10:01: no start already past is offered.
        EXPECT_EQ(lignes.first(), QStringLiteral("Horaire Libre le 15/01/2003 à 10:15:00"));
        // The search is for 30 minutes and 15:00 to 16:00 is taken. A start at 14:30 ends just at
        // 15:00 and fits; 14:45 would run to 15:15, and 15:45 falls inside the booking; 16:00 is
        // free again.
        EXPECT_TRUE(lignes.contains(QStringLiteral("Horaire Libre le 15/01/2003 à 14:30:00")));
        EXPECT_FALSE(lignes.contains(QStringLiteral("Horaire Libre le 15/01/2003 à 14:45:00")));
        EXPECT_FALSE(lignes.contains(QStringLiteral("Horaire Libre le 15/01/2003 à 15:45:00")));
        EXPECT_TRUE(lignes.contains(QStringLiteral("Horaire Libre le 15/01/2003 à 16:00:00")));
        EXPECT_EQ(lignes.last(), QStringLiteral("Horaire Libre le 15/01/2003 à 18:30:00"));
        // From a day already gone, the first offer is today's next start.
        d.DTPicker1->setValue(QDate(2003, 1, 13));
        d.BtnOK->setValue(true);
        EXPECT_EQ(d.List1->list(0), QStringLiteral("Horaire Libre le 15/01/2003 à 10:15:00"));
        capture(d, QStringLiteral("FrmRDVlibre"));
        // Sunday chosen: moved to Monday, with the message.
        services.expectMsgBox(QStringLiteral("Vous ne pouvez pas commencer la recherche sur votre jour de repos"));
        d.DTPicker1->setValue(QDate(2003, 1, 19));
        EXPECT_EQ(d.DTPicker1->value(), QDate(2003, 1, 20));
        // Going to the next day also searches again: the list already shows the 21st without
        // another press of BtnOK.
        d.cmdJourSuivant->setValue(true);
        EXPECT_EQ(d.DTPicker1->value(), QDate(2003, 1, 21));
        EXPECT_TRUE(d.List1->list(0).contains(QStringLiteral("21/01/2003")));
        // A click: the dialog closes and hands the day and range back.
        d.List1->setListIndex(2);
    });
    // The add dialog opens on them, for nobody yet, in the working hours; then the book is redrawn.
    services.expectModal(QStringLiteral("FrmAjouter"), [&](Form& w) {
        auto& a = static_cast<FrmAjouter&>(w);
        EXPECT_FALSE(registre.isLoaded<FrmRDVlibre>());
        EXPECT_EQ(a.DTPicker1->value(), QDate(2003, 1, 21));
        // Entry 2 is the third start of the day in steps of 15 minutes (08:00, 08:15, 08:30), and
        // the 30 minutes searched for give the end, 09:00.
        EXPECT_EQ(a.TextHeureDebut->text(), QStringLiteral("08:30"));
        EXPECT_EQ(a.TextHeureFin->text(), QStringLiteral("09:00"));
        a.Text1->setText(QStringLiteral("LIBRE"));
        a.BtnAjouter->setValue(true);
    });
    f.mnuRDVlibre->click();
    EXPECT_EQ(services.modalsShown(), QStringList({"FrmRDVlibre", "FrmAjouter"}));
    // The 21st lies in the week after the one holding 15/01/2003, so this heading shows that the
    // book moved to the new booking's week.
    EXPECT_EQ(f.GrilleRDV->model()->text(0, 2), QStringLiteral("mardi 21 janv."));
    Database db(common::Bases::CarnetRDV());
    // DateInv holds the day as yyyymmdd text, hence '20030121' for 21/01/2003.
    EXPECT_EQ(db.scalar(QStringLiteral("select HeureDebut from RDV where Nom = 'LIBRE' and DateInv = '20030121' and "
                                       "Professionnel = True"))
                  .toText(),
              QStringLiteral("08:30:00"));
    // Only a name was typed and no patient was picked, so the booking carries patient number 0.
    EXPECT_EQ(db.scalar(QStringLiteral("select NumPatient from RDV where Nom = 'LIBRE'")).toLong(), 0);
    db.close();
}

TEST_F(DialoguesCarnet, PatientSearchShowsTheResultsAndPrintsTheCard) {
    ajoute(QStringLiteral("MARTIN"), QStringLiteral("15/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    ajoute(QStringLiteral("MARTIN"), QStringLiteral("14/01/2003"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    // Eleven more bookings, from 03/02/2003 to 13/02/2003. With the one on the 15th they make the
    // 12 rows expected below; the one on the 14th is before the search date and is left out.
    for (int k = 0; k < 11; ++k)
        ajoute(QStringLiteral("MARTIN"), QDate(2003, 2, 3).addDays(k).toString(QStringLiteral("dd/MM/yyyy")),
               QStringLiteral("10:00"), QStringLiteral("10:30"), 2, 1);
    Database p(common::Bases::Patient());
    p.execute(QStringLiteral("insert into TabPat (Nom, Prenom, DateNais) values ('MARTIN', 'Léa', '01/01/1990')"));
    p.close();
    entree();
    auto& r = form<FrmRecherche>();
    EXPECT_EQ(r.DTPicker1->value(), QDate(2003, 1, 15));
    // The lookup: a click on the found patient runs the search at once.
    r.TxtPatient1->setText(QStringLiteral("mar\r\n"));
    // The text set above ends in a line break, as when Enter is typed, and that has already filled
    // the grid. Row 1 must exist before it is selected.
    ASSERT_GE(r.Grille1->rows(), 2);
    r.Grille1->setRow(1);
    platform::print::RecordingSink sink;
    platform::print::printer().setSink(&sink);
    services.expectModal(QStringLiteral("FrmResultatRech"), [&](Form& w) {
        auto& res = static_cast<FrmResultatRech&>(w);
        EXPECT_EQ(res.Label3->caption(), QStringLiteral("MARTIN"));
        EXPECT_EQ(res.Grille->rows(), 12);
        EXPECT_EQ(res.Grille->textMatrix(0, 0), QStringLiteral("mercredi"));
        EXPECT_EQ(res.Grille->textMatrix(0, 2), QStringLiteral("09:00"));
        capture(res, QStringLiteral("FrmResultatRech"));
        services.expectMsgBox(QStringLiteral("Attention, seulement les huit premiers rendez-vous seront imprimés."));
        res.BtnImprimer->setValue(true);
        res.BtnAnnuler->setValue(true);
    });
    r.Grille1_Click();
    // The printer is shared and the sink is local to this test, so it is detached before the sink
    // goes out of scope.
    platform::print::printer().setSink(nullptr);
    EXPECT_EQ(r.Text1->text(), QStringLiteral("MARTIN"));
    EXPECT_TRUE(registre.isLoaded<FrmRecherche>());
    ASSERT_EQ(sink.documents.size(), 1u);
    int lignes = 0;
    // Three tabs in a row mark an appointment line on the page; 8 of the 12 found are printed, as
    // the message warned.
    for (const auto& it : sink.documents[0].pages[0].items)
        if (it.kind == platform::print::PrintItem::Text && it.text.contains(QStringLiteral("\t\t\t"))) ++lignes;
    EXPECT_EQ(lignes, 8);
    capture(r, QStringLiteral("FrmRecherche"));
}
