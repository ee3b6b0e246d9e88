// Acts as a new user enters them from the main window: "Acte" opens the act line, a code typed in
// any case fills it, Valider records the act and the history shows it with its totals; the line's
// double click changes it.
#include "tests/acts/ActesFixture.h"
#include "acts/EcritSoin.h"
#include "acts/catalogue/GesCodeSS.h"
#include "acts/GestActes.h"

#include "mainwindow/Histo.h"
#include "mainwindow/Histo2.h"
#include "mainwindow/HistoBase.h"
#include "common/programme/ModesLignes.h"
#include "common/programme/Globals.h"

#include <QDir>

namespace Bases = common::Bases;
using acts::EcritSoin;
using acts::GesCodeSS;
using acts::GestActes;
using acts::LgActe;
using common::EtatModesLignes;
using common::EtatTypeCabinet;
using mainwindow::Histo;
using mainwindow::Histo2;
using mainwindow::HistoBase;

namespace {

using namespace actestest;
using namespace platform::ui;

// Screenshots of the windows when MOLVEX_SCREENS names a folder.
void capture(QWidget& w, const char* nom) {
    const QString dossier = qEnvironmentVariable("MOLVEX_SCREENS");
    if (dossier.isEmpty()) return;
    // mkpath creates the missing parents and accepts a folder that is already there. Saving a
    // pixmap creates no folder and its result is not tested here, so without this step the picture
    // would be missing with no sign of it.
    QDir().mkpath(dossier);
    w.grab().save(dossier + QLatin1Char('/') + QString::fromLatin1(nom) + QStringLiteral(".png"));
}

// Adds to the base fixture a patient with money in hand, a reminder row and three catalogue codes.
// One of them, SC12, has no fee of its own, so its amount comes from a key letter; CO1 and BR3
// carry a fee.
class MainWindowActs : public Practice {
protected:
    void SetUp() override {
        Practice::SetUp();
        executeSql(Bases::Param(), QStringLiteral("update Cabinet set retienpatient = ?, retienpratencours = '1'"),
                   {QString::number(patient)});
        // A payment of 100 in the history: the patient is in credit, as its posting left his balance.
        executeSql(Bases::Reglements(),
                   QStringLiteral("insert into Règlements (DateReglement, Heure, Libellé, MontantFrancs, MontantEuros, "
                                  "NumPatient, NumPraticien, CompteBanque) values ('20240110', '100000', 'Chèque', "
                                  "'655,96', '100,00', ?, '01', '01')"),
                   {patient});
        executeSql(Bases::Patient(), QStringLiteral("update TabPat set MontantHis = '100' where Cptid = ?"), {patient});
        // The reminder starts at 1 so that the reset to 0, checked after the act is recorded, is a
        // visible change.
        executeSql(Bases::RelancesKorsa(),
                   QStringLiteral("insert into Relances (NumPatient, NumRelance) values (?, 1)"), {patient});
        // With this tariff a coefficient of 12 gives 12 x 2,41 = 28,92 and one of 7 gives 16,87,
        // the two amounts the scenario expects before and after the change.
        tarif(QStringLiteral("SC"), 2.41, 0);
        tarif(QStringLiteral("SPR"), 10.75, 0);
        // The fee "0" leaves the amount to the key letter: coefficient 12 times the SC tariff.
        ajouteCode(QStringLiteral("SC12"), QStringLiteral("Composite 2 faces"), QStringLiteral("SC"),
                   QStringLiteral("12"), QStringLiteral("0"), 4);
        ajouteCode(QStringLiteral("CO1"), QStringLiteral("Couronne"), QStringLiteral("SPR"), QStringLiteral("1"),
                   QStringLiteral("450"), 8, QStringLiteral("Ti"));
        ajouteCode(QStringLiteral("BR3"), QStringLiteral("Bridge 3 éléments"), QStringLiteral("SPR"),
                   QStringLiteral("1"), QStringLiteral("900"), 9, QStringLiteral("Or"));
    }
    // Sets the screen size first, then builds the window that goes with it: Histo from a width of
    // 1024, Histo2 below. The tests work through HistoBase, so one scenario serves both windows.
    HistoBase& ouvre(QSize ecran) {
        services.setScreenSize(ecran);
        // Both branches are cast to the base because a conditional expression needs one common
        // type, and pointers to two sibling classes do not convert to each other.
        HistoBase* h =
            ecran.width() >= 1024 ? static_cast<HistoBase*>(&form<Histo>()) : static_cast<HistoBase*>(&form<Histo2>());
        EXPECT_FALSE(registre->ended());
        return *h;
    }
    // Finds the grid row of an act by its number in column 7 together with "1" in column 8, the
    // same line type the AffichageHisto query filters on. The search starts at row 1, past the
    // header, and gives -1 when nothing matches; callers therefore assert a result above 0 before
    // reading cells.
    static int ligneDe(HistoBase& h, long long numero) {
        for (int r = 1; r < h.HistoGrid->rows(); ++r)
            if (h.HistoGrid->textMatrix(r, 7) == QString::number(numero) && h.HistoGrid->textMatrix(r, 8) == "1")
                return r;
        return -1;
    }
    // The whole scenario for one screen size: record an act from the button, check the databases
    // and the grid, then reopen the same act and change it. The second part relies on the act
    // number and row found by the first, which is why those steps are ASSERTs.
    void nouvelActePuisModification(QSize ecran) {
        HistoBase& h = ouvre(ecran);
        h.show();
        const long long avant = compte(Bases::Actes(), QStringLiteral("select count(*) from Actes"));
        ASSERT_TRUE(h.Btn_Acte->enabled());
        // The handler is set before the click because the window is modal: the act is typed and
        // validated inside it while click() is still running, and the checks after the click see
        // the finished recording.
        services.expectModal(QStringLiteral("LgActe"), [&](Form& f) {
            auto& w = static_cast<LgActe&>(f);
            EXPECT_TRUE(w.caption().startsWith(QStringLiteral("Actes pour : ")));
            EXPECT_EQ(w.LACP->text(), "01");
            w.LACodeSoin->setText(QStringLiteral("sc12"));
            w.ladent->setText(QStringLiteral("16"));
            // The mesial and occlusal boxes are the source of the "mo" that ends the history label
            // checked below.
            w.Mesiale->setValue(1);
            w.Occlusale->setValue(1);
            w.teintier->setText(QStringLiteral("A2"));
            // 12 x 2,41 = 28,92 euros, and 28,92 x 6,55957 = 189,70 francs at the fixed conversion
            // rate.
            EXPECT_EQ(w.TxtMontantEuro->text(), "28,92");
            EXPECT_EQ(w.LAMontant->text(), "189,70");
            // Pictures are taken in the 1024 run alone, as the 800x600 run would write over the
            // same file names.
            if (ecran.width() == 1024) capture(w, "LgActe");
            w.cmdValiderActe_Click();
        });
        h.Btn_Acte->click();
        ASSERT_EQ(compte(Bases::Actes(), QStringLiteral("select count(*) from Actes")), avant + 1);
        // The count has just grown by one, so the highest number is taken as that of the new act.
        const long long n = valeur(Bases::Actes(), QStringLiteral("select max(NumActe) from Actes")).toLong();
        // The history label is composed from the catalogue label, the shade and the face letters,
        // each part set off by two spaces.
        EXPECT_EQ(
            valeur(common::BasesPoste::ActesEffectues(),
                   QStringLiteral("select Libellé from AffichageHisto where NumLigneHisto = ? and typeligne = '1'"),
                   {QString::number(n)})
                .toText(),
            QStringLiteral("Composite 2 faces  A2  mo"));
        const int r = ligneDe(h, n);
        ASSERT_GT(r, 0);
        EXPECT_EQ(h.HistoGrid->textMatrix(r, 2), "SC");
        EXPECT_EQ(h.HistoGrid->textMatrix(r, 4), "16");
        EXPECT_EQ(valeur(Bases::Patient(), QStringLiteral("select DateDerLg from TabPat where Cptid = ?"), {patient})
                      .toText(),
                  "20240315");
        EXPECT_EQ(valeur(Bases::RelancesKorsa(), QStringLiteral("select NumRelance from Relances")).toLong(), 0);
        const QString solde =
            valeur(Bases::Patient(), QStringLiteral("select MontantHis from TabPat where Cptid = ?"), {patient})
                .toText();
        // The balance shown must be the stored one put through the same formatting, so the test
        // compares the window with the database and not with a fixed figure.
        EXPECT_EQ(h.txtSolde->text(), acts::FormateMontantActe(*Variant(solde).tryCurrency()));
        if (ecran.width() == 1024) capture(h, "Histo-apres-acte");

        // The double click on the line changes that act.
        h.HistoGrid->setRow(r);
        // Reopened, the act must show what was stored: the code now in capitals, the tooth, the
        // mesial tick and the shade.
        services.expectModal(QStringLiteral("LgActe"), [&](Form& f) {
            auto& w = static_cast<LgActe&>(f);
            EXPECT_EQ(w.LACodeSoin->text(), "SC12");
            EXPECT_EQ(w.ladent->text(), "16");
            EXPECT_EQ(w.Mesiale->value(), 1);
            EXPECT_EQ(w.teintier->text(), "A2");
            w.Laqte->setText(QStringLiteral("7"));
            EXPECT_EQ(w.TxtMontantEuro->text(), "16,87");
            if (ecran.width() == 1024) capture(w, "LgActe-modification");
            w.cmdValiderActe_Click();
        });
        // The double click in one window, the "Modifier" button in the other.
        if (ecran.width() == 1024)
            emit h.HistoGrid->dblClick();
        else
            h.Btn_Modif->click();
        // The count has not moved since the recording: the change rewrote the act and added none.
        EXPECT_EQ(compte(Bases::Actes(), QStringLiteral("select count(*) from Actes")), avant + 1);
        // An act lowers the balance by its amount, so replacing 28,92 by 16,87 gives back 12,05 to
        // the patient.
        EXPECT_EQ(valeur(Bases::Patient(), QStringLiteral("select MontantHis from TabPat where Cptid = ?"), {patient})
                      .toDouble(),
                  Variant(solde).toDouble() + 28.92 - 16.87);
        // The row is searched again by act number, since the position found before the change need
        // not hold once the history has been redrawn.
        const int r2 = ligneDe(h, n);
        ASSERT_GT(r2, 0);
        EXPECT_EQ(h.HistoGrid->textMatrix(r2, 3), "7");
        EXPECT_FALSE(EtatModesLignes.ModificationLigneEnCours);
    }
};

TEST_F(MainWindowActs, ANewActFromTheActButtonIsRecordedAndDrawnThenChangedByADoubleClick) {
    nouvelActePuisModification(QSize(1024, 768));
}

TEST_F(MainWindowActs, TheMenuOpensTheCataloguesManagementAndItsNewCodeServesInTheActLine) {
    HistoBase& h = ouvre(QSize(1024, 768));
    h.show();
    ASSERT_TRUE(h.soins->enabled());
    // Two windows are nested here: the editor's handler is registered from inside the catalogue's,
    // just before the button that opens it.
    services.expectModal(QStringLiteral("GestActes"), [&](Form& f) {
        auto& g = static_cast<GestActes&>(f);
        EXPECT_EQ(g.vari->text(), "1");
        // Four rows are the header and the three codes added by the fixture.
        EXPECT_EQ(g.gridActes->rows(), 4) << "the current practitioner's three codes";
        services.expectModal(QStringLiteral("EcritSoin"), [&](Form& e) {
            auto& ed = static_cast<EcritSoin&>(e);
            ed.Code->setText(QStringLiteral("DET"));
            ed.Libelle->setText(QStringLiteral("Détartrage"));
            ed.SS->setText(QStringLiteral("SC"));
            ed.QTE->setText(QStringLiteral("12"));
            emit ed.btn_valide->click();
        });
        emit g.btn_ajout->click();
        emit g.btn_annuler->click();
    });
    // The menu entry is triggered through its action, and returns after both handlers have run;
    // the act line opened next must already find DET.
    h.soins->action()->trigger();
    services.expectModal(QStringLiteral("LgActe"), [&](Form& f) {
        auto& w = static_cast<LgActe&>(f);
        w.LACodeSoin->setText(QStringLiteral("det"));
        EXPECT_EQ(w.LALibelle->text(), "Détartrage");
        EXPECT_EQ(w.TxtMontantEuro->text(), "28,92");
        w.cmdAnnuler_Click();
    });
    h.Btn_Acte->click();
}

TEST_F(MainWindowActs, TheMenuOpensTheKeyLettersForEditingAndTheActLinePricesWithTheSavedTariff) {
    ajouteCode(QStringLiteral("DET"), QStringLiteral("Détartrage"), QStringLiteral("SC"), QStringLiteral("12"),
               QStringLiteral("0"), 15);
    HistoBase& h = ouvre(QSize(1024, 768));
    h.show();
    ASSERT_TRUE(h.codess->enabled());
    services.expectModal(QStringLiteral("GesCodeSS"), [&](Form& f) {
        auto& g = static_cast<GesCodeSS&>(f);
        EXPECT_TRUE(g.cmdValider->enabled());
        // The box holding SC is looked for by its text, so the test does not depend on the order
        // in which the window lists the key letters.
        int sc = -1;
        for (int i = 0; i < acts::kNombreLettresCles; ++i)
            if (g.CodeSS(i)->text() == QLatin1String("SC")) sc = i;
        ASSERT_GE(sc, 0);
        g.MtCodeSS(sc)->setText(QStringLiteral("3,5"));
        emit g.cmdValider->click();
    });
    // The new tariff is saved before the act line opens, and the amount there must follow it, not
    // the 2,41 of the fixture.
    h.codess->action()->trigger();
    EXPECT_EQ(compte(Bases::CodeSecuSociale(), QStringLiteral("select count(*) from CodesSS")), 20);
    services.expectModal(QStringLiteral("LgActe"), [&](Form& f) {
        auto& w = static_cast<LgActe&>(f);
        w.LACodeSoin->setText(QStringLiteral("det"));
        EXPECT_EQ(w.TxtMontantEuro->text(), "42,00") << "12 x 3,5";
        w.cmdAnnuler_Click();
    });
    h.Btn_Acte->click();
}

// A width of 800 selects Histo2, and the change then goes through the "Modifier" button in place
// of the double click.
TEST_F(MainWindowActs, TheSameIn800x600) { nouvelActePuisModification(QSize(800, 600)); }

// Walks through the windows mainly to take their pictures, with a few checks on the way; each one
// is cancelled or unloaded, so the act count must end at 0.
TEST_F(MainWindowActs, ABridgeAndTheOrthodontistsWindowAsShown) {
    HistoBase& h = ouvre(QSize(1024, 768));
    h.show();
    services.expectModal(QStringLiteral("LgActe"), [&](Form& f) {
        auto& w = static_cast<LgActe&>(f);
        w.LACodeSoin->setText(QStringLiteral("br3"));
        emit w.DentDebut->lostFocus();
        emit w.ListeDts(4)->click();
        emit w.ListeDts(2)->click();
        EXPECT_EQ(w.ListeDents->text(), "14-15-16");
        capture(w, "LgActe-bridge");
        w.Enfant->setValue(1);
        capture(w, "LgActe-enfant");
        // Each inner window must be unloaded by its handler, otherwise the call that opened it
        // would not return to the act line.
        services.expectModal(QStringLiteral("FFCODESOIN"), [&](Form& p) {
            capture(p, "FFCODESOIN");
            p.unload();
        });
        w.LACodeSoin->setText(QString());
        w.list_Click();
        services.expectModal(QStringLiteral("GesCodeSS"), [&](Form& g) {
            capture(g, "GesCodeSS");
            g.unload();
        });
        w.cmdLettresCles_Click();
        w.cmdAnnuler_Click();
    });
    h.Btn_Acte->click();
    // The practice type is changed between two openings, and the second window is the one expected
    // to take the orthodontist's layout.
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
    services.expectModal(QStringLiteral("LgActe"), [&](Form& f) {
        capture(f, "LgActe-orthodontiste");
        static_cast<LgActe&>(f).cmdAnnuler_Click();
    });
    h.Btn_Acte->click();
    EXPECT_EQ(compte(Bases::Actes(), QStringLiteral("select count(*) from Actes")), 0);
}

}  // namespace
