// The main window fits the screen it was laid out for: nothing of it is cut off at 1024x768 nor at
// 800x600. Set MOLVEX_CAPTURES to a folder to keep a picture of each.
#include "DemarrageFixture.h"

#include <QDir>
#include <QMenuBar>
#include <QPixmap>

using namespace demarragetest;
using namespace platform::ui;

namespace {

class MiseEnPage : public DemarrageMolvex {};

}  // namespace

TEST_F(MiseEnPage, EveryVisibleControlLiesInsideTheWindowAtBothSizes) {
    for (QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(ecran.width());
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        HistoBase* h = demarre(ecran);
        ASSERT_NE(h, nullptr);
        h->show();
        QCoreApplication::processEvents();
        // The whole window, frame included, on the screen; the client below the menu bar.
        const QRect cadre = h->frameGeometry();
        EXPECT_LE(cadre.width(), ecran.width());
        EXPECT_LE(cadre.height(), ecran.height());
        const QRect client = h->client()->rect();
        for (Control* c : h->controls()) {
            QWidget* w = c->widget();
            if (!w || !w->isVisibleTo(h) || w->parentWidget() != h->client()) continue;
            EXPECT_TRUE(client.contains(w->geometry()))
                << c->name().toStdString() << " " << w->geometry().x() << "," << w->geometry().y() << " "
                << w->geometry().width() << "x" << w->geometry().height() << " outside " << client.width() << "x"
                << client.height();
        }
        const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES");
        if (!dossier.isEmpty()) {
            QDir().mkpath(dossier);
            h->grab().save(dossier +
                           QStringLiteral("/fenetre-principale-%1x%2.png").arg(ecran.width()).arg(ecran.height()));
        }
    }
}
