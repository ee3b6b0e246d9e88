// The prescription window: its opening, its lines (all of today, a drug of the day, a template) and
// the templates' save, replacement and deletion.
#include "tests/prescriptions/OrdonnanceFixture.h"
#include "tests/support/Scenario.h"

using prescriptions::LitOrdoType;
using prescriptions::Lmedic;

using namespace ordotest;
using namespace platform::ui;

namespace {

// Returns the label of each line, empty ones included, so that a comparison checks the position of
// a drug as well as its name. The tests compare it with lists of seven.
QStringList libelles(const Lmedic& w) {
    QStringList l;
    for (int i = 0; i < prescriptions::NbLignesOrdonnance; ++i) l << w.Ligne(i)->caption();
    return l;
}

// Keeps the order and the repeats of the combo box, so that a comparison also catches a wrong sort
// or a name listed twice.
QStringList liste(const ComboBox& c) {
    QStringList l;
    for (int i = 0; i < c.listCount(); ++i) l << c.list(i);
    return l;
}

}  // namespace

// Prepares rows that must appear beside rows that must not, then checks what the window shows
// before any button is used. The prescription lines themselves start empty: the day's drugs are
// merely offered in the list.
TEST_F(OrdonnanceTest, OpeningShowsTodaysLinesThePatientsLabelsAndThePractitionersSortedTemplates) {
    histo(QStringLiteral("3"), QStringLiteral("Amoxicilline 1g"));
    histo(QStringLiteral("3"), QStringLiteral("Doliprane 500"));
    // Right type but dated the day before, whereas the next row has today's date but another type.
    // Each fails one condition, so the list is shown to depend on both.
    histo(QStringLiteral("3"), QStringLiteral("Hier"), QStringLiteral("20240314"));
    histo(QStringLiteral("2"), QStringLiteral("Un commentaire"));
    contreIndicationsPatient(7, {QStringLiteral("Grossesse"), QString(), QStringLiteral("Ulcère ")});
    ordoType(QStringLiteral("01"), QStringLiteral("Extraction"), QStringLiteral("A"));
    // Stored under "1" and not "01", yet expected in the list: template codes are compared as
    // numbers. The preference of the duplicate box is compared as text instead.
    ordoType(QStringLiteral("1"), QStringLiteral("Abcès"), QStringLiteral("B"));
    ordoType(QStringLiteral("01"), QStringLiteral("Extraction"), QStringLiteral("C"));
    ordoType(QStringLiteral("02"), QStringLiteral("Autre praticien"), QStringLiteral("D"));
    preference(QStringLiteral("ImprimeDouble"), QStringLiteral("01"), true);
    ouvre([](Lmedic& w) {
        EXPECT_EQ(liste(*w.medicaimpr),
                  (QStringList{QStringLiteral("Amoxicilline 1g"), QStringLiteral("Doliprane 500")}));
        EXPECT_EQ(w.LabelNomPatient->caption(),
                  QStringLiteral("Contre Indication de DUPONT  Jean  Age : 43 ans  n° 7"));
        EXPECT_EQ(w.LabelContreIndic->caption(), QStringLiteral("Grossesse"));
        EXPECT_EQ(w.LabelContreIndic3->caption(), QStringLiteral("Ulcère "));
        // Two rows named Extraction give one entry, since a template has one row for each drug.
        // Practitioner 02's template is left out.
        EXPECT_EQ(liste(*w.ListNomOrdoType), (QStringList{QStringLiteral("Abcès"), QStringLiteral("Extraction")}));
        EXPECT_EQ(w.ImpressionEnDouble->value(), 1);
        EXPECT_EQ(libelles(w), QStringList(7, QString()));
        // An empty line says where its drugs come from.
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(w.Ligne(i)->toolTipText().contains(QStringLiteral("« Médic. »")));
        // The callback has to close the window itself, as ouvre returns only when the window is
        // done.
        w.btn_sortie_Click();
    });
}

// Counterpart of the opening test, where the preference stored under "01" ticks the box. Treating
// both codes as the number 1 would tick it here as well.
TEST_F(OrdonnanceTest, TheDuplicateBoxReadsThePreferenceOfTheCodeAsText) {
    // "1" is not the code "01": the box stays unticked.
    preference(QStringLiteral("ImprimeDouble"), QStringLiteral("1"), true);
    ouvre([](Lmedic& w) {
        EXPECT_EQ(w.ImpressionEnDouble->value(), 0);
        w.btn_sortie_Click();
    });
}

TEST_F(OrdonnanceTest, AllFillsAtMostSevenLinesOfTodayInStoredOrder) {
    // Each row gets its own number as quantity, so a change of order shows in two fields. Rows 1
    // to 7 fill the lines, and rows 8 and 9 find no line left.
    for (int i = 1; i <= 9; ++i) prescription(7, QStringLiteral("Médicament %1").arg(i), QString::number(i));
    prescription(8, QStringLiteral("Autre patient"));
    prescription(7, QStringLiteral("Autre praticien"), QStringLiteral("1"), QString(), QString(), 2);
    prescription(7, QStringLiteral("Hier"), QStringLiteral("1"), QString(), QString(), 1, QStringLiteral("20240314"));
    prescription(7, QStringLiteral("Sans conditionnement"), QStringLiteral("3"), QString());
    ouvre([](Lmedic& w) {
        w.btn_tout_Click();
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(w.Ligne(i)->caption(), QStringLiteral("Médicament %1").arg(i + 1));
            // The box joins quantity, a blank and the packaging: the third line, i = 2, reads "3
            // boîte".
            EXPECT_EQ(w.txtQuantite(i)->text(), QStringLiteral("%1 boîte").arg(i + 1));
            EXPECT_EQ(w.POSOLOGIE(i)->text(), QStringLiteral("1 cp matin"));
        }
        w.btn_sortie_Click();
    });
}

TEST_F(OrdonnanceTest, AllWithTwoPrescriptionsLeavesFiveLinesEmptyAndKeepsTheBlankOfAnEmptyPackaging) {
    prescription(7, QStringLiteral("Doliprane"), QStringLiteral("3"), QString());
    prescription(7, QStringLiteral("Amoxicilline"));
    ouvre([](Lmedic& w) {
        w.btn_tout_Click();
        EXPECT_EQ(libelles(w),
                  (QStringList{QStringLiteral("Doliprane"), QStringLiteral("Amoxicilline"), {}, {}, {}, {}, {}}));
        // The blank between quantity and packaging is written even when the packaging is empty,
        // hence "3 " and not "3".
        EXPECT_EQ(w.txtQuantite(0)->text(), QStringLiteral("3 "));
        w.btn_sortie_Click();
    });
}

// Picking a drug of the day looks up the patient's own prescription of that name and puts it in
// the first line without a label. The checks go through a found row, a missing row and a full
// sheet.
TEST_F(OrdonnanceTest, ADrugOfTheDayFillsTheFirstEmptyLineFromThePatientsOwnRow) {
    // Another patient's row of the same label comes first in the table: it is never read.
    prescription(8, QStringLiteral("Doliprane"), QStringLiteral("9"), QString(), QStringLiteral("autre patient"));
    prescription(7, QStringLiteral("Doliprane"), QStringLiteral("2"), QString(), QStringLiteral("3 fois par jour"));
    histo(QStringLiteral("3"), QStringLiteral("Doliprane"));
    histo(QStringLiteral("3"), QStringLiteral("Inconnu"));
    ouvre([](Lmedic& w) {
        w.poseLigne(0, {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("x")});
        // The label alone decides whether a line is empty. This one still holds an old quantity
        // and posology but counts as free, and both are overwritten.
        w.poseLigne(1, {QString(), QStringLiteral("ancienne"), QStringLiteral("ancienne")});
        w.poseLigne(2, {QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("x")});
        w.medicaimpr->setListIndex(0);
        EXPECT_EQ(w.Ligne(1)->caption(), QStringLiteral("Doliprane"));
        // No blank follows the quantity here, although the packaging is empty too: this path does
        // not build the text as the button for all lines does.
        EXPECT_EQ(w.txtQuantite(1)->text(), QStringLiteral("2"));
        EXPECT_EQ(w.POSOLOGIE(1)->text(), QStringLiteral("3 fois par jour"));
        // Without a row of the patient, the line's quantity and posology are empty, not an earlier fill's.
        w.poseLigne(3, {QString(), QStringLiteral("ancienne"), QStringLiteral("ancienne")});
        w.medicaimpr->setListIndex(1);
        EXPECT_EQ(w.Ligne(3)->caption(), QStringLiteral("Inconnu"));
        EXPECT_EQ(w.txtQuantite(3)->text(), QString());
        EXPECT_EQ(w.POSOLOGIE(3)->text(), QString());
        // All seven filled: nothing changes.
        for (int i = 0; i < 7; ++i) w.Ligne(i)->setCaption(QStringLiteral("X"));
        w.medicaimpr->setListIndex(0);
        EXPECT_EQ(libelles(w), QStringList(7, QStringLiteral("X")));
        w.btn_sortie_Click();
    });
}

TEST_F(OrdonnanceTest, ATemplateFillsItsRowsInSavedOrderAndNeverPastTheSeventhLine) {
    // Two rows more than the sheet has lines, numbered in the order they are saved, so that both
    // the order and the stop at the seventh can be checked.
    for (int i = 1; i <= 9; ++i)
        ordoType(QStringLiteral("01"), QStringLiteral("Long"), QStringLiteral("L%1").arg(i), QString::number(i),
                 QStringLiteral("P%1").arg(i));
    ordoType(QStringLiteral("01"), QStringLiteral("Court"), QStringLiteral("C1"));
    ouvre([](Lmedic& w) {
        // Setting the combo's text loads the template and copies its name to the name box, which
        // is the name a later save or deletion works on.
        w.ListNomOrdoType->setText(QStringLiteral("Long"));
        EXPECT_EQ(w.NomOrdoType->text(), QStringLiteral("Long"));
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(w.Ligne(i)->caption(), QStringLiteral("L%1").arg(i + 1));
            EXPECT_EQ(w.txtQuantite(i)->text(), QString::number(i + 1));
            EXPECT_EQ(w.POSOLOGIE(i)->text(), QStringLiteral("P%1").arg(i + 1));
        }
        // A shorter template empties the labels below it; their hidden boxes keep their values.
        w.ListNomOrdoType->setText(QStringLiteral("Court"));
        EXPECT_EQ(libelles(w), (QStringList{QStringLiteral("C1"), {}, {}, {}, {}, {}, {}}));
        // The value is left from row 5 of the longer template. Code that reads these boxes must
        // therefore look at the label first to know whether the line is in use.
        EXPECT_EQ(w.txtQuantite(4)->text(), QStringLiteral("5"));
        w.btn_sortie_Click();
    });
}

// Follows a save from the refusal of a blank name to the rows read back. The sheet is kept after a
// refusal and emptied after a success, and the list of templates is brought up to date by its own
// button.
TEST_F(OrdonnanceTest, SavingATemplateStopsAtTheFirstEmptyLineWithItsDefaultsAndReadsBackInOrder) {
    ouvre([this](Lmedic& w) {
        // Blank name: refused, nothing written, the lines stay.
        w.poseLigne(0, {QStringLiteral("  Zyrtec "), QString(), QString()});
        w.NomOrdoType->setText(QStringLiteral("   "));
        services->expectMsgBox(QStringLiteral("Vous devez saisir un nom pour l'ordonnance type !"));
        w.btn_creer_Click();
        EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Action Impossible"));
        EXPECT_EQ(w.Ligne(0)->caption(), QStringLiteral("  Zyrtec "));

        w.poseLigne(1, {QStringLiteral("Amoxicilline"), QStringLiteral("2 boîtes"), QStringLiteral("matin et soir")});
        w.poseLigne(3, {QStringLiteral("Après le trou"), QString(), QString()});
        w.NomOrdoType->setText(QStringLiteral("L'abcès dentaire"));
        w.btn_creer_Click();
        EXPECT_EQ(libelles(w), QStringList(7, QString()));
        EXPECT_EQ(w.NomOrdoType->text(), QString());
        // A save empties the hidden boxes as well, whereas loading a shorter template or deleting
        // one leaves them as they were.
        EXPECT_EQ(w.txtQuantite(1)->text(), QString());
        // The list changes only by its button.
        EXPECT_EQ(w.ListNomOrdoType->listCount(), 0);
        w.btn_ordotype_Click();
        EXPECT_EQ(w.ListNomOrdoType->list(0), QStringLiteral("L'abcès dentaire"));
        w.btn_sortie_Click();
    });
    const auto lignes = LitOrdoType(1, QStringLiteral("L'abcès dentaire"));
    // Checked with an assertion that stops the test, because the next lines index the rows. The
    // first row shows the defaults: the name loses its outer blanks, an empty quantity becomes "1"
    // and an empty posology becomes one blank.
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0],
              (prescriptions::LigneOrdonnance{QStringLiteral("Zyrtec"), QStringLiteral("1"), QStringLiteral(" ")}));
    EXPECT_EQ(lignes[1], (prescriptions::LigneOrdonnance{QStringLiteral("Amoxicilline"), QStringLiteral("2 boîtes"),
                                                         QStringLiteral("matin et soir")}));
    // The practitioner is written as the two-character text '01', although LitOrdoType is asked
    // with the number 1.
    EXPECT_EQ(
        compte(common::Bases::Ordonnances(), QStringLiteral("select count(*) from OrdoType where NumPraticien = '01'")),
        2);
}

// The old template has two rows and the new one has one. A single row after Yes shows that the old
// rows are removed and not just overwritten one by one.
TEST_F(OrdonnanceTest, AnExistingTemplateIsReplacedOnlyAfterYesAndAnotherPractitionersNameMakesASecond) {
    ordoType(QStringLiteral("01"), QStringLiteral("Soins"), QStringLiteral("Ancien 1"));
    ordoType(QStringLiteral("01"), QStringLiteral("Soins"), QStringLiteral("Ancien 2"));
    ouvre([this](Lmedic& w) {
        w.poseLigne(0, {QStringLiteral("Nouveau"), QStringLiteral("3"), QStringLiteral("soir")});
        w.NomOrdoType->setText(QStringLiteral("SOINS"));  // names compare case-blind
        services->expectMsgBox(QStringLiteral("Voulez-vous modifier cette ordonnance type ?"), vbNo);
        w.btn_creer_Click();
        EXPECT_EQ(w.Ligne(0)->caption(), QStringLiteral("Nouveau"));
        EXPECT_EQ(w.NomOrdoType->text(), QStringLiteral("SOINS"));
        // After No both old rows have to be still there, which shows that the deletion does not
        // start before the answer.
        EXPECT_EQ(LitOrdoType(1, QStringLiteral("Soins")).size(), 2u);
        services->expectMsgBox(QStringLiteral("Voulez-vous modifier cette ordonnance type ?"), vbYes);
        w.btn_creer_Click();
        w.btn_sortie_Click();
    });
    const auto lignes = LitOrdoType(1, QStringLiteral("Soins"));
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].libelle, QStringLiteral("Nouveau"));

    // The window is opened again after the code has changed, as the practitioner's templates are
    // read for the session's code. Saving a name used by practitioner 01 must then leave that
    // one's rows alone.
    common::sessionModifiable().codePraticien = QStringLiteral("02");
    ouvre([](Lmedic& w) {
        w.poseLigne(0, {QStringLiteral("Du second"), QString(), QString()});
        w.NomOrdoType->setText(QStringLiteral("Soins"));
        w.btn_creer_Click();  // no question: the name is the first practitioner's
        w.btn_sortie_Click();
    });
    EXPECT_EQ(LitOrdoType(2, QStringLiteral("Soins")).at(0).libelle, QStringLiteral("Du second"));
    EXPECT_EQ(LitOrdoType(1, QStringLiteral("Soins")).at(0).libelle, QStringLiteral("Nouveau"));
}

// Another workstation deletes the template shown and saves another under its name: it is neither
// deleted nor replaced here. A name the list does not hold, taken elsewhere since, is not replaced
// unseen either: no question, the refusal told and the template shown.
TEST_F(OrdonnanceTest, AnotherWorkstationsTemplateIsNeitherDeletedNorReplacedUnseen) {
    ordoType(QStringLiteral("01"), QStringLiteral("Soins"), QStringLiteral("A"));
    ouvre([this](Lmedic& w) {
        w.ListNomOrdoType->setText(QStringLiteral("Soins"));
        ASSERT_EQ(w.Ligne(0)->caption(), QStringLiteral("A"));
        // Plays the other workstation: the template shown as A is deleted here and saved anew as B
        // below, under the same name. The name alone can therefore not tell the window that the
        // content has changed.
        testsupport::enScenario(
            [&] { Database(common::Bases::Ordonnances()).execute(QStringLiteral("delete from OrdoType")); });
        ordoType(QStringLiteral("01"), QStringLiteral("Soins"), QStringLiteral("B"));
        // Two boxes in this order: the usual confirmation, then the refusal once the stored rows
        // turn out to differ from those shown. The Yes was given for A and must not delete B.
        services->expectMsgBox(QStringLiteral("Confirmer la suppression ?"), vbYes);
        services->expectMsgBox(QStringLiteral("Cette ordonnance type a été modifiée sur un autre poste"));
        w.btn_Supprimer_Click();
        EXPECT_EQ(w.Ligne(0)->caption(), QStringLiteral("B"));
        // Saved after the window has read its list of names, so the window does not know of it
        // when the user types the same name.
        ordoType(QStringLiteral("01"), QStringLiteral("Urgence"), QStringLiteral("C"));
        w.NomOrdoType->setText(QStringLiteral("Urgence"));
        w.poseLigne(0, {QStringLiteral("D"), QString(), QString()});
        services->expectMsgBox(QStringLiteral("Cette ordonnance type a été modifiée sur un autre poste"));
        w.btn_creer_Click();
        // The refused save puts the stored template on the sheet, so the drug D entered here gives
        // way to C and the user sees what would have been replaced.
        EXPECT_EQ(w.Ligne(0)->caption(), QStringLiteral("C"));
        w.btn_sortie_Click();
    });
    EXPECT_EQ(LitOrdoType(1, QStringLiteral("Soins")).at(0).libelle, QStringLiteral("B"));
    EXPECT_EQ(LitOrdoType(1, QStringLiteral("Urgence")).at(0).libelle, QStringLiteral("C"));
}

// Deletes after a No and then a Yes. The name contains an apostrophe, so the deletion has to cope
// with one as well.
TEST_F(OrdonnanceTest, DeletingATemplateAsksFirstAndLeavesTheListUntilItsButton) {
    ordoType(QStringLiteral("01"), QStringLiteral("D'urgence"), QStringLiteral("A"));
    ordoType(QStringLiteral("01"), QStringLiteral("Gardée"), QStringLiteral("B"));
    ouvre([this](Lmedic& w) {
        w.ListNomOrdoType->setText(QStringLiteral("D'urgence"));
        services->expectMsgBox(QStringLiteral("Confirmer la suppression ?"), vbNo);
        w.btn_Supprimer_Click();
        EXPECT_EQ(w.Ligne(0)->caption(), QStringLiteral("A"));
        services->expectMsgBox(QStringLiteral("Confirmer la suppression ?"), vbYes);
        w.btn_Supprimer_Click();
        EXPECT_EQ(w.Ligne(0)->caption(), QString());
        EXPECT_EQ(w.NomOrdoType->text(), QString());
        EXPECT_EQ(w.txtQuantite(0)->text(), QStringLiteral("1"));  // the hidden boxes stay
        // The deleted name is still listed until btn_ordotype is used, so the list can name a
        // template that no longer has rows.
        EXPECT_EQ(liste(*w.ListNomOrdoType), (QStringList{QStringLiteral("D'urgence"), QStringLiteral("Gardée")}));
        w.btn_ordotype_Click();
        EXPECT_EQ(liste(*w.ListNomOrdoType), QStringList{QStringLiteral("Gardée")});
        w.btn_sortie_Click();
    });
    EXPECT_TRUE(LitOrdoType(1, QStringLiteral("D'urgence")).empty());
}
