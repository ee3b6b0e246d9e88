// The act-file editors tried as a new user would, on a new practice with practitioners "02" and
// "03": the code editor and the family view from the catalogue, the chart drawing settings, the
// key-letter tariffs from the menu and from the act line, the quick-code colours; then two
// workstations at once, and a database made read-only part-way.
#include "tests/support/Construction.h"
#include "tests/acts/ActesFixture.h"

#include "acts/catalogue/Catalogue.h"
#include "acts/catalogue/CouleurActe.h"
#include "acts/EcritSoin.h"
#include "acts/catalogue/FamSeul.h"
#include "acts/catalogue/GesCodeSS.h"
#include "acts/GestActes.h"
#include "acts/reglements/OpeCpte.h"
#include "acts/catalogue/ParamPlanBouche.h"
#include "acts/catalogue/ParamPlanBoucheRegles.h"
#include "common/passerelles/ReglesPlanBouche.h"
#include "acts/Etat.h"
#include "common/programme/Globals.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>

using acts::CouleurEcrite;
using acts::OpeCpte;

namespace Bases = common::Bases;
using acts::CouleurActe;
using acts::EcritSoin;
using acts::FamSeul;
using acts::FenetreCodesRapides;
using acts::GesCodeSS;
using acts::GestActes;
using acts::LgActe;
using acts::ParamPlanBouche;
using common::EtatTypeCabinet;
using common::LitDessinPlanBouche;
using common::VuePlanBouche;

namespace {

using namespace actestest;
using namespace platform::ui;

// Saves a picture of the window as a PNG, but only when MOLVEX_SCREENS names a folder. Without it
// the function returns before touching the disk, and the result of the save is not checked, so a
// picture cannot make a test fail.
void ecran(QWidget& w, const char* nom) {
    const QString dossier = qEnvironmentVariable("MOLVEX_SCREENS");
    if (dossier.isEmpty()) return;
    QDir().mkpath(dossier);
    w.grab().save(dossier + QLatin1Char('/') + QString::fromLatin1(nom) + QStringLiteral(".png"));
}

// Common ground of the editor tests. A window is played by a script queued with expectModal before
// the click that opens it; the script runs while that click is still being handled, so the line
// after the click already sees the result.
class Editeurs : public ActWindow {
protected:
    // The base class builds the practice with practitioner 01, so it must run first. With 02 and
    // 03 added, saving for every practitioner means three rows, a number many counts below rely
    // on.
    void SetUp() override {
        ActWindow::SetUp();
        for (const char* p : {"02", "03"})  // "01" comes with the practice
            executeSql(Bases::Param(), QStringLiteral("insert into Praticien (codeprat) values (?)"),
                       {QString::fromLatin1(p)});
        // The chosen family is global state that outlives a test, and the next added code opens on
        // it. Without this reset a code added in one test could land in the family chosen by an
        // earlier one.
        acts::EtatDesActes.FamilleActeChoisie = 0;
    }
    // Opens the catalogue, plays the script in it and closes it. The script is queued first
    // because OuvreCatalogueActes runs the window before it returns.
    void gestion(const std::function<void(GestActes&)>& script) {
        services.expectModal(QStringLiteral("GestActes"), [script](Form& f) {
            auto& g = static_cast<GestActes&>(f);
            script(g);
            // A script may have closed the catalogue itself; Cancel is clicked only on a window
            // still open.
            if (g.isLoaded()) emit g.btn_annuler->click();
        });
        acts::OuvreCatalogueActes();
    }
    // Only queues the script. The editor opens when the caller then clicks the add or change
    // button or double-clicks the grid. The script is captured by copy because it runs after this
    // function has returned, when a reference to the parameter could dangle.
    void editeur(const std::function<void(EcritSoin&)>& script) {
        services.expectModal(QStringLiteral("EcritSoin"), [script](Form& f) { script(static_cast<EcritSoin&>(f)); });
    }
    // The codes as the grid shows them, filtered and in display order. Row 0 holds the headings,
    // so reading starts at 1.
    static QStringList codes(GestActes& g) {
        QStringList l;
        for (int r = 1; r < g.gridActes->rows(); ++r) l << g.gridActes->textMatrix(r, 0);
        return l;
    }
    // Selects a code as a user would: the row is set first, then the click is sent, so that the
    // form's handler finds the new row.
    static void selectionne(GestActes& g, const QString& code) {
        for (int r = 1; r < g.gridActes->rows(); ++r)
            if (g.gridActes->textMatrix(r, 0) == code) {
                g.gridActes->setRow(r);
                emit g.gridActes->click();
                return;
            }
        // Marks the test as failed but does not stop it; the caller goes on with whatever row was
        // selected before.
        ADD_FAILURE() << "no row " << code.toStdString();
    }
    long long lignes(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
        return compte(base, sql, p);
    }
    // Rows of one code for one practitioner: 0 means not held, and 2 would mean that a save added
    // a row instead of refusing or updating.
    long long rangees(long long prat, const QString& code) {
        return compte(Bases::Fisoin(),
                      QStringLiteral("select count(*) from fisoinparprat where numeroPraticien = ? and code = ?"),
                      {prat, code});
    }
};

// ---------------------------------------------------------------------------------------------
// The code editor

TEST_F(Editeurs, ANewUserAddsACodeWithEveryFieldTheEditorHolds) {
    // One long visit to the add window: each refusal must leave it open with its input, and only
    // the last click writes. The stored row is then read field by field.
    gestion([&](GestActes& g) {
        // An empty code, then a code of blanks, are refused; the editor stays open.
        editeur([&](EcritSoin& e) {
            EXPECT_EQ(e.Label7->caption(), "Montant en F :");
            // Each round queues its own message box, since one expectation answers one box. Blanks
            // alone count as no code.
            for (const char* code : {"", "   "}) {
                e.Code->setText(QString::fromLatin1(code));
                services.expectMsgBox(QStringLiteral("Vous devez saisir un Code !"));
                emit e.btn_valide->click();
                // The lines after this use the editor's widgets, so they make sense only while it
                // is open. ASSERT leaves this lambda only, not the whole test.
                ASSERT_TRUE(e.isLoaded());
            }
            EXPECT_EQ(services.shownBoxes().back().title, "Erreur");
            // The apostrophe would end an SQL text too early if the code were pasted into a
            // statement, and the accent checks that the text is stored and read back unchanged.
            e.Code->setText(QStringLiteral("L'É1"));
            e.Libelle->setText(QStringLiteral("Pose d'éléments"));
            emit e.Libelle->lostFocus();
            EXPECT_EQ(e.Lib_Complet->text(), "Pose d'éléments") << "leaving the label fills the full label";
            e.Lib_Complet->setText(QStringLiteral("Pose d'éléments en céramique"));
            emit e.Libelle->lostFocus();
            EXPECT_EQ(e.Lib_Complet->text(), "Pose d'éléments en céramique") << "a full label is kept";
            e.SS->setText(QStringLiteral("SPR"));
            e.QTE->setText(QStringLiteral("50"));
            e.TxtMontantEuro->setText(QStringLiteral("12."));
            // A typed point turns into the decimal comma at once. The caret must stay behind it,
            // at position 3, or the next digit would land in the wrong place.
            EXPECT_EQ(e.TxtMontantEuro->text(), "12,");
            EXPECT_EQ(e.TxtMontantEuro->selStart(), 3);
            e.TxtMontantEuro->setText(QStringLiteral("12"));
            // The franc amount follows the euro box at the fixed rate of 6,55957: 12 x 6,55957 =
            // 78,71484, shown as 78,71.
            EXPECT_EQ(e.Mt->text(), "78,71");
            // A non-empty amount that is no number is refused, the focus on it, nothing written.
            e.TxtMontantEuro->setText(QStringLiteral("12,5x"));
            services.expectMsgBox(QStringLiteral("Ce n'est pas un chiffre"));
            emit e.btn_valide->click();
            ASSERT_TRUE(e.isLoaded());
            // Counted while the editor is still open, so it shows that the refused click wrote
            // nothing, not even a partial row.
            EXPECT_EQ(rangees(1, QStringLiteral("L'É1")), 0);
            e.TxtMontantEuro->setText(QStringLiteral("12,5"));
            e.CodeType->setListIndex(8);
            e.ListeTeinte->setText(QStringLiteral("Blanc"));
            // Choosing the material by name fills in its code, and the code is what the row stores
            // in Matiere.
            EXPECT_EQ(e.couleur->text(), "Bl");
            // Family and material are chosen, never typed.
            EXPECT_EQ(e.CodeType->style(), 2);
            EXPECT_EQ(e.ListeTeinte->style(), 2);
            EXPECT_FALSE(e.CodeType->setText(QStringLiteral("Coiffes en or")));
            EXPECT_EQ(e.CodeType->listIndex(), 8);
            ecran(e, "EcritSoin");
            emit e.btn_valide->click();
        });
        // This click opens the editor and runs the whole script above. The grid has been loaded
        // again by the time it returns.
        emit g.btn_ajout->click();
        EXPECT_EQ(codes(g), QStringList{"L'É1"});
    });
    Database db(Bases::Fisoin());
    auto rs = db.openRecordset(QStringLiteral("select * from fisoinparprat"));
    ASSERT_TRUE(rs.hasCurrentRow());
    EXPECT_EQ(rs[QStringLiteral("numeroPraticien")].toLong(), 1);
    EXPECT_EQ(rs[QStringLiteral("code")].toText(), "L'É1");
    EXPECT_EQ(rs[QStringLiteral("Libelle")].toText(), "Pose d'éléments");
    // The full label goes to complet2, while complet stays empty.
    EXPECT_EQ(rs[QStringLiteral("complet2")].toText(), "Pose d'éléments en céramique");
    EXPECT_EQ(rs[QStringLiteral("complet")].toText(), "");
    EXPECT_EQ(rs[QStringLiteral("codess")].toText(), "SPR");
    EXPECT_EQ(rs[QStringLiteral("quantite")].toText(), "50");
    // The amount is kept as text with the comma, in euros; the franc figure shown in the window is
    // not what is stored.
    EXPECT_EQ(rs[QStringLiteral("Montant")].toText(), "12,5");
    EXPECT_EQ(rs[QStringLiteral("famindex")].toLong(), 8);
    EXPECT_EQ(rs[QStringLiteral("Matiere")].toText(), "Bl");
    EXPECT_EQ(rs[QStringLiteral("nl")].toText(), "");
    rs.moveNext();
    EXPECT_TRUE(rs.eof()) << "one row, for the current practitioner";
}

// Three visits to the same catalogue: a cancel that must give back search, scroll and selection, a
// change refused because its new code is taken, and the same change accepted once the code is put
// back.
TEST_F(Editeurs, AChangeReopensWhatWasStoredRefusesAHeldCodeAndTheGridComesBackWhereItWas) {
    // B00 to B39, padded to two digits so that text order equals number order. Forty rows are
    // there to make the grid scroll.
    for (int i = 0; i < 40; ++i)
        ajouteCode(QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("x"), QStringLiteral("SC"),
                   QStringLiteral("1"), QStringLiteral("10"), 15);
    ajouteCode(QStringLiteral("A1"), QStringLiteral("Couronne"), QStringLiteral("SPR"), QStringLiteral("50"),
               QStringLiteral("107,5"), 8, QStringLiteral("Bl"));
    ajouteCode(QStringLiteral("A2"), QStringLiteral("Autre"), QStringLiteral("SC"), QStringLiteral("1"),
               QStringLiteral("10"), 15);
    gestion([&](GestActes& g) {
        // The search for "B" is kept, and the grid comes back at the row last selected.
        g.ChoixActe->setText(QStringLiteral("B\r\n"));
        ASSERT_EQ(codes(g).size(), 40);
        selectionne(g, QStringLiteral("B30"));
        editeur([&](EcritSoin& e) { emit e.btn_annul->click(); });
        emit g.btn_modif->click();
        EXPECT_EQ(codes(g).size(), 40) << "the search kept";
        // B30 is the 31st code of the search. A grid loaded again and left at its top would show
        // row 1 first, so a higher top row proves that it was scrolled back.
        EXPECT_GT(g.gridActes->topRow(), 1) << "scrolled back towards the kept row";
        EXPECT_EQ(g.codeSelectionne(), "B30");
        EXPECT_EQ(lignes(Bases::Fisoin(), "select count(*) from fisoinparprat where Libelle = 'x'"), 40)
            << "cancel writes nothing";

        g.ChoixActe->setText(QStringLiteral("A\r\n"));
        selectionne(g, QStringLiteral("A1"));
        editeur([&](EcritSoin& e) {
            // The choice for every practitioner belongs to adding; when a code is changed its box
            // is hidden.
            EXPECT_FALSE(e.TOUS->visible());
            EXPECT_EQ(e.ListeTeinte->text(), "Blanc");
            EXPECT_EQ(e.couleur->text(), "Bl");
            EXPECT_EQ(e.CodeType->text(), "Coiffes");
            // 107,5 x 6,55957 = 705,153775, shown as 705,15.
            EXPECT_EQ(e.Mt->text(), "705,15");
            // Changing to a code the practitioner has is refused.
            e.Code->setText(QStringLiteral("a2"));
            services.expectMsgBox(QStringLiteral("Action impossible, car un Acte portant le même Code existe déjà !"));
            emit e.btn_valide->click();
            ASSERT_TRUE(e.isLoaded());
            // Keeping the code skips the test.
            e.Code->setText(QStringLiteral("A1"));
            e.Libelle->setText(QStringLiteral("Couronne céramique"));
            // Entry 0 is the empty material. Choosing it must clear the stored Bl, which is
            // checked below.
            e.ListeTeinte->setListIndex(0);
            emit e.btn_valide->click();
        });
        // A double click on a row opens the same editor as the change button, and the search for A
        // is still in force afterwards.
        emit g.gridActes->dblClick();
        EXPECT_EQ(codes(g), (QStringList{"A1", "A2"}));
    });
    EXPECT_EQ(valeur(Bases::Fisoin(), "select Libelle from fisoinparprat where code = 'A1'").toText(),
              "Couronne céramique");
    EXPECT_EQ(valeur(Bases::Fisoin(), "select Matiere from fisoinparprat where code = 'A1'").toText(), "");
    // A change updates the row in place; a second A1 would mean that it was added.
    EXPECT_EQ(lignes(Bases::Fisoin(), "select count(*) from fisoinparprat where code = 'A1'"), 1);
}

// A code that one practitioner already holds does not stop an add for all. The others get the new
// row and the holder keeps his own, label and family included.
TEST_F(Editeurs, AnAddForEveryPractitionerSkipsAndNamesThoseWhoHoldTheCode) {
    // The last argument gives the code to practitioner 2; without it the code belongs to the
    // current one.
    ajouteCode(QStringLiteral("TT"), QStringLiteral("Le sien"), QStringLiteral("SC"), QStringLiteral("2"),
               QStringLiteral("30"), 4, QString(), 2);
    gestion([&](GestActes& g) {
        editeur([&](EcritSoin& e) {
            EXPECT_TRUE(e.TOUS->visible());
            e.Code->setText(QStringLiteral("TT"));
            e.Libelle->setText(QStringLiteral("Pour tous"));
            e.TOUS->setValue(1);
            // A notice after the save, not a refusal: it names the practitioner who was skipped,
            // and the rows for 1 and 3 are written all the same.
            services.expectMsgBox(QStringLiteral("praticien(s) 02"));
            emit e.btn_valide->click();
        });
        emit g.btn_ajout->click();
        // The grid shows the current practitioner's catalogue only, hence one TT although three
        // rows exist.
        EXPECT_EQ(codes(g), QStringList{"TT"});
    });
    EXPECT_EQ(rangees(1, "TT"), 1);
    EXPECT_EQ(rangees(3, "TT"), 1);
    EXPECT_EQ(rangees(2, "TT"), 1) << "02 keeps his own row";
    EXPECT_EQ(valeur(Bases::Fisoin(), "select Libelle from fisoinparprat where numeroPraticien = 2").toText(),
              "Le sien");
    // Family 0 comes from the reset in SetUp, as the script chooses none.
    EXPECT_EQ(valeur(Bases::Fisoin(), "select famindex from fisoinparprat where numeroPraticien = 3").toLong(), 0);
}

// ---------------------------------------------------------------------------------------------
// The family view

TEST_F(Editeurs, FamiliesInTurnCancelRestoresOkKeepsAndTheNextAddTakesTheFamily) {
    // One code in family 0 and two in family 1, so each choice below gives a different list.
    ajouteCode(QStringLiteral("R1"), QStringLiteral("Radio"), QStringLiteral("Z"), QStringLiteral("1"),
               QStringLiteral("10"), 0);
    ajouteCode(QStringLiteral("E1"), QStringLiteral("Extraction"), QStringLiteral("DC"), QStringLiteral("1"),
               QStringLiteral("10"), 1);
    ajouteCode(QStringLiteral("E2"), QStringLiteral("Extraction 2"), QStringLiteral("DC"), QStringLiteral("1"),
               QStringLiteral("10"), 1);
    gestion([&](GestActes& g) {
        services.expectModal(QStringLiteral("FamSeul"), [&](Form& f) {
            auto& fam = static_cast<FamSeul&>(f);
            EXPECT_EQ(fam.SelectCType->listCount(), 19);
            EXPECT_EQ(fam.SelectCType->list(10), "Prothèses Partielles");
            // Choosing a family filters the catalogue behind at once, while the family window is
            // still open; that is why codes(g) can be read from inside its script.
            fam.SelectCType->setListIndex(1);
            EXPECT_EQ(codes(g), (QStringList{"E1", "E2"}));
            fam.SelectCType->setListIndex(0);
            EXPECT_EQ(codes(g), QStringList{"R1"});
            fam.SelectCType->setListIndex(5);
            EXPECT_TRUE(codes(g).isEmpty()) << "a family without codes empties the grid";
            ecran(fam, "FamSeul");
            emit fam.btn_annul->click();
        });
        emit g.btn_famille->click();
        EXPECT_EQ(codes(g).size(), 3) << "cancel shows every code again";
        services.expectModal(QStringLiteral("FamSeul"), [&](Form& f) {
            auto& fam = static_cast<FamSeul&>(f);
            fam.SelectCType->setListIndex(1);
            emit fam.BTN_OK->click();
        });
        emit g.btn_famille->click();
        EXPECT_EQ(codes(g), (QStringList{"E1", "E2"})) << "OK keeps the view";
        // The next add opens on that family, and stores it.
        editeur([&](EcritSoin& e) {
            EXPECT_EQ(e.CodeType->listIndex(), 1);
            e.Code->setText(QStringLiteral("E3"));
            emit e.btn_valide->click();
        });
        emit g.btn_ajout->click();
    });
    EXPECT_EQ(valeur(Bases::Fisoin(), "select famindex from fisoinparprat where code = 'E3'").toLong(), 1);
}

// ---------------------------------------------------------------------------------------------
// The chart drawing settings

class PlanBouche : public Editeurs {
protected:
    // A code picked in the list as the user picks it (a click, no typing).
    static void choisit(ComboBox& c, int i) { static_cast<QComboBox*>(c.widget())->setCurrentIndex(i); }
    // Reaches the drawing settings the way a user does, through the catalogue. Capturing by
    // reference is valid here because both scripts run before gestion returns.
    void parametres(const std::function<void(ParamPlanBouche&)>& script) {
        gestion([&](GestActes& g) {
            services.expectModal(QStringLiteral("ParamPlanBouche"),
                                 [&](Form& f) { script(static_cast<ParamPlanBouche&>(f)); });
            EXPECT_TRUE(g.btn_planbouche->enabled());
            emit g.btn_planbouche->click();
        });
    }
    // Counts the rules of a code over all practitioners, so a result of 1 also shows that nobody
    // else received one. The table name is put into the text because a parameter can only stand
    // for a value.
    long long regles(const QString& table, const QString& code) {
        return compte(Bases::ParamPlanBouche(), QStringLiteral("select count(*) from %1 where code = ?").arg(table),
                      {code});
    }
    // Colour of one practitioner's rule. NumPrat is compared as text such as 01 here, unlike the
    // numeric numeroPraticien of the catalogue.
    long long couleur(const QString& table, const QString& code, const QString& prat) {
        return valeur(Bases::ParamPlanBouche(),
                      QStringLiteral("select couleur from %1 where code = ? and NumPrat = ?").arg(table), {code, prat})
            .toLong();
    }
};

// The first save of a rule in Actes also creates it in the two other views. A later save changes
// Actes alone, so colours set elsewhere are kept: here Actes ends red and the others stay green.
TEST_F(PlanBouche, ARuleSavedInActesFillsTheOtherViewsOnceAndTheChartDrawsIt) {
    ajouteCode(QStringLiteral("C'1"), QStringLiteral("Couronne"), QStringLiteral("SPR"), QStringLiteral("50"),
               QStringLiteral("107,5"), 8);
    parametres([&](ParamPlanBouche& p) {
        EXPECT_EQ(p.Label17->caption(), "ACTES");
        EXPECT_EQ(p.ListActe->listCount(), 2) << "the empty entry and the practitioner's code";
        EXPECT_EQ(p.TypeActe->listCount(), 19);
        EXPECT_EQ(p.Matieres->listCount(), 10);
        // Colours are numbers with red in the lowest byte: 255 is red and 0x00FF00 is green.
        EXPECT_EQ(p.CouleurChoisie->backColor(), 255);
        // Nothing chosen: refused.
        services.expectMsgBox(
            QStringLiteral("Vous devez sélectionner un type d'acte et un code acte dans les listes correspondantes"));
        emit p.btn_go->click();
        p.ListActe->setText(QStringLiteral("C'1"));
        // A code without a rule leaves the kind unselected, so nothing from an earlier code is
        // saved by mistake.
        EXPECT_EQ(p.TypeActe->listIndex(), -1);
        p.TypeActe->setText(QStringLiteral("Couronnes"));
        // A cancelled colour dialog leaves the swatch; a chosen colour takes it.
        services.expectColorChoice(std::nullopt);
        emit p.btn_changecoul1->click();
        EXPECT_EQ(p.CouleurChoisie->backColor(), 255);
        services.expectColorChoice(0x00FF00L);
        emit p.btn_changecoul1->click();
        EXPECT_EQ(p.CouleurChoisie->backColor(), 0x00FF00);
        ecran(p, "ParamPlanBouche");
        emit p.btn_go->click();
        // A successful save empties the form and turns the swatch red again, ready for the next
        // rule.
        EXPECT_EQ(p.ListActe->text(), "");
        EXPECT_EQ(p.TypeActe->text(), "");
        EXPECT_EQ(p.CouleurChoisie->backColor(), 255);
        // The rule shows again as the code is typed; a second colour changes Actes only.
        p.ListActe->setText(QStringLiteral("c'1"));
        EXPECT_EQ(p.TypeActe->text(), "Couronnes");
        EXPECT_EQ(p.CouleurChoisie->backColor(), 0x00FF00);
        // The dialog now returns 0x0000FF, red, over the stored green, so that the views can be
        // told apart after the second save.
        services.expectColorChoice(0x0000FFL);
        emit p.btn_changecoul1->click();
        emit p.btn_go->click();
        // A click on this label closes the settings window; the scripts of this group end with it.
        emit p.Label19->click();
    });
    EXPECT_EQ(regles("Actes", "C'1"), 1);
    EXPECT_EQ(regles("ActeTraitement", "C'1"), 1);
    EXPECT_EQ(regles("ActeInitialisation", "C'1"), 1);
    EXPECT_EQ(couleur("Actes", "C'1", "01"), 0x0000FF);
    EXPECT_EQ(couleur("ActeTraitement", "C'1", "01"), 0x00FF00);
    EXPECT_EQ(couleur("ActeInitialisation", "C'1", "01"), 0x00FF00);
    EXPECT_EQ(regles("Actes", "C'1"), 1) << "practitioner 01 only";
    // The chart's lookup finds the saved rule for an act of practitioner "01".
    const auto d = LitDessinPlanBouche(VuePlanBouche::Actes, QStringLiteral("C'1"), QStringLiteral("01"), QString());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->TypeActe, "Couronnes");
    EXPECT_EQ(d->couleur, 0x0000FF);
}

// The list of kinds accepts free text, unlike the family list of the code editor. A typed kind is
// stored as it stands, and only blanks are refused.
TEST_F(PlanBouche, TheBridgeBarIsSetUpFromTheListAndATypedKindIsStoredAsTyped) {
    parametres([&](ParamPlanBouche& p) {
        // The entries are read from the box itself, so the position used below follows the list if
        // it grows.
        const QStringList types = [&] {
            QStringList t;
            for (int i = 0; i < p.TypeActe->listCount(); ++i) t << p.TypeActe->list(i);
            return t;
        }();
        EXPECT_EQ(types.indexOf("Bridges"), types.indexOf("Pilier de Bridges") + 1);
        p.ListActe->setText(QStringLiteral("BR3"));
        choisit(*p.TypeActe, int(types.indexOf("Bridges")));
        emit p.btn_go->click();
        p.ListActe->setText(QStringLiteral("BR4"));
        EXPECT_TRUE(p.TypeActe->setText(QStringLiteral("Bridge collé")));
        emit p.btn_go->click();
        // Blanks are no kind.
        p.ListActe->setText(QStringLiteral("BR5"));
        p.TypeActe->setText(QStringLiteral("  "));
        services.expectMsgBox(
            QStringLiteral("Vous devez sélectionner un type d'acte et un code acte dans les listes correspondantes"));
        emit p.btn_go->click();
        emit p.Label19->click();
    });
    // One save in Actes must have reached all three views, so the same rule is looked up in each.
    for (const VuePlanBouche vue : {VuePlanBouche::Actes, VuePlanBouche::Initialisation, VuePlanBouche::Traitement}) {
        const auto d = LitDessinPlanBouche(vue, QStringLiteral("BR3"), QStringLiteral("01"), QString());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->TypeActe, "Bridges");
    }
    EXPECT_EQ(LitDessinPlanBouche(VuePlanBouche::Actes, QStringLiteral("BR4"), QStringLiteral("01"), QString())->TypeActe,
              "Bridge collé");
    EXPECT_EQ(regles("Actes", "BR5"), 0);
}

// A rule saved for everyone in Actes gives three practitioners times three tables, nine rows. In
// the treatment plan the same box must not spread the rule.
TEST_F(PlanBouche, TousPratReachesEveryPractitionerInActesOnly) {
    parametres([&](ParamPlanBouche& p) {
        p.TousPrat->setValue(1);
        p.ListActe->setText(QStringLiteral("X1"));  // no code of the catalogue: saved as typed
        p.TypeActe->setText(QStringLiteral("Radios"));
        emit p.btn_go->click();
        emit p.btn_plandetraitement->click();
        EXPECT_EQ(p.Label17->caption(), "PLAN DE TRAITEMENT");
        p.ListActe->setText(QStringLiteral("X2"));
        p.TypeActe->setText(QStringLiteral("Implants"));
        emit p.btn_go->click();
        emit p.Label19->click();
    });
    for (const char* prat : {"01", "02", "03"})
        for (const char* table : {"Actes", "ActeTraitement", "ActeInitialisation"})
            EXPECT_EQ(compte(Bases::ParamPlanBouche(),
                             QStringLiteral("select count(*) from %1 where code = 'X1' and NumPrat = ?")
                                 .arg(QString::fromLatin1(table)),
                             {QString::fromLatin1(prat)}),
                      1)
                << prat << table;
    // The count covers all practitioners, so 1 means that 02 and 03 received nothing.
    EXPECT_EQ(regles("ActeTraitement", "X2"), 1) << "in the plan, for the current practitioner only";
    // Copying goes one way: a rule first saved in the plan appears neither in Actes nor in the
    // initial view. The sum is 0 only if both counts are.
    EXPECT_EQ(regles("Actes", "X2") + regles("ActeInitialisation", "X2"), 0);
}

// Each mode has its own material colours. The same material gets one colour in the plan and
// another in the initial view, and Actes, where none was saved, must go on showing the default
// red.
TEST_F(PlanBouche, MaterialColoursPerModeAndAModeSwitchEmptiesAll) {
    parametres([&](ParamPlanBouche& p) {
        services.expectMsgBox(QStringLiteral("Vous devez saisir une matière dans la liste!"));
        emit p.btn_go2->click();
        EXPECT_EQ(services.shownBoxes().back().style, vbCritical);
        // Same steps in both modes with two different colours; if the modes shared a table, the
        // second save would replace the first.
        for (const VuePlanBouche vue : {VuePlanBouche::Traitement, VuePlanBouche::Initialisation}) {
            p.ChangeMode(vue);
            p.Matieres->setText(QStringLiteral("Acier"));
            EXPECT_EQ(p.CodeMat->text(), "Ac");
            // Red is shown when the mode has no colour yet for the material. The second round
            // checks that the plan's new colour does not show here.
            EXPECT_EQ(p.CouleurChoisie2->backColor(), 255);
            services.expectColorChoice(vue == VuePlanBouche::Traitement ? 0x123456L : 0x654321L);
            emit p.btn_changecoul2->click();
            emit p.btn_go2->click();
            EXPECT_EQ(p.Matieres->text(), "");
            EXPECT_EQ(p.CodeMat->text(), "");
            EXPECT_EQ(p.CouleurChoisie2->backColor(), 255);
        }
        // Shown again in its own mode only.
        emit p.btn_plandetraitement->click();
        p.Matieres->setText(QStringLiteral("Acier"));
        EXPECT_EQ(p.CouleurChoisie2->backColor(), 0x123456);
        emit p.btn_iniyialisation->click();
        p.Matieres->setText(QStringLiteral("Acier"));
        EXPECT_EQ(p.CouleurChoisie2->backColor(), 0x654321);
        emit p.Btn_Acte->click();
        p.Matieres->setText(QStringLiteral("Acier"));
        EXPECT_EQ(p.CouleurChoisie2->backColor(), 255);
        // A mode switch empties every field and turns both swatches red.
        p.ListActe->setText(QStringLiteral("Y"));
        p.TypeActe->setText(QStringLiteral("Tenons"));
        // Set directly, without the dialog, to have unsaved colours that the mode switch must
        // throw away.
        p.CouleurChoisie->setBackColor(0x00FF00);
        p.CouleurChoisie2->setBackColor(0x00FF00);
        emit p.btn_iniyialisation->click();
        EXPECT_EQ(p.Label17->caption(), "INITIALISATION");
        // The four texts are joined: the result is empty only if every one of them is.
        EXPECT_EQ(p.ListActe->text() + p.TypeActe->text() + p.Matieres->text() + p.CodeMat->text(), "");
        EXPECT_EQ(p.CouleurChoisie->backColor(), 255);
        EXPECT_EQ(p.CouleurChoisie2->backColor(), 255);
        emit p.Label19->click();
    });
    // The table keeps the short code in Matières and the full name in MatièresEntières, one table
    // for each mode.
    EXPECT_EQ(valeur(Bases::ParamPlanBouche(), "select couleur from MatièresTraitement where Matières = 'Ac'").toLong(),
              0x123456);
    EXPECT_EQ(
        valeur(Bases::ParamPlanBouche(), "select MatièresEntières from MatièresInitialisation where NumPrat = '01'")
            .toText(),
        "Acier");
    EXPECT_EQ(compte(Bases::ParamPlanBouche(), "select count(*) from Matières"), 0);
    // The chart's plan view draws a crown of acier in the material's colour.
    acts::EnregistreReglePlanBouche(VuePlanBouche::Traitement, "01", "CR", "Couronnes", 7, false);
    // The material's colour wins over the 7 of the rule. The practitioner is given as 1 while the
    // rule was saved under 01: both must be read as the same one.
    EXPECT_EQ(LitDessinPlanBouche(VuePlanBouche::Traitement, "CR", "1", "Ac")->couleur, 0x123456);
}

// Outside Actes, picking a code that has no rule leaves the kind already chosen; typing a code
// empties it. In Actes, picking empties it too.
TEST_F(PlanBouche, ACodePickedWithoutARuleKeepsTheKindOutsideActes) {
    ajouteCode(QStringLiteral("K1"), QStringLiteral("x"), QStringLiteral("SC"), QStringLiteral("1"),
               QStringLiteral("10"), 0);
    parametres([&](ParamPlanBouche& p) {
        emit p.btn_plandetraitement->click();
        p.TypeActe->setText(QStringLiteral("Tenons"));
        // Entry 0 is the empty one, so entry 1 is K1, the only code of the catalogue.
        choisit(*p.ListActe, 1);
        EXPECT_EQ(p.TypeActe->text(), "Tenons");
        p.ListActe->setText(QStringLiteral("K"));
        EXPECT_EQ(p.TypeActe->text(), "") << "typed: emptied in every mode";
        emit p.Btn_Acte->click();
        p.TypeActe->setText(QStringLiteral("Tenons"));
        choisit(*p.ListActe, 1);
        EXPECT_EQ(p.TypeActe->text(), "");
        emit p.Label19->click();
    });
}

// ---------------------------------------------------------------------------------------------
// The key letters

class LettresClesTest : public Editeurs {
protected:
    // Opens the key letters from the menu, where saving is allowed; opened from the act line, the
    // same window can only be read.
    void depuisLeMenu(const std::function<void(GesCodeSS&)>& script) {
        services.expectModal(QStringLiteral("GesCodeSS"), [&](Form& f) { script(static_cast<GesCodeSS&>(f)); });
        acts::OuvreLettresCles();
    }
    // Replaces the whole table with the given rows of code, tariff and other tariff, so that the
    // order of the slots is known.
    void table(const std::vector<std::tuple<QString, double, double>>& rangs) {
        executeSql(Bases::CodeSecuSociale(), QStringLiteral("delete from CodesSS"));
        for (const auto& [c, m, s] : rangs)
            executeSql(Bases::CodeSecuSociale(),
                       QStringLiteral("insert into CodesSS (Code, Montant, MontantSaisi) values (?, ?, ?)"), {c, m, s});
    }
};

// The window shows the tariffs in numbered slots and writes them back together. A single wrong
// slot must therefore stop the whole save, which the row count after the two refusals checks.
TEST_F(LettresClesTest, FromTheMenuTheSlotsFillSaveAsTwentyRowsAndTheActLinePricesWithThem) {
    // The middle row has no code. It takes no slot: D moves up to slot 1, and its neighbour's
    // amounts of 5 are not shown.
    table({{"C", 23, 0}, {"", 5, 5}, {"D", 1.5, 2}});
    depuisLeMenu([&](GesCodeSS& g) {
        EXPECT_TRUE(g.cmdValider->enabled());
        EXPECT_EQ(g.IdPat->caption(), "Prix en Euros");
        EXPECT_EQ(g.SSPanel2->caption(), "Autre Tarif (€)") << "the act lines' other tariff";
        EXPECT_EQ(g.CodeSS(0)->text(), "C");
        EXPECT_EQ(g.CodeSS(1)->text(), "D");
        EXPECT_EQ(g.CodeSSAt(1)->text(), "D");
        EXPECT_EQ(g.MtCodeSS(1)->text(), "1,5");
        EXPECT_EQ(g.MtCodeSSAt(1)->text(), "2");
        EXPECT_EQ(g.CodeSS(2)->text(), "");
        EXPECT_EQ(g.CodeSS(0)->fontSize(), 10);
        // The blanks around SPR must be gone from the stored code.
        g.CodeSS(2)->setText(QStringLiteral(" SPR "));
        g.MtCodeSS(2)->setText(QStringLiteral("12."));
        EXPECT_EQ(g.MtCodeSS(2)->text(), "12,");
        g.MtCodeSS(2)->setText(QStringLiteral("12,5"));
        // An empty amount is accepted and stored as 0.
        g.MtCodeSSAt(2)->setText(QString());
        // One letter in two slots (in capitals), then an amount that is no number: refused.
        g.CodeSS(3)->setText(QStringLiteral("d"));
        services.expectMsgBox(QStringLiteral("La lettre clé « d » figure deux fois (lignes 2 et 4)"));
        emit g.cmdValider->click();
        ASSERT_TRUE(g.isLoaded());
        g.CodeSS(3)->setText(QString());
        g.MtCodeSSAt(0)->setText(QStringLiteral("abc"));
        services.expectMsgBox(QStringLiteral("Le montant « abc » de la ligne 1 n'est pas un chiffre"));
        emit g.cmdValider->click();
        ASSERT_TRUE(g.isLoaded());
        // Still the three rows of the start: an accepted save would have left twenty.
        EXPECT_EQ(compte(Bases::CodeSecuSociale(), "select count(*) from CodesSS"), 3) << "nothing written";
        g.MtCodeSSAt(0)->setText(QStringLiteral("25"));
        ecran(g, "GesCodeSS");
        emit g.cmdValider->click();
    });
    // The save writes one row for each of the 20 slots, used or not: C, D and SPR, then 17 without
    // a code.
    EXPECT_EQ(compte(Bases::CodeSecuSociale(), "select count(*) from CodesSS"), 20);
    EXPECT_EQ(compte(Bases::CodeSecuSociale(), "select count(*) from CodesSS where Code = '' or Code is null"), 17);
    EXPECT_EQ(valeur(Bases::CodeSecuSociale(), "select Montant from CodesSS where Code = 'SPR'").toDouble(), 12.5);
    EXPECT_EQ(valeur(Bases::CodeSecuSociale(), "select MontantSaisi from CodesSS where Code = 'SPR'").toDouble(), 0);
    // The prefix finds the row only if no blank comes first, and the compared text shows any blank
    // left at the end.
    EXPECT_EQ(valeur(Bases::CodeSecuSociale(), "select Code from CodesSS where Code like 'SP*'").toText(), "SPR")
        << "stored trimmed";
    // Read through the act line's own lookup, so the 25 typed over the stored 0 is what the act
    // will be priced with.
    const auto tarif = acts::LitTarifCodeSS(QStringLiteral("C"));
    ASSERT_TRUE(tarif);
    EXPECT_EQ(tarif->MontantSaisi, platform::Currency::fromUnits(25));
    EXPECT_EQ(tarif->Montant, platform::Currency::fromUnits(23));
}

// A stored tariff may be finer than a box accepts. Only boxes the user changed are checked as
// input; the others keep their stored value, so 2,125 is neither refused nor rounded.
TEST_F(LettresClesTest, EachAmountBoxIsReadOnceAndATariffLeftAsShownIsWrittenBackAsStored) {
    table({{"K", 2.125, 0}, {"C", 23, 0}});
    // Null rather than 0, to check that a missing tariff is shown as an empty box.
    executeSql(Bases::CodeSecuSociale(), QStringLiteral("update CodesSS set MontantSaisi = Null where Code = 'K'"));
    depuisLeMenu([&](GesCodeSS& g) {
        EXPECT_EQ(g.MtCodeSS(0)->text(), "2,125");
        EXPECT_EQ(g.MtCodeSSAt(0)->text(), "") << "no value stored";
        // What the amount parser does not take: told, the focus on the box, nothing written.
        for (const char* faux : {"abc", "12,345", "1e3", "100000", "12,5,0"}) {
            SCOPED_TRACE(faux);
            g.MtCodeSSAt(1)->setText(QString::fromUtf8(faux));
            services.expectMsgBox(QStringLiteral("Le montant « %1 » de la ligne 2 n'est pas un chiffre").arg(faux));
            emit g.cmdValider->click();
            // Checks inside the loop that this round's box was really shown; otherwise a missing
            // message would come to light only at the end, without its text.
            ASSERT_TRUE(services.verify());
            ASSERT_TRUE(g.isLoaded());
            EXPECT_EQ(g.focusWidget(), g.MtCodeSSAt(1)->widget());
        }
        EXPECT_EQ(valeur(Bases::CodeSecuSociale(), "select MontantSaisi from CodesSS where Code = 'C'").toDouble(), 0);
        // Blanks around a number are accepted, unlike the texts above.
        g.MtCodeSSAt(1)->setText(QStringLiteral(" 25,5 "));
        emit g.cmdValider->click();
    });
    EXPECT_EQ(valeur(Bases::CodeSecuSociale(), "select MontantSaisi from CodesSS where Code = 'C'").toDouble(), 25.5);
    // K's tariff, three decimals that no box takes, was not touched: written back as it was stored.
    EXPECT_EQ(valeur(Bases::CodeSecuSociale(), "select Montant from CodesSS where Code = 'K'").toDouble(), 2.125);
    EXPECT_EQ(valeur(Bases::CodeSecuSociale(), "select MontantSaisi from CodesSS where Code = 'K'").toDouble(), 0);
}

// The window has 20 slots but the table may hold more. Letters without a slot must survive a save,
// and from the act line nothing may be saved at all.
TEST_F(LettresClesTest, FromTheActLineNothingIsSavedAndMoreThanTwentyLettersAreNeverCut) {
    std::vector<std::tuple<QString, double, double>> rangs;
    // Each letter's amount equals its number, so a row that was swapped or lost shows in the
    // amount.
    for (int i = 0; i < 23; ++i) rangs.emplace_back(QStringLiteral("L%1").arg(i), i, 0);
    table(rangs);
    nouvelActe([&](LgActe& w) {
        services.expectModal(QStringLiteral("GesCodeSS"), [&](Form& f) {
            auto& g = static_cast<GesCodeSS&>(f);
            EXPECT_FALSE(g.cmdValider->enabled());
            g.MtCodeSS(0)->setText(QStringLiteral("99"));
            // btn_valide is a second way to the same save, so it must obey the disabled state of
            // cmdValider.
            emit g.btn_valide->click();
            EXPECT_TRUE(g.isLoaded()) << "the hot spot of a disabled Valider does nothing";
            emit g.cmdAnnuler->click();
        });
        w.cmdLettresCles_Click();
        w.cmdAnnuler_Click();
    });
    // The 99 typed in the read-only visit left no trace.
    EXPECT_EQ(valeur(Bases::CodeSecuSociale(), "select Montant from CodesSS where Code = 'L0'").toDouble(), 0);
    depuisLeMenu([&](GesCodeSS& g) {
        // Slot 19 is the last one. L20, L21 and L22 are in the table but shown nowhere.
        EXPECT_EQ(g.CodeSS(19)->text(), "L19");
        g.MtCodeSS(0)->setText(QStringLiteral("1"));
        emit g.cmdValider->click();
    });
    // All 23 rows remain: the 20 shown, with L0 changed to 1, and the three hidden ones with their
    // amounts.
    EXPECT_EQ(compte(Bases::CodeSecuSociale(), "select count(*) from CodesSS"), 23);
    EXPECT_EQ(valeur(Bases::CodeSecuSociale(), "select Montant from CodesSS where Code = 'L22'").toDouble(), 22);
    EXPECT_EQ(valeur(Bases::CodeSecuSociale(), "select Montant from CodesSS where Code = 'L0'").toDouble(), 1);
}

// ---------------------------------------------------------------------------------------------
// The quick-code colours

class CouleursRapides : public Editeurs {
protected:
    // Queues the script, then sends the release of the right button on button i, which opens its
    // editor. The script has to close the editor, as nothing here does it.
    void clicDroit(LgActe& w, int i, const std::function<void(CouleurActe&)>& script) {
        services.expectModal(QStringLiteral("CouleurActe"),
                             [script](Form& f) { script(static_cast<CouleurActe&>(f)); });
        emit w.SSRibbon1(i)->mouseUp(vbRightButton, 0, 0, 0);
    }
};

// Follows one button from refusal to colour to a visit left by the close box. The caption and
// colour come back from the tables, so an unsaved text in the editor must not reach the button.
TEST_F(CouleursRapides, BlankActsAreRefusedCommand2PaintsItsStoredColourAndTheCloseBoxWritesNothing) {
    ajouteCode(QStringLiteral("D'1"), QStringLiteral("Détartrage"), QStringLiteral("SC"), QStringLiteral("12"),
               QStringLiteral("28,92"), 15);
    nouvelActe([&](LgActe& w) {
        clicDroit(w, 4, [&](CouleurActe& e) {
            // Blanks count as no act, the same as an empty box, and the editor must stay open for
            // the next try.
            for (const char* a : {"", "  "}) {
                e.Acte->setText(QString::fromLatin1(a));
                services.expectMsgBox(QStringLiteral("Vous devez d'abord sélectionner un Acte !"));
                emit e.Command2->click();
                ASSERT_TRUE(e.isLoaded());
            }
            e.Acte->setText(QStringLiteral("D'1"));
            ecran(e, "CouleurActe");
            emit e.Command2->click();
        });
        EXPECT_EQ(w.SSRibbon1(4)->backColor(), rgb(171, 229, 255));
        EXPECT_EQ(w.SSRibbon1(4)->caption(), "D'1");
        // The close box writes nothing and paints the buttons again from the tables.
        clicDroit(w, 4, [&](CouleurActe& e) {
            e.Acte->setText(QStringLiteral("AUTRE"));
            // Closed with AUTRE still in the box: no button of the editor was clicked, so nothing
            // is saved.
            e.close();
        });
        EXPECT_EQ(w.SSRibbon1(4)->caption(), "D'1");
        w.cmdAnnuler_Click();
    });
    EXPECT_EQ(compte(Bases::PSoinUse(), "select count(*) from PsoinPrat"), 1);
    // The colour is stored as separate texts for red, green and blue; 171 is the red part of the
    // shade checked on the button above.
    EXPECT_EQ(valeur(Bases::CouleurActe(), "select Red from CouleurActe").toText(), "171");
}

// Pinning may reach every practitioner, deleting may not: even with the box ticked, the delete
// removes the rows of the current practitioner only. Button 70 is used because the high buttons
// must be repainted too.
TEST_F(CouleursRapides, AnOrthodontistsDeleteClearsTheHighButtonsForThePractitionerAlone) {
    // This kind of practice makes the high buttons visible, so it must be set before the act
    // window opens.
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
    ajouteCode(QStringLiteral("O1"), QStringLiteral("Ortho"), QStringLiteral("TO"), QStringLiteral("90"),
               QStringLiteral("193,50"), 17);
    nouvelActe([&](LgActe& w) {
        ASSERT_TRUE(w.SSRibbon1(70)->visible());
        clicDroit(w, 70, [&](CouleurActe& e) {
            e.Acte->setText(QStringLiteral("O1"));
            e.TousPrat->setValue(1);
            emit e.Command9->click();
        });
        EXPECT_EQ(w.SSRibbon1(70)->caption(), "O1");
        clicDroit(w, 70, [&](CouleurActe& e) {
            EXPECT_EQ(e.Acte->text(), "O1");
            EXPECT_EQ(e.TousPrat->value(), 0) << "unticked at each opening";
            // Ticked on purpose before the delete, to show that the box has no effect on it.
            e.TousPrat->setValue(1);
            emit e.Image1->click();
        });
        EXPECT_EQ(w.SSRibbon1(70)->caption(), "") << "buttons 60 to 95 are cleared too";
        EXPECT_EQ(w.SSRibbon1(70)->backColor(), vbButtonFace);
        w.cmdAnnuler_Click();
    });
    // Three rows were pinned, for 01, 02 and 03; the delete takes one, which leaves two.
    EXPECT_EQ(compte(Bases::PSoinUse(), "select count(*) from PsoinPrat"), 2) << "02 and 03 keep theirs";
    // The colour table keeps the practitioner as text, so it is turned into a number to match both
    // 1 and 01.
    EXPECT_EQ(compte(Bases::CouleurActe(), "select count(*) from CouleurActe where clng(CodePraticien) = 1"), 0);
}

// When the opener names no practitioner, the editor writes for the one of the session. Blanks must
// not be stored as a practitioner of their own.
TEST_F(CouleursRapides, ABlankPractitionerOnTheOpenerIsTheCurrentOne) {
    common::sessionModifiable().codePraticien = QStringLiteral("03");
    // No act window is attached, hence the null: the editor works on the tables alone.
    acts::BoutonsCodesRapides b{nullptr, FenetreCodesRapides::LigneActe};
    services.expectModal(QStringLiteral("CouleurActe"), [](Form& f) {
        auto& e = static_cast<CouleurActe&>(f);
        e.Acte->setText(QStringLiteral("Z'É"));
        emit e.Command1->click();
    });
    acts::EditeCodeRapide(b, 2, QStringLiteral("  "), QStringLiteral("03"));
    EXPECT_EQ(valeur(Bases::CouleurActe(), "select CodePraticien from CouleurActe").toText(), "03");
    // The two tables write the practitioner differently, as the text 03 for the colour and the
    // number 3 for the code. Both rows must name the same one.
    EXPECT_EQ(valeur(Bases::PSoinUse(), "select numeroPraticien from PsoinPrat").toLong(), 3);
    EXPECT_EQ(valeur(Bases::PSoinUse(), "select code from PsoinPrat").toText(), "Z'É");
}

// ---------------------------------------------------------------------------------------------
// Two workstations, and a database that turns read-only

class DeuxPostes : public Editeurs {
protected:
    // The second workstation, started on the same practice; returns it running.
    std::unique_ptr<QProcess> lance(const QStringList& arguments) {
        // A real second process, not a thread, so that it opens the databases on its own as
        // another workstation does. Its error output is passed on to the test's own, where a
        // failure can be read.
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(testsupport::programme(EDITORS_WORKER), arguments);
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    // Waits up to two minutes. The worker reports through its exit code, so anything but 0 is a
    // failure, shown with the arguments it was started with.
    static void attend(QProcess& p) {
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.arguments().join(' ').toStdString();
    }
};

// This process and the worker save at the same time, for three kinds of row in turn. Looking for a
// row and then adding it must act as one step, or both sides could find none and each add theirs.
TEST_F(DeuxPostes, OneCodeRuleOrButtonSavedAtOnceGivesOneRow) {
    constexpr int n = 40;
    for (const char* quoi : {"code", "regle", "bouton"}) {
        // Started before the loop so that its saves overlap with ours.
        auto autre = lance({QString::fromLatin1(quoi), QString::number(n)});
        for (int i = 0; i < n; ++i) {
            const QString code = QStringLiteral("K%1").arg(i);
            if (qstrcmp(quoi, "code") == 0) {
                acts::FicheCatalogue f;
                f.code = code;
                // Saved for every practitioner, so each code asks for three rows and leaves more
                // room for a clash.
                acts::EnregistreCodeCatalogue(QStringLiteral("01"), f, true, QString());
            } else if (qstrcmp(quoi, "regle") == 0) {
                // Each save as the editor makes it, over the rule it read.
                const common::LigneSuivie lue =
                    acts::LitLigneReglePlanBouche(VuePlanBouche::Actes, QStringLiteral("01"), code);
                acts::EnregistreReglePlanBouche(VuePlanBouche::Actes, QStringLiteral("01"), code,
                                                QStringLiteral("Couronnes"), 255, true, &lue);
            } else {
                // The row is read just before each save and passed along, so the save can tell
                // whether the other process changed it in between.
                const common::LigneSuivie lue = acts::LitLigneCodeBouton(FenetreCodesRapides::LigneActe, 1, i);
                acts::EnregistreCodeRapide(FenetreCodesRapides::LigneActe, 1, QStringLiteral("01"), i, code, {1, 2, 3},
                                           true, true, &lue);
            }
        }
        attend(*autre);
    }
    // 3 practitioners x 40 codes = 120 rows. The next count takes distinct pairs only; both being
    // 120 means that no pair is there twice and none is lost.
    EXPECT_EQ(compte(Bases::Fisoin(), "select count(*) from fisoinparprat"), 3 * n);
    EXPECT_EQ(compte(Bases::Fisoin(),
                     "select count(*) from (select distinct numeroPraticien, code from "
                     "fisoinparprat)"),
              3 * n);
    // A rule saved for everyone in Actes fills the other two views as well, so each of the three
    // tables must hold 120.
    for (const char* t : {"Actes", "ActeTraitement", "ActeInitialisation"})
        EXPECT_EQ(compte(Bases::ParamPlanBouche(), QStringLiteral("select count(*) from %1").arg(t)), 3 * n) << t;
    EXPECT_EQ(compte(Bases::PSoinUse(), "select count(*) from PsoinPrat"), 3 * n);
    EXPECT_EQ(compte(Bases::CouleurActe(), "select count(*) from CouleurActe"), 3 * n);
}

// Saving the key letters rewrites the whole table. A reader in another process must see the state
// before or after a save, not the gap between removing rows and adding them.
TEST_F(DeuxPostes, AReaderBesideKeyLetterSavesAlwaysFindsTwentyRows) {
    auto lecteur = lance({QStringLiteral("lit"), QStringLiteral("300")});
    auto ecrivain = lance({QStringLiteral("lettres"), QStringLiteral("60")});
    // Both exit codes count: the reader's tells whether its own checks held while the writer was
    // at work.
    attend(*ecrivain);
    attend(*lecteur);
    EXPECT_EQ(compte(Bases::CodeSecuSociale(), "select count(*) from CodesSS"), 20);
}

// Each editor is opened on a writable file that turns read-only before the click on save. The user
// must be told, the input must stay in the window, and the file must not change by a single byte.
TEST_F(Editeurs, ADatabaseMadeReadOnlyPartWayLeavesEveryFileAsItWas) {
    ajouteCode(QStringLiteral("A1"), QStringLiteral("x"), QStringLiteral("SC"), QStringLiteral("1"),
               QStringLiteral("10"), 0);
    // Reads the raw file after this process has let go of the database. Comparing bytes is
    // stricter than counting rows: it also catches a save begun and left half done.
    const auto octets = [](const QString& base) {
        Database::release(base);
        QFile f(platform::fs::nativePath(base));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray fisoin = octets(Bases::Fisoin()), plan = octets(Bases::ParamPlanBouche()),
                     lettres = octets(Bases::CodeSecuSociale()), codes = octets(Bases::PSoinUse()),
                     couleurs = octets(Bases::CouleurActe());
    gestion([&](GestActes& g) {
        editeur([&](EcritSoin& e) {
            e.Code->setText(QStringLiteral("B'é"));
            // Ticked so that the save concerns three rows; a failure must not leave some
            // practitioners with the code and others without.
            e.TOUS->setValue(1);
            rendLectureSeule(Bases::Fisoin());
            // Only a part of the message is given, enough to recognise it whatever the rest says.
            services.expectMsgBox(QStringLiteral("pas été enregistr"));
            emit e.btn_valide->click();
            ASSERT_TRUE(e.isLoaded()) << "the input stays";
            emit e.btn_annul->click();
        });
        emit g.btn_ajout->click();
        services.expectModal(QStringLiteral("ParamPlanBouche"), [&](Form& f) {
            auto& p = static_cast<ParamPlanBouche&>(f);
            p.TousPrat->setValue(1);
            p.ListActe->setText(QStringLiteral("A1"));
            p.TypeActe->setText(QStringLiteral("Radios"));
            rendLectureSeule(Bases::ParamPlanBouche());
            services.expectMsgBox(QStringLiteral("pas été enregistr"));
            emit p.btn_go->click();
            // The form is emptied only after a successful save, so the code still being there
            // shows that the input was kept.
            EXPECT_EQ(p.ListActe->text(), "A1");
            emit p.Label19->click();
        });
        emit g.btn_planbouche->click();
        // Closed from within the script; gestion then sees that the window is gone and does not
        // click again.
        emit g.btn_annuler->click();
    });
    services.expectModal(QStringLiteral("GesCodeSS"), [&](Form& f) {
        auto& g = static_cast<GesCodeSS&>(f);
        g.CodeSS(5)->setText(QStringLiteral("É'"));
        rendLectureSeule(Bases::CodeSecuSociale());
        services.expectMsgBox(QStringLiteral("pas été enregistr"));
        emit g.cmdValider->click();
        emit g.cmdAnnuler->click();
    });
    acts::OuvreLettresCles();
    // The quick codes: the colour file writable, the code file not: neither is written.
    rendLectureSeule(Bases::PSoinUse());
    // The code and its colour live in two files. If one cannot be written the other must not be
    // either, or a button would have a colour without a code.
    EXPECT_ANY_THROW(acts::EnregistreCodeRapide(FenetreCodesRapides::LigneActe, 1, QStringLiteral("01"), 3,
                                                QStringLiteral("A1"), {1, 2, 3}, true, true));
    // Makes the files writable again before they are compared. The loop runs over a copy of the
    // list, so it stays valid if the call changes the original.
    for (const QString& c : QStringList(enLectureSeule)) lectureSeule(c, false);
    EXPECT_EQ(octets(Bases::Fisoin()), fisoin);
    EXPECT_EQ(octets(Bases::ParamPlanBouche()), plan);
    EXPECT_EQ(octets(Bases::CodeSecuSociale()), lettres);
    EXPECT_EQ(octets(Bases::PSoinUse()), codes);
    EXPECT_EQ(octets(Bases::CouleurActe()), couleurs);
}

// ---------------------------------------------------------------------------------------------
// Two workstations on one row: each editor that writes back a row it showed

// A has the editor open on a row; B saves a change of that row; A changes another field and saves:
// B's change is kept, nothing of A's is written, A is told and shown the row as now stored; saved
// again on what it now shows, A's change goes in beside B's.
class RangeeChangeeAilleurs : public PlanBouche {};

// One scenario run over five editors. Each case supplies only what differs: how to open, what each
// side changes, and where to read the result. A new editor that writes back a row it showed can be
// covered by adding a case.
TEST_F(RangeeChangeeAilleurs, EveryEditorOfARowRefusesToOverwriteAChangeSavedElsewhere) {
    ajouteCode(QStringLiteral("A1"), QStringLiteral("Couronne"), QStringLiteral("SPR"), QStringLiteral("50"),
               QStringLiteral("107,5"), 8);
    ajouteCode(QStringLiteral("A2"), QStringLiteral("Inlay"), QStringLiteral("SPR"), QStringLiteral("30"),
               QStringLiteral("64,5"), 8);
    const auto stocke = [](const QString& base, const char* sql) {
        return valeur(base, QString::fromUtf8(sql)).toText();
    };
    // The steps of one editor as functions. They take a Form because the loop does not know the
    // real window; each function casts it to its own type.
    struct Cas {
        const char* fenetre;
        // Takes A's steps as a function because the editor exists only while it is being shown, so
        // they have to run inside the opening.
        std::function<void(const std::function<void(Form&)>&)> ouvre;  // opens the editor on the row, runs A
        std::function<void()> autrePoste;                              // B's save
        std::function<void(Form&)> modifie;                            // A's change
        std::function<void(Form&)> enregistre;                         // A's save
        std::function<QString(Form&)> montre;                          // what the editor shows of the field B changed
        QString valeurB;
        std::function<QString()> valeurA;  // A's field as stored
        // A's field before and after his save. It must still equal avantA once the save has been
        // refused, and apresA at the end.
        QString avantA, apresA;
        // Reads B's field from the database, where montre reads it from the window; the refusal
        // must bring the two together.
        std::function<QString()> valeurBStockee;
    };
    const Cas cas[] = {
        {"EcritSoin",
         [&](const std::function<void(Form&)>& a) {
             gestion([&](GestActes& g) {
                 selectionne(g, QStringLiteral("A1"));
                 editeur([&](EcritSoin& e) { a(e); });
                 emit g.btn_modif->click();
             });
         },
         [] {
             // Written straight to the table: the editor must notice the change from the stored
             // row, without any signal from the other side.
             executeSql(Bases::Fisoin(), QStringLiteral("update fisoinparprat set Libelle = 'Couronne B' where code = "
                                                        "'A1'"));
         },
         [](Form& f) { static_cast<EcritSoin&>(f).QTE->setText(QStringLiteral("60")); },
         [](Form& f) { emit static_cast<EcritSoin&>(f).btn_valide->click(); },
         [](Form& f) { return static_cast<EcritSoin&>(f).Libelle->text(); }, QStringLiteral("Couronne B"),
         [&] { return stocke(Bases::Fisoin(), "select quantite from fisoinparprat where code = 'A1'"); },
         QStringLiteral("50"), QStringLiteral("60"),
         [&] { return stocke(Bases::Fisoin(), "select Libelle from fisoinparprat where code = 'A1'"); }},
        {"GesCodeSS",
         [&](const std::function<void(Form&)>& a) {
             // Emptied first so that C is the only letter and sits in slot 0, the one the other
             // functions of this case use.
             executeSql(Bases::CodeSecuSociale(), QStringLiteral("delete from CodesSS"));
             executeSql(Bases::CodeSecuSociale(),
                        QStringLiteral("insert into CodesSS (Code, Montant, MontantSaisi) values ('C', 23, 0)"));
             services.expectModal(QStringLiteral("GesCodeSS"), [&](Form& f) { a(f); });
             acts::OuvreLettresCles();
         },
         [] {
             executeSql(Bases::CodeSecuSociale(), QStringLiteral("update CodesSS set Montant = 25 where Code = 'C'"));
         },
         [](Form& f) { static_cast<GesCodeSS&>(f).MtCodeSSAt(0)->setText(QStringLiteral("30")); },
         [](Form& f) { emit static_cast<GesCodeSS&>(f).cmdValider->click(); },
         [](Form& f) { return static_cast<GesCodeSS&>(f).MtCodeSS(0)->text(); }, QStringLiteral("25"),
         [&] { return stocke(Bases::CodeSecuSociale(), "select MontantSaisi from CodesSS where Code = 'C'"); },
         QStringLiteral("0"), QStringLiteral("30"),
         [&] { return stocke(Bases::CodeSecuSociale(), "select Montant from CodesSS where Code = 'C'"); }},
        {"ParamPlanBouche",
         [&](const std::function<void(Form&)>& a) {
             // Inserted in Actes only and directly, so that the save under test meets a rule it
             // did not create itself.
             executeSql(Bases::ParamPlanBouche(), QStringLiteral("insert into Actes (code, NumPrat, TypeActe, couleur) "
                                                                 "values ('A1', '01', 'Couronnes', 255)"));
             parametres([&](ParamPlanBouche& p) {
                 choisit(*p.ListActe, 1);
                 // Entry 0 is empty, so entry 1 should be A1. If it were another code, the steps
                 // would run against the wrong rule, hence the stop here.
                 ASSERT_EQ(p.ListActe->text(), "A1");
                 a(p);
                 emit p.Label19->click();
             });
         },
         [] {
             // 65280 is 0x00FF00, green, in place of the stored red 255.
             executeSql(Bases::ParamPlanBouche(), QStringLiteral("update Actes set couleur = 65280 where code = 'A1'"));
         },
         [](Form& f) { static_cast<ParamPlanBouche&>(f).TypeActe->setText(QStringLiteral("Inlays")); },
         [](Form& f) { emit static_cast<ParamPlanBouche&>(f).btn_go->click(); },
         [](Form& f) { return QString::number(static_cast<ParamPlanBouche&>(f).CouleurChoisie->backColor()); },
         QStringLiteral("65280"),
         [&] { return stocke(Bases::ParamPlanBouche(), "select TypeActe from Actes where code = 'A1'"); },
         QStringLiteral("Couronnes"), QStringLiteral("Inlays"),
         [&] { return stocke(Bases::ParamPlanBouche(), "select couleur from Actes where code = 'A1'"); }},
        {"CouleurActe",
         [&](const std::function<void(Form&)>& a) {
             // Pins A1 with the colour of number 1; A later clicks Command3, so the stored red
             // part must move from that of colour 1 to that of colour 3.
             acts::EnregistreCodeRapide(FenetreCodesRapides::LigneActe, 1, QStringLiteral("01"), 4,
                                        QStringLiteral("A1"), CouleurEcrite(1), false, false);
             nouvelActe([&](LgActe& w) {
                 services.expectModal(QStringLiteral("CouleurActe"), [&](Form& f) {
                     a(f);
                     // This editor may still be open when A's steps end early, so it is closed
                     // here only if needed.
                     if (f.isLoaded()) static_cast<CouleurActe&>(f).close();
                 });
                 emit w.SSRibbon1(4)->mouseUp(vbRightButton, 0, 0, 0);
                 w.cmdAnnuler_Click();
             });
         },
         [] { executeSql(Bases::PSoinUse(), QStringLiteral("update PsoinPrat set code = 'A2' where Indice = '4'")); },
         [](Form&) {},  // A keeps the code shown and picks a colour
         [](Form& f) { emit static_cast<CouleurActe&>(f).Command3->click(); },
         [](Form& f) { return static_cast<CouleurActe&>(f).Acte->text(); }, QStringLiteral("A2"),
         [&] { return stocke(Bases::CouleurActe(), "select Red from CouleurActe where IndexActe = '4'"); },
         QString::number(CouleurEcrite(1).rouge), QString::number(CouleurEcrite(3).rouge),
         [&] { return stocke(Bases::PSoinUse(), "select code from PsoinPrat where Indice = '4'"); }},
        {"OpeCpte",
         [&](const std::function<void(Form&)>& a) {
             // This window is not queued as a modal one: it is filled by hand from the stored
             // account, then A's steps run on it directly.
             OpeCpte& o = form<OpeCpte>();
             o.remplit(*acts::LitCompte(QStringLiteral("01"), QStringLiteral("01")), false);
             a(o);
         },
         [] {
             executeSql(Bases::ComptesBanques(),
                        QStringLiteral("update Comptes set LibelléCompte = 'Caisse B' where NumCompteMolvex = '01'"));
         },
         [](Form& f) { static_cast<OpeCpte&>(f).OCNumCB->setText(QStringLiteral("FR76 1234")); },
         [](Form& f) { static_cast<OpeCpte&>(f).cmdEnregistrer_Click(); },
         [](Form& f) { return static_cast<OpeCpte&>(f).OCNom->text(); }, QStringLiteral("Caisse B"),
         [&] {
             return stocke(Bases::ComptesBanques(),
                           "select NumCompteBancaire from Comptes where NumCompteMolvex = '01'");
         },
         QString(), QStringLiteral("FR76 1234"),
         [&] {
             return stocke(Bases::ComptesBanques(), "select LibelléCompte from Comptes where NumCompteMolvex = '01'");
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fenetre);
        // Stays false if the steps below are cut short by an ASSERT or do not run at all, so the
        // check after the opening also catches that.
        bool enregistreEnsuite = false;
        c.ouvre([&](Form& f) {
            EXPECT_EQ(c.valeurA(), c.avantA);
            // The order matters: B saves after A's window has read the row and before A saves. Any
            // earlier and A would simply show B's value, with no conflict to detect.
            c.autrePoste();
            c.modifie(f);
            services.expectMsgBox(QStringLiteral("sur un autre poste depuis son affichage : rien n'a été enregistré"));
            c.enregistre(f);
            // Confirms that the refusal was really shown before going on; the second save below
            // must pass without any message.
            ASSERT_TRUE(services.verify());
            ASSERT_TRUE(f.isLoaded());
            EXPECT_EQ(c.valeurA(), c.avantA);
            EXPECT_EQ(c.valeurBStockee(), c.valeurB);
            // After the refusal the window shows the row as it is now stored, with B's value in
            // it.
            EXPECT_EQ(c.montre(f), c.valeurB);
            // A's change is entered again because the refusal replaced the contents of the window.
            // The second save starts from the fresh row, so it no longer conflicts.
            c.modifie(f);
            c.enregistre(f);
            // Some editors close after a save and others stay open, so either a closed window or
            // the stored new value counts as saved.
            enregistreEnsuite = !f.isLoaded() || c.valeurA() == c.apresA;
        });
        EXPECT_TRUE(enregistreEnsuite);
        EXPECT_EQ(c.valeurA(), c.apresA);
        // The heart of the scenario: A's second save added his field without putting back the old
        // value of B's.
        EXPECT_EQ(c.valeurBStockee(), c.valeurB);
    }
}

}  // namespace
