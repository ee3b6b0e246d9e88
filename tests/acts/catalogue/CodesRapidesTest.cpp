// The quick-code buttons of the act line: a click looks its code up, the right-click editor pins a
// code and a colour for one or every practitioner, deletes, and the buttons are loaded again; the
// same editor class over the quote line's tables.
#include "tests/acts/ActesFixture.h"

#include "acts/catalogue/CodesRapides.h"
#include "acts/catalogue/CouleurActe.h"
#include "acts/Etat.h"
#include "common/programme/ModesLignes.h"

namespace Bases = common::Bases;
using acts::CodeDuBoutonRapide;
using acts::CouleurActe;
using acts::CouleurActesDevis;
using acts::EtatDesActes;
using acts::LgActe;
using common::EtatModesLignes;

namespace {

using namespace actestest;
using namespace platform::ui;

class CodesRapides : public ActWindow {
protected:
    void SetUp() override {
        ActWindow::SetUp();
        ajouteCode(QStringLiteral("D'1"), QStringLiteral("Détartrage"), QStringLiteral("SC"), QStringLiteral("12"),
                   QStringLiteral("28,92"), 15);
        ajouteCode(QStringLiteral("CO2"), QStringLiteral("Couronne 2"), QStringLiteral("SPR"), QStringLiteral("1"),
                   QStringLiteral("0"), 8, QString(), 2);
        for (const char* p : {"02", "03"})  // "01" comes with the practice
            executeSql(Bases::Param(), QStringLiteral("insert into Praticien (codeprat) values (?)"),
                       {QString::fromLatin1(p)});
    }
    // The editor opened by a right-click on button `i`; `script` plays it and must close it.
    void clicDroit(LgActe& w, int i, const std::function<void(CouleurActe&)>& script) {
        services.expectModal(QStringLiteral("CouleurActe"),
                             [script](Form& f) { script(static_cast<CouleurActe&>(f)); });
        emit w.SSRibbon1(i)->mouseUp(vbRightButton, 0, 0, 0);
    }
    long long lignes(const QString& base, const QString& table) {
        return compte(base, QStringLiteral("select count(*) from %1").arg(table));
    }
};

TEST_F(CodesRapides, PinClickAndDeleteOnTheActLine) {
    nouvelActe([&](LgActe& w) {
        EXPECT_TRUE(w.SSRibbon1(5)->enabled());
        // An empty Acte is refused; nothing is written.
        clicDroit(w, 5, [&](CouleurActe& e) {
            EXPECT_EQ(e.Acte->text(), "");
            EXPECT_EQ(e.Acte->listCount(), 1) << "the catalogue of the current practitioner";
            services.expectMsgBox(QStringLiteral("Vous devez d'abord sélectionner un Acte !"));
            emit e.Command1->click();
            ASSERT_TRUE(e.isLoaded());
            e.Acte->setText(QStringLiteral("D'1"));
            if (!qEnvironmentVariable("MOLVEX_SCREENS").isEmpty())
                e.grab().save(qEnvironmentVariable("MOLVEX_SCREENS") + QStringLiteral("/CouleurActe.png"));
            emit e.Command2->click();
        });
        EXPECT_EQ(w.SSRibbon1(5)->caption(), "D'1");
        EXPECT_EQ(w.SSRibbon1(5)->backColor(), rgb(171, 229, 255));
        EXPECT_EQ(valeur(Bases::CouleurActe(), "select CodePraticien from CouleurActe").toText(), "01");
        // A click fills the code, its look-up runs, the tooth takes the focus.
        EtatModesLignes.SaisieActeActive = false;
        emit w.SSRibbon1(5)->click();
        if (!qEnvironmentVariable("MOLVEX_SCREENS").isEmpty())
            w.grab().save(qEnvironmentVariable("MOLVEX_SCREENS") + QStringLiteral("/LgActe_codes_rapides.png"));
        EXPECT_TRUE(EtatModesLignes.SaisieActeActive);
        EXPECT_EQ(w.LACodeSoin->text(), "D'1");
        EXPECT_EQ(w.LALibelle->text(), "Détartrage");
        EXPECT_EQ(acts::CodeDuBoutonRapide(QStringLiteral("D'1"), QStringLiteral("01")), "D'1");
        // The same button pinned again changes its rows; a code outside the catalogue leaves the box empty.
        clicDroit(w, 5, [&](CouleurActe& e) {
            EXPECT_EQ(e.Acte->text(), "D'1");
            e.Acte->setText(QStringLiteral("HORS"));
            emit e.Command9->click();
        });
        EXPECT_EQ(lignes(Bases::PSoinUse(), "PsoinPrat"), 1);
        EXPECT_EQ(lignes(Bases::CouleurActe(), "CouleurActe"), 1);
        emit w.SSRibbon1(5)->click();
        EXPECT_EQ(w.LACodeSoin->text(), "");
        // Delete, then the exit: the button comes back empty.
        clicDroit(w, 5, [&](CouleurActe& e) { emit e.Image1->click(); });
        EXPECT_EQ(w.SSRibbon1(5)->caption(), "");
        EXPECT_EQ(w.SSRibbon1(5)->backColor(), vbButtonFace);
        EXPECT_EQ(lignes(Bases::PSoinUse(), "PsoinPrat") + lignes(Bases::CouleurActe(), "CouleurActe"), 0);
        clicDroit(w, 5, [&](CouleurActe& e) { emit e.btn_sortie->click(); });
        w.cmdAnnuler_Click();
    });
}

// The colour a widget shows at its centre, as painted on screen.
QColor peinte(Control* c) {
    const QImage image = c->widget()->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}
bool proche(const QColor& vue, int r, int g, int b) {
    return std::abs(vue.red() - r) <= 12 && std::abs(vue.green() - g) <= 12 && std::abs(vue.blue() - b) <= 12;
}

// Another workstation empties the button and pins another code on it while the editor is open: the
// editor's deletion leaves that code, says so and shows it.
TEST_F(CodesRapides, ADeletionSparesTheCodePinnedAgainElsewhere) {
    nouvelActe([&](LgActe& w) {
        clicDroit(w, 5, [&](CouleurActe& e) {
            e.Acte->setText(QStringLiteral("D'1"));
            emit e.Command2->click();
        });
        clicDroit(w, 5, [&](CouleurActe& e) {
            // The other workstation's editor, each time over the button as it reads it.
            const common::LigneSuivie avant = acts::LitLigneCodeBouton(acts::FenetreCodesRapides::LigneActe, 1, 5);
            ASSERT_TRUE(acts::SupprimeCodeRapide(acts::FenetreCodesRapides::LigneActe, 1, 5, &avant));
            const common::LigneSuivie vide = acts::LitLigneCodeBouton(acts::FenetreCodesRapides::LigneActe, 1, 5);
            acts::EnregistreCodeRapide(acts::FenetreCodesRapides::LigneActe, 1, QStringLiteral("01"), 5,
                                       QStringLiteral("CO2"), {}, false, false, &vide);
            services.expectMsgBox(QStringLiteral("Le code de ce bouton a été modifié sur un autre poste"));
            emit e.Image1->click();
            EXPECT_EQ(e.Acte->text(), "CO2");
            emit e.btn_sortie->click();
        });
        EXPECT_EQ(valeur(Bases::PSoinUse(), "select code from PsoinPrat").toText(), "CO2");
        w.cmdAnnuler_Click();
    });
}

TEST_F(CodesRapides, TheButtonFacesShowTheirColours) {
    executeSql(Bases::CouleurActe(),
               QStringLiteral("insert into CouleurActe (CodePraticien, IndexActe, Red, Green, Blue) values "
                              "('01', '7', '255', '50', '0')"));
    nouvelActe([&](LgActe& w) {
        const QColor rouge = peinte(w.SSRibbon1(7));
        EXPECT_TRUE(proche(rouge, 255, 50, 0)) << rouge.name().toStdString();
        // A button without a colour keeps the button face.
        const QColor gris = peinte(w.SSRibbon1(8));
        EXPECT_FALSE(proche(gris, 255, 50, 0)) << gris.name().toStdString();
        EXPECT_LT(std::abs(gris.red() - gris.blue()), 20) << gris.name().toStdString();
        // The editor's palette shows its ten colours.
        clicDroit(w, 7, [&](CouleurActe& e) {
            const struct {
                CommandButton* bouton;
                int r, g, b;
            } palette[] = {{e.Command7, 100, 100, 200},
                           {e.Command8, 255, 50, 0},
                           {e.Command2, 170, 229, 255},
                           {e.Command9, 100, 200, 100},
                           {e.Command6, 170, 245, 201}};
            for (const auto& p : palette) {
                const QColor vue = peinte(p.bouton);
                EXPECT_TRUE(proche(vue, p.r, p.g, p.b))
                    << p.bouton->name().toStdString() << " " << vue.name().toStdString();
            }
            emit e.btn_sortie->click();
        });
        EXPECT_TRUE(proche(peinte(w.SSRibbon1(7)), 255, 50, 0));
        w.cmdAnnuler_Click();
    });
}

TEST_F(CodesRapides, TousPratGivesBothRowsToEveryPractitionerOnTheActLineAndCommand7AloneOnTheQuoteLine) {
    for (const int bouton : {9, 7}) {
        executeSql(Bases::PSoinUse(), QStringLiteral("delete from PsoinPrat"));
        executeSql(Bases::CouleurActe(), QStringLiteral("delete from CouleurActe"));
        common::sessionModifiable().codePraticien = QStringLiteral("02");
        nouvelActe([&](LgActe& w) {
            clicDroit(w, 3, [&](CouleurActe& e) {
                e.Acte->setText(QStringLiteral("CO2"));
                e.TousPrat->setValue(1);
                emit(bouton == 7 ? e.Command7 : e.Command9)->click();
            });
            EXPECT_EQ(w.SSRibbon1(3)->caption(), "CO2");
            w.cmdAnnuler_Click();
        });
        EXPECT_EQ(lignes(Bases::CouleurActe(), "CouleurActe"), 3);
        EXPECT_EQ(lignes(Bases::PSoinUse(), "PsoinPrat"), 3) << bouton;
        EXPECT_EQ(compte(Bases::PSoinUse(), "select count(*) from PsoinPrat where numeroPraticien = 2"), 1);
        // The quote line keeps its own rule: the code goes to every practitioner with Command7 only.
        acts::BoutonsCodesRapides devis{nullptr, acts::FenetreCodesRapides::LigneDevis};
        services.expectModal(QStringLiteral("CouleurActesDevis"), [&](Form& f) {
            auto& e = static_cast<CouleurActesDevis&>(f);
            e.Acte->setText(QStringLiteral("CO2"));
            e.TousPrat->setValue(1);
            emit(bouton == 7 ? e.Command7 : e.Command9)->click();
        });
        acts::EditeCodeRapide(devis, 3 + bouton, QStringLiteral("02"), QStringLiteral("02"));
        EXPECT_EQ(compte(Bases::PsoinuseDevis(), "select count(*) from PsoinPrat where Indice = ?",
                         {QString::number(3 + bouton)}),
                  bouton == 7 ? 3 : 1);
        EXPECT_EQ(compte(Bases::CouleurActeDevis(), "select count(*) from CouleurActe where IndexActe = ?",
                         {QString::number(3 + bouton)}),
                  3);
    }
}

TEST_F(CodesRapides, TheQuoteLinesEditorWritesItsOwnTables) {
    // No quote line yet: the editor alone, over the quote line's pair of tables.
    acts::BoutonsCodesRapides b{nullptr, acts::FenetreCodesRapides::LigneDevis};
    services.expectModal(QStringLiteral("CouleurActesDevis"), [](Form& f) {
        auto& e = static_cast<CouleurActesDevis&>(f);
        e.Acte->setText(QStringLiteral("D'1"));
        emit e.Command3->click();
    });
    acts::EditeCodeRapide(b, 35, QStringLiteral("01"), QStringLiteral("01"));
    EXPECT_EQ(valeur(Bases::PsoinuseDevis(), "select code from PsoinPrat where Indice = '35'").toText(), "D'1");
    EXPECT_EQ(valeur(Bases::CouleurActeDevis(), "select Red from CouleurActe").toText(), "255");
    EXPECT_EQ(lignes(Bases::PSoinUse(), "PsoinPrat"), 0);
    EXPECT_EQ(CodeDuBoutonRapide(QStringLiteral("D'1"), QStringLiteral("01")), "D'1");
    EXPECT_EQ(CodeDuBoutonRapide(QStringLiteral("D'1"), QStringLiteral("02")), "");
}

}  // namespace
