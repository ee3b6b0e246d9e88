// The act line window on a stand-in main window: look-up and amounts, default coefficients, teeth,
// faces, materials, recording and "Autre Acte", keys, the practice types, the change of an act, the
// chart's plan line, the date check and a failing recording.
#include "tests/acts/ActesFixture.h"
#include "tests/support/Poste.h"

#include "acts/catalogue/FFCODESOIN.h"
#include "acts/catalogue/GesCodeSS.h"
#include "acts/Etat.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/ModesLignes.h"
#include "common/programme/Globals.h"
#include "common/textes/BoiteDent.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace Bases = common::Bases;
using acts::EtatDesActes;
using acts::FFCODESOIN;
using acts::GesCodeSS;
using acts::LgActe;
using acts::RechercheActeParCode;
using common::EtatModesLignes;
using common::EtatTypeCabinet;

namespace {

using namespace actestest;
using namespace platform::ui;

// Emits the key release signal directly on the control, with no Qt event and no need of focus. The
// tests that depend on real focus or on the text typed send QKeyEvents instead.
void touche(Control* c, int code) { emit c->keyUp(code, 0); }

// Fixture of the act line: a small catalogue in which each code leads the amount down a different
// path, and two helpers that read back the Actes table.
class LgActeWindow : public ActWindow {
protected:
    void SetUp() override {
        ActWindow::SetUp();
        tarif(QStringLiteral("SC"), 2.41, 0);
        // The key letter is stored as "sc" while the tariff is "SC": the amount is found all the
        // same, and the box shows the letters as stored.
        ajouteCode(QStringLiteral("SC12"), QStringLiteral("Composite 2 faces"), QStringLiteral("sc"),
                   QStringLiteral("12"), QStringLiteral("0"), 4);
        // A fee other than zero wins over the key letter: CO1 is priced 45 whatever its
        // coefficient of 1 would give.
        ajouteCode(QStringLiteral("CO1"), QStringLiteral("Couronne"), QStringLiteral("SPR"), QStringLiteral("1"),
                   QStringLiteral("45"), 8, QStringLiteral("Ti"));
        ajouteCode(QStringLiteral("BR3"), QStringLiteral("Bridge 3 éléments"), QStringLiteral("SPR"),
                   QStringLiteral("1"), QStringLiteral("900"), 9, QStringLiteral("Or"));
        // A coefficient of 16, so that a second extraction on the same day, proposed at half,
        // reads 8.
        ajouteCode(QStringLiteral("EXT1"), QStringLiteral("Extraction"), QStringLiteral("SC"), QStringLiteral("16"),
                   QStringLiteral("0"), 1);
        // The coefficient is null here, to show that the line then reads "0" and not an empty box.
        ajouteCode(QStringLiteral("VIDE"), QStringLiteral("Sans coefficient"), QStringLiteral("SC"), QString(),
                   QStringLiteral("0"), 15);
    }
    long long actes() { return compte(Bases::Actes(), QStringLiteral("select count(*) from Actes")); }
    // Reads one column of the newest act, the highest NumActe coming first. A column name cannot
    // be bound as a parameter, so it is put into the text of the query; it goes through fromUtf8
    // because some names, such as Libellé, carry an accent.
    QString dernier(const char* champ) {
        return valeur(Bases::Actes(),
                      QStringLiteral("select %1 from Actes order by NumActe desc").arg(QString::fromUtf8(champ)))
            .toText();
    }
};

TEST_F(LgActeWindow, ACodeTypedInAnyCaseFillsTheLineAndValiderRecordsIt) {
    // The lambda runs while the window is open and has to close it itself, by Valider or Annuler;
    // what follows the call checks the databases once the window has gone.
    nouvelActe([&](LgActe& w) {
        EXPECT_EQ(w.caption(), QStringLiteral("Actes pour : DURAND  Paul  Age : 40 ans  n° %1").arg(patient));
        EXPECT_EQ(w.LACP->text(), "01");
        EXPECT_EQ(w.LADateSoin->text(), "15/03/2024");
        EXPECT_EQ(w.ListeTeinte->listCount(), 10);
        EXPECT_EQ(w.teintier->listCount(), 18);
        // The buttons follow the dental chart from the upper right: index 0 is tooth 18, index 4
        // is 14, and index 9, past the midline, is 22.
        EXPECT_EQ(w.ListeDts(0)->caption(), " 18");
        w.LACodeSoin->setText(QStringLiteral("sc12"));
        EXPECT_EQ(w.LALibelle->text(), "Composite 2 faces");
        EXPECT_EQ(w.LAcodeSS->text(), "sc");
        EXPECT_EQ(w.Laqte->text(), "12");
        EXPECT_EQ(w.TxtMontantEuro->text(), "28,92");
        EXPECT_EQ(w.LAMontant->text(), "189,70");
        // A coefficient typed by hand prices the line again: 7 x 2,41 = 16,87.
        w.Laqte->setText(QStringLiteral("7"));
        EXPECT_EQ(w.TxtMontantEuro->text(), "16,87");
        // The catalogue's own fee, as stored, then formatted by a tooth change (code in capitals).
        w.LACodeSoin->setText(QStringLiteral("co1"));
        EXPECT_EQ(w.TxtMontantEuro->text(), "45");
        // 45 x 6,55957 = 295,18 francs.
        EXPECT_EQ(w.LAMontant->text(), "295,18");
        w.ladent->setText(QStringLiteral("16"));
        EXPECT_EQ(w.LACodeSoin->text(), "CO1");
        EXPECT_EQ(w.TxtMontantEuro->text(), "45,00");
        // The catalogue stores the symbol "Ti"; the list shows the material's name for it.
        EXPECT_EQ(w.ListeTeinte->text(), "Titane");
        w.Vestibulaire->setValue(1);
        w.Occlusale->setValue(1);
        w.teintier->setText(QStringLiteral("A3,5"));
        w.cmdValiderActe_Click();
    });
    EXPECT_FALSE(registre->isLoaded<LgActe>());
    EXPECT_EQ(actes(), 1);
    EXPECT_EQ(dernier("CodeSoin"), "CO1");
    EXPECT_EQ(dernier("NumerosDent"), "16");
    // Faces are stored as letters, here v for vestibular and o for occlusal, not as the five
    // digits held by the window.
    EXPECT_EQ(dernier("laface"), "vo");
    EXPECT_EQ(dernier("lateinte"), "A3,5");
    EXPECT_EQ(dernier("MontantEuros"), "45,00");
    // The line takes the label, the shade and the faces; neither the tooth nor the material is
    // part of this text.
    EXPECT_EQ(
        valeur(common::BasesPoste::ActesEffectues(), QStringLiteral("select Libellé from AffichageHisto")).toText(),
        "Couronne  A3,5  vo");
    // The balance is stored; the history, its totals and the balance are the main window's one refresh.
    EXPECT_EQ(valeur(Bases::Patient(), QStringLiteral("select MontantHis from TabPat")).toText(), "-55");
    // One recording asks the main window for one redraw, and for no separate refresh beside it.
    EXPECT_EQ(h->redessins, 1);
    EXPECT_EQ(h->rafraichissements, 0);
    EXPECT_FALSE(EtatModesLignes.ActeEnModification);
}

TEST_F(LgActeWindow, AKeyLetterAmountIsItsTariffToTheCentAndACatalogueFeeThatIsNoAmountGivesIt) {
    tarif(QStringLiteral("Z"), 1.33, 0);
    // This coefficient is written with a comma and the next one, for RX, with a point: both must
    // be read as decimals.
    ajouteCode(QStringLiteral("SCD"), QStringLiteral("Demi"), QStringLiteral("SC"), QStringLiteral("2,5"),
               QStringLiteral("0"), 15);
    ajouteCode(QStringLiteral("RX"), QStringLiteral("Radio"), QStringLiteral("Z"), QStringLiteral("1.5"), QString(), 0);
    // A fee stored by an older version that is no amount, and one left blank: the key letter's tariff.
    ajouteCode(QStringLiteral("ANC"), QStringLiteral("Ancien"), QStringLiteral("SC"), QStringLiteral("12"),
               QStringLiteral("douze"), 4);
    // Amounts are rounded to the cent with the half going up, and the francs are worked out from
    // the rounded euros: 6,025 becomes 6,03 and 6,03 x 6,55957 gives 39,55, where the unrounded
    // 6,025 would give 39,52. Likewise 1,995 becomes 2,00 and then 13,12, not 13,09.
    const struct {
        const char *code, *euros, *francs;
    } cas[] = {
        {"SCD", "6,03", "39,55"},  // 2,5 x 2,41 = 6,025
        {"RX", "2,00", "13,12"},   // 1,5 x 1,33 = 1,995
        {"ANC", "28,92", "189,70"},
    };
    nouvelActe([&](LgActe& w) {
        for (const auto& c : cas) {
            // Names the code in the output of a failing check, since the three cases share the
            // same lines.
            SCOPED_TRACE(c.code);
            w.LACodeSoin->setText(QString::fromLatin1(c.code));
            EXPECT_EQ(w.TxtMontantEuro->text(), QString::fromUtf8(c.euros));
            EXPECT_EQ(w.LAMontant->text(), QString::fromUtf8(c.francs));
        }
        // The coefficient typed: the tariff again, to the cent.
        w.LACodeSoin->setText(QStringLiteral("SCD"));
        // 0,5 x 2,41 = 1,205, again a half cent that goes up.
        w.Laqte->setText(QStringLiteral("0,5"));
        EXPECT_EQ(w.TxtMontantEuro->text(), "1,21");  // 1,205
        // The coefficient is put back to 2,5 so that the stored amounts checked below are those of
        // the first case, 6,03 and 39,55.
        w.Laqte->setText(QStringLiteral("2,5"));
        w.cmdValiderActe_Click();
    });
    // A fee such as "douze" is passed over without a word to the user: the key letter's amount
    // simply takes its place.
    EXPECT_TRUE(services.shownBoxes().empty()) << "no message from the amounts";
    EXPECT_EQ(dernier("MontantEuros"), "6,03");
    EXPECT_EQ(dernier("MontantFrancs"), "39,55");
}

TEST_F(LgActeWindow, OtherTariffEmptyCodeAndEmptyCoefficient) {
    // Sets SC again with a second tariff of 3, used when the AutreT box is ticked: 12 x 3 = 36,00.
    tarif(QStringLiteral("SC"), 2.41, 3);
    nouvelActe([&](LgActe& w) {
        // Ticked before the code is typed, so that the look-up itself already prices with the
        // other tariff.
        w.AutreT->setValue(1);
        w.LACodeSoin->setText(QStringLiteral("SC12"));
        EXPECT_EQ(w.TxtMontantEuro->text(), "36,00");
        w.LACodeSoin->setText(QStringLiteral("VIDE"));
        EXPECT_EQ(w.Laqte->text(), "0");
        // Emptying the code clears the five boxes the look-up had filled, so no amount of the
        // former act is left behind.
        w.LACodeSoin->setText(QString());
        for (TextBox* t : {w.LALibelle, w.LAcodeSS, w.Laqte, w.TxtMontantEuro, w.LAMontant}) EXPECT_EQ(t->text(), "");
        // A decimal point typed in the euro amount becomes a comma, the francs follow.
        w.TxtMontantEuro->setText(QStringLiteral("12."));
        // 190 is the key code of the period. The comma appears on the release of that key, not on
        // the change of text, which is why setText alone is not enough here.
        touche(w.TxtMontantEuro, 190);
        EXPECT_EQ(w.TxtMontantEuro->text(), "12,");
        // "12," with nothing after the comma is read as 12, and 12 x 6,55957 = 78,71.
        EXPECT_EQ(w.LAMontant->text(), "78,71");
        // The desktop's calculator: the first one that starts.
        QStringList essais;
        // The handler stands for the desktop: it refuses the first program and accepts the second,
        // so the list of attempts must stop at two names.
        services.setStartHandler([&](const ScriptedServices::Start& s) {
            essais << s.program;
            return essais.size() == 2;
        });
        emit w.btn_calcul->click();
        EXPECT_EQ(essais, QStringList({"gnome-calculator", "kcalc"}));
        w.cmdAnnuler_Click();
    });
    EXPECT_EQ(actes(), 0);
}

TEST_F(LgActeWindow, ExtractionsOfTheDayAndChildFillingsProposeTheirCoefficient) {
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("EXT1"));
        w.ladent->setText(QStringLiteral("36"));
        // No extraction has been recorded yet on this day, so the catalogue's 16 stands.
        EXPECT_EQ(w.Laqte->text(), "16");
        w.cmdAutreActe_Click();  // the first extraction of the day is recorded, the code stays
        EXPECT_EQ(w.LACodeSoin->text(), "EXT1");
        EXPECT_EQ(w.ladent->text(), "");
        w.ladent->setText(QStringLiteral("37"));
        // The second extraction is proposed at half, 16 / 2 = 8, and priced 8 x 2,41 = 19,28.
        EXPECT_EQ(w.Laqte->text(), "8");
        EXPECT_EQ(w.TxtMontantEuro->text(), "19,28");
        // A child's filling on a permanent tooth.
        common::sessionModifiable().patient.age = 9;
        w.LACodeSoin->setText(QStringLiteral("SC12"));
        w.ladent->setText(QStringLiteral("26"));
        // For a patient of 9 the filling on tooth 26 goes from 12 to 11, and 11 x 2,41 = 26,51.
        EXPECT_EQ(w.Laqte->text(), "11");
        EXPECT_EQ(w.TxtMontantEuro->text(), "26,51");
        w.cmdAnnuler_Click();
    });
    // Cancelling does not take back what "Autre Acte" had already recorded.
    EXPECT_EQ(actes(), 1);
}

// A tooth typed with digits of another script (Arabic-Indic, full-width) looks like 16 but is no tooth:
// the recording refuses it with the focus on its box, and records once it is typed in 0 to 9.
TEST_F(LgActeWindow, AToothTypedInAnotherScriptsDigitsIsRefused) {
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        // Three spellings of 16: Arabic-Indic digits, full-width digits, and a plain 1 followed by
        // a full-width 6. The last one shows that each character is looked at, not just the first.
        for (const char* dent : {"\u0661\u0666", "\uFF11\uFF16", "1\uFF16"}) {
            w.ladent->setText(QString::fromUtf8(dent));
            // The expected text comes from the function the program itself offers, so the test
            // does not carry a second copy of the wording.
            services.expectMsgBox(common::MessageChiffresDent());
            w.cmdValiderActe_Click();
            EXPECT_TRUE(registre->isLoaded<LgActe>());
        }
        // A bridge takes its teeth from the list box, so the same rule has to be checked there,
        // with one foreign number between two plain ones.
        w.LACodeSoin->setText(QStringLiteral("BR3"));
        w.ListeDents->setText(QString::fromUtf8("14-\u0661\u0665-16"));
        services.expectMsgBox(common::MessageChiffresDent());
        w.cmdValiderActe_Click();
        // focusWidget() gives the control that holds the focus within the window even when the
        // window is not the active one, so no activation is needed here.
        EXPECT_EQ(w.focusWidget(), w.ListeDents->widget());
        EXPECT_EQ(actes(), 0);
        w.ListeDents->setText(QStringLiteral("14-15-16"));
        w.cmdValiderActe_Click();
    });
    EXPECT_EQ(actes(), 1);
    EXPECT_EQ(dernier("NumerosDent"), "14-15-16");
}

TEST_F(LgActeWindow, ABridgeOpensTheRangeAndTheToothButtonsFillIt) {
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("BR3"));
        // A bridge covers several teeth: the single tooth box is closed, and the range and list
        // boxes are opened in its place.
        EXPECT_FALSE(w.ladent->enabled());
        EXPECT_FALSE(w.EDents->enabled());
        EXPECT_TRUE(w.DentDebut->enabled());
        EXPECT_TRUE(w.ListeDents->enabled());
        emit w.DentDebut->lostFocus();  // the tooth button takes the focus
        emit w.ListeDts(4)->click();    // 14
        EXPECT_EQ(w.DentDebut->text(), "14");
        // The first click gave the start of the range and the second gives its end; the list is
        // then filled with the teeth between them, 15 included.
        emit w.ListeDts(2)->click();  // 16
        EXPECT_EQ(w.DentFin->text(), "16");
        EXPECT_EQ(w.ListeDents->text(), "14-15-16");
        // Once the range is complete, a further tooth is added to the list and the teeth already
        // there are kept.
        emit w.ListeDts(9)->click();  // 22
        EXPECT_EQ(w.ListeDents->text(), "14-15-16-22");
        // Deciduous captions, and back.
        w.Enfant->setValue(1);
        // A quadrant has five deciduous teeth and eight permanent ones, so button 0, which stands
        // for 18, loses its caption, while button 3 goes from 15 to 55.
        EXPECT_EQ(w.ListeDts(0)->caption(), "");
        EXPECT_EQ(w.ListeDts(3)->caption(), " 55");
        w.Enfant->setValue(0);
        EXPECT_EQ(w.ListeDts(3)->caption(), " 15");
        // Validated after the captions went to the deciduous teeth and back: the stored list must
        // be the one picked before.
        w.cmdValiderActe_Click();
    });
    EXPECT_EQ(dernier("NumerosDent"), "14-15-16-22");
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("BR3"));
        w.ListeDents->setText(QStringLiteral("11-12"));
        // A crown switches back to one tooth and empties the range.
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        EXPECT_TRUE(w.ladent->enabled());
        EXPECT_FALSE(w.DentDebut->enabled());
        EXPECT_EQ(w.ListeDents->text(), "");
        // This flag sends the next tooth button to the single tooth box; the click on 13 just
        // below confirms it.
        EXPECT_TRUE(acts::EtatDesActes.CibleDent);
        emit w.ListeDts(5)->click();  // 13
        EXPECT_EQ(w.ladent->text(), "13");
        w.cmdAnnuler_Click();
    });
}

TEST_F(LgActeWindow, WithoutACodeAToothButtonSaysWhereTheToothGoesAndAClickIntoDentMakesItTheTarget) {
    nouvelActe([&](LgActe& w) {
        // A label typed by hand brings no look-up, and it is the look-up of a code that decides
        // where a tooth goes.
        w.LALibelle->setText(QStringLiteral("Soin sans code"));
        services.expectMsgBox(acts::MessageDentSansCible());
        emit w.ListeDts(5)->click();  // 13
        EXPECT_EQ(w.ladent->text(), "");
        // The message has to name the box to click into, since that click is what gets the user
        // out of the situation.
        EXPECT_TRUE(acts::MessageDentSansCible().contains(QStringLiteral("« Dent »")));
        // Entering the tooth box makes it the target, without a code: the same button that was
        // refused now fills it.
        emit w.ladent->gotFocus();
        emit w.ListeDts(5)->click();
        EXPECT_EQ(w.ladent->text(), "13");
        w.cmdAnnuler_Click();
    });
}

TEST_F(LgActeWindow, FacesMaterialsAndShades) {
    nouvelActe([&](LgActe& w) {
        w.Vestibulaire->setValue(1);
        // laface holds one digit for each of the five faces in a fixed order: the vestibular is
        // the first and the lingual or palatal the third.
        EXPECT_EQ(w.laface->text(), "10000");
        w.LingPala->setValue(1);
        EXPECT_EQ(w.laface->text(), "10100");
        // Beside the vestibular alone the LingPala box reads p; as soon as the distal is ticked
        // too it reads l, which gives "vld" just below.
        EXPECT_EQ(w.laface2->text(), "vp");
        emit w.Label4->click();  // the caption "DISTALE" ticks its box
        EXPECT_EQ(w.Distale->value(), 1);
        EXPECT_EQ(w.laface2->text(), "vld");
        // With the three ticks removed the digits go back to zeros, not to an empty text, while
        // the letters are empty.
        for (CheckBox* b : {w.Vestibulaire, w.LingPala, w.Distale}) b->setValue(0);
        EXPECT_EQ(w.laface->text(), "00000");
        EXPECT_EQ(w.laface2->text(), "");
        // The material follows the catalogue until a face is chosen.
        // (the look-up of a tooth change brings the catalogue's material)
        w.laface->setText(QString());
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        w.ladent->setText(QStringLiteral("16"));
        EXPECT_EQ(w.lateinte->text(), "Ti");
        EXPECT_EQ(w.ListeTeinte->text(), "Titane");
        // From this tick on a face is chosen, and the material must no longer follow the
        // catalogue.
        w.Mesiale->setValue(1);
        w.LACodeSoin->setText(QStringLiteral("BR3"));
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        // The catalogue's material is changed behind the window, so a look-up that still copied it
        // would be seen as a change in the list.
        executeSql(Bases::Fisoin(), QStringLiteral("update fisoinparprat set Matiere = 'Or' where code = 'CO1'"));
        // A new tooth runs the look-up again. It finds 'Or' in the catalogue, and the list must
        // stay on Titane.
        w.ladent->setText(QStringLiteral("17"));
        EXPECT_EQ(w.ListeTeinte->text(), "Titane");
        // The list drives the symbol: entry 9 writes "Au", and entry 0 is the empty choice.
        w.ListeTeinte->setListIndex(9);
        EXPECT_EQ(w.lateinte->text(), "Au");
        w.ListeTeinte->setListIndex(0);
        EXPECT_EQ(w.lateinte->text(), "");
        // In the other direction, a symbol the list does not know brings it back to entry 0.
        w.lateinte->setText(QStringLiteral("Xy"));
        EXPECT_EQ(w.ListeTeinte->listIndex(), 0);
        w.cmdAnnuler_Click();
    });
}

TEST_F(LgActeWindow, AutreActeRecordsAndKeepsWhatThePractitionersOptionSays) {
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        w.ladent->setText(QStringLiteral("16"));
        w.Occlusale->setValue(1);
        w.teintier->setText(QStringLiteral("A2"));
        w.cmdAutreActe_Click();
        EXPECT_TRUE(registre->isLoaded<LgActe>());
        EXPECT_EQ(w.LACodeSoin->text(), "CO1");
        EXPECT_EQ(w.LALibelle->text(), "Couronne");
        EXPECT_EQ(w.Laqte->text(), "1");
        // Without the option, code, label, coefficient and shade are kept for the next act, while
        // the amounts, the faces and the material are emptied.
        EXPECT_EQ(w.TxtMontantEuro->text(), "");
        EXPECT_EQ(w.LAMontant->text(), "");
        EXPECT_EQ(w.Occlusale->value(), 0);
        EXPECT_EQ(w.laface2->text(), "");
        EXPECT_EQ(w.teintier->text(), "A2");
        EXPECT_EQ(w.ListeTeinte->listIndex(), 0);
        EXPECT_EQ(h->redessins, 1);
        // The option is written while the window is open, and the next "Autre Acte" must already
        // obey it.
        executeSql(Bases::PreferencesKORSA(),
                   QStringLiteral("insert into AutreActeVide (CodePraticien, ValeurBoolean) values ('01', 1)"));
        // The first "Autre Acte" emptied the amount, so it is typed again before the second
        // recording.
        w.TxtMontantEuro->setText(QStringLiteral("45"));
        w.cmdAutreActe_Click();
        for (TextBox* t : {w.LACodeSoin, w.LALibelle, w.LAcodeSS, w.Laqte, w.TxtMontantEuro, w.LAMontant})
            EXPECT_EQ(t->text(), "") << t->name().toStdString();
        w.cmdAnnuler_Click();
    });
    EXPECT_EQ(actes(), 2);
    // The patient starts at -10, and two acts of 45 bring him to -100.
    EXPECT_EQ(valeur(Bases::Patient(), QStringLiteral("select MontantHis from TabPat")).toText(), "-100");
    EXPECT_EQ(h->redessins, 2);
}

TEST_F(LgActeWindow, EnterValidatesEscapeCancelsAndEnterInTheCodeBoxOpensThePicker) {
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        // 13 is Enter and 27 Escape. Released in a field other than the code box, Enter records
        // and closes like Valider, and Escape closes without recording.
        touche(w.Laqte, 13);
    });
    EXPECT_EQ(actes(), 1);
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        touche(w.ladent, 27);
    });
    EXPECT_EQ(actes(), 1);
    nouvelActe([&](LgActe& w) {
        // One letter is enough for the list, whatever its case. It matches the start of the code:
        // SC12 contains a c and its label begins with one, yet CO1 is the single line.
        w.LACodeSoin->setText(QStringLiteral("c"));
        services.expectModal(QStringLiteral("FFCODESOIN"), [&](Form& f) {
            auto& p = static_cast<FFCODESOIN&>(f);
            // An ASSERT, because the cells of row 0 are read next; this grid has no header row,
            // its first line is already a code.
            ASSERT_EQ(p.nombreCodes(), 1);
            EXPECT_EQ(p.GRIDActe->textMatrix(0, 0), "CO1");
            EXPECT_EQ(p.GRIDActe->textMatrix(0, 1), "Couronne");
            // The typed code has been consumed while the list is shown.
            EXPECT_EQ(w.LACodeSoin->text(), "");
            EXPECT_EQ(w.LALibelle->text(), "");
            emit p.GRIDActe->dblClick();
        });
        // The key is passed by reference, so a variable is needed. The window sets it to 0 to
        // swallow the Enter that opened the list.
        int k = 13;
        emit w.LACodeSoin->keyPress(k);
        EXPECT_EQ(k, 0);
        touche(w.LACodeSoin, 13);  // the release in the code box does not validate
        EXPECT_EQ(w.LACodeSoin->text(), "CO1");
        EXPECT_EQ(w.LALibelle->text(), "Couronne");  // the code the picker handed back, looked up
        // A cancel hands back no code.
        services.expectModal(QStringLiteral("FFCODESOIN"),
                             [&](Form& f) { static_cast<FFCODESOIN&>(f).btn_annul_Click(); });
        w.list_Click();
        // Opening the list consumes the typed code, and a cancel gives nothing back, so the box
        // ends up empty and does not return to CO1.
        EXPECT_EQ(w.LACodeSoin->text(), "");
        // The key letters, for consultation.
        services.expectModal(QStringLiteral("GesCodeSS"), [&](Form& f) {
            auto& g = static_cast<GesCodeSS&>(f);
            // Opened from the act line the key letters cannot be saved, unlike from the main
            // window's menu, where Valider is enabled.
            EXPECT_FALSE(g.cmdValider->enabled());
            EXPECT_FALSE(g.CodeSS(0)->text().isEmpty());
            g.cmdAnnuler->setValue(true);
        });
        w.cmdLettresCles_Click();
        w.cmdAnnuler_Click();
    });
    EXPECT_EQ(actes(), 1);
}

TEST_F(LgActeWindow, AnOrthodontistGets96QuickCodesAndNoToothArea) {
    // Index 70 is chosen beyond the first 60 buttons, which are the number shown outside the
    // orthodontist's type. The caption and the colour are set on it in both layouts.
    executeSql(Bases::PSoinUse(),
               QStringLiteral("insert into PsoinPrat (numeroPraticien, code, Indice) values (1, 'CO1', '70')"));
    executeSql(Bases::CouleurActe(),
               QStringLiteral("insert into CouleurActe (CodePraticien, IndexActe, Red, Green, Blue) "
                              "values ('01', '70', '171', '229', '255')"));
    for (const char* type : {"2", "1"}) {
        // The type is set before the window is opened, as the layout is expected to depend on it.
        // The orthodontist comes first, so the second pass also shows that the tooth area returns.
        EtatTypeCabinet.TypeCabinetEnCours = QString::fromLatin1(type);
        const bool ortho = EtatTypeCabinet.TypeCabinetEnCours == "2";
        nouvelActe([&](LgActe& w) {
            EXPECT_EQ(w.SSRibbon1(70)->caption(), "CO1");
            EXPECT_EQ(w.SSRibbon1(70)->backColor(), rgb(171, 229, 255));
            int visibles = 0;
            // visible() adds 1 for a shown button and 0 for a hidden one.
            for (auto& [i, b] : w.SSRibbon1) visibles += b->visible();
            EXPECT_EQ(visibles, ortho ? 96 : 60);
            // The list names its element type because the controls are pointers to different
            // classes, from which no common type would be deduced.
            for (Control* c : std::initializer_list<Control*>{w.ladent, w.DentDebut, w.ListeDents, w.Vestibulaire,
                                                              w.teintier, w.ListeTeinte, w.Enfant, w.ListeDts(0)})
                EXPECT_EQ(c->visible(), !ortho) << c->name().toStdString();
            w.cmdAnnuler_Click();
        });
    }
}

TEST_F(LgActeWindow, ABadDateIsRefusedAndNothingIsWritten) {
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        // An empty box, a day that does not exist in the calendar, and a date with a place of its
        // mask left unfilled.
        for (const char* date : {"", "31/02/2024", "1_/03/2024"}) {
            w.LADateSoin->setText(QString::fromLatin1(date));
            // The three ways to record, Valider, Enter in another field and "Autre Acte", each go
            // through the date check and each show the message once.
            services.expectMsgBox(QStringLiteral("Erreur dans la saisie de la date du soin !"));
            w.cmdValiderActe_Click();
            services.expectMsgBox(QStringLiteral("Erreur dans la saisie de la date du soin !"));
            touche(w.LALibelle, 13);
            services.expectMsgBox(QStringLiteral("Erreur dans la saisie de la date du soin !"));
            w.cmdAutreActe_Click();
        }
        EXPECT_TRUE(registre->isLoaded<LgActe>());
        w.cmdAnnuler_Click();
    });
    EXPECT_EQ(actes(), 0);
    // The date of the last line is still the one the patient had before, so the refusal came ahead
    // of the writes to the patient's row.
    EXPECT_EQ(valeur(Bases::Patient(), QStringLiteral("select DateDerLg from TabPat")).toText(), "20240101");
    EXPECT_EQ(h->rafraichissements + h->redessins, 0);
}

TEST_F(LgActeWindow, AKeyPressedInAMessageBoxIsNotTheWindowsAndAnnulerAlwaysCancels) {
    // Sends real Qt key events to the control's widget, with the press and the release chosen
    // separately. This allows a release without its press, as happens when a message box closes on
    // the press of Enter.
    auto tape = [](Control* c, Qt::Key k, bool presse, bool relache) {
        const QString texte = k == Qt::Key_Return ? QStringLiteral("\r") : QString();
        QKeyEvent p(QEvent::KeyPress, k, Qt::NoModifier, texte), r(QEvent::KeyRelease, k, Qt::NoModifier, texte);
        if (presse) QApplication::sendEvent(c->widget(), &p);
        if (relache) QApplication::sendEvent(c->widget(), &r);
    };
    nouvelActe([&](LgActe& w) {
        // hasFocus() is true only in the active window, so the window is activated and the pending
        // events handled before the focus checks.
        w.activateWindow();
        QApplication::processEvents();
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        w.LADateSoin->setText(QStringLiteral("31/02/2024"));
        w.LADateSoin->setFocus();
        ASSERT_TRUE(w.LADateSoin->widget()->hasFocus());
        // Enter pressed and released in the date box validates: the date is refused once.
        services.expectMsgBox(QStringLiteral("Erreur dans la saisie de la date du soin !"));
        // One message is expected for the pair: if both the press and the release validated, a
        // second box would appear.
        tape(w.LADateSoin, Qt::Key_Return, true, true);
        // The Enter that closed the box is released in the date box: it is not the window's.
        tape(w.LADateSoin, Qt::Key_Return, false, true);
        // Leaving the date for another field tells it, and the focus stays on the date.
        services.expectMsgBox(QStringLiteral("Erreur dans la saisie de la date du soin !"));
        // Moving the focus runs the date's own check, which shows the message and takes the focus
        // back.
        w.LALibelle->setFocus();
        EXPECT_TRUE(w.LADateSoin->widget()->hasFocus());
        // "Annuler", clicked with the bad date still in the box, cancels.
        QWidget* annuler = w.cmdAnnuler->widget();
        // The centre of the button, because a release outside it would not count as a click.
        const QPointF centre(annuler->width() / 2.0, annuler->height() / 2.0);
        QMouseEvent appui(QEvent::MouseButtonPress, centre, annuler->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent lache(QEvent::MouseButtonRelease, centre, annuler->mapToGlobal(centre), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        // No message is expected from here on: the bad date is still in its box, and Annuler has
        // to get past it.
        QApplication::sendEvent(annuler, &appui);
        QApplication::sendEvent(annuler, &lache);
        EXPECT_FALSE(registre->isLoaded<LgActe>());
    });
    EXPECT_FALSE(registre->isLoaded<LgActe>());
    EXPECT_EQ(actes(), 0);
}

TEST_F(LgActeWindow, HostileValuesAreRefusedWithTheFocusOnTheFieldAndNothingIsWritten) {
    const char* montant = "Erreur de saisie du montant en Euros !";
    const char* praticien = "Praticien Inconnu !!!";
    // Each case names its field by a pointer to member, so the table can be written before a
    // window exists; w.*c.champ then gives the box of the open window. The amounts range from
    // plain text to three decimals and numbers too large.
    const struct {
        TextBox* LgActe::*champ;
        const char* texte;
        const char* message;
    } cas[] = {{&LgActe::TxtMontantEuro, "abc", montant},
               {&LgActe::TxtMontantEuro, "1e308", montant},
               {&LgActe::TxtMontantEuro, "99999999999999999999", montant},
               {&LgActe::TxtMontantEuro, "12,34,56", montant},
               {&LgActe::TxtMontantEuro, "31/02/2026", montant},
               {&LgActe::TxtMontantEuro, "28,9235,00", montant},
               {&LgActe::TxtMontantEuro, "28,925", montant},
               {&LgActe::TxtMontantEuro, "100000", montant},
               {&LgActe::LACP, "zz", praticien},
               {&LgActe::LACP, "07", praticien},
               {&LgActe::LACP, "", praticien}};
    nouvelActe([&](LgActe& w) {
        w.activateWindow();
        QApplication::processEvents();
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        for (const auto& c : cas) {
            SCOPED_TRACE(c.texte);
            TextBox* champ = w.*c.champ;
            // The former text is put back at the end of the turn, so that one field alone is wrong
            // in the next case.
            const QString avant = champ->text();
            champ->setText(QString::fromUtf8(c.texte));
            // The focus is first moved elsewhere; finding it on the field after the refusal then
            // proves that the window put it there.
            w.LALibelle->setFocus();
            services.expectMsgBox(QString::fromUtf8(c.message));
            w.cmdValiderActe_Click();
            EXPECT_TRUE(registre->isLoaded<LgActe>());
            EXPECT_TRUE(champ->widget()->hasFocus());
            services.expectMsgBox(QString::fromUtf8(c.message));
            w.cmdAutreActe_Click();
            champ->setText(avant);
        }
        // Eleven cases tried through two buttons make twenty-two refusals, and no act.
        EXPECT_EQ(actes(), 0);
        // The francs recorded are those of the euros recorded, whatever the francs box was left showing;
        // control characters never reach the label.
        w.TxtMontantEuro->setText(QStringLiteral("28,92"));
        // The francs box is left three centimes off on purpose. 28,92 x 6,55957 = 189,70 is what
        // must be stored.
        w.LAMontant->setText(QStringLiteral("189,73"));
        w.LALibelle->setText(QStringLiteral("Cou") + QChar(0) + QStringLiteral("ronne\x1b"));
        w.cmdValiderActe_Click();
    });
    EXPECT_EQ(actes(), 1);
    EXPECT_EQ(dernier("MontantEuros"), "28,92");
    EXPECT_EQ(dernier("MontantFrancs"), "189,70");
    EXPECT_EQ(dernier("Libellé"), "Couronne");
    // -10 less 28,92 gives -38,92: the balance follows the euros that were recorded.
    EXPECT_EQ(valeur(Bases::Patient(), QStringLiteral("select MontantHis from TabPat")).toText(), "-38,92");
    EXPECT_EQ(h->redessins, 1);
}

// The amount is read once, as the window checks it: with its thousands apart by any blank the box
// takes, or negative, it is recorded whole in the act and its history line, the francs from the euros.
TEST_F(LgActeWindow, AnAmountIsRecordedAsTheWindowReadsIt) {
    // The thousands are set apart by a plain space, a no-break space and a narrow no-break space.
    // The table uses char16_t so that these characters can be written as escapes and read with
    // fromUtf16.
    const struct {
        const char16_t* saisi;
        const char* euros;
        const char* francs;
    } cas[] = {{u"1 234,50", "1234,50", "8097,79"},
               {u"1\u00A0234,50", "1234,50", "8097,79"},
               {u"1\u202F234,5", "1234,50", "8097,79"},
               {u"-12,5", "-12,50", "-81,99"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.saisi).toStdString());
        nouvelActe([&](LgActe& w) {
            w.LACodeSoin->setText(QStringLiteral("CO1"));
            // The typed amount takes the place of the 45 brought by the code.
            w.TxtMontantEuro->setText(QString::fromUtf16(c.saisi));
            w.cmdValiderActe_Click();
        });
        // The stored form has no blank, a comma and two decimals: "1 234,50" becomes 1234,50,
        // which makes 8097,79 francs, and -12,5 becomes -12,50 and -81,99.
        EXPECT_EQ(dernier("MontantEuros"), c.euros);
        EXPECT_EQ(dernier("MontantFrancs"), c.francs);
        // The history line is found by the number of the newest act, as each turn of the loop adds
        // one more.
        EXPECT_EQ(valeur(common::BasesPoste::ActesEffectues(),
                         QStringLiteral("select MontantEuros from AffichageHisto where NumLigneHisto = ?"),
                         {dernier("NumActe")})
                      .toText(),
                  c.euros);
    }
}

TEST_F(LgActeWindow, TheAmountBoxKeepsWhatTheKeysSelect) {
    // Hides the helper of the same name: this one sends a real press and release, since selection
    // and caret are the work of the edit widget and a bare signal would not move them.
    auto touche = [](TextBox* t, int k, Qt::KeyboardModifiers m, const QString& texte) {
        QKeyEvent p(QEvent::KeyPress, k, m, texte), r(QEvent::KeyRelease, k, m, texte);
        QApplication::sendEvent(t->widget(), &p);
        QApplication::sendEvent(t->widget(), &r);
    };
    nouvelActe([&](LgActe& w) {
        TextBox* e = w.TxtMontantEuro;
        e->setText(QStringLiteral("51,92"));
        // Ctrl+A then typing replaces the amount.
        touche(e, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        // All five characters of "51,92" are selected, and they must still be after the release of
        // the key; if the release dropped the selection, the next digits would be added to the old
        // amount.
        EXPECT_EQ(e->selLength(), 5);
        touche(e, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
        touche(e, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
        EXPECT_EQ(e->text(), "20");
        // 20 x 6,55957 = 131,19.
        EXPECT_EQ(w.LAMontant->text(), "131,19");
        // An arrow leaves the caret where it moved it; Shift and an arrow keep their selection.
        touche(e, Qt::Key_Left, Qt::NoModifier, QString());
        // After "20" the caret was at 2, and one step to the left puts it at 1.
        EXPECT_EQ(e->selStart(), 1);
        touche(e, Qt::Key_Left, Qt::ShiftModifier, QString());
        EXPECT_EQ(e->selLength(), 1);
        // A decimal point typed at the end becomes the comma, the caret after it.
        touche(e, Qt::Key_End, Qt::NoModifier, QString());
        touche(e, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
        EXPECT_EQ(e->text(), "20,");
        // Position 3 is after the comma: replacing the point must not send the caret back to the
        // start, or the decimals would be typed in front of the number.
        EXPECT_EQ(e->selStart(), 3);
        w.cmdAnnuler_Click();
    });
}

TEST_F(LgActeWindow, AFailurePartWayIsToldAndTheWindowKeepsItsFields) {
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        // The workstation's history file becomes read-only while the window is open, so the
        // recording fails on one of the databases it needs.
        rendLectureSeule(common::BasesPoste::ActesEffectues());
        services.expectMsgBox(QStringLiteral("L'acte n'a pas été enregistré : aucune base n'a été modifiée."));
        w.cmdValiderActe_Click();
        EXPECT_TRUE(registre->isLoaded<LgActe>());
        EXPECT_EQ(w.LACodeSoin->text(), "CO1");
        // The amount still reads "45" and not "45,00": the refused recording has left the text of
        // the box alone.
        EXPECT_EQ(w.TxtMontantEuro->text(), "45");
        w.cmdAnnuler_Click();
    });
    EXPECT_EQ(actes(), 0);
    // The balance is still the starting -10, so nothing of the act remains on the patient's side
    // either.
    EXPECT_EQ(valeur(Bases::Patient(), QStringLiteral("select MontantHis from TabPat")).toText(), "-10");
    EXPECT_EQ(h->rafraichissements, 0);
    EXPECT_EQ(h->redessins, 0);
}

// The workstation's history file held by another program: the one sentence that says so and that nothing
// was written, the act not stored, the window as it was.
TEST_F(LgActeWindow, AHistoryFileHeldElsewhereIsToldOnceAndNothingIsStored) {
    const long long avant = compte(Bases::Actes(), QStringLiteral("select count(*) from Actes"));
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        // A helper holds the history file while Valider runs. Its exit code is checked afterwards,
        // so the test also fails when the helper itself did not end properly.
        dbtest::Poste lecteur(
            {QStringLiteral("hold-read"), common::BasesPoste::ActesEffectues(), QStringLiteral("6500")}, true);
        services.expectMsgBox(QStringLiteral("la base « ActesEffectues.mdb » est utilisée en ce moment par un autre "
                                             "poste ou un autre programme"));
        w.cmdValiderActe_Click();
        EXPECT_EQ(lecteur.wait(), 0);
        // Checked before back() is called, which is undefined on an empty list.
        ASSERT_FALSE(services.shownBoxes().empty());
        // The general failure sentence must not come last, after the precise one that names the
        // file.
        EXPECT_FALSE(services.shownBoxes().back().text.contains(QStringLiteral("L'acte n'a pas été enregistré")))
            << services.shownBoxes().back().text.toStdString();
        EXPECT_TRUE(registre->isLoaded<LgActe>());
        EXPECT_EQ(w.LACodeSoin->text(), "CO1");
        w.cmdAnnuler_Click();
    });
    EXPECT_EQ(compte(Bases::Actes(), QStringLiteral("select count(*) from Actes")), avant);
}

TEST_F(LgActeWindow, AChangeMovesTheBalanceByTheDifferenceAndALetteredActIsReadOnly) {
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        // 30 replaces the catalogue's 45, which brings the balance from -10 to -40.
        w.TxtMontantEuro->setText(QStringLiteral("30"));
        w.ladent->setText(QString());
        w.ListeDents->setText(QStringLiteral("21-22-23-24"));
        w.laface2->setText(QStringLiteral("mod"));
        w.cmdValiderActe_Click();
    });
    const long long n = valeur(Bases::Actes(), QStringLiteral("select NumActe from Actes")).toLong();
    // Faces and shade are changed in the table, so what the window shows next can only come from
    // the stored act and not from the former entry.
    executeSql(Bases::Actes(), QStringLiteral("update Actes set laface = 'ld', lateinte = 'B2' where NumActe = ?"),
               {n});
    // The second argument is the act's lettering: empty, the act can be changed; with "A", further
    // down, it opens for reading.
    changeActe(n, QString(), [&](LgActe& w) {
        EXPECT_EQ(w.txtNumLigneActe->text(), QString::number(n));
        EXPECT_TRUE(EtatModesLignes.ActeEnModification);
        EXPECT_EQ(w.LALibelle->text(), "Couronne");
        EXPECT_EQ(w.TxtMontantEuro->text(), "30,00");
        EXPECT_EQ(w.ListeDents->text(), "21-22-23-24");
        // The ends of the range are not typed here: they are taken from the first and last teeth
        // of the stored list.
        EXPECT_EQ(w.DentDebut->text(), "21");
        EXPECT_EQ(w.DentFin->text(), "24");
        EXPECT_EQ(w.teintier->text(), "B2");
        // Stored "ld" ticks the occlusal, lingual and distal faces and reads "old".
        EXPECT_EQ(w.Occlusale->value(), 1);
        EXPECT_EQ(w.LingPala->value(), 1);
        EXPECT_EQ(w.Distale->value(), 1);
        EXPECT_EQ(w.Mesiale->value(), 0);
        EXPECT_EQ(w.laface2->text(), "old");
        w.TxtMontantEuro->setText(QStringLiteral("50"));
        w.cmdValiderActe_Click();
    });
    EXPECT_EQ(compte(Bases::Actes(), QStringLiteral("select count(*) from Actes")), 1);
    // The balance moves by the difference alone: -40 less (50 - 30) gives -60, not the -90 that
    // charging the 50 in full would give.
    EXPECT_EQ(valeur(Bases::Patient(), QStringLiteral("select MontantHis from TabPat")).toText(), "-60");
    // One redraw for the recording and one for the change.
    EXPECT_EQ(h->redessins, 2);
    EXPECT_FALSE(EtatModesLignes.ActeEnModification);

    // A lettered act opens for reading only; the practitioner's option turns the reactions off.
    executeSql(Bases::PreferencesKORSA(),
               QStringLiteral("insert into ModifActe (CodePraticien, ModifActe) values ('01', 1)"));
    executeSql(Bases::Actes(), QStringLiteral("update Actes set laface = 'MOD', AFaire = 1 where NumActe = ?"), {n});
    changeActe(n, QStringLiteral("A"), [&](LgActe& w) {
        EXPECT_FALSE(w.cmdValiderActe->enabled());
        EXPECT_FALSE(w.cmdAutreActe->enabled());
        EXPECT_FALSE(EtatModesLignes.SaisieActeActive);
        EXPECT_EQ(w.AFaire->value(), 1);
        EXPECT_EQ(w.LADateSoin->text(), "15/03/2024");
        EXPECT_EQ(w.Occlusale->value(), 0);  // capitals are no stored faces
        w.LACodeSoin->setText(QStringLiteral("SC12"));
        // The label stays "Couronne" although SC12 is in the catalogue: the look-up does not react
        // in a window opened for reading.
        EXPECT_EQ(w.LALibelle->text(), "Couronne");
        touche(w.LALibelle, 13);
        w.cmdValiderActe_Click();
        // Neither Enter nor a direct call of Valider closes the window or writes, so the rule does
        // not rest on the greyed button alone.
        EXPECT_TRUE(registre->isLoaded<LgActe>());
        w.cmdAnnuler_Click();
    });
    EXPECT_FALSE(EtatModesLignes.ActeEnModification);
    EXPECT_EQ(valeur(Bases::Actes(), QStringLiteral("select CodeSoin from Actes")).toText(), "CO1");
    // An act removed meanwhile.
    executeSql(Bases::Actes(), QStringLiteral("delete from Actes"));
    services.expectMsgBox(QStringLiteral("Impossible de récupérer la ligne d'Acte n° ") + QString::number(n));
    // Called directly, without a handler for the window: the act is gone, so the message is
    // expected alone and no act line may stay loaded.
    acts::ModifieActeHisto(n, QString());
    EXPECT_FALSE(EtatModesLignes.ActeEnModification);
    EXPECT_FALSE(registre->isLoaded<LgActe>());
}

TEST_F(LgActeWindow, AChangeOfAnActRemovedWhileTheWindowIsOpenWritesNothing) {
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        w.cmdValiderActe_Click();
    });
    const long long n = valeur(Bases::Actes(), QStringLiteral("select NumActe from Actes")).toLong();
    changeActe(n, QString(), [&](LgActe& w) {
        // The row disappears after the window has read it, so its absence has to be noticed at the
        // moment of validating.
        executeSql(Bases::Actes(), QStringLiteral("delete from Actes"));
        w.TxtMontantEuro->setText(QStringLiteral("80"));
        services.expectMsgBox(QStringLiteral("Impossible de récupérer la ligne d'Acte n° "));
        w.cmdValiderActe_Click();
        w.cmdAnnuler_Click();
    });
    EXPECT_EQ(actes(), 0);
    // -55 is the balance left by the first recording; neither the 80 nor its difference with 45
    // has been applied.
    EXPECT_EQ(valeur(Bases::Patient(), QStringLiteral("select MontantHis from TabPat")).toText(), "-55");
}

// A has an act open for a change; B changes its label; A changes the amount and validates: B's label
// is kept, nothing of A's is written (the balance unmoved), A is told and shown the act as now stored;
// validated again on what it now shows, A's amount goes in with B's label.
TEST_F(LgActeWindow, AChangeOfAnActChangedOnAnotherWorkstationSinceItWasShownWritesNothing) {
    nouvelActe([&](LgActe& w) {
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        w.cmdValiderActe_Click();
    });
    const long long n = valeur(Bases::Actes(), QStringLiteral("select NumActe from Actes")).toLong();
    // Taken after the first recording, these two values are the reference for proving that the
    // refused change wrote nothing.
    const QString solde = valeur(Bases::Patient(), QStringLiteral("select MontantHis from TabPat")).toText();
    const QString montant = valeur(Bases::Actes(), QStringLiteral("select MontantEuros from Actes")).toText();
    changeActe(n, QString(), [&](LgActe& w) {
        // Plays the other workstation: the label changes in the table while the window still holds
        // the act as it was shown.
        executeSql(Bases::Actes(), QStringLiteral("update Actes set Libellé = 'Couronne posée' where NumActe = ?"),
                   {n});
        w.TxtMontantEuro->setText(QStringLiteral("80"));
        services.expectMsgBox(
            QStringLiteral("Cet acte a été modifié sur un autre poste depuis son affichage : rien "
                           "n'a été enregistré"));
        w.cmdValiderActe_Click();
        // Makes sure the message has really been shown before the window's new content is checked.
        ASSERT_TRUE(services.verify());
        EXPECT_TRUE(registre->isLoaded<LgActe>());
        EXPECT_EQ(valeur(Bases::Actes(), QStringLiteral("select MontantEuros from Actes")).toText(), montant);
        EXPECT_EQ(valeur(Bases::Patient(), QStringLiteral("select MontantHis from TabPat")).toText(), solde);
        EXPECT_EQ(w.LALibelle->text(), "Couronne posée");
        EXPECT_EQ(w.TxtMontantEuro->text(), montant);
        // The same amount passes now, because the window has reloaded the act and what it holds
        // agrees with the table again.
        w.TxtMontantEuro->setText(QStringLiteral("80"));
        w.cmdValiderActe_Click();
    });
    EXPECT_EQ(valeur(Bases::Actes(), QStringLiteral("select MontantEuros from Actes")).toText(), "80,00");
    EXPECT_EQ(valeur(Bases::Actes(), QStringLiteral("select Libellé from Actes")).toText(), "Couronne posée");
}

// The chart, as the act window sees it when it closes.
class PlanTest : public common::ServicesPlanBouche {
public:
    bool ouvert = true;
    QString ligne;
    int rafraichi = 0;
    bool estOuvert() const override { return ouvert; }
    QString plantritligne() const override { return ligne; }
    void afficheActesEffectues() override { ++rafraichi; }
};

TEST_F(LgActeWindow, FromAPlanLineValiderDeletesItAndCancelOrTheCloseBoxKeepsIt) {
    PlanTest plan;
    common::EtatDuCommun.PlanBoucheActes = &plan;
    // Adds a plan line and returns its number, which the chart then gives as the chosen one. These
    // lines are in an Actes table of the Traitement database, apart from the recorded acts.
    auto ligne = [] {
        Database db(Bases::Traitement());
        db.execute(QStringLiteral("insert into Actes (CodeSoin, NumPatient) values ('CO1', 1)"));
        return db.lastInsertRowId();
    };
    auto lignes = [] { return compte(Bases::Traitement(), QStringLiteral("select count(*) from Actes")); };
    // Opens the act line as the plan does, marked "PT", and sets by hand the states a new act
    // needs. The window is shown modeless so that the closing step can simply be called after it,
    // without a modal handler.
    auto depuisPlan = [&](const std::function<void(LgActe&)>& fin) {
        LgActe& w = form<LgActe>();
        w.Viensde->setText(QStringLiteral("PT"));
        EtatModesLignes.SaisieActeActive = true;
        EtatModesLignes.CibleRechercheCode = 1;
        w.LACP->setText(QStringLiteral("01"));
        w.show(vbModeless);
        w.LACodeSoin->setText(QStringLiteral("CO1"));
        fin(w);
    };
    plan.ligne = QString::number(ligne());
    depuisPlan([](LgActe& w) { w.cmdAnnuler_Click(); });
    EXPECT_EQ(lignes(), 1);
    // The chart is refreshed even on a cancel, once for each window closed.
    EXPECT_EQ(plan.rafraichi, 1);
    depuisPlan([](LgActe& w) { w.close(); });  // the close box
    EXPECT_EQ(lignes(), 1);
    EXPECT_EQ(plan.rafraichi, 2);
    // The act is recorded here, but the click on a tooth has detached it from the plan line, which
    // therefore stays.
    depuisPlan([](LgActe& w) {
        emit w.ListeDts(0)->click();
        w.cmdValiderActe_Click();
    });  // a tooth click keeps it too
    EXPECT_EQ(lignes(), 1);
    // Two acts are recorded from one window, and the plan line goes with them. With the act of the
    // tooth click that makes the three counted below, while the refreshes grow by one.
    depuisPlan([](LgActe& w) {
        w.cmdAutreActe_Click();
        w.cmdValiderActe_Click();
    });
    EXPECT_EQ(lignes(), 0);
    EXPECT_EQ(plan.rafraichi, 4);
    EXPECT_EQ(actes(), 3);
    // The header row chosen: nothing deleted, no refresh.
    const long long reste = ligne();
    // The text of a header is not a line number, so there is nothing to delete; the line just
    // added must still be there.
    plan.ligne = QStringLiteral("N°Ligne");
    depuisPlan([](LgActe& w) { w.cmdValiderActe_Click(); });
    EXPECT_EQ(lignes(), 1);
    EXPECT_EQ(plan.rafraichi, 4);
    // The tooth target does not outlive the window: an act line opened later starts without one.
    EXPECT_FALSE(acts::EtatDesActes.CibleDent);
    EXPECT_GT(reste, 0);
}

// The quote line, as the shared look-up fills it.
class LigneDevisTest : public Form {
public:
    TextBox *dcode{}, *dlibelle{}, *dcotationpr{}, *dqfacture{}, *dqremboursee{}, *dmontant{}, *mrembourse{};
    TextBox *ladentdev{}, *DentDebutdev{}, *DentFindev{}, *ListeDentsdev{};
    Label *dcotation{}, *EDentsDev{}, *DtDebFindev{}, *DtListedev{}, *De{}, *A{};
    LigneDevisTest() : Form(QStringLiteral("ldevis"), QStringLiteral("ldevis")) {
        build({{dcode, "dcode", "", 0, 0, 600, 285},
               {dlibelle, "dlibelle", "", 0, 300, 600, 285},
               {dcotationpr, "dcotationpr", "", 0, 600, 600, 285},
               {dqfacture, "dqfacture", "", 0, 900, 600, 285},
               {dqremboursee, "dqremboursee", "2", 0, 1200, 600, 285},
               {dmontant, "dmontant", "", 0, 1500, 600, 285},
               {mrembourse, "mrembourse", "", 0, 1800, 600, 285},
               {ladentdev, "ladentdev", "", 0, 2100, 600, 285},
               {DentDebutdev, "DentDebutdev", "", 0, 2400, 600, 285},
               {DentFindev, "DentFindev", "", 0, 2700, 600, 285},
               {ListeDentsdev, "ListeDentsdev", "", 0, 3000, 600, 285},
               {dcotation, "dcotation", "", 700, 0, 600, 285},
               {EDentsDev, "EDentsDev", "", 700, 300, 600, 285},
               {DtDebFindev, "DtDebFindev", "", 700, 600, 600, 285},
               {DtListedev, "DtListedev", "", 700, 900, 600, 285},
               {De, "De", "", 700, 1200, 600, 285},
               {A, "A", "", 700, 1500, 600, 285}});
    }
    // The structure is filled by position, so the order here must be that of its fields; the inner
    // braces group the tooth boxes and their labels.
    common::ChampsLigneDevis champs() {
        return {dcode,
                dlibelle,
                dcotation,
                dcotationpr,
                dqfacture,
                dqremboursee,
                dmontant,
                mrembourse,
                {EDentsDev, ladentdev, DtDebFindev, DtListedev, De, A, DentDebutdev, DentFindev, ListeDentsdev}};
    }
};

TEST_F(LgActeWindow, TheSharedLookUpFillsAQuoteLine) {
    // The quote needs a tariff for SPR, as the reimbursed amount is worked out from it even when
    // the act has a fee of its own.
    tarif(QStringLiteral("SPR"), 10.75, 0);
    executeSql(Bases::Fisoin(),
               QStringLiteral("update fisoinparprat set complet2 = 'Bridge complet' where code = 'BR3'"));
    LigneDevisTest& d = form<LigneDevisTest>();
    const common::ChampsLigneDevis c = d.champs();
    // 0 directs the look-up to the quote line; the act line uses 1.
    EtatModesLignes.CibleRechercheCode = 0;
    // A code of blanks counts as no code and is a success, whereas an unknown one gives false.
    EXPECT_TRUE(RechercheActeParCode(QStringLiteral("  "), nullptr, &c));
    EXPECT_EQ(d.dcode->text(), "");
    EXPECT_FALSE(RechercheActeParCode(QStringLiteral("XX"), nullptr, &c));
    ASSERT_TRUE(RechercheActeParCode(QStringLiteral("CO1"), nullptr, &c));
    EXPECT_EQ(d.dlibelle->text(), "Couronne");
    EXPECT_EQ(d.dcotation->caption(), "SPR");
    EXPECT_EQ(d.dcotationpr->text(), "1");
    EXPECT_EQ(d.dqfacture->text(), "1");
    // Still the "2" given at the start: the look-up fills the billed quantity and leaves this one
    // alone.
    EXPECT_EQ(d.dqremboursee->text(), "2");
    EXPECT_EQ(d.dmontant->text(), "45,00");
    // 1 x 10,75, from the coefficient; the quantity of 2 does not enter into it, as that would
    // give 21,50.
    EXPECT_EQ(d.mrembourse->text(), "10,75");
    EXPECT_EQ(d.dcode->text(), "CO1");
    EXPECT_TRUE(EtatDesActes.CibleDentDevis);
    EXPECT_FALSE(d.DentDebutdev->enabled());
    ASSERT_TRUE(RechercheActeParCode(QStringLiteral("BR3"), nullptr, &c));
    // Where the catalogue has a complet2 text, the quote takes it in place of the short label.
    EXPECT_EQ(d.dlibelle->text(), "Bridge complet");
    EXPECT_FALSE(d.ladentdev->enabled());
    EXPECT_TRUE(d.ListeDentsdev->enabled());
    // A bridge goes to the list of teeth, so the single tooth is no longer the target, the same
    // rule as on the act line.
    EXPECT_FALSE(EtatDesActes.CibleDentDevis);
    d.unload();
}

}  // namespace
