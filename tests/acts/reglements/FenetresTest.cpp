// The payment and comment windows as a user drives them from the main window: openers, gates, the
// family view, the accounts, the comment cutting, the changes from the history.
#include "PaymentsFixture.h"

#include "acts/LgActe.h"
#include "acts/LgCom.h"
#include "acts/reglements/FFamille.h"
#include "acts/reglements/LGREG.h"
#include "acts/reglements/OpeCpte.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/ModesLignes.h"
#include "platform/print/Sinks.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"
#include "tests/support/Captures.h"
#include "tests/support/Scenario.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

using acts::CompteComptablePropose;
using acts::EnregistreReglement;
using acts::FFamille;
using acts::LgCom;
using acts::LGREG;
using acts::OpeCpte;
using acts::ResultatReglement;
using common::EtatModesLignes;
using common::EtatPraticien;
using mainwindow::HistoBase;

using namespace paymentstest;
using namespace platform::ui;

namespace {

// Screenshots of the windows, for the notes of the change.
void photo(Form& f, const QString& nom) {
    const QString dossier = testsupport::dossierCaptures(QStringLiteral("payments"));
    // With no capture folder set, nothing is saved and the tests run the same.
    if (dossier.isEmpty()) return;
    f.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

// Valid only for a form announced as LGREG, since the cast is not checked at run time.
LGREG& lgreg(Form& f) { return static_cast<LGREG&>(f); }

}  // namespace

// Prepares a practice with two accounts, the cash box "01" and a bank "03" bound to payment mode
// 1, the cheque. The main window is opened late, on first use, so that a test can first store
// acts, balances and family links that the opening then reads.
class FenetreReglement : public Paiements {
protected:
    // Null until principale() opens the window, or until a test opens one itself at another size.
    HistoBase* h = nullptr;
    void SetUp() override {
        Paiements::SetUp();
        // Besides the cash box "01  Caisse" of a new practice, bound to cash payments.
        if (ajouteBanque_)
            ajouteCompteBancaire(QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("Banque l'Épargne"), 1);
    }
    // Read by SetUp, so a derived fixture has to change it in its constructor; its own SetUp body
    // would run too late if it called the base first.
    bool ajouteBanque_ = true;
    // Opens the main window at the first call and returns the same one afterwards. Rows added to
    // the database before that call are on screen at once; rows added later show only when
    // something refreshes the window.
    HistoBase& principale() {
        if (!h) h = &ouvre();
        return *h;
    }
    // Btn_Reglement, with the script run on the window.
    void regle(std::function<void(LGREG&)> script) {
        // Queued before the click, because the click opens the window and the script runs inside
        // it. When regle returns, the payment window is closed and the rows can be checked.
        services.expectModal(QStringLiteral("LGREG"), [script](Form& f) { script(lgreg(f)); });
        principale().Btn_Reglement->click();
    }
};

// The same practice without the bank, as on its first day: the cash box is the one account, and
// cheques have none.
class PremierReglement : public FenetreReglement {
protected:
    PremierReglement() { ajouteBanque_ = false; }
};

// Goes through a first payment: the cheque mode finds no account, one is created from the payment
// window, then cash is chosen and the payment lands in the cash box.
TEST_F(PremierReglement, ANewPracticePaysIntoItsCashBoxAndIsToldWhereAnotherAccountIsMade) {
    ajouteActe(acte(QStringLiteral("20,00")));
    regle([&](LGREG& g) {
        EXPECT_EQ(g.CompteBanq->listCount(), 1);
        EXPECT_EQ(g.CompteBanq->list(0), QStringLiteral("01  Caisse"));
        // A cheque: no account is bound to it yet.
        EXPECT_TRUE(g.ModePaiement(1)->value());
        services.expectMsgBox(QStringLiteral("Vous devez saisir un compte bancaire avant de valider la feuille!\n"
                                             "Choisissez-le dans la liste « Saisie Compte » ou par le mode de "
                                             "réglement ; un compte se crée avec le bouton « Ajouter » à côté de "
                                             "cette liste."));
        g.BTN_OK->click();
        // The bank account, made without knowing the ledger: the editor proposes it.
        services.expectModal(QStringLiteral("OpeCpte"), [&](Form& f) {
            auto& o = static_cast<OpeCpte&>(f);
            o.OCNum->setText(QStringLiteral("02"));
            o.OCNom->setText(QStringLiteral("Banque"));
            // The first save is tried with both ledger accounts blank. The transfer account is
            // checked first, so its message is the one shown.
            services.expectMsgBox(QStringLiteral("Vous devez saisir un compte de virement, commençant par 5"));
            o.cmdEnregistrer->click();
            // Entering an empty box fills in the proposal. "Banque" is not the cash box, so the
            // proposal is 5810000, and its 7 characters are all selected.
            emit o.OCCptA->gotFocus();
            EXPECT_EQ(o.OCCptA->text(), QStringLiteral("5810000"));
            EXPECT_EQ(o.OCCptA->selLength(), 7) << "typing replaces the proposal";
            o.OCCptT->setText(QStringLiteral("5121"));
            emit o.OCCptT->gotFocus();
            EXPECT_EQ(o.OCCptT->text(), QStringLiteral("5121")) << "a box that holds text keeps it";
            // Binds the new account to mode 1, the cheque, which is the mode still chosen in the
            // payment window behind.
            o.ModePaiement(1)->setValue(true);
            o.cmdEnregistrer->click();
        });
        g.cmdAjouterCompte->click();
        // The cheque mode now has an account, so it is chosen on return to the payment window
        // without the user picking it.
        EXPECT_EQ(g.LRcb->text(), QStringLiteral("02"));
        g.Label16->click();  // cash: the cash box
        EXPECT_EQ(g.LRcb->text(), QStringLiteral("01"));
        g.BTN_OK->click();
    });
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements where CompteBanque = '01'")), 1);
    const auto c = acts::LitCompte(QStringLiteral("01"), QStringLiteral("01"));
    ASSERT_TRUE(c);
    // The cash box of a new practice already holds the proposed ledger accounts. Calling with "
    // CAISSE " and "caisse" shows that neither blanks nor case change the proposal. True asks for
    // the transfer account, false for the treasury one.
    EXPECT_EQ(c->compteVirement, CompteComptablePropose(QStringLiteral(" CAISSE "), true));
    EXPECT_EQ(c->compteTresorerie, CompteComptablePropose(QStringLiteral("caisse"), false));
    // The proposal left in the box by the focus was saved as if typed.
    EXPECT_EQ(acts::LitCompte(QStringLiteral("01"), QStringLiteral("02"))->compteVirement, QStringLiteral("5810000"));
}

// The whole label, trimmed and with case ignored, must be "Caisse". "  cAISSE " is the cash box,
// while "Caisse 2" is not, and an empty label falls to the bank accounts.
TEST(ComptesProposes, TheCashBoxGetsTheCashLedgerAccountsAnyOtherAccountTheBanks) {
    const struct {
        const char* libelle;
        const char* virement;
        const char* tresorerie;
    } cas[] = {{"Caisse", "5800000", "5300000"},
               {"  cAISSE ", "5800000", "5300000"},
               {"Caisse 2", "5810000", "5120000"},
               {"", "5810000", "5120000"}};
    for (const auto& c : cas) {
        EXPECT_EQ(CompteComptablePropose(QString::fromUtf8(c.libelle), true), QString::fromUtf8(c.virement)) << c.libelle;
        EXPECT_EQ(CompteComptablePropose(QString::fromUtf8(c.libelle), false), QString::fromUtf8(c.tresorerie))
            << c.libelle;
    }
}

// The debt and the reminder are stored before principale() opens the window, so the balance on
// screen and the amount proposed both start from them.
TEST_F(FenetreReglement, ANewPaymentOpensWithWhatIsOwedAndOkRecordsIt) {
    ajouteActe(acte(QStringLiteral("45,50")));
    ajouteRelance(patient, 2);
    HistoBase& hb = principale();
    EXPECT_EQ(hb.txtSolde->text(), QStringLiteral("-45,50"));
    regle([&](LGREG& g) {
        EXPECT_TRUE(g.caption().startsWith(QStringLiteral("Ligne de Réglement de ")));
        // The proposal is the balance with its sign turned and no trailing zero: -45,50 gives
        // "45,5".
        EXPECT_EQ(g.TxtMontantEuro->text(), QStringLiteral("45,5"));
        // Francs at the fixed rate of 6.55957 to the euro: 45.50 x 6.55957 = 298.46.
        EXPECT_EQ(g.LRmontant->text(), QStringLiteral("298,46"));
        // A new payment starts as a cheque, and that mode brings its bound account 03 with its
        // label.
        EXPECT_TRUE(g.ModePaiement(1)->value());
        EXPECT_EQ(g.LRcb->text(), QStringLiteral("03"));
        EXPECT_EQ(g.LRlibelle->text(), QStringLiteral("Banque l'Épargne"));
        EXPECT_EQ(g.CompteBanq->text(), QStringLiteral("03  Banque l'Épargne"));
        EXPECT_EQ(g.LRdatesoin->text(), QStringLiteral("15/03/2024"));
        EXPECT_TRUE(g.SurPlace->value());
        EXPECT_EQ(g.LRNPayeur->text(), QStringLiteral("DURAND"));
        // The family button shows only for a patient with family links; this one has none.
        EXPECT_FALSE(g.btn_famille->visible());
        photo(g, QStringLiteral("LGREG-nouveau"));
        g.BTN_OK->click();
        // OK records and closes, whereas btn_autre records and stays open.
        EXPECT_FALSE(g.isVisible());
    });
    // One receipt row, and one payment row pointing to it by its number.
    EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet where RNordre = 1")), 1);
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements where NumLigneRecette = 1")), 1);
    EXPECT_EQ(hb.txtSolde->text(), QStringLiteral("0,00"));
    // The payment clears the whole debt, and the reminder set to 2 goes back to 0.
    EXPECT_EQ(relance(patient), 0);
    EXPECT_TRUE(colonne(hb, 1).contains(QStringLiteral("Règlement : Banque l'Épargne  Cpt n°03")))
        << colonne(hb, 1).join("|").toStdString();
    photo(hb, QStringLiteral("Histo-apres-reglement"));
}

TEST_F(FenetreReglement, The800x600WindowOpensAndRecordsTheSame) {
    ajouteActe(acte(QStringLiteral("20,00")));
    // Opened before regle, so principale() finds h set and the click goes to this small window
    // instead of opening a default one.
    h = &ouvre(QSize(800, 600));
    regle([&](LGREG& g) {
        EXPECT_EQ(g.TxtMontantEuro->text(), QStringLiteral("20"));
        g.BTN_OK->click();
    });
    EXPECT_EQ(h->txtSolde->text(), QStringLiteral("0,00"));
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements")), 1);
}

// The amount is read once, as the window reads it: a grouped amount is recorded whole in every row,
// its francs computed from its euros.
TEST_F(FenetreReglement, AGroupedAmountIsRecordedAsTheWindowReadsIt) {
    ajouteActe(acte(QStringLiteral("1234,50")));
    // The balance as the act's posting left it.
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set MontantHis = '-1234,5'"));
    regle([&](LGREG& g) {
        // The blank between the thousands must not cut the number: reading "1" or refusing the
        // text would both fail the checks below.
        g.TxtMontantEuro->setText(QStringLiteral("1 234,50"));
        g.BTN_OK->click();
        EXPECT_FALSE(g.isVisible());
    });
    const auto recette = ligne(QStringLiteral("Recette.mdb"), QStringLiteral("select * from TabRecet"));
    // The receipt writes two decimals, "1234,50", where the payment row below writes "1234,5". The
    // text differs, the amount is the same.
    EXPECT_EQ(recette.at("MontantEuro"), QStringLiteral("1234,50"));
    // 1234.50 x 6.55957 = 8097.789, rounded to 8097,79.
    EXPECT_EQ(recette.at("Rmontant"), QStringLiteral("8097,79"));
    const auto regl = ligne(QStringLiteral("Reglements.mdb"), QStringLiteral("select * from Règlements"));
    // The payment row holds the euros as read, as a change of the payment writes them: a fresh opening
    // of the patient reads them back.
    EXPECT_EQ(regl.at("MontantEuros"), QStringLiteral("1234,5"));
    EXPECT_EQ(regl.at("MontantFrancs"), QStringLiteral("8097,79"));
    EXPECT_EQ(regl.at("Solde"), QStringLiteral("0,00"));
    // The second argument is the kind of history line: 4 for payments, 2 for comments.
    const auto histo = ligneHisto(regl.at("NumReglement").toLongLong(), 4);
    // The history, rebuilt from the stored rows after the payment, reads the whole amount back.
    EXPECT_EQ(common::LitMontant(histo.at("MontantEuros")), platform::Currency::fromRaw(12345000));
    EXPECT_EQ(histo.at("MontantFrancs"), QStringLiteral("8097,79"));
    EXPECT_EQ(principale().txtSolde->text(), QStringLiteral("0,00"));
    EXPECT_EQ(montantHis(patient), QStringLiteral("0"));
    // A fresh opening of the patient counts the payment whole.
    principale().RendPatientEnCours(testsupport::NumeroPatientTest(patient), common::VarianteIndicateurs::Complete);
    EXPECT_EQ(principale().txtSolde->text(), QStringLiteral("0,00"));
}

// btn_autre records the payment and leaves the window ready for the next one: 50 owed less 30 paid
// proposes 20, that is 20 x 6.55957 = 131.19 francs.
TEST_F(FenetreReglement, AutreRecordsAndOffersWhatIsStillOwed) {
    ajouteActe(acte(QStringLiteral("50,00")));
    regle([&](LGREG& g) {
        g.TxtMontantEuro->setText(QStringLiteral("30"));
        g.btn_autre->click();
        EXPECT_TRUE(g.isVisible());
        EXPECT_EQ(principale().txtSolde->text(), QStringLiteral("-20,00"));
        EXPECT_EQ(g.TxtMontantEuro->text(), QStringLiteral("20"));
        EXPECT_EQ(g.LRmontant->text(), QStringLiteral("131,19"));
        // An emptied amount or letters in it: the message, nothing written.
        for (const auto& [texte, message] :
             {std::pair{"", "Le montant en Euros ne peux être vide !"},
              std::pair{"2O", "Vous devez saisir un montant avant de valider la feuille!"}}) {
            g.TxtMontantEuro->setText(QString::fromUtf8(texte));
            services.expectMsgBox(QString::fromUtf8(message));
            g.BTN_OK->click();
        }
        // Still the single receipt written by btn_autre before the two refusals.
        EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet")), 1);
        g.BTN_annul->click();
    });
    // The flag marks a line being changed; once the window is cancelled it must be down, or the
    // main window would still count a change as under way.
    EXPECT_FALSE(EtatModesLignes.LigneEnModification);
}

// Each bad value is tried through both validating buttons, since they must apply the same checks,
// and the window must stay open each time.
TEST_F(FenetreReglement, HostileValuesAreRefusedAndNothingIsWritten) {
    ajouteActe(acte(QStringLiteral("50,00")));
    const char* montant = "Vous devez saisir un montant avant de valider la feuille!";
    const char* praticien = "Praticien Inconnu !!!";
    const char* compteBancaire = "Vous devez sélectionner un Compte !";
    // Each row names the box to spoil by a pointer to member, so one loop serves the amount,
    // practitioner and account boxes. The amounts include words, numbers too large, two commas and
    // a date. "07" is well formed but no such practitioner exists, just as "31" and "99" name no
    // account.
    const struct {
        TextBox* LGREG::*champ;
        const char* texte;
        const char* message;
    } cas[] = {{&LGREG::TxtMontantEuro, "cinquante", montant},
               {&LGREG::TxtMontantEuro, "1e308", montant},
               {&LGREG::TxtMontantEuro, "99999999999999999999", montant},
               {&LGREG::TxtMontantEuro, "12,34,56", montant},
               {&LGREG::TxtMontantEuro, "31/02/2026", montant},
               {&LGREG::TxtMontantEuro, "100000", montant},
               {&LGREG::LRcp, "zz", praticien},
               {&LGREG::LRcp, "07", praticien},
               {&LGREG::LRcb, "31", compteBancaire},
               {&LGREG::LRcb, "99", compteBancaire}};
    regle([&](LGREG& g) {
        for (const auto& c : cas) {
            SCOPED_TRACE(c.texte);
            TextBox* champ = g.*c.champ;
            // The value the window had proposed is put back after each case, so the next one has a
            // single wrong box.
            const QString avant = champ->text();
            champ->setText(QString::fromUtf8(c.texte));
            services.expectMsgBox(QString::fromUtf8(c.message));
            g.BTN_OK->click();
            services.expectMsgBox(QString::fromUtf8(c.message));
            g.btn_autre->click();
            EXPECT_TRUE(g.isVisible());
            champ->setText(avant);
        }
        // Twenty refused validations, ten values by two buttons, and not one receipt.
        EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet")), 0);
        // The francs recorded are those of the euros recorded; control characters never reach the payer.
        g.TxtMontantEuro->setText(QStringLiteral("28,92"));
        g.LRmontant->setText(QStringLiteral("189,73"));
        g.LRNPayeur->setText(QStringLiteral("DU") + QChar(0) + QStringLiteral("RAND\x07"));
        g.BTN_OK->click();
    });
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements")), 1);
    EXPECT_EQ(ligne("Reglements.mdb",
                    QStringLiteral("select MontantFrancs, NomPayeur from Règlements"))[QStringLiteral("MontantFrancs")],
              QStringLiteral("189,70"));
    EXPECT_EQ(ligne("Reglements.mdb", QStringLiteral("select NomPayeur from Règlements"))[QStringLiteral("NomPayeur")],
              QStringLiteral("DURAND"));
    EXPECT_EQ(ligne("Recette.mdb", QStringLiteral("select Rmontant from TabRecet"))[QStringLiteral("Rmontant")],
              QStringLiteral("189,70"));
}

// Calls the key and focus handlers directly, without a real keyboard. A handler that checks a box
// returns true when the content is accepted and false after its message.
TEST_F(FenetreReglement, TheAmountAndDateFieldsAreCheckedAsTheyAreLeft) {
    regle([&](LGREG& g) {
        g.TxtMontantEuro->setText(QStringLiteral("12."));
        // The point becomes a comma and the francs follow at once: 12 x 6.55957 = 78.71.
        g.TxtMontantEuro_KeyUp();
        EXPECT_EQ(g.TxtMontantEuro->text(), QStringLiteral("12,"));
        EXPECT_EQ(g.LRmontant->text(), QStringLiteral("78,71"));
        g.TxtMontantEuro->setText(QStringLiteral("12a"));
        g.TxtMontantEuro_KeyUp();
        // "12a" is not a number, so the francs keep the last amount that could be read. The
        // message waits until the box is left.
        EXPECT_EQ(g.LRmontant->text(), QStringLiteral("78,71"));
        services.expectMsgBox(QStringLiteral("Erreur de saisie du montant en Euros !"));
        EXPECT_FALSE(g.TxtMontantEuro_LostFocus());
        g.LRcp->setText(QStringLiteral("2"));
        // Leaving the practitioner box pads "2" to "02" and reloads the accounts. Practitioner 02
        // has none, so the list is empty.
        g.LRcp_LostFocus();
        EXPECT_EQ(g.LRcp->text(), QStringLiteral("02"));
        EXPECT_EQ(g.LRcb->text(), QStringLiteral("02"));
        EXPECT_EQ(g.CompteBanq->listCount(), 0);
        // The deposit date as the window opened with it is accepted; the next lines give it a day
        // that does not exist.
        EXPECT_TRUE(g.LrDateDepot_LostFocus());
        g.LrDateDepot->setText(QStringLiteral("31/02/2024"));
        services.expectMsgBox(QStringLiteral("Format de la date de dépot non valide !"));
        EXPECT_FALSE(g.LrDateDepot_LostFocus());
        // Four digits without a year are not a complete date.
        g.LRdatesoin->setText(QStringLiteral("1503"));
        services.expectMsgBox(QStringLiteral("La date de règlement n'est pas valide !"));
        EXPECT_FALSE(g.LRdatesoin_LostFocus());
        g.BTN_annul->click();
    });
}

// The link works both ways: choosing a mode selects the account bound to it, and choosing an
// account sets the mode it is bound to.
TEST_F(FenetreReglement, AModeSelectsItsAccountAndAnAccountItsMode) {
    // The preference starts at 0, so the label follows the account chosen; it is turned on further
    // down.
    executeSql(QStringLiteral("PreferencesKORSA.mdb"),
               QStringLiteral("insert into PrefReglement (CodePraticien, LibelleVide) values ('01', 0)"));
    regle([&](LGREG& g) {
        g.Label16->click();  // Espèces, bound to account 01
        EXPECT_TRUE(g.ModePaiement(0)->value());
        EXPECT_EQ(g.LRcb->text(), QStringLiteral("01"));
        EXPECT_EQ(g.LRlibelle->text(), QStringLiteral("Caisse"));
        g.Label23->click();  // CB: no account; the one chosen stays
        EXPECT_EQ(g.LRcb->text(), QStringLiteral("01"));
        // Entry 1 is the bank 03, bound to the cheque, so the mode moves from CB to cheque.
        g.CompteBanq->setListIndex(1);
        EXPECT_EQ(g.LRcb->text(), QStringLiteral("03"));
        EXPECT_TRUE(g.ModePaiement(1)->value());
        // With the label preference, choosing empties a typed label.
        executeSql(QStringLiteral("PreferencesKORSA.mdb"), QStringLiteral("update PrefReglement set LibelleVide = 1"));
        g.LRlibelle->setText(QStringLiteral("à garder ?"));
        g.Label16->click();
        EXPECT_EQ(g.LRlibelle->text(), QString());
        g.BTN_annul->click();
    });
}

// Takes account 07 through its whole life: refused, created, changed, its deletion declined, then
// deleted. Positions in the list count on the order 01, 03, 07.
TEST_F(FenetreReglement, AccountsAreAddedChangedAndDeletedThroughTheEditor) {
    // The practitioner's claims row holds his CMU account.
    executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("insert into Teletrans (codeprat, NumCompteCMU) values ('01', '00')"));
    regle([&](LGREG& g) {
        // Add, refused twice, then saved as the CMU account.
        services.expectModal(QStringLiteral("OpeCpte"), [&](Form& f) {
            auto& o = static_cast<OpeCpte&>(f);
            EXPECT_EQ(o.txtVientDe->text(), QStringLiteral("Ajouter"));
            services.expectMsgBox(QStringLiteral("Vous devez saisir un N° de compte !"));
            o.cmdEnregistrer->click();
            // 03 is the bank added by SetUp. Both ledger accounts are valid here, so the check
            // that fails is the one on the existing number.
            o.OCNum->setText(QStringLiteral("03"));
            o.OCCptA->setText(QStringLiteral("512"));
            o.OCCptT->setText(QStringLiteral("531"));
            services.expectMsgBox(QStringLiteral("Vous ne pouvez créer un compte qui existe déjà !"));
            o.cmdEnregistrer->click();
            o.OCNum->setText(QStringLiteral("07"));
            // "431" begins with 4, so the treasury account is refused; "532" then passes.
            o.OCCptT->setText(QStringLiteral("431"));
            services.expectMsgBox(QStringLiteral("Vous devez saisir un compte de trésorerie, commençant par 5"));
            o.cmdEnregistrer->click();
            o.OCCptT->setText(QStringLiteral("532"));
            o.OCNom->setText(QStringLiteral("Virements CPAM"));
            o.ModePaiement(2)->setValue(true);
            // Ticking the box writes 07 into the practitioner's claims row prepared above, in
            // place of "00".
            o.chkCMUAuto->setValue(1);
            photo(o, QStringLiteral("OpeCpte"));
            o.cmdEnregistrer->click();
        });
        g.cmdAjouterCompte->click();
        // The cash box 01, the bank 03 and the new 07.
        EXPECT_EQ(g.CompteBanq->listCount(), 3);
        // The save empties LRcb; coming back to the window, the cheque mode chose its account again.
        EXPECT_EQ(g.LRcb->text(), QStringLiteral("03"));
        EXPECT_TRUE(acts::EstCompteCMU(QStringLiteral("01"), QStringLiteral("07")));

        // Change: the editor shows the account; unticking the CMU box gives "00".
        g.LRcb->setText(QString());
        services.expectMsgBox(QStringLiteral("Vous devez sélectionner un Compte !"));
        g.cmdModifierCompte->click();
        // Entry 2 is account 07.
        g.CompteBanq->setListIndex(2);
        services.expectModal(QStringLiteral("OpeCpte"), [&](Form& f) {
            auto& o = static_cast<OpeCpte&>(f);
            EXPECT_EQ(o.OCNom->text(), QStringLiteral("Virements CPAM"));
            EXPECT_TRUE(o.ModePaiement(2)->value());
            EXPECT_EQ(o.chkCMUAuto->value(), 1);
            // The percentage was left blank at creation; it was stored as 0 and is shown as such.
            EXPECT_EQ(o.PourcentageRétrocession->text(), QStringLiteral("0"));
            o.chkCMUAuto->setValue(0);
            o.cmdEnregistrer->click();
        });
        g.cmdModifierCompte->click();
        EXPECT_FALSE(acts::EstCompteCMU(QStringLiteral("01"), QStringLiteral("07")));

        // Delete: No refills all the same; an account with payments stays.
        g.CompteBanq->setListIndex(2);
        // Answering No deletes nothing, yet the list is filled again and the account box emptied,
        // so an account has to be chosen anew before the next action.
        services.expectMsgBox(QStringLiteral("Confirmer la suppression du compte ?"), vbNo);
        g.cmdSuppressionCompte->click();
        EXPECT_EQ(g.CompteBanq->listCount(), 3);
        EXPECT_EQ(g.LRcb->text(), QString());
        // Puts a payment on account 01, so the deletion below meets an account in use.
        EnregistreReglement(saisie(QStringLiteral("5")), patientDurand());  // on account 01
        g.CompteBanq->setListIndex(0);
        // Two boxes in this order: the confirmation comes first, and the refusal only after the
        // Yes.
        services.expectMsgBox(QStringLiteral("Confirmer la suppression du compte ?"), vbYes);
        services.expectMsgBox(QStringLiteral("Des règlements sont enregistrés sur ce compte"));
        g.cmdSuppressionCompte->click();
        g.CompteBanq->setListIndex(2);
        services.expectMsgBox(QStringLiteral("Confirmer la suppression du compte ?"), vbYes);
        g.cmdSuppressionCompte->click();
        // 07 is gone; 01 was kept because of its payment.
        EXPECT_EQ(g.CompteBanq->listCount(), 2);
        g.BTN_annul->click();
    });
}

// Another workstation deletes the account listed and creates another of its number: it stays, the
// deletion says so and the list shows it. An account the list did not hold is not deleted unseen either.
TEST_F(FenetreReglement, AnAccountDeletionSparesAnotherAccountOfTheNumberListed) {
    // Inserts an account behind the window's back, as another workstation would; the list on
    // screen does not know of it.
    auto ailleurs = [](const char* numero, const char* libelle) {
        executeSql(QStringLiteral("ComptesBanques.mdb"),
                   QStringLiteral("insert into Comptes (NumPrat, NumCompteMolvex, LibelléCompte) values ('01', ?, ?)"),
                   {QString::fromUtf8(numero), QString::fromUtf8(libelle)});
    };
    regle([&](LGREG& g) {
        // The list was filled with "Banque l'Épargne" under 03. Below, that row is replaced by
        // "Autre banque" under the same number, so the number alone no longer tells which account
        // the user confirmed.
        g.CompteBanq->setListIndex(1);
        ASSERT_EQ(g.LRcb->text(), QStringLiteral("03"));
        executeSql(QStringLiteral("ComptesBanques.mdb"), QStringLiteral("delete from Comptes where NumCompteMolvex = '03'"));
        ailleurs("03", "Autre banque");
        const QString refus = QStringLiteral("Ce compte a été modifié ou supprimé sur un autre poste");
        services.expectMsgBox(QStringLiteral("Confirmer la suppression du compte ?"), vbYes);
        services.expectMsgBox(refus);
        g.cmdSuppressionCompte->click();
        // The refusal also refills the list, so the user now sees the account that really holds
        // 03.
        EXPECT_TRUE(g.CompteBanq->list(g.CompteBanq->listCount() - 1).endsWith(QStringLiteral("Autre banque")));
        ailleurs("05", "Nouvelle");
        // 05 was created after the list was filled, so it is typed, not picked. The first attempt
        // is refused because the user never saw it; that refusal refills the list, and the second
        // attempt goes through.
        g.LRcb->setText(QStringLiteral("05"));
        services.expectMsgBox(QStringLiteral("Confirmer la suppression du compte ?"), vbYes);
        services.expectMsgBox(refus);
        g.cmdSuppressionCompte->click();
        g.LRcb->setText(QStringLiteral("05"));
        services.expectMsgBox(QStringLiteral("Confirmer la suppression du compte ?"), vbYes);
        g.cmdSuppressionCompte->click();  // listed now: deleted
        g.BTN_annul->click();
    });
    EXPECT_EQ(acts::LitCompte(QStringLiteral("01"), QStringLiteral("03"))->libelle, QStringLiteral("Autre banque"));
    // LitCompte returns an empty result for an account that no longer exists.
    EXPECT_FALSE(acts::LitCompte(QStringLiteral("01"), QStringLiteral("05")));
}

// Two cash payments are made, one with documents set not to go through the word processor and one
// with it. Both are recorded, but only the second asks about a receipt and prints it.
TEST_F(FenetreReglement, ACashPaymentOffersTheReceiptOnlyWhenDocumentsGoThroughTheWordProcessor) {
    // Turns the receipt preference on for practitioner 01 for both payments, so the word processor
    // setting is the one difference between them.
    executeSql(QStringLiteral("PreferencesKORSA.mdb"),
               QStringLiteral("insert into Recu (CodePraticien, ValeurBoolean) values ('01', 1)"));
    executeSql(QStringLiteral("ParamImpression.mdb"),
               QStringLiteral("update Parametres set LgPerso = 'Docteur Dupont' where NumLigne = 1"));
    QStringList imprimes;
    // Replaces the conversion to PDF with a stub that writes just a header, so the printing step
    // gets a file and no converter has to be installed.
    platform::word::WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    // Collects the paths instead of printing, and returns true so that the caller takes the job as
    // printed.
    platform::print::setPdfFilePrinter([&](const QString& pdf, int, QString*) {
        imprimes << pdf;
        return true;
    });
    // Without the word processor: no question.
    EtatPraticien.PratWord = false;
    regle([&](LGREG& g) {
        g.Label16->click();
        g.TxtMontantEuro->setText(QStringLiteral("10"));
        g.BTN_OK->click();
    });
    EtatPraticien.PratWord = true;
    // Fixes the clock before the receipt is made: its file name carries date and time, 15/03/2024
    // at 09:45:12 giving Facture15032024094512.
    services.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 45, 12)));
    regle([&](LGREG& g) {
        g.Label16->click();
        g.TxtMontantEuro->setText(QStringLiteral("25,5"));
        services.expectMsgBox(QStringLiteral("Voulez vous editer un reçu?"), vbYes);
        g.BTN_OK->click();
    });
    // The two hooks are shared by the whole program, and the second one captures a local list by
    // reference. They must be emptied before this test ends, or a later print would write into a
    // list that is gone.
    platform::word::WordDocument::setPdfConverter({});
    platform::print::setPdfFilePrinter({});
    // Shared state as well, put back so that later tests start without the word processor.
    EtatPraticien.PratWord = false;
    EXPECT_EQ(imprimes.size(), 1);
    platform::word::WordDocument recu;
    ASSERT_TRUE(recu.open(QStringLiteral("C:\\Molvex\\Word\\Facture15032024094512.doc"))) << recu.error().toStdString();
    ASSERT_TRUE(recu.selectBookmark(QStringLiteral("Montant")));
    // The amount is written as it was typed, "25,5", not padded to two decimals.
    EXPECT_EQ(recu.selectionText(), QStringLiteral("Réglement espèces de 25,5 Euros à la date du 15/03/2024"));
    ASSERT_TRUE(recu.selectBookmark(QStringLiteral("Début")));
    EXPECT_EQ(recu.selectionText(), QStringLiteral("Docteur Dupont"));
    // Walks the heading table from "Début", counting the cell it starts in. The limit of 40 ends
    // the loop even if the moves never fail; at least 27 cells are needed for the heading.
    int cellules = 1;
    while (recu.moveRightCell() && cellules < 40) ++cellules;
    EXPECT_GE(cellules, 27);
    EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet")), 2);
}

// The receipt is built by calling EditeRecuEspeces directly, because the template is what matters
// here and not the window.
TEST_F(FenetreReglement, AReceiptTemplateMadeBeforeWithItsOwnHeadingTableStillGetsItFilled) {
    executeSql(QStringLiteral("ParamImpression.mdb"),
               QStringLiteral("update Parametres set LgPerso = 'Docteur Dupont' where NumLigne = 1"));
    // A receipt of an earlier installation: no "Entete", the heading's 27 cells from "Début" in it.
    platform::word::DocxBuilder ancien;
    // Three columns and 9 rows make the 27 cells, with the bookmark "Début" on the table.
    ancien.table({3100, 3100, 3100}, {}, 9, QStringLiteral("Début"));
    ancien.paragraph({{QString(), QStringLiteral("Montant")}});
    // Saved under the template's own name, so the receipt is built from this older layout.
    ASSERT_TRUE(ancien.save(common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\RecuMolvex.docx")));
    services.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 45, 12)));
    QString erreur;
    // Returns the path of the receipt, or an empty one on failure with the reason in erreur, which
    // the check below prints.
    const QString fichier =
        acts::EditeRecuEspeces(acts::LitEnteteRecu(QStringLiteral("01"), testsupport::NumeroPatientTest(patient),
                                                   QStringLiteral("15/03/2024")),
                               QStringLiteral("12,00"), services.now(), &erreur, false);
    ASSERT_FALSE(fichier.isEmpty()) << erreur.toStdString();
    platform::word::WordDocument recu;
    ASSERT_TRUE(recu.open(fichier));
    ASSERT_TRUE(recu.selectBookmark(QStringLiteral("Début")));
    // The heading went into the cells already present, starting from the bookmark.
    EXPECT_EQ(recu.selectionText(), QStringLiteral("Docteur Dupont"));
    ASSERT_TRUE(recu.selectBookmark(QStringLiteral("Montant")));
    EXPECT_EQ(recu.selectionText(), QStringLiteral("Réglement espèces de 12,00 Euros à la date du 15/03/2024"));
}

// All the ways to validate are tried, the two buttons and the Enter key, because each could reach
// the write by its own route.
TEST_F(FenetreReglement, ALockedReceiptIsRefusedByOkAutreAndEnter) {
    fixeSolde(patient, QStringLiteral("0"));
    const ResultatReglement r = EnregistreReglement(saisie(QStringLiteral("50")), patientDurand());
    // A value in Bordereau marks the receipt as listed on a deposit slip, which locks its payment;
    // the window shows that as "Non" in Modifiable.
    executeSql(QStringLiteral("Recette.mdb"), QStringLiteral("update TabRecet set Bordereau = 'B'"));
    HistoBase& hb = principale();
    // The history line has to be selected before Btn_Modif is clicked, since the button opens
    // whichever line is selected. 4 is the kind of a payment line.
    ASSERT_TRUE(choisit(hb, r.numReglement, 4));
    services.expectModal(QStringLiteral("LGREG"), [&](Form& f) {
        LGREG& g = lgreg(f);
        EXPECT_EQ(g.Modifiable->text(), QStringLiteral("Non"));
        // A locked payment opens with none of the five modes ticked.
        for (int i = 0; i <= 4; ++i) EXPECT_FALSE(g.ModePaiement(i)->value());
        g.TxtMontantEuro->setText(QStringLiteral("10"));
        const QString refus =
            QStringLiteral("Impossible de modifier un Règlement édité en bordereau ou transféré en comptabilité !!!");
        services.expectMsgBox(refus);
        g.BTN_OK->click();
        services.expectMsgBox(refus);
        g.btn_autre->click();
        services.expectMsgBox(refus);
        g.LRNPayeur->setFocus();
        // The key is sent to the window itself, with the focus in an ordinary box, and meets the
        // same refusal as the buttons.
        QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&g, &entree);
        g.BTN_annul->click();
    });
    hb.Btn_Modif->click();
    // The 10 typed in the window never reached the row.
    EXPECT_EQ(ligne(QStringLiteral("Reglements.mdb"), QStringLiteral("select * from Règlements")).at("MontantEuros"),
              QStringLiteral("50"));
    EXPECT_FALSE(EtatModesLignes.LigneEnModification);
}

TEST_F(FenetreReglement, AChangeFromTheHistoryRewritesPaymentReceiptAndLine) {
    ajouteActe(acte(QStringLiteral("70,00")));
    // Sets the stored balance to match the act. The payment of 50 that follows brings it to -20,
    // and the change to 30 must then give -40.
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set MontantHis = -70"));
    const ResultatReglement r = EnregistreReglement(saisie(QStringLiteral("50")), patientDurand());
    HistoBase& hb = principale();
    // Another practitioner is made current before the change. Once it is done, the main window is
    // back on 01, the payment's own practitioner.
    hb.PratEnCours->setText(QStringLiteral("02"));
    ASSERT_TRUE(choisit(hb, r.numReglement, 4));
    services.expectModal(QStringLiteral("LGREG"), [&](Form& f) {
        LGREG& g = lgreg(f);
        EXPECT_EQ(g.caption(), QStringLiteral("Ligne de règlement"));
        EXPECT_EQ(g.TxtMontantEuro->text(), QStringLiteral("50"));
        // The stored cheque mode chose its bound account, as a click on it does.
        EXPECT_EQ(g.LRcb->text(), QStringLiteral("03"));
        // A payment already recorded cannot be turned into a family payment.
        EXPECT_FALSE(g.cmdFamilles->enabled());
        photo(g, QStringLiteral("LGREG-modification"));
        g.TxtMontantEuro->setText(QStringLiteral("30"));
        g.LRlibelle->setText(QStringLiteral("Chèque"));
        g.BTN_OK->click();
    });
    hb.Btn_Modif->click();
    EXPECT_EQ(hb.PratEnCours->text(), QStringLiteral("01"));
    // 70 owed less the corrected 30. Subtracting the new amount without giving back the old 50
    // would show +10.
    EXPECT_EQ(hb.txtSolde->text(), QStringLiteral("-40,00"));
    EXPECT_EQ(montantHis(patient), QStringLiteral("-40"));
    // The change rewrites the row; a delete that failed or a second insert would leave two.
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements")), 1);
    EXPECT_FALSE(EtatModesLignes.LigneEnModification);
}

// A payment changed on another workstation while it is open here is not overwritten: its amount and
// the balance stay as the other workstation left them, and the user is told.
TEST_F(FenetreReglement, APaymentChangedElsewhereSinceItWasShownIsNotOverwritten) {
    ajouteActe(acte(QStringLiteral("70,00")));
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set MontantHis = -70"));
    const ResultatReglement r = EnregistreReglement(saisie(QStringLiteral("50")), patientDurand());
    // Kept as text just as stored, so the final comparison does not depend on how the amount is
    // formatted.
    const QString montant = valeur(QStringLiteral("Reglements.mdb"),
                                   QStringLiteral("select MontantEuros from Règlements where NumReglement = ?"),
                                   {r.numReglement})
                                .toText();
    HistoBase& hb = principale();
    ASSERT_TRUE(choisit(hb, r.numReglement, 4));
    services.expectModal(QStringLiteral("LGREG"), [&](Form& f) {
        LGREG& g = lgreg(f);
        // The other workstation corrects the label meanwhile.
        executeSql(QStringLiteral("Reglements.mdb"),
                   QStringLiteral("update Règlements set Libellé = 'Virement' where NumReglement = ?"),
                   {r.numReglement});
        g.TxtMontantEuro->setText(QStringLiteral("30"));
        services.expectMsgBox(QStringLiteral("Ce règlement a été modifié sur un autre poste depuis l'ouverture de la "
                                             "fenêtre : rien n'a été enregistré."));
        g.BTN_OK->click();
        // The window closes after the message, since what it shows is out of date; the payment has
        // to be opened again.
        EXPECT_FALSE(g.isVisible());
    });
    hb.Btn_Modif->click();
    EXPECT_EQ(valeur(QStringLiteral("Reglements.mdb"),
                     QStringLiteral("select Libellé & '|' & MontantEuros from Règlements where NumReglement = ?"),
                     {r.numReglement})
                  .toText(),
              QStringLiteral("Virement|") + montant);
    // -70 + 50 = -20: the balance still counts the old payment. With the 30 applied it would be
    // -40.
    EXPECT_EQ(montantHis(patient), QStringLiteral("-20"));
    EXPECT_FALSE(EtatModesLignes.LigneEnModification);
}

// A share typed in the family window is read as every amount box reads it: with its thousands apart
// it is taken whole, and every row of the payment holds it, its francs computed from its euros.
TEST_F(FenetreReglement, AFamilyShareTypedWithItsThousandsApartIsRecordedWhole) {
    const long long a = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Léa"));
    // A debt of 1500 leaves room for the share, so the balance stays negative and the result is
    // easy to follow.
    fixeSolde(a, QStringLiteral("-1500"));
    lie(a, patient, QStringLiteral("DURAND"), QStringLiteral("Léa"));
    regle([&](LGREG& g) {
        services.expectModal(QStringLiteral("FFamille"), [&](Form& f) {
            auto& ff = static_cast<FFamille&>(f);
            // Row 2 holds the relative linked above. The click brings the row into the amount box,
            // and Command1 writes the box back into column 4.
            ff.Famille->setRow(2);
            ff.Famille_Click();
            ff.Montant->setText(QStringLiteral("1 234,50"));
            ff.Command1_Click();
            EXPECT_EQ(ff.Famille->textMatrix(2, 4), QStringLiteral("1234,50"));
            // The running total of the shares in euros, and below it in francs; with a single
            // share both equal that share.
            EXPECT_EQ(ff.Label22->caption(), QStringLiteral("1234,50"));
            EXPECT_EQ(ff.TotalSoldeFam->caption(), QStringLiteral("8097,79"));
            photo(ff, QStringLiteral("FFamille-milliers"));
            ff.btn_enregistrer->click();
        });
        g.cmdFamilles->click();
        // The total typed in the payment window has its thousands apart too, so both windows must
        // read the same amount.
        g.TxtMontantEuro->setText(QStringLiteral("1 234,50"));
        g.btn_autre->click();
        g.BTN_annul->click();
    });
    const auto recette = ligne(QStringLiteral("Recette.mdb"), QStringLiteral("select * from TabRecet"));
    EXPECT_EQ(recette.at("MontantEuro"), QStringLiteral("1234,50"));
    EXPECT_EQ(recette.at("Rmontant"), QStringLiteral("8097,79"));
    // The relative's own payment row, with euros and francs side by side.
    EXPECT_EQ(valeur(QStringLiteral("Reglements.mdb"),
                     QStringLiteral("select MontantEuros & '|' & MontantFrancs from Règlements where NumPatient = ?"), {a})
                  .toText(),
              QStringLiteral("1234,50|8097,79"));
    // The family link row is compared as an amount: 12345000 ten-thousandths are 1234.50.
    EXPECT_EQ(valeur(QStringLiteral("Lienfamr.mdb"), QStringLiteral("select Montant from TabLienFamRg where NumPat = ?"),
                     {a})
                  .tryCurrency(),
              platform::Currency::fromRaw(12345000));
    // -1500 + 1234.50 = -265.50.
    EXPECT_EQ(montantHis(a), QStringLiteral("-265,5"));
}

// Follows one family payment from end to end: shares of 30 and 25, a single receipt of 55, then a
// deletion from the head's line that restores both balances.
TEST_F(FenetreReglement, AFamilyPaymentIsSplitRecordedOnceAndDeletedWhole) {
    const long long a = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Léa"));
    const long long b = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Tom"));
    fixeSolde(a, QStringLiteral("-30"));
    fixeSolde(b, QStringLiteral("-20"));
    // Links both relatives to the patient, which makes him the head of the family when the payment
    // window opens.
    lie(a, patient, QStringLiteral("DURAND"), QStringLiteral("Léa"));
    lie(b, patient, QStringLiteral("DURAND"), QStringLiteral("Tom"));
    regle([&](LGREG& g) {
        EXPECT_EQ(g.Label3->caption(), QStringLiteral("Chef Famille"));
        EXPECT_TRUE(g.btn_famille->visible());
        // Two ticks, two colours: the label blinks. Calling the timer by hand avoids waiting for
        // it.
        g.Timer1_Timer();
        EXPECT_EQ(g.Label3->foreColor(), 0x00FFFF);
        g.Timer1_Timer();
        EXPECT_EQ(g.Label3->foreColor(), 0xFF0000);
        services.expectModal(QStringLiteral("FFamille"), [&](Form& f) {
            auto& ff = static_cast<FFamille&>(f);
            ASSERT_EQ(ff.Famille->rows(), 4);
            // Column 3 shows what the relative owes, and the click proposes it as the share.
            EXPECT_EQ(ff.Famille->textMatrix(2, 3), QStringLiteral("30"));
            ff.Famille->setRow(2);
            ff.Famille_Click();
            // Takes the proposed 30 as it stands.
            ff.Command1_Click();
            ff.Famille->setRow(3);
            ff.Famille_Click();
            // More than the 20 owed: a share may exceed the debt, and the difference becomes a
            // credit.
            ff.Montant->setText(QStringLiteral("25"));
            ff.Command1_Click();
            // An empty amount is refused, column 4 stays a number.
            ff.Famille->setRow(3);
            ff.Famille_Click();
            ff.Famille_Click();
            ff.Montant->setText(QString());
            services.expectMsgBox(QStringLiteral("Vous devez saisir un montant valide!"));
            ff.Command1_Click();
            ff.Montant->setText(QStringLiteral("25"));
            ff.Command1_Click();
            EXPECT_EQ(ff.Famille->textMatrix(3, 4), QStringLiteral("25,00"));
            // 30 + 25 = 55 euros, and 55 x 6.55957 = 360.78 francs.
            EXPECT_EQ(ff.Label22->caption(), QStringLiteral("55,00"));
            EXPECT_EQ(ff.TotalSoldeFam->caption(), QStringLiteral("360,78"));
            photo(ff, QStringLiteral("FFamille"));
            ff.btn_enregistrer->click();
        });
        g.cmdFamilles->click();
        EXPECT_EQ(g.LblSoldeEuro->caption(), QStringLiteral("55,00"));
        photo(g, QStringLiteral("LGREG-famille"));
        // btn_autre keeps the window open after recording, so the cleared total can be seen.
        g.btn_autre->click();
        // Recorded once: the pending total is cleared, the next validation is a single payment.
        EXPECT_EQ(g.LblSoldeEuro->caption(), QString());
        g.BTN_annul->click();
    });
    // One receipt for the whole sum, but three payment rows and three link rows: the head and the
    // two relatives.
    EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet")), 1);
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements")), 3);
    EXPECT_EQ(compte("Lienfamr.mdb", QStringLiteral("select count(*) from TabLienFamRg")), 3);
    // -30 + 30 = 0 for Léa, and -20 + 25 = 5 for Tom, who is now in credit.
    EXPECT_EQ(montantHis(a), QStringLiteral("0"));
    EXPECT_EQ(montantHis(b), QStringLiteral("5"));

    // A share cannot be changed; the head's line deletes them all.
    HistoBase& hb = principale();
    // Finds the payment row of the head, the patient the receipt was made for; his line is the one
    // that can delete the whole set.
    const long long ligneChef =
        valeur(QStringLiteral("Reglements.mdb"),
               QStringLiteral("select NumReglement from Règlements where NumPatient = ?"), {patient})
            .toLong();
    ASSERT_TRUE(choisit(hb, ligneChef, 4));
    // The message replaces the payment window: none is expected to open.
    services.expectMsgBox(QStringLiteral("vous ne pouvez le modifier, vous devez le supprimez !!!"));
    hb.Btn_Modif->click();
    // Two confirmations, the ordinary one and then the warning about the whole family; both need a
    // Yes.
    supprime(hb, vbYes, {{QStringLiteral("Attention vous allez supprimer tous les règlements familiaux"), vbYes}});
    EXPECT_EQ(compte("Recette.mdb", QStringLiteral("select count(*) from TabRecet")), 0);
    EXPECT_EQ(compte("Reglements.mdb", QStringLiteral("select count(*) from Règlements")), 0);
    EXPECT_EQ(compte("Lienfamr.mdb", QStringLiteral("select count(*) from TabLienFamRg")), 0);
    // Both relatives are back at the debts they started with, so each share was taken off its own
    // balance.
    EXPECT_EQ(montantHis(a), QStringLiteral("-30"));
    EXPECT_EQ(montantHis(b), QStringLiteral("-20"));
}

// ---- Comments ----

using FenetreCommentaire = FenetreReglement;

// The comment tests share the payment fixture under another name. This one writes a long comment,
// compares its rows with the cutting function, then changes the first row alone.
TEST_F(FenetreCommentaire, ANewCommentIsCutIntoLinesEachWithItsHistoryRow) {
    // Three pieces of 39, 23 and 31 characters, 93 in all, more than the 39 one row takes when it
    // is changed.
    const QString texte82 = QStringLiteral("Prévoir l'extraction de la 36 avant la ") +
                            QStringLiteral("pose du bridge, revoir ") +
                            QStringLiteral("le patient dans trois semaines.");
    HistoBase& hb = principale();
    services.expectModal(QStringLiteral("LgCom"), [&](Form& f) {
        auto& c = static_cast<LgCom&>(f);
        EXPECT_TRUE(c.caption().startsWith(QStringLiteral("Ligne de Commentaire pour : ")));
        EXPECT_EQ(c.LcCp->text(), QStringLiteral("01"));
        c.txtCommentaire->setText(texte82);
        // "3a" is not a tooth number; the comment is still recorded, with that column empty in
        // every row.
        c.txtNumDent->setText(QStringLiteral("3a"));
        photo(c, QStringLiteral("LgCom"));
        c.BTN_ok->click();
    });
    hb.Btn_Commentaire->click();
    // The expected rows come from the same function the window is checked against, so the joined
    // text is compared as well: it proves that the cut loses and adds no character.
    const QStringList attendus = acts::DecoupeCommentaire(texte82);
    Database db(fichiers(QStringLiteral("Commentaires.mdb")));
    Recordset rs = db.openRecordset(
        QStringLiteral("select NumCommentaire, Libellé, NumDent from Commentaires order by NumCommentaire"));
    QStringList lus;
    for (; rs.hasCurrentRow(); rs.moveNext()) {
        lus << rs.field(1).toText();
        EXPECT_EQ(rs.field(2).toText(), QString());
        // Each comment row has its own history line, found by the comment's number and kind 2,
        // with the same text.
        EXPECT_EQ(ligneHisto(rs.field(0).toLong(), 2).at("Libellé"), rs.field(1).toText());
    }
    EXPECT_EQ(lus, attendus);
    EXPECT_EQ(lus.join(QString()), texte82);
    EXPECT_TRUE(colonne(hb, 1).contains(attendus.first()));

    // A change is one row, at most 39 characters typed; an impossible date is refused.
    const long long n = db.scalar(QStringLiteral("select min(NumCommentaire) from Commentaires")).toLong();
    // This test's own connection is closed before the window writes to the same file.
    db.close();
    ASSERT_TRUE(choisit(hb, n, 2));
    services.expectModal(QStringLiteral("LgCom"), [&](Form& f) {
        auto& c = static_cast<LgCom&>(f);
        EXPECT_EQ(c.txtCommentaire->maxLength(), 39);
        c.txtCommentaire->setText(QStringLiteral("Extraction de la 36 faite, l'œil vif"));
        // The refused date leaves the window open, so the script can correct it and press OK
        // again.
        c.LcDateCom->setText(QStringLiteral("31/02/2024"));
        services.expectMsgBox(QStringLiteral("La date de commentaire n'est pas valide !"));
        c.BTN_ok->click();
        c.LcDateCom->setText(QStringLiteral("16/03/2024"));
        c.BTN_ok->click();
    });
    hb.Btn_Modif->click();
    // The count is unchanged: a change rewrites its row and does not cut the text again.
    EXPECT_EQ(compte("Commentaires.mdb", QStringLiteral("select count(*) from Commentaires")), attendus.size());
    EXPECT_EQ(ligneHisto(n, 2).at("Libellé"), QStringLiteral("Extraction de la 36 faite, l'œil vif"));
    // The history keeps the date as year, month, day, which sorts in date order as plain text.
    EXPECT_EQ(ligneHisto(n, 2).at("DateActe"), QStringLiteral("20240316"));
}

TEST_F(FenetreCommentaire, AQuoteCreationCommentIsNotOpenedAsAComment) {
    HistoBase& hb = principale();
    services.expectModal(QStringLiteral("LgCom"), [&](Form& f) {
        auto& c = static_cast<LgCom&>(f);
        // The text is what marks the comment as one made by a quote; it is typed here in the
        // ordinary window to obtain such a row.
        c.txtCommentaire->setText(QStringLiteral("Création DEVIS n°3"));
        c.BTN_ok->click();
    });
    hb.Btn_Commentaire->click();
    const long long n =
        valeur(QStringLiteral("Commentaires.mdb"), QStringLiteral("select min(NumCommentaire) from Commentaires"), {})
            .toLong();
    EXPECT_FALSE(LgCom::OuvreCommentaireModifie(n));  // the quote's own window opens it
    // Refusing to open must not leave the change flag raised, since no window remains to lower it.
    EXPECT_FALSE(EtatModesLignes.LigneEnModification);
}

// The same text is typed twice, abandoned with Escape and then validated with Enter, so the row
// count tells which key wrote.
TEST_F(FenetreCommentaire, EnterInTheCommentBoxValidatesAndEscapeWritesNothing) {
    HistoBase& hb = principale();
    services.expectModal(QStringLiteral("LgCom"), [&](Form& f) {
        auto& c = static_cast<LgCom&>(f);
        c.txtCommentaire->setText(QStringLiteral("Rendez-vous à prendre"));
        QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent to the window, which closes without saving the text already typed.
        QApplication::sendEvent(&c, &echap);
    });
    hb.Btn_Commentaire->click();
    EXPECT_EQ(compte("Commentaires.mdb", QStringLiteral("select count(*) from Commentaires")), 0);
    services.expectModal(QStringLiteral("LgCom"), [&](Form& f) {
        auto& c = static_cast<LgCom&>(f);
        c.txtCommentaire->setText(QStringLiteral("Rendez-vous à prendre"));
        c.txtCommentaire->setFocus();
        // Carries "\r" as a real keyboard event does. It goes to the box's inner widget, where
        // Enter could have added a line break; the stored text shows that it did not.
        QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(c.txtCommentaire->widget(), &entree);
    });
    hb.Btn_Commentaire->click();
    EXPECT_EQ(compte("Commentaires.mdb", QStringLiteral("select count(*) from Commentaires")), 1);
    EXPECT_EQ(valeur(QStringLiteral("Commentaires.mdb"), QStringLiteral("select Libellé from Commentaires")).toText(),
              QStringLiteral("Rendez-vous à prendre"));
}

// Two refusals in one window: a practitioner code that is not a number, then a comment deleted
// while it was open.
TEST_F(FenetreCommentaire, AStaleCommentOrABadPractitionerWritesNothing) {
    const long long n =
        ajouteCommentaire(patient, QStringLiteral("20240110"), QStringLiteral("090000"), QStringLiteral("ancien"));
    HistoBase& hb = principale();
    ASSERT_TRUE(choisit(hb, n, 2));
    services.expectModal(QStringLiteral("LgCom"), [&](Form& f) {
        auto& c = static_cast<LgCom&>(f);
        c.LcCp->setText(QStringLiteral("A1"));
        services.expectMsgBox(QStringLiteral("Vous devez saisir un numéro de Praticien !"));
        c.BTN_ok->click();
        c.LcCp->setText(QStringLiteral("01"));
        // The row disappears after the window has read it, so the save has nothing left to update.
        executeSql(QStringLiteral("Commentaires.mdb"), QStringLiteral("delete from Commentaires"));
        c.txtCommentaire->setText(QStringLiteral("nouveau"));
        services.expectMsgBox(QStringLiteral("Ce commentaire a été supprimé depuis l'ouverture de la fenêtre"));
        c.BTN_ok->click();
    });
    hb.Btn_Modif->click();
    // The save did not insert the comment again, and the history line keeps its old text: neither
    // of the two was written.
    EXPECT_EQ(compte("Commentaires.mdb", QStringLiteral("select count(*) from Commentaires")), 0);
    EXPECT_EQ(ligneHisto(n, 2).at("Libellé"), QStringLiteral("ancien"));
}

// A comment changed on another workstation while it is open here is not overwritten: the user is told
// and shown it as now stored, and a second OK writes his change over what he now sees.
TEST_F(FenetreCommentaire, ACommentChangedElsewhereSinceItWasShownIsNotOverwritten) {
    HistoBase& hb = principale();
    services.expectModal(QStringLiteral("LgCom"), [&](Form& f) {
        auto& c = static_cast<LgCom&>(f);
        c.txtCommentaire->setText(QStringLiteral("Revoir dans 8 jours"));
        c.BTN_ok->click();
    });
    hb.Btn_Commentaire->click();
    // The comment fits in one row, so the lowest number is its number.
    const long long n =
        valeur(QStringLiteral("Commentaires.mdb"), QStringLiteral("select min(NumCommentaire) from Commentaires"), {})
            .toLong();
    // Reads the database at each call, so the same helper shows the text before and after the
    // second OK.
    auto libelle = [&] {
        return valeur(QStringLiteral("Commentaires.mdb"),
                      QStringLiteral("select Libellé from Commentaires where NumCommentaire = ?"), {n})
            .toText();
    };
    ASSERT_TRUE(choisit(hb, n, 2));
    services.expectModal(QStringLiteral("LgCom"), [&](Form& f) {
        auto& c = static_cast<LgCom&>(f);
        testsupport::enScenario([&] {
            Database(fichiers(QStringLiteral("Commentaires.mdb")))
                .execute(
                    QStringLiteral("update Commentaires set Libellé = 'Revoir dans 15 jours' where NumCommentaire = ?"),
                    {n});
        });
        // Typed over the text first shown. The refusal replaces it with the stored one, so this
        // version is lost and the user starts again from what is there.
        c.txtCommentaire->setText(QStringLiteral("Revoir dans 8 jours, radio"));
        services.expectMsgBox(QStringLiteral("modifié sur un autre poste depuis l'ouverture de la fenêtre : rien n'a "
                                             "été enregistré"));
        c.BTN_ok->click();
        // Unlike the payment window, this one stays open and reloads, and the reloaded text
        // becomes the one the next save is compared with.
        EXPECT_TRUE(c.isVisible());
        EXPECT_EQ(libelle(), QStringLiteral("Revoir dans 15 jours"));
        EXPECT_EQ(c.txtCommentaire->text(), QStringLiteral("Revoir dans 15 jours"));
        c.txtCommentaire->setText(QStringLiteral("Revoir dans 15 jours, radio"));
        c.BTN_ok->click();
    });
    hb.Btn_Modif->click();
    EXPECT_EQ(libelle(), QStringLiteral("Revoir dans 15 jours, radio"));
    // The second OK updates the history line along with the comment.
    EXPECT_EQ(ligneHisto(n, 2).at("Libellé"), QStringLiteral("Revoir dans 15 jours, radio"));
}

// ---- The history after a line window's write ----

namespace {

// What the main window shows of the current patient: every cell of the history grid, the three figures,
// the category totals and the header line.
QStringList ecran(HistoBase& h) {
    // Turns the screen into plain lines of text, so two states compare as strings and a difference
    // names the row or box it is in.
    QStringList e;
    for (int r = 0; r < h.HistoGrid->rows(); ++r) {
        QStringList cellules;
        for (int c = 0; c < h.HistoGrid->cols(); ++c) cellules << h.HistoGrid->textMatrix(r, c);
        // The row number is part of the text: a line in the wrong place differs even when its
        // cells are right.
        e << QStringLiteral("ligne %1 : ").arg(r) + cellules.join(QLatin1Char('|'));
    }
    e << QStringLiteral("txtTotActes ") + h.txtTotActes->text()
      << QStringLiteral("txtTotReglements ") + h.txtTotReglements->text()
      << QStringLiteral("txtSolde ") + h.txtSolde->text();
    // The label's name goes before its caption, so two totals exchanged with each other would
    // show.
    for (platform::ui::Label* l : {h.Tsoins, h.Tprotheses, h.Todf, h.Tautres})
        e << l->name() + QLatin1Char(' ') + l->caption();
    e << QStringLiteral("lblPatient ") + h.lblPatient->caption();
    return e;
}

}  // namespace

// An act typed in the act line (dated before the lines already there) and a payment typed in the payment
// window: the main window then shows what a fresh opening of the patient shows, row by row and box by
// box, and the session holds the figures it shows.
TEST_F(FenetreReglement, AfterAnActAndAPaymentTheHistoryIsAFreshOpenings) {
    // Dated 10 January, so that the act and the payment entered below, on 5 and 8 January, belong
    // before it. New lines simply added at the end would then differ from a fresh opening.
    ajouteActe(acte(QStringLiteral("45,50"), QStringLiteral("20240110")));
    HistoBase& hb = principale();
    auto compareAUneOuverture = [&](const char* apres) {
        SCOPED_TRACE(apres);
        // The screen and the session figures are both copied before the patient is reloaded,
        // because the reload computes them again and would hide an error left by the write.
        const QStringList vu = ecran(hb);
        const common::ChiffresPatient chiffres = common::session().chiffres;
        hb.RendPatientEnCours(testsupport::NumeroPatientTest(patient), common::VarianteIndicateurs::Complete);
        // Joined into one text, so that a failure prints the lines that differ.
        EXPECT_EQ(vu.join(QLatin1Char('\n')).toStdString(), ecran(hb).join(QLatin1Char('\n')).toStdString());
        // The figures must already be computed after the write itself, not left for the next
        // opening.
        EXPECT_TRUE(chiffres.calcules);
        EXPECT_EQ(common::FormateTotal(chiffres.solde), hb.txtSolde->text());
        EXPECT_EQ(common::FormateTotal(chiffres.totalActes), hb.txtTotActes->text());
        EXPECT_EQ(common::FormateTotal(chiffres.totalReglements), hb.txtTotReglements->text());
    };

    services.expectModal(QStringLiteral("LgActe"), [&](Form& f) {
        auto& w = static_cast<acts::LgActe&>(f);
        w.LADateSoin->setText(QStringLiteral("05/01/2024"));
        w.LALibelle->setText(QStringLiteral("Détartrage"));
        w.TxtMontantEuro->setText(QStringLiteral("80"));
        // Validates by calling the handler directly; it records the act and the window closes.
        w.cmdValiderActe_Click();
    });
    hb.Btn_Acte->click();
    ASSERT_EQ(compte(QStringLiteral("Actes.mdb"), QStringLiteral("select count(*) from Actes")), 2);
    // 45.50 + 80 = 125.50 owed.
    EXPECT_EQ(hb.txtSolde->text(), QStringLiteral("-125,50"));
    compareAUneOuverture("l'acte");

    regle([&](LGREG& g) {
        // The payment window proposes the balance the history shows.
        EXPECT_EQ(g.TxtMontantEuro->text(), QStringLiteral("125,5"));
        // Falls between the two acts, on 5 and 10 January, so the payment line has to be inserted
        // in the middle of the history.
        g.LRdatesoin->setText(QStringLiteral("08/01/2024"));
        g.TxtMontantEuro->setText(QStringLiteral("30"));
        g.BTN_OK->click();
        EXPECT_FALSE(g.isVisible());
    });
    // 125.50 - 30 = 95.50 still owed, with the 30 in the total of payments.
    EXPECT_EQ(hb.txtSolde->text(), QStringLiteral("-95,50"));
    EXPECT_EQ(hb.txtTotReglements->text(), QStringLiteral("30,00"));
    compareAUneOuverture("le règlement");
}
