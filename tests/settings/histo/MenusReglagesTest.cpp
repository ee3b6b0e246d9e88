// The settings as the main window opens them: its menus "&Standard", "Paramètrage &Cabinet" and
// "&Mots de passe", and what the main window does with their results.
#include "tests/mainwindow/DemarrageFixture.h"

#include "common/donnees/Bases.h"
#include "common/passerelles/CodeWebFSE.h"
#include "tests/support/ContenuBrut.h"
#include "settings/FparamNoPrat.h"
#include "settings/ModifMotPasse.h"
#include "settings/PARAMPR.h"
#include "settings/ParametrageCabinet.h"
#include "common/programme/Globals.h"

using common::EtatTypeCabinet;
using mainwindow::HistoBase;
using settings::FparamNoPrat;
using settings::ModifMotPasse;
using settings::ParametrageCabinet;
using settings::PARAMPR;

using namespace demarragetest;
using namespace platform::ui;

namespace {

// Holds nothing of its own: it only takes the activation away from the main window, which can then
// be activated anew.
class Autre : public Form {
public:
    Autre() : Form(QStringLiteral("Autre")) {}
};

class MenusReglages : public DemarrageMolvex {
protected:
    // Going through Autre first turns the second call into a real change of active window. The
    // click on paramca leaves the new type in EtatTypeCabinet; the test checks the orthodontics
    // menu and the lowered flag only after this call, because the main window lays itself out when
    // it is activated.
    void reactive(HistoBase& h) {
        registre->activate(&form<Autre>());
        registre->activate(&h);
    }
};

TEST_F(MenusReglages, TheMenusOpenTheSettingsAndAChangedPracticeTypeLaysTheMainWindowOut) {
    HistoBase* h = demarre(QSize(1024, 768));
    ASSERT_NE(h, nullptr);
    for (Menu* m : {h->ParamStand, h->paramca, h->Motdepasse}) EXPECT_TRUE(m->enabled()) << m->name().toStdString();
    EXPECT_FALSE(h->menuOrtho->visible());

    // The practice becomes an orthodontist's: the main window shows "&Orthodontie" and its layout.
    services.expectModal(QStringLiteral("ParamétrageCabinet"), [](Form& w) {
        auto& c = static_cast<ParametrageCabinet&>(w);
        c.PCraisonsociale->setText(QStringLiteral("Cabinet des Lilas"));
        c.TypeOrtho->setValue(1);
        c.btn_enreg_Click();
    });
    // The click returns once the handler above has ended, so the next line already reads the type
    // stored by the save.
    emit h->paramca->click();
    EXPECT_EQ(EtatTypeCabinet.TypeCabinetEnCours, QStringLiteral("2"));
    reactive(*h);
    EXPECT_FALSE(EtatTypeCabinet.TypeCabinetModifie);
    EXPECT_TRUE(h->menuOrtho->visible());
    EXPECT_EQ(h->Tsoins->left(), 2040);

    // The standard settings of practitioner 01: the access code never reaches the trace file.
    services.expectModal(QStringLiteral("FparamNoPrat"), [this](Form& w) {
        auto& c = static_cast<FparamNoPrat&>(w);
        // Registered before cmdOK_Click because that click opens PARAMPR within itself: the two
        // modal windows are nested, and this handler has run to its end when the click returns.
        services.expectModal(QStringLiteral("PARAMPR"), [](Form& e) {
            auto& p = static_cast<PARAMPR&>(e);
            // A product account must begin with 7, or btn_go_Click refuses the save.
            p.ComptePAssocie->setText(QStringLiteral("7"));
            p.txtCodeFSE->setText(QStringLiteral("Zq9-accès"));
            p.btn_go_Click();
        });
        c.cmdOK_Click();
    });
    emit h->ParamStand->click();
    EXPECT_EQ(common::LitCodeWebFSE(QStringLiteral("01")), QStringLiteral("Zq9-accès"));
    EXPECT_FALSE(journal().contains(QStringLiteral("Zq9")));
    // Searches the raw bytes of the file, so a code left in clear is found whatever table or
    // column holds it.
    EXPECT_FALSE(testsupport::contenuBrut(common::Bases::Teletrans()).contains("Zq9"));

    services.expectModal(QStringLiteral("ModifMotPasse"), [](Form& w) {
        auto& m = static_cast<ModifMotPasse&>(w);
        EXPECT_EQ(m.MotPasseCP->text(), QStringLiteral("01"));
        m.btn_stop_Click();
    });
    emit h->Motdepasse->click();
}

}  // namespace
