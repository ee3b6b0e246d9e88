// The claims menu's automatic payments item, in both layouts.
#include "DemarrageFixture.h"

#include "claims/ListingReglementsAuto.h"

using namespace demarragetest;
using namespace platform::ui;

namespace {

class MenuReglementsAuto : public DemarrageMolvex {};

TEST_F(MenuReglementsAuto, OpensTheAutomaticPaymentsListingInBothLayouts) {
    for (const QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        HistoBase* h = demarre(ecran);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->LesReglementsAuto->enabled()) << ecran.width();
        QString praticien;
        services.expectModal(QStringLiteral("ListingRèglementsAuto"), [&](Form& f) {
            praticien = static_cast<ListingReglementsAuto&>(f).cmbChoixPrat->text();
            f.unload();
        });
        emit h->LesReglementsAuto->click();
        EXPECT_EQ(praticien, h->PratEnCours->text()) << ecran.width();
        registre->endProgram();
    }
}

}  // namespace
