// The account editor as the payment line opens it: the checks of its save with their messages, the
// texts stored trimmed, the percentage, a change that edits the account opened, one removed meanwhile,
// the universal-coverage account, and two workstations creating one account at once.
#include "PaymentsFixture.h"

#include "acts/reglements/LGREG.h"
#include "acts/reglements/OpeCpte.h"
#include "schema/Practice.h"
#include "tests/support/Construction.h"
#include "tests/support/Modele.h"

#include <QProcess>

using acts::LGREG;
using acts::OpeCpte;

using namespace paymentstest;
using namespace platform::ui;

namespace {

// Reads one column of an account of practitioner 01 straight from the database, so the checks do
// not go through the editor's own code. The column name is spliced into the text because a bound
// parameter cannot stand for a name; the account number is bound. A number with no row gives
// "<Null>" as an empty column does, which the last check of the first test relies on.
QString valeurCompte(const QString& numero, const QString& champ) {
    Database db(fichiers(QStringLiteral("ComptesBanques.mdb")));
    const Variant v = db.scalar(
        QStringLiteral("select [%1] from Comptes where NumPrat = '01' and NumCompteMolvex = ?").arg(champ), {numero});
    return v.isNull() ? QStringLiteral("<Null>") : v.toText();
}

// The CMU account stored for practitioner 01. "<aucun>" stands for a missing row or an empty
// column, so it cannot be mistaken for the stored number "00".
QString compteCMU() {
    Database db(fichiers(QStringLiteral("teletrans.mdb")));
    const Variant v = db.scalar(QStringLiteral("select NumCompteCMU from Teletrans where codeprat = '01'"));
    return v.isNull() ? QStringLiteral("<aucun>") : v.toText();
}

// Holds the main window open and drives the two nested windows from it. Each helper queues its
// script first and clicks afterwards, because the script runs while the click has the modal window
// open; a click made first would find no script waiting.
class EditeurComptes : public Paiements {
protected:
    // Set once by SetUp, after the base fixture is ready; the helpers use it without a null check.
    mainwindow::HistoBase* h = nullptr;
    void SetUp() override {
        Paiements::SetUp();
        h = &ouvre();
    }
    // The payment line, with the script run on it.
    void regle(std::function<void(LGREG&)> script) {
        // The cast rests on the window name being expected: the script must only ever be given the
        // form announced as LGREG.
        services.expectModal(QStringLiteral("LGREG"), [script](Form& f) { script(static_cast<LGREG&>(f)); });
        h->Btn_Reglement->click();
    }
    // The editor of a new account, with the script run on it.
    void ajoute(LGREG& g, std::function<void(OpeCpte&)> script) {
        services.expectModal(QStringLiteral("OpeCpte"), [script](Form& f) { script(static_cast<OpeCpte&>(f)); });
        g.cmdAjouterCompte->click();
    }
    // Picks the account by the first two characters of its list entry: "03  Banque" answers to
    // "03". The number must therefore have two characters; a one-digit account listed as "4
    // Banque" would not match "4". With no match the earlier selection stays and that account is
    // the one edited.
    void modifie(LGREG& g, const QString& numero, std::function<void(OpeCpte&)> script) {
        for (int i = 0; i < g.CompteBanq->listCount(); ++i)
            if (g.CompteBanq->list(i).left(2) == numero) g.CompteBanq->setListIndex(i);
        services.expectModal(QStringLiteral("OpeCpte"), [script](Form& f) { script(static_cast<OpeCpte&>(f)); });
        g.cmdModifierCompte->click();
    }
};

// Shared by the five refused percentages below. It holds accented characters, so it has to be read
// with fromUtf8.
constexpr const char* PourcentageRefuse = "Le pourcentage de rétrocession doit être un nombre de 0 à 100 (par exemple 2,5) !";

// All refusals happen in one editor that stays open, so whatever a step does not set again is
// still there at the next one.
TEST_F(EditeurComptes, EachCheckOfTheSaveHasItsMessageAndNothingIsWrittenUntilTheyPass) {
    regle([&](LGREG& g) {
        ajoute(g, [&](OpeCpte& o) {
            struct Cas {
                const char *num, *virement, *tresorerie, *pourcentage;
                const char* message;
                int style;
                const char* titre;
            };
            // Each row fails one check and passes those before it, in the order number, transfer
            // account, treasury account, percentage, existing number. " 512" with its leading
            // blank passes the "begins with 5" check, while "4110000" fails it. "01" is the cash
            // box the practice already has, so that row gets as far as the duplicate check.
            const Cas cas[] = {
                {"  ", "512", "531", "", "Vous devez saisir un N° de compte !", vbCritical, "Erreur de saisie"},
                {"04", "", "531", "", "Vous devez saisir un compte de virement, commençant par 5", vbExclamation, ""},
                {"04", " 512", "4110000", "", "Vous devez saisir un compte de trésorerie, commençant par 5",
                 vbExclamation, ""},
                {"04", " 512", "531", "2,5 %", PourcentageRefuse, vbCritical, "Erreur de saisie"},
                {"04", " 512", "531", "-1", PourcentageRefuse, vbCritical, "Erreur de saisie"},
                {"04", " 512", "531", "1e308", PourcentageRefuse, vbCritical, "Erreur de saisie"},
                {"04", " 512", "531", "1e20", PourcentageRefuse, vbCritical, "Erreur de saisie"},
                {"04", " 512", "531", "100,01", PourcentageRefuse, vbCritical, "Erreur de saisie"},
                {"01", " 512", "531", "", "Vous ne pouvez créer un compte qui existe déjà !", vbCritical,
                 "ActionImpossible"},
            };
            for (const Cas& c : cas) {
                SCOPED_TRACE(c.message);
                o.OCNum->setText(QString::fromUtf8(c.num));
                o.OCCptA->setText(QString::fromUtf8(c.virement));
                o.OCCptT->setText(QString::fromUtf8(c.tresorerie));
                o.PourcentageRétrocession->setText(QString::fromUtf8(c.pourcentage));
                services.expectMsgBox(QString::fromUtf8(c.message));
                o.cmdEnregistrer->click();
                // Must hold before the next lines: without a box shown, back() would read an empty
                // list. A failed ASSERT leaves the script, not the whole test.
                ASSERT_TRUE(services.verify());
                EXPECT_EQ(services.shownBoxes().back().style, vbOKOnly | c.style);
                EXPECT_EQ(services.shownBoxes().back().title, QString::fromUtf8(c.titre));
                // A refusal keeps the editor open with what was typed.
                EXPECT_TRUE(registre->isLoaded<OpeCpte>());
            }
            // A name longer than its column is told by the column and its width; nothing is written.
            o.OCNum->setText(QStringLiteral("06"));
            o.OCNom->setText(QString(10000, u'x'));
            o.PourcentageRétrocession->setText(QString());
            services.expectMsgBox(QStringLiteral("Le texte saisi pour « LibelléCompte » est trop long : ce champ prend "
                                                 "au plus"));
            o.cmdEnregistrer->click();
            ASSERT_TRUE(services.verify());
            EXPECT_TRUE(registre->isLoaded<OpeCpte>());
            o.OCNom->setText(QString());
            // A point typed at the end of the percentage is the decimal comma at once.
            o.PourcentageRétrocession->setText(QStringLiteral("3."));
            int touche = 0;
            // setText presses no key, so the key signal is sent by hand to run the conversion.
            emit o.PourcentageRétrocession->keyUp(touche, 0);
            EXPECT_EQ(o.PourcentageRétrocession->text(), QStringLiteral("3,"));
            // Stored as typed, "4", without a leading zero. The transfer account is still " 512"
            // from the table and must come out as "512".
            o.OCNum->setText(QStringLiteral("4"));
            o.OCNom->setText(QStringLiteral("  Banque d'Alès  "));
            o.OCNumCB->setText(QStringLiteral(" FR76 1234 "));
            o.OCCptT->setText(QStringLiteral(" 5120000"));
            o.PourcentageRétrocession->setText(QStringLiteral("12,5"));
            o.cmdEnregistrer->click();
        });
        // The new account is the last entry: number, two spaces, then the trimmed name.
        EXPECT_EQ(g.CompteBanq->list(g.CompteBanq->listCount() - 1), QStringLiteral("4  Banque d'Alès"));
        // The save empties the account box. No account is bound to the cheque mode the window
        // opens with, so nothing fills it again.
        EXPECT_EQ(g.LRcb->text(), QString());
        // A blank percentage is 0; no payment mode is 9.
        ajoute(g, [&](OpeCpte& o) {
            o.OCNum->setText(QStringLiteral("05"));
            o.OCCptA->setText(QStringLiteral("580"));
            o.OCCptT->setText(QStringLiteral("530"));
            o.cmdEnregistrer->click();
        });
        // Closes the payment window without recording a payment; the accounts are already saved by
        // then.
        g.BTN_annul->click();
    });
    EXPECT_EQ(valeurCompte(QStringLiteral("4"), QStringLiteral("LibelléCompte")), QStringLiteral("Banque d'Alès"));
    EXPECT_EQ(valeurCompte(QStringLiteral("4"), QStringLiteral("NumCompteBancaire")), QStringLiteral("FR76 1234"));
    EXPECT_EQ(valeurCompte(QStringLiteral("4"), QStringLiteral("CompteVirementAssocie")), QStringLiteral("512"));
    EXPECT_EQ(valeurCompte(QStringLiteral("4"), QStringLiteral("CompteTresorerieAssocie")), QStringLiteral("5120000"));
    EXPECT_EQ(valeurCompte(QStringLiteral("4"), QStringLiteral("PourcentageRétrocession")), QStringLiteral("12,5"));
    EXPECT_EQ(valeurCompte(QStringLiteral("05"), QStringLiteral("PourcentageRétrocession")), QStringLiteral("0"));
    EXPECT_EQ(valeurCompte(QStringLiteral("05"), QStringLiteral("Raccourci")), QStringLiteral("9"));
    // "<Null>" means no row here: the refused attempts with "04" left nothing behind, and "4" was
    // not padded to "04".
    EXPECT_EQ(valeurCompte(QStringLiteral("04"), QStringLiteral("LibelléCompte")), QStringLiteral("<Null>"));
}

TEST_F(EditeurComptes, AChangeEditsTheAccountOpenedAndOneRemovedMeanwhileIsToldWithNothingWritten) {
    ajouteCompteBancaire(QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("Banque"), 1);
    regle([&](LGREG& g) {
        g.RemplitComptes(QStringLiteral("01"));
        modifie(g, QStringLiteral("03"), [&](OpeCpte& o) {
            // The number is what identifies the account, so a change may not alter it.
            EXPECT_TRUE(o.OCNum->locked());
            o.OCNom->setText(QStringLiteral("Banque Populaire"));
            o.cmdEnregistrer->click();
        });
        modifie(g, QStringLiteral("03"), [&](OpeCpte& o) {
            EXPECT_EQ(o.OCNom->text(), QStringLiteral("Banque Populaire"));
            o.OCNom->setText(QStringLiteral("Perdu"));
            // Removes the row while the editor shows it, as another workstation could.
            executeSql(QStringLiteral("ComptesBanques.mdb"),
                       QStringLiteral("delete from Comptes where NumCompteMolvex = '03'"));
            services.expectMsgBox(QStringLiteral("Ce compte a été modifié ou supprimé"));
            o.cmdEnregistrer->click();
            // Unlike a refused entry, a vanished account closes the editor: there is no row left
            // to correct.
            EXPECT_FALSE(registre->isLoaded<OpeCpte>());
        });
        g.BTN_annul->click();
    });
    // The save must not bring the deleted account back by inserting it again.
    EXPECT_EQ(compte("ComptesBanques.mdb", QStringLiteral("select count(*) from Comptes where NumCompteMolvex = '03'")),
              0);
}

TEST_F(EditeurComptes, TheCmuBoxMovesThePractitionersCmuAccount) {
    ajouteCompteBancaire(QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("Banque"), 1);
    struct Cas {
        const char* teletrans;  // the stored NumCompteCMU; null: the practitioner has no Teletrans row
        bool coche;             // the box on account 02
        const char* attendu;
    };
    // Ticking moves "01" to "02". Unticking the account that is the CMU one gives "00". Unticking
    // another account leaves "01" alone. Without a Teletrans row, ticking creates none.
    const Cas cas[] = {{"01", true, "02"}, {"02", false, "00"}, {"01", false, "01"}, {nullptr, true, "<aucun>"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.attendu);
        // Each case starts from an empty table, so the number written by the previous case cannot
        // satisfy the next.
        executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("delete from Teletrans"));
        if (c.teletrans)
            executeSql(QStringLiteral("teletrans.mdb"),
                       QStringLiteral("insert into Teletrans (codeprat, NumCompteCMU) values ('01', ?)"),
                       {QString::fromUtf8(c.teletrans)});
        regle([&](LGREG& g) {
            modifie(g, QStringLiteral("02"), [&](OpeCpte& o) {
                o.chkCMUAuto->setValue(c.coche ? 1 : 0);
                o.cmdEnregistrer->click();
            });
            g.BTN_annul->click();
        });
        EXPECT_EQ(compteCMU(), QString::fromUtf8(c.attendu));
    }
}

TEST_F(EditeurComptes, TwoWorkstationsCreatingTheSameAccountsLeaveOneRowEach) {
    Database::releaseAll();
    QProcess autre;
    // The worker is told to create 30 accounts while the loop below does the same here; both run
    // at the same time, and either may win any given number.
    autre.start(testsupport::programme(PAYMENTS_WORKER), {QStringLiteral("C:\\Molvex"), QStringLiteral("compte"),
                                                         QStringLiteral("30")});
    ASSERT_TRUE(autre.waitForStarted());
    int creees = 0;
    for (int i = 0; i < 30; ++i) {
        acts::Compte c;
        c.praticien = QStringLiteral("01");
        // Numbers 10 to 39, clear of the cash box "01".
        c.numero = QString::number(10 + i);
        c.compteVirement = QStringLiteral("512");
        c.compteTresorerie = QStringLiteral("531");
        // Counts the accounts this process created itself; one the worker made first returns
        // another result and is not counted.
        if (acts::EnregistreCompte(c, true, false) == acts::EcritureCompte::Enregistre) ++creees;
    }
    ASSERT_TRUE(autre.waitForFinished(120000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    // The worker prints its own count. The two add up to 30 only if each number was won by one
    // side: 18 here and 12 there, say. A number claimed by both would push the sum above 30.
    EXPECT_EQ(creees + QString::fromUtf8(autre.readAllStandardOutput()).trimmed().toInt(), 30);
    EXPECT_EQ(compte("ComptesBanques.mdb",
                     QStringLiteral("select count(*) from Comptes where NumPrat = '01' and NumCompteMolvex <> '01'")),
              30);
    // 30 new numbers and "01" make 31. With the 30 rows counted above, this shows that no number
    // was written twice.
    EXPECT_EQ(compte("ComptesBanques.mdb",
                     QStringLiteral("select count(distinct NumCompteMolvex) from Comptes where NumPrat = '01'")),
              31);
}

}  // namespace
