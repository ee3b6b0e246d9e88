// A new practice's first care sheet, on the practice the installer makes: a crown of its starter catalogue
// typed on 36 in the act window is billed at its key letter's value to the cent once the practice has set
// it; with the value not set yet, or an act typed without a catalogue code, the empty sheet says which acts
// it left out and why.
#include "tests/claims/FeuilleFixture.h"
#include "acts/LgActe.h"
#include "tests/support/Modele.h"

using acts::LgActe;
using claims::FssN;
using mainwindow::HistoBase;

using namespace feuilletest;

namespace {

class PremierJour : public Feuille {
protected:
    schema::PracticeSetup installation() const override { return testsupport::InstallationDepart(); }
    void SetUp() override {
        Feuille::SetUp();
        tarif(QStringLiteral("SPR"), 0.0);  // as the installer leaves it
    }
    // An act typed in the act window on 12 March 2024; the amount the window computed.
    QString tape(HistoBase& m, const QString& code, const QString& dent, const QString& libelle = QString(),
                 const QString& montant = QString()) {
        QString calcule;
        services.expectModal(QStringLiteral("LgActe"), [&](Form& f) {
            auto& w = static_cast<LgActe&>(f);
            w.LADateSoin->setText(QStringLiteral("12/03/2024"));
            w.LACodeSoin->setText(code);
            if (!libelle.isEmpty()) w.LALibelle->setText(libelle);
            w.ladent->setText(dent);
            calcule = w.TxtMontantEuro->text();
            if (!montant.isEmpty()) w.TxtMontantEuro->setText(montant);
            w.cmdValiderActe_Click();
        });
        m.Btn_Acte->click();
        m.RafraichitHisto();
        return calcule;
    }
};

TEST_F(PremierJour, ACrownOfTheStarterCatalogueIsBilledAtItsKeyLetterToTheCent) {
    tarif(QStringLiteral("SPR"), 2.15);  // set in Fichiers --> Lettres clés
    HistoBase& m = principale();
    EXPECT_EQ(tape(m, QStringLiteral("CCM"), QStringLiteral("36")), "107,50");  // SPR 50 x 2,15
    FssN& f = feuille();
    EXPECT_EQ(designations(f).size(), 1);
    EXPECT_EQ(f.SSNDent(0)->caption(), "36");
    EXPECT_EQ(f.txtMontantLigne(0)->text(), "107,50");
    EXPECT_EQ(f.txtTypeActe(0)->text(), "8");
    EXPECT_EQ(f.SSNDep(0)->text(), "");
    EXPECT_EQ(f.SSTotCoeff->caption(), " SPR50");
    EXPECT_EQ(f.TotalChiffresEuro->caption(), "107,50");
    EXPECT_EQ(f.TotalLettresEuro->caption(), "Cent Sept Euros et Cinquante Cts");
    f.show();
    capture(f, QStringLiteral("premier-jour-feuille"));
}

TEST_F(PremierJour, AnEmptySheetNamesTheActsLeftOutAndWhy) {
    HistoBase& m = principale();
    // The key letter has no value yet: the crown is typed at 0,00; an act typed without a code has no
    // key letter.
    EXPECT_EQ(tape(m, QStringLiteral("CCM"), QStringLiteral("36")), "0,00");
    tape(m, QString(), QStringLiteral("46"), QStringLiteral("Soin sans code"), QStringLiteral("30,00"));
    const QString message = claims::CalculeMessageFeuilleVide(
        {QStringLiteral("12/03/2024, « CCM » : montant nul, car la lettre clé « SPR » n'a pas de tarif. Saisissez "
                        "son prix en euros dans le menu Fichiers --> Lettres clés."),
         QStringLiteral("12/03/2024, « Soin sans code » : acte saisi sans code du fichier des actes, donc sans "
                        "lettre clé")});
    services.expectMsgBox(message);
    FssN& f = feuille();
    EXPECT_TRUE(designations(f).isEmpty());
    EXPECT_EQ(f.TotalLettresEuro->caption(), "Zéro Euros");
    EXPECT_TRUE(message.startsWith(QStringLiteral("Aucun acte ne peut figurer sur cette feuille de soins.")));
}

}  // namespace
