// Devalidating an act, the open-acts view, the partial totals, the planned act marked as done, and the
// openers.
#include "ActionsFixture.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/ModesLignes.h"
#include "tests/support/Scenario.h"

using common::EtatFenetre;
using common::EtatModesLignes;
using common::EtatTypeCabinet;
using mainwindow::HistoBase;

using namespace actionstest;
using namespace platform::ui;

using Grille = Actions;

namespace {

// The defaults also stand for an act that is not found: no row reads as not validated, not
// planned, without letter or date. An EXPECT_FALSE on these flags therefore passes for a missing
// row too, so tests pair it with a check that needs the row.
struct EtatActe {
    bool valide = false, aFaire = false;
    QString lettre, date;
};
// Reads the act from the practice's own Actes.mdb. The fields are taken by position, so the order
// of the select list and the indexes 0 to 3 must change together.
EtatActe etatActe(long long numero) {
    EtatActe e;
    Database db(fichiers(QStringLiteral("Actes.mdb")));
    Recordset rs = db.openRecordset(
        QStringLiteral("select Validé, retienlettress, AFaire, DateActe from Actes where NumActe = ?"), {numero});
    if (rs.hasCurrentRow()) {
        e.valide = rs.field(0).toBool();
        e.lettre = rs.field(1).toText();
        e.aFaire = rs.field(2).toBool();
        e.date = rs.field(3).toText();
    }
    return e;
}
// The same four values from the workstation's history table. Numbers are unique only within a kind
// of line there, hence the filter on typeligne '1' for acts: a comment may carry the same number.
EtatActe etatHisto(long long numero) {
    EtatActe e;
    Database db(common::CheminActesEffectues());
    Recordset rs =
        db.openRecordset(QStringLiteral("select Validé, retienlettress, AFaire, DateActe from AffichageHisto "
                                        "where NumLigneHisto = ? and typeligne = '1'"),
                         {QString::number(numero)});
    if (rs.hasCurrentRow()) {
        e.valide = rs.field(0).toBool();
        e.lettre = rs.field(1).toText();
        e.aFaire = rs.field(2).toBool();
        e.date = rs.field(3).toText();
    }
    return e;
}

}  // namespace

// The act and the comment share one number on purpose, so an operation that looked a line up by
// number alone, without its kind, would touch the wrong one.
TEST_F(Grille, DevalidatingPutsTheActBackAmongTheOpenActs) {
    Acte v = acte(QStringLiteral("30,00"));
    v.valide = true;
    v.lettre = QStringLiteral("C");
    const long long a = ajouteActe(v);
    // A comment with the same number as the act.
    Database(fichiers(QStringLiteral("Commentaires.mdb")))
        .execute(
            QStringLiteral("insert into Commentaires (NumCommentaire, DateCommentaire, Heure, Libellé, NumPatient) "
                           "values (?, '20240111', '090000', 'même numéro', ?)"),
            {a, patient});
    HistoBase& h = ouvre();

    // The open-acts view leaves the validated act out.
    h.cmdActesEncours->click();
    // The caption names the view on display, not the one the next click would bring: "En cours"
    // for the open acts, "Tous" for all lines.
    EXPECT_EQ(h.cmdActesEncours->caption(), QStringLiteral("En cours"));
    EXPECT_FALSE(choisit(h, a, 1));
    h.cmdActesEncours->click();
    EXPECT_EQ(h.cmdActesEncours->caption(), QStringLiteral("Tous"));

    // The button works on the selected row, so the line is selected before each try. Answering No
    // must leave the stored act validated.
    ASSERT_TRUE(choisit(h, a, 1));
    devalide(h, vbNo);
    EXPECT_TRUE(etatActe(a).valide);

    ASSERT_TRUE(choisit(h, a, 1));
    devalide(h);
    // Devalidating clears both the flag and the letter, in the practice's database and in the
    // workstation's copy. Were one of the two left out, the grid and the stored act would
    // disagree.
    EXPECT_FALSE(etatActe(a).valide);
    EXPECT_EQ(etatActe(a).lettre, QString());
    EXPECT_FALSE(etatHisto(a).valide);
    EXPECT_EQ(etatHisto(a).lettre, QString());
    ASSERT_TRUE(choisit(h, a, 1));
    EXPECT_EQ(h.HistoGrid->textMatrix(h.HistoGrid->row(), 9), QString());
    EXPECT_EQ(valeur(QStringLiteral("Commentaires.mdb"), QStringLiteral("select Libellé from Commentaires")).toText(),
              QStringLiteral("même numéro"));

    // Now listed among the open acts; devalidating it again writes the same values and leaves that
    // view for all lines.
    h.cmdActesEncours->click();
    // Column 7 holds the line numbers. A single entry also shows that the comment is left out,
    // since its equal number would appear as a second one.
    EXPECT_EQ(colonne(h, 7), QStringList{QString::number(a)});
    h.HistoGrid->setRow(1);
    devalide(h);
    EXPECT_FALSE(etatActe(a).valide);
    EXPECT_EQ(h.cmdActesEncours->caption(), QStringLiteral("Tous"));
    // The heading row, the act and the comment.
    EXPECT_EQ(h.HistoGrid->rows(), 3);

    // A comment line: nothing changes.
    testsupport::enScenario([&] {
        // Validates the act directly in the database, behind the window's back, so that a
        // devalidation wrongly applied to it from the comment line would be seen.
        Database(fichiers(QStringLiteral("Actes.mdb"))).execute(QStringLiteral("update Actes set Validé = True"));
    });
    ASSERT_TRUE(choisit(h, a, 2));
    devalide(h);
    EXPECT_TRUE(etatActe(a).valide);
}

// Five lines are written, one of them an act validated with letter A. The view must keep the
// planned act and the plain one, and drop the lettered act, the comment and the payment.
TEST_F(Grille, TheOpenActsViewKeepsActsWithoutLetter) {
    Acte prevu = acte(QStringLiteral("50"), QStringLiteral("20240105"));
    prevu.aFaire = true;
    const long long p = ajouteActe(prevu);
    Acte v = acte(QStringLiteral("10"), QStringLiteral("20240106"));
    v.valide = true;
    v.lettre = QStringLiteral("A");
    ajouteActe(v);
    const long long o = ajouteActe(acte(QStringLiteral("20"), QStringLiteral("20240107")));
    ajouteCommentaire(patient, QStringLiteral("20240108"), QStringLiteral("090000"), QStringLiteral("note"));
    ajoutePaiement(patient, QStringLiteral("5"), 1);
    HistoBase& h = ouvre();
    // The heading and the five lines.
    EXPECT_EQ(h.HistoGrid->rows(), 6);

    h.Btn_Tous->click();
    // The two acts come in date order, 5 January before 7 January.
    EXPECT_EQ(colonne(h, 7), (QStringList{QString::number(p), QString::number(o)}));
    // The flag is true while the open acts alone are shown and false again once all lines are
    // back, whatever its name suggests.
    EXPECT_TRUE(EtatFenetre.HistoComplet);
    // Deleting from that view returns to all lines, also after a refusal.
    ASSERT_TRUE(choisit(h, o, 1));
    supprime(h);
    EXPECT_EQ(h.cmdActesEncours->caption(), QStringLiteral("Tous"));
    // Six rows less the deleted act: the lettered act, the comment and the payment, hidden a
    // moment ago, are counted again.
    EXPECT_EQ(h.HistoGrid->rows(), 5);
    EXPECT_FALSE(EtatFenetre.HistoComplet);
}

TEST_F(Grille, AHistoryWithoutOpenActsKeepsOneBlankRow) {
    ajouteCommentaire(patient, QStringLiteral("20240108"), QStringLiteral("090000"), QStringLiteral("note"));
    HistoBase& h = ouvre();
    h.cmdActesEncours->click();
    EXPECT_EQ(h.HistoGrid->rows(), 2);
    // The row left under the heading has no kind in column 8, so it cannot be taken for a line.
    EXPECT_EQ(colonne(h, 8), QStringList{QString()});
}

// The lines are dated in sequence so that the selected row decides which amounts are summed. The
// act codes set the category: "spr" goes to Tprotheses, "TO" to Todf, and the act with the
// fixture's default code to Tsoins.
TEST_F(Grille, EnterShowsThePartialTotalsFromTheSelectedLineDown) {
    const long long a1 = ajouteActe(acte(QStringLiteral("100"), QStringLiteral("20240101")));
    Acte spr = acte(QStringLiteral("200"), QStringLiteral("20240102"));
    spr.code = QStringLiteral("spr");
    const long long a2 = ajouteActe(spr);
    Acte to = acte(QStringLiteral("40"), QStringLiteral("20240103"));
    to.code = QStringLiteral("TO");
    ajouteActe(to);
    // A planned act: in no category, nor in the acts nor in the balance, as the full display counts it.
    Acte prevu = acte(QStringLiteral("70"), QStringLiteral("20240103"));
    prevu.aFaire = true;
    ajouteActe(prevu);
    ajouteCommentaire(patient, QStringLiteral("20240104"), QStringLiteral("090000"), QStringLiteral("note"));
    const long long r = ajoutePaiement(patient, QStringLiteral("1000"), 1, QStringLiteral("20240105"));
    ajouteActe(acte(QStringLiteral("abc"), QStringLiteral("20240106")));  // no amount: counts nothing
    HistoBase& h = ouvre();
    int entree = 13;

    ASSERT_TRUE(choisit(h, a2, 1));
    const int ligne = h.HistoGrid->row();
    emit h.HistoGrid->keyPress(entree);
    // From the act of 200 down: 200 + 40 = 240, the planned 70 and the unreadable amount adding
    // nothing. The balance is payments minus acts, 1000 - 240 = 760.
    EXPECT_EQ(h.txtTotActes->text(), QStringLiteral("240,00"));
    EXPECT_EQ(h.txtTotReglements->text(), QStringLiteral("1") + QLocale().groupSeparator() + QStringLiteral("000,00"));
    EXPECT_EQ(h.txtSolde->text(), QStringLiteral("760,00"));
    EXPECT_EQ(h.Tprotheses->caption(), QStringLiteral("200,00"));
    EXPECT_EQ(h.Todf->caption(), QStringLiteral("40,00"));
    EXPECT_EQ(h.Tsoins->caption(), QStringLiteral("0,00"));
    EXPECT_EQ(h.Tautres->caption(), QStringLiteral("0,00"));
    EXPECT_EQ(h.HistoGrid->row(), ligne);
    // From the first line down: the figures of the whole history, as the display shows them.
    ASSERT_TRUE(choisit(h, a1, 1));
    emit h.HistoGrid->keyPress(entree);
    // The first act adds its 100: 340 of acts, and 1000 - 340 = 660.
    EXPECT_EQ(h.txtTotActes->text(), QStringLiteral("340,00"));
    EXPECT_EQ(h.txtSolde->text(), QStringLiteral("660,00"));
    EXPECT_EQ(h.txtSolde->text(), common::FormateTotal(common::session().chiffres.solde));
    EXPECT_EQ(h.Tsoins->caption(), QStringLiteral("100,00"));
    const auto& categories = EtatFenetre.TotauxCategories;
    EXPECT_EQ(h.Tsoins->caption(), common::FormateTotal(categories[0]));

    // A payment alone; another key changes nothing.
    ASSERT_TRUE(choisit(h, r, 4));
    emit h.HistoGrid->keyPress(entree);
    EXPECT_EQ(h.txtTotActes->text(), QStringLiteral("0,00"));
    EXPECT_EQ(h.txtSolde->text(), QStringLiteral("1") + QLocale().groupSeparator() + QStringLiteral("000,00"));
    ASSERT_TRUE(choisit(h, a1, 1));
    // With the first act selected, Enter would show 340,00 again; the 0,00 left by the payment
    // line shows that the key was ignored.
    int autre = 'a';
    emit h.HistoGrid->keyPress(autre);
    EXPECT_EQ(h.txtTotActes->text(), QStringLiteral("0,00"));

    // An orthodontist's practice shows no partial totals.
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
    emit h.HistoGrid->keyPress(entree);
    EXPECT_EQ(h.txtTotActes->text(), QStringLiteral("0,00"));
    // This state belongs to the program and not to the window, so it is put back for the tests
    // that follow.
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
}

TEST_F(Grille, ARightClickMarksAPlannedActDoneToday) {
    Acte prevu = acte(QStringLiteral("50"), QStringLiteral("20240105"));
    prevu.aFaire = true;
    const long long p = ajouteActe(prevu);
    const long long c =
        ajouteCommentaire(patient, QStringLiteral("20240106"), QStringLiteral("090000"), QStringLiteral("n"));
    HistoBase& h = ouvre();
    EXPECT_EQ(h.txtSolde->text(), QStringLiteral("0,00"));

    // Two clicks that must do nothing: the right button on a line that is not an act, and the left
    // button on the planned act.
    ASSERT_TRUE(choisit(h, c, 2));
    emit h.HistoGrid->mouseUp(vbRightButton, 0, 0, 0);
    ASSERT_TRUE(choisit(h, p, 1));
    emit h.HistoGrid->mouseUp(vbLeftButton, 0, 0, 0);
    EXPECT_TRUE(etatActe(p).aFaire);

    emit h.HistoGrid->mouseUp(vbRightButton, 0, 0, 0);
    EXPECT_FALSE(etatActe(p).aFaire);
    // The date becomes that of the fake clock, 15 March 2024, in place of the planned 5 January.
    EXPECT_EQ(etatActe(p).date, QStringLiteral("20240315"));
    EXPECT_FALSE(etatHisto(p).aFaire);
    EXPECT_EQ(etatHisto(p).date, QStringLiteral("20240315"));
    // Once done, the act counts: nothing paid less 50. The patient's stored balance is written
    // too, as plain "-50" without the display's decimals.
    EXPECT_EQ(h.txtSolde->text(), QStringLiteral("-50,00"));
    EXPECT_EQ(montantHis(patient), QStringLiteral("-50"));
    EXPECT_EQ(screenMousePointer(), int(vbDefault));
}

// A width under 1024 makes ouvre load Histo2 instead of Histo. There the right click clears the
// planned flag as well, but the act keeps its own date.
TEST_F(Grille, The800x600WindowKeepsTheDateOfTheActDone) {
    Acte prevu = acte(QStringLiteral("50"), QStringLiteral("20240105"));
    prevu.aFaire = true;
    const long long p = ajouteActe(prevu);
    HistoBase& h = ouvre(QSize(800, 600));
    ASSERT_TRUE(choisit(h, p, 1));
    emit h.HistoGrid->mouseUp(vbRightButton, 0, 0, 0);
    EXPECT_FALSE(etatActe(p).aFaire);
    EXPECT_EQ(etatActe(p).date, QStringLiteral("20240105"));
    EXPECT_EQ(etatHisto(p).date, QStringLiteral("20240105"));
}

TEST_F(Grille, TheOpenersHaveTheirWindows) {
    HistoBase& h = ouvre();
    h.connecteActionsHisto();  // a second call wires nothing twice
    // The act, payment, comment and prescription line windows are there (new lines and the change of
    // their lines), the prescription sheet, the quotes and the fee notes.
    for (Control* c : std::initializer_list<Control*>{h.Btn_Acte, h.Btn_Commentaire, h.Btn_medic, h.Btn_Reglement,
                                                      h.Btn_Modif, h.Btn_Ordo, h.Btn_Devis, h.Btn_nOTEhONO})
        EXPECT_TRUE(c->enabled()) << c->objectName().toStdString();
    EXPECT_TRUE(h.Btn_Sup->enabled());
    EXPECT_TRUE(h.Btn_Devalide->enabled());
    // One question for one click.
    supprime(h, vbNo);
    // If the second wiring had connected the button again, the single click would have asked
    // twice.
    EXPECT_EQ(services.shownBoxes().size(), 1u);
    // A double click on a grid without any line opens nothing.
    EtatModesLignes.ModificationLigneEnCours = false;
    emit h.HistoGrid->dblClick();
    EXPECT_TRUE(services.modalsShown().isEmpty());
    // The openers leave the open-acts view before anything else.
    h.cmdActesEncours->click();
    // The scripted window closes at once, so what is checked below is the state the opener set
    // before showing it, which outlives the window.
    services.expectModal(QStringLiteral("LgActe"), [](Form& f) { f.unload(); });
    h.CmdActesClick();
    EXPECT_EQ(h.cmdActesEncours->caption(), QStringLiteral("Tous"));
    EXPECT_TRUE(EtatModesLignes.SaisieActeActive);
    EXPECT_EQ(EtatModesLignes.CibleRechercheCode, 1);
    EXPECT_TRUE(EtatModesLignes.RegleDentsSurCode);
    // The line modes are shared by the whole program; left as they are, they would carry over into
    // the next test.
    common::ReinitialiseModesLignes();
}
