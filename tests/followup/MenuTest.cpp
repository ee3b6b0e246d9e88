// The main window's "Divers" menu opens the unpaid-fees window (modeless, one instance) and the
// reminder levels window (modal), in both layouts; pictures of them as a user sees them.
#include "followup/GestionRelances.h"
#include "followup/Impaye2.h"
#include "tests/mainwindow/actions/ActionsFixture.h"

#include <QApplication>
#include <QDir>

using followup::GestionRelances;
using followup::Impaye2;
using mainwindow::HistoBase;

using namespace actionstest;
using platform::ui::Form;

namespace {
void photo(QWidget& w, const QString& nom) {
    const QString dossier = qEnvironmentVariable("MOLVEX_SCREENS");
    if (dossier.isEmpty()) return;
    QDir().mkpath(dossier);
    w.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}
}  // namespace

class MenuDivers : public Actions {
protected:
    void essaie(QSize ecran) {
        HistoBase& h = ouvre(ecran);
        ASSERT_TRUE(h.Mimpayes->enabled());
        ASSERT_TRUE(h.menuGestionRelances->enabled());
        emit h.Mimpayes->click();
        Impaye2& w = platform::ui::form<Impaye2>();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.isModal());
        EXPECT_EQ(w.caption(), "Listing des Impayés");
        // The main window stays usable: its own commands run while the window is open.
        h.show();
        EXPECT_TRUE(h.isEnabled());
        h.cmdActesEncours->click();
        EXPECT_TRUE(w.isVisible());
        w.btn_stop_Click();
        emit h.Mimpayes->click();
        EXPECT_EQ(&platform::ui::form<Impaye2>(), &w);
        EXPECT_TRUE(w.isVisible());
        if (ecran.width() == 1024) {
            photo(h, QStringLiteral("histo_avec_impayes"));
        }
        bool vu = false;
        services.expectModal(QStringLiteral("GestionRelances"), [&](Form& f) {
            vu = true;
            photo(f, QStringLiteral("GestionRelances"));
            static_cast<GestionRelances&>(f).cmdAnnuler->click();
        });
        emit h.menuGestionRelances->click();
        EXPECT_TRUE(vu);
        w.unload();
    }
};

TEST_F(MenuDivers, OpensTheUnpaidFeesWindowModelessAndTheLevelsModal) { essaie(QSize(1024, 768)); }
TEST_F(MenuDivers, OpensThemFromThe800x600WindowToo) { essaie(QSize(800, 600)); }
