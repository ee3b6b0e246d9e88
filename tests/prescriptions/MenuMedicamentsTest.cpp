// The main window's "Méd&icaments" on both layouts: the drug file for management, choose disabled.
#include "prescriptions/Medic.h"
#include "tests/mainwindow/DemarrageFixture.h"

using mainwindow::HistoBase;
using prescriptions::Medic;

using namespace demarragetest;
using namespace platform::ui;

TEST_F(DemarrageMolvex, TheDrugsMenuOpensTheDrugFileWithChooseDisabled) {
    for (QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(ecran.width());
        // Each pass gets a new registry, installed before the main window starts, so the second
        // screen size does not meet the windows of the first.
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        HistoBase* h = demarre(ecran);
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->medicaments->enabled());
        EXPECT_EQ(h->medicaments->caption(), "Méd&icaments");
        // Shows that the script ran; without it, a menu that opened nothing would skip the checks
        // inside.
        bool vu = false;
        services.expectModal(QStringLiteral("Medic"), [&](Form& f) {
            auto& m = static_cast<Medic&>(f);
            vu = true;
            EXPECT_EQ(m.caption(), "Fichier Médicaments");
            EXPECT_FALSE(m.btn_go->enabled());
            emit m.btn_sort->click();
        });
        h->medicaments->click();
        EXPECT_TRUE(vu);
        // Ends this pass's program before the next pass replaces the registry.
        registre->endProgram();
    }
}
