// The main window's menus open the journal, one patient's receipts and the statistics, at both sizes.
#include "tests/mainwindow/DemarrageFixture.h"

#include "followup/CriteresStats.h"
#include "followup/FrmJournee.h"
#include "followup/ListingOstrel.h"

using followup::CriteresStats;
using followup::FrmJournee;
using followup::ListingOstrel;
using mainwindow::HistoBase;

using namespace demarragetest;
using namespace platform::ui;

namespace {

// Adds nothing to the shared start-up fixture. The test takes its main window, patient helper,
// scripted services and form registry from there, and puts the registry back to a fresh state
// itself between screen sizes.
class MenusSuivi : public DemarrageMolvex {};

TEST_F(MenusSuivi, TheItemsAreEnabledAndOpenTheirWindowsModally) {
    for (const QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        HistoBase* h = demarre(ecran);
        ASSERT_NE(h, nullptr);
        for (Menu* m : {h->menuListingActes, h->menuListingReglements, h->mStat})
            EXPECT_TRUE(m->enabled()) << m->name().toStdString();
        EXPECT_EQ(h->menuListingReglements->caption(), "Listing des &Règlements du patient");
        // The expectation has to be in place before the click, because the modal window opens
        // inside the click. Its handler checks the window and then quits it, which lets the click
        // return.
        services.expectModal(QStringLiteral("FrmJournee"), [](Form& w) {
            auto& j = static_cast<FrmJournee&>(w);
            EXPECT_EQ(j.DateDebut->text(), "10/03/2026");
            EXPECT_EQ(j.ListPraticien->text(), "01");
            EXPECT_EQ(j.Lettrecle->rows(), 14);
            j.cmdQuitter_Click();
        });
        emit h->menuListingActes->click();
        // The receipts window works on the current patient, so one is created and selected before
        // that menu item is clicked; the window must then show "DURAND Léa".
        h->ChangePatientEnCours(testsupport::NumeroPatientTest(
            ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Léa"), QStringLiteral("01/01/1990"))));
        services.expectModal(QStringLiteral("ListingOstrel"), [](Form& w) {
            auto& l = static_cast<ListingOstrel&>(w);
            EXPECT_EQ(l.txtPatient->text(), "DURAND Léa");
            l.btn_quit_Click();
        });
        emit h->menuListingReglements->click();
        services.expectModal(QStringLiteral("CriteresStats"), [](Form& w) {
            auto& c = static_cast<CriteresStats&>(w);
            EXPECT_EQ(c.DateDeb->text(), "01/01/2026");
            EXPECT_EQ(c.DateFIn->text(), "10/03/2026");
            c.btn_stop_Click();
        });
        emit h->mStat->click();
        // Both sizes run in one test, so the windows of this pass are ended and a new registry
        // installed before the next start. setForms comes after the assignment since it takes the
        // new registry's raw pointer, and the main window pointer is cleared because its window
        // belongs to the finished pass.
        registre->endProgram();
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        common::FenetrePrincipale = nullptr;
    }
}

}  // namespace
