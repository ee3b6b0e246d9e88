// The main window's transmission button, desk menu and batch update menu, in both layouts.
#include "claims/transmission/MiseAJourLots.h"
#include "platform/ui/Controls.h"
#include "tests/mainwindow/actions/ActionsFixture.h"

using claims::MiseAJourLots;
using mainwindow::HistoBase;

using namespace actionstest;

namespace {

// Both tests open the main window and put the same two controls through essaie; only the batch
// menu differs between the sizes.
class MenusFSE : public Actions {
protected:
    // Each message is expected before its click and verified straight after, so a box raised by
    // the wrong control can't satisfy the other's expectation.
    void essaie(HistoBase& h) {
        EXPECT_TRUE(h.Btn_tele->enabled());
        EXPECT_TRUE(h.menuBureau->enabled());
        EXPECT_EQ(h.menuBureau->caption(), "&Bureau");
        // The practice has no practitioner card yet, nor claims settings.
        services.expectMsgBox("Veuiller renseigner le N° de Facturation et le code WebFSE");
        h.Btn_tele->click();
        services.verify();
        services.expectMsgBox("il manque le N° de Facturation");
        h.menuBureau->click();
        services.verify();
    }
};

TEST_F(MenusFSE, TheLargeWindowHasTheTransmissionTheDeskAndTheBatchUpdate) {
    HistoBase& h = ouvre(QSize(1024, 768));
    essaie(h);
    ASSERT_NE(h.menumiseajourlot, nullptr);
    EXPECT_TRUE(h.menumiseajourlot->enabled());
    // The handler works on the window while it is open modally and ends with the cancel button, so
    // the menu click can return without a batch update being asked.
    services.expectModal("MiseAJourLots", [](platform::ui::Form& f) {
        auto& w = static_cast<MiseAJourLots&>(f);
        EXPECT_EQ(w.txtdatedebut->text(), "01/03/2024");
        EXPECT_EQ(w.txtdatefin->text(), "15/03/2024");
        w.btn_annul->click();
    });
    h.menumiseajourlot->click();
    services.verify();
}

TEST_F(MenusFSE, TheSmallWindowHasNoBatchUpdate) {
    HistoBase& h = ouvre(QSize(800, 600));
    essaie(h);
    // In this layout the pointer itself is null, not merely a disabled menu, so code shared by the
    // two sizes must test it before use.
    EXPECT_EQ(h.menumiseajourlot, nullptr);
}

}  // namespace
