// The annex record as a user works it: a patient without a row, a stored row in its place, the editing
// boxes over the grids, the arrows at the edges, the limits, a typed duration, the apostrophes; the
// record class's statements; the duration the main window shows.
#include "tests/ortho/FichesFixture.h"

#include "mainwindow/HistoDisplay.h"

namespace orthotest {
namespace {

using common::Bases::FichePatientOrtho;
using ortho::FichePatientAnnexe;
using platform::Variant;
using platform::db::Database;

// A stored row: every column names itself ("PlanTraite7" holds "p7", "Appareil7" "a7", the others
// their name, an objective its first nine letters), the diagnosis with an apostrophe.
void ecritAnnexe(long long patient) {
    // The three lists grow together, one entry per column, so the nth marker stands for the nth
    // value. NumPatient is placed first by hand and skipped in the loop, or the insert would name
    // it twice.
    QStringList noms{QStringLiteral("NumPatient")}, marques{QStringLiteral("?")};
    platform::db::Params valeurs{Variant(patient)};
    for (const auto& c : ortho::clsFichePatientAnnexe::definition().colonnes) {
        QString nom = QString::fromUtf8(c.nom);
        if (nom == QLatin1String("NumPatient")) continue;
        QString v = nom;
        if (nom.startsWith(QLatin1String("PlanTraite"))) v = QStringLiteral("p") + nom.mid(10);
        if (nom.startsWith(QLatin1String("Appareil"))) v = QStringLiteral("a") + nom.mid(8);
        // Nine letters is what a box over the second grid keeps, so "CroissMoins" is stored as
        // "CroissMoi" and can be shown whole.
        if (nom.endsWith(QLatin1String("Plus")) || nom.endsWith(QLatin1String("Moins"))) v = nom.left(9);
        if (nom == QLatin1String("Diagnostic")) v = QStringLiteral("classe II d'Angle");
        noms << nom;
        marques << QStringLiteral("?");
        valeurs.push_back(Variant(v));
    }
    // Column names cannot be bound, so they are joined into the text. The values are bound, which
    // lets the apostrophe of the diagnosis pass without being doubled.
    Database(FichePatientOrtho())
        .execute(QStringLiteral("insert into FichePatientAnnexe (") + noms.join(QStringLiteral(", ")) +
                     QStringLiteral(") values (") + marques.join(QStringLiteral(", ")) + QStringLiteral(")"),
                 valeurs);
}

// Sends a key straight to the box's signal, so no focus or real keyboard is needed. The arrows are
// 37 left, 38 up, 39 right and 40 down.
void touche(platform::ui::TextBox* t, int code) {
    int k = code;
    emit t->keyDown(k, 0);
}

// The fixture creates the patient alone, so the window opens as a new record. Saving it untouched
// still inserts a row, and its columns read back as empty text: a null would come out of the
// fixture's reader as "<null>".
TEST_F(FichesOrtho, AnAnnexWithoutRowOpensEmptyWithBothBoxesOverTheFirstCell) {
    annexe([&](FichePatientAnnexe& f) {
        EXPECT_TRUE(f.NouvelleFiche);
        EXPECT_TRUE(f.Diagnostic->text().isEmpty());
        EXPECT_TRUE(f.DureeTraite->text().isEmpty());
        EXPECT_EQ(f.DureeTraite->listCount(), 6);
        EXPECT_EQ(f.DureeTraite->list(0), "6 mois");
        EXPECT_EQ(f.DureeTraite->list(5), "36 mois");
        EXPECT_EQ(f.MSFlexEditor->row(), 0);
        EXPECT_EQ(f.MSFlexEditor->col(), 0);
        // cellLeft and cellTop count from the grid's corner, so the grid's own position has to be
        // added to place the box over the cell.
        EXPECT_EQ(f.txtEditor->left(), f.MSFlexEditor->left() + f.MSFlexEditor->cellLeft());
        EXPECT_EQ(f.txtEditor->top(), f.MSFlexEditor->top() + f.MSFlexEditor->cellTop());
        EXPECT_EQ(f.txtEditor2->left(), f.MSFlexEditor2->left() + f.MSFlexEditor2->cellLeft());
        EXPECT_EQ(f.txtEditor2->top(), f.MSFlexEditor2->top() + f.MSFlexEditor2->cellTop());
        // The answer is queued before the click because the message shows while the click is still
        // running.
        services->expectMsgBox(Succes);
        f.btn_Valider->click();
    });
    EXPECT_EQ(compte(FichePatientOrtho(), QStringLiteral("select count(*) from FichePatientAnnexe")), 1);
    EXPECT_EQ(annexe(QStringLiteral("PlanTraite26")), "");
    EXPECT_EQ(annexe(QStringLiteral("DureeTraite")), "");
}

TEST_F(FichesOrtho, AStoredAnnexShowsEveryColumnInItsPlace) {
    ecritAnnexe(patient);
    annexe([&](FichePatientAnnexe& f) {
        EXPECT_FALSE(f.NouvelleFiche);
        EXPECT_EQ(f.Diagnostic->text(), "classe II d'Angle");
        EXPECT_EQ(f.Bilan->text(), "BilanDentaire");
        EXPECT_EQ(f.DureeTraite->text(), "DureeTraite");
        // Grid rows count from 0 and columns of the table from 1: row 6 must hold "p7" on the left
        // and "a7" on the right.
        for (int r = 0; r < 26; ++r) {
            EXPECT_EQ(f.MSFlexEditor->textMatrix(r, 0), QStringLiteral("p%1").arg(r + 1));
            EXPECT_EQ(f.MSFlexEditor->textMatrix(r, 1), QStringLiteral("a%1").arg(r + 1));
        }
        // The expected texts follow the window's own table of column names, so this loop keeps
        // working if the objectives change place. The check of "CroissMoi" further down pins the
        // last cell by its value.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(f.MSFlexEditor2->textMatrix(r, c), QString::fromUtf8(FichePatientAnnexe::ColonnesObjectifs[r][c]).left(9));
        // The boxes stand over the last cell written, holding its text.
        EXPECT_EQ(f.MSFlexEditor->row(), 25);
        EXPECT_EQ(f.MSFlexEditor->col(), 1);
        EXPECT_EQ(f.txtEditor->text(), "a26");
        EXPECT_EQ(f.txtEditor->left(), f.MSFlexEditor->left() + f.MSFlexEditor->cellLeft());
        EXPECT_EQ(f.txtEditor->top(), f.MSFlexEditor->top() + f.MSFlexEditor->cellTop());
        EXPECT_EQ(f.MSFlexEditor2->row(), 4);
        EXPECT_EQ(f.MSFlexEditor2->col(), 1);
        EXPECT_EQ(f.txtEditor2->text(), "CroissMoi");
        // Nothing is saved or cancelled here, so the script has to close the window itself.
        f.unload();
    });
}

TEST_F(FichesOrtho, TheEditingBoxesFollowClicksStopAtTheEdgesAndKeepTheirLimits) {
    annexe([&](FichePatientAnnexe& f) {
        // Left and up at the first cell change nothing.
        touche(f.txtEditor, 37);
        touche(f.txtEditor, 38);
        EXPECT_EQ(f.MSFlexEditor->row(), 0);
        EXPECT_EQ(f.MSFlexEditor->col(), 0);
        // One character more than the limit: 31 are given and 30 stay. The grid cell is checked at
        // once, with no move or click, so the box must pass its text on as it changes.
        f.txtEditor->setText(QString(31, QLatin1Char('x')));
        EXPECT_EQ(f.MSFlexEditor->textMatrix(0, 0), QString(30, QLatin1Char('x')));
        touche(f.txtEditor, 39);
        touche(f.txtEditor, 39);  // stops in column 1
        EXPECT_EQ(f.MSFlexEditor->col(), 1);
        // 25 moves lead from row 0 to row 25, so the last five of the 30 must be absorbed at the
        // bottom edge.
        for (int i = 0; i < 30; ++i) touche(f.txtEditor, 40);
        EXPECT_EQ(f.MSFlexEditor->row(), 25);
        EXPECT_EQ(f.txtEditor->top(), f.MSFlexEditor->top() + f.MSFlexEditor->cellTop());
        // The box now stands at row 25, column 1, so this text belongs to Appareil26, as the
        // stored row confirms after the save.
        f.txtEditor->setText(QStringLiteral("gouttière"));
        // A click elsewhere moves the box over the clicked cell, with its text.
        f.MSFlexEditor->setRow(9);
        f.MSFlexEditor->setCol(0);
        // Setting the row and column only chooses the cell. The click is what brings the box
        // there.
        f.MSFlexEditor->click();
        // The clicked cell is still blank, so an empty box proves that it loaded that cell's text
        // and did not carry "gouttière" along.
        EXPECT_TRUE(f.txtEditor->text().isEmpty());
        // Row 9, column 0 is PlanTraite10.
        f.txtEditor->setText(QStringLiteral("ligne dix"));
        f.MSFlexEditor2->setRow(4);
        f.MSFlexEditor2->setCol(1);
        f.MSFlexEditor2->click();
        // Ten characters are given and nine stay: the second grid has a shorter limit than the
        // first.
        f.txtEditor2->setText(QStringLiteral("0123456789"));
        EXPECT_EQ(f.MSFlexEditor2->textMatrix(4, 1), "012345678");
        // Down and right from the last cell must leave the selection where it is.
        touche(f.txtEditor2, 40);
        touche(f.txtEditor2, 39);
        EXPECT_EQ(f.MSFlexEditor2->row(), 4);
        EXPECT_EQ(f.MSFlexEditor2->col(), 1);
        // This duration is not among the six proposals, so the list must accept free text and
        // store it unchanged.
        f.DureeTraite->setText(QStringLiteral("20 mois environ"));
        services->expectMsgBox(Succes);
        f.btn_Valider->click();
    });
    EXPECT_EQ(annexe(QStringLiteral("PlanTraite1")), QString(30, QLatin1Char('x')));
    EXPECT_EQ(annexe(QStringLiteral("Appareil26")), "gouttière");
    EXPECT_EQ(annexe(QStringLiteral("PlanTraite10")), "ligne dix");
    EXPECT_EQ(annexe(QStringLiteral("CroissMoins")), "012345678");
    EXPECT_EQ(annexe(QStringLiteral("DureeTraite")), "20 mois environ");
    // Opening the annex again shows that a stored duration outside the proposals still appears.
    // Cancelling leaves the row as it was.
    annexe([&](FichePatientAnnexe& f) {
        EXPECT_EQ(f.DureeTraite->text(), "20 mois environ");
        f.btn_annuler->click();
    });
}

TEST_F(FichesOrtho, ApostrophesAndLineBreaksOfTheAnnexRoundTripAsTyped) {
    annexe([&](FichePatientAnnexe& f) {
        // The second line already holds two apostrophes in a row. Both must come back: code that
        // doubled them on writing without undoing it, or halved them on reading, would change the
        // text.
        f.Diagnostic->setText(QStringLiteral("l'appareil\r\nl''autre"));
        f.Bilan->setText(QStringLiteral("d'abord\r\nensuite"));
        f.DureeTraite->setText(QStringLiteral("jusqu'à 2 ans"));
        // Row 3, column 1 is Appareil4, the column read back below.
        f.MSFlexEditor->setRow(3);
        f.MSFlexEditor->setCol(1);
        f.MSFlexEditor->click();
        f.txtEditor->setText(QStringLiteral("l'appareil"));
        f.MSFlexEditor2->setRow(0);
        f.MSFlexEditor2->setCol(0);
        f.MSFlexEditor2->click();
        f.txtEditor2->setText(QStringLiteral("d'1"));
        services->expectMsgBox(Succes);
        f.btn_Valider->click();
    });
    EXPECT_EQ(annexe(QStringLiteral("Diagnostic")), QStringLiteral("l'appareil\r\nl''autre"));
    EXPECT_EQ(annexe(QStringLiteral("Appareil4")), "l'appareil");
    // The first window checked what was written. This one checks the way back, from the row to the
    // boxes and both grids.
    annexe([&](FichePatientAnnexe& f) {
        EXPECT_EQ(f.Diagnostic->text(), QStringLiteral("l'appareil\r\nl''autre"));
        EXPECT_EQ(f.Bilan->text(), QStringLiteral("d'abord\r\nensuite"));
        EXPECT_EQ(f.DureeTraite->text(), "jusqu'à 2 ans");
        EXPECT_EQ(f.MSFlexEditor->textMatrix(3, 1), "l'appareil");
        EXPECT_EQ(f.MSFlexEditor2->textMatrix(0, 0), "d'1");
        // A second save updates the one row.
        services->expectMsgBox(Succes);
        f.btn_Valider->click();
    });
    // The count covers the whole table, so a second insert for the same patient would give 2.
    EXPECT_EQ(compte(FichePatientOrtho(), QStringLiteral("select count(*) from FichePatientAnnexe")), 1);
}

TEST_F(FichesOrtho, TheAnnexIsSavedOntoThePatientOfItsOpeningAndTheMainWindowShowsItsDuration) {
    testsupport::LignePatient autre;
    autre.nom = QStringLiteral("Autre");
    // A second patient without an annex, to be made current while the first one's window is open.
    const long long second = testsupport::ajoutePatient(autre);
    annexe([&](FichePatientAnnexe& f) {
        f.DureeTraite->setText(QStringLiteral("24 mois"));
        // From here the current patient is no longer the one shown. The save must use the number
        // kept since the opening, or the duration would land on the wrong patient.
        testsupport::RendPatientCourant(second);
        services->expectMsgBox(Succes);
        f.btn_Valider->click();
    });
    // This helper reads by the fixture's patient, whoever is current now.
    EXPECT_EQ(annexe(QStringLiteral("DureeTraite")), "24 mois");
    EXPECT_EQ(mainwindow::LitEtatOrtho(patient).Tprotheses, "24 mois");
    // A patient without an annex row gives an empty duration in the main window.
    EXPECT_EQ(mainwindow::LitEtatOrtho(second).Tprotheses, "");
}

TEST_F(FichesOrtho, AnAnnexThatCannotBeSavedIsToldAndTheWindowKeepsItsValues) {
    annexe([&](FichePatientAnnexe& f) {
        // The table goes once the window has read it, so the opening succeeds and the save alone
        // fails.
        Database(FichePatientOrtho()).execute(QStringLiteral("drop table FichePatientAnnexe"));
        f.Diagnostic->setText(QStringLiteral("à garder"));
        services->expectMsgBox(QStringLiteral("La fiche patient annexe n'a pas été enregistrée"));
        f.btn_Valider->click();
        // A failed save must not close the window, since the typed values exist nowhere else.
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Diagnostic->text(), "à garder");
        f.unload();
    });
}

// Another workstation saves the patient's annex while this window shows it: this save writes nothing,
// tells so, and the window shows the row as now stored, every cell.
TEST_F(FichesOrtho, AnAnnexSavedOnAnotherWorkstationSinceItWasShownIsNotOverwritten) {
    ecritAnnexe(patient);
    annexe([&](FichePatientAnnexe& f) {
        // Plays the other workstation: it reads the row, changes it and saves it while the window
        // still holds the earlier state.
        const auto lue = ortho::LitFichePatientAnnexe(patient);
        // The changes go into a copy. The reading itself is handed to the save unchanged, as the
        // state the row is expected to be in.
        ortho::clsFichePatientAnnexe b = *lue.fiche();
        b.Diagnostic(QStringLiteral("diagnostic de B"));
        b.PlanTraite(7, QStringLiteral("plan de B"));
        // An assertion that stops the test: if this save failed, there would be no conflict for
        // the window to meet.
        ASSERT_EQ(ortho::EnregistreFichePatientAnnexe(b, testsupport::NumeroPatientTest(patient), lue),
                  ortho::IssueFiche::Modifiee);
        // This value is lost on purpose. After the refusal the box shows the stored "DureeTraite"
        // again, not "30 mois".
        f.DureeTraite->setText(QStringLiteral("30 mois"));
        services->expectMsgBox(QStringLiteral("La fiche patient annexe de ce patient a été modifiée sur un autre poste"));
        f.btn_Valider->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Diagnostic->text(), "diagnostic de B");
        // PlanTraite counts from 1, so column 7 appears in row 6.
        EXPECT_EQ(f.MSFlexEditor->textMatrix(6, 0), "plan de B");
        EXPECT_EQ(f.DureeTraite->text(), "DureeTraite");
        f.unload();
    });
    EXPECT_EQ(annexe(QStringLiteral("Diagnostic")), "diagnostic de B");
    EXPECT_EQ(annexe(QStringLiteral("DureeTraite")), "DureeTraite");
}

// Checks the statement texts alone, without a database.
TEST(FicheAnnexeRecord, StatementsTakeTheColumnsInTextOrderAndDoubleApostrophes) {
    ortho::clsFichePatientAnnexe f;
    f.NumPatient(12);
    f.Diagnostic(QStringLiteral("l'un"));
    const QString insert = f.enregistrement().texteInsert(true);
    // Text order compares character by character, so Appareil10 to Appareil19 come before
    // Appareil2.
    EXPECT_LT(insert.indexOf(QStringLiteral("Appareil1, Appareil10,")), insert.indexOf(QStringLiteral("Appareil2,")));
    EXPECT_TRUE(insert.contains(QStringLiteral("Appareil19, Appareil2, Appareil20")));
    EXPECT_TRUE(insert.contains(QStringLiteral("PlanTraite1, PlanTraite10, ")));
    EXPECT_TRUE(insert.contains(QStringLiteral("'l''un'")));
    // 40 is the exact length of the expected beginning; change both together.
    EXPECT_EQ(f.enregistrement().texteSelect().left(40), QStringLiteral("SELECT Appareil1, Appareil10, Appareil11"));
    // The space after the number is part of the expected text.
    EXPECT_TRUE(f.enregistrement().texteSelect().endsWith(QStringLiteral("SpeePlus FROM FichePatientAnnexe WHERE NumPatient = 12 ")));
    // The flag decides whether the patient number is among the inserted columns.
    EXPECT_FALSE(f.enregistrement().texteInsert(false).contains(QStringLiteral("NumPatient")));
    // A field that was never set is written as an empty text, not as null.
    EXPECT_TRUE(f.enregistrement().texteUpdate().endsWith(QStringLiteral("SpeePlus = '' WHERE NumPatient = 12 ")));
}

}  // namespace
}  // namespace orthotest
