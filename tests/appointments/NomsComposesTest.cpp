// A long compound surname in the week view: at 800x600 an hour's block cannot show it on one row, so it
// goes on over the block's next rows (after its hyphen, or where a row is full), each row whole in the
// room the view leaves it: the name is never cut.
#include "tests/appointments/FenetreFixture.h"

#include <QFontMetrics>
#include <QTableView>

namespace carnettest {
namespace {

QString sansBlancs(QString t) { return t.remove(QLatin1Char(' ')); }

TEST_F(Fenetre, ALongCompoundSurnameGoesOnOverTheBlocksNextRowsAtBothSizes) {
    config(QStringLiteral("Anne"), 1, 0, true, 15);
    const QString nom = QStringLiteral("MONTGOLFIER-DESCHAMPS");
    ajoute(nom, QStringLiteral("18/01/2003"), QStringLiteral("09:00"), QStringLiteral("10:00"), 1, 0, false,
           QStringLiteral("Contrôle"));
    services.setScreenSize(QSize(800, 600));
    appointments::FrmEntree& f = registre.get<appointments::FrmEntree>();
    f.show();
    QCoreApplication::processEvents();
    const FlexGridModel* m = f.GrilleRDV->model();
    const QFontMetrics fm(f.GrilleRDV->view()->font());
    for (const QSize ecran : {QSize(800, 600), QSize(1024, 768)}) {
        SCOPED_TRACE(ecran.width());
        capture(f, QStringLiteral("semaine-nom-compose"), ecran.width(), ecran.height());
        // At 800x600 the name is wider than a row: the case this is about.
        if (ecran.width() == 800)
            EXPECT_GT(fm.horizontalAdvance(QStringLiteral("  ") + nom), f.GrilleRDV->textRoom(5, 6));
        // The rows before the last show their text whole and hold the whole name; the last row takes
        // what is left (and shows what fits).
        QString entiers, tout;
        for (int r = 5; r <= 8; ++r) {
            const QString texte = m->text(r, 6);
            tout += texte;
            if (r == 8) continue;
            EXPECT_LE(fm.horizontalAdvance(texte), f.GrilleRDV->textRoom(r, 6)) << texte.toStdString();
            entiers += texte;
        }
        EXPECT_TRUE(sansBlancs(entiers).startsWith(nom)) << entiers.toStdString();
        EXPECT_EQ(sansBlancs(tout), sansBlancs(nom + QStringLiteral(" Léa [Contrôle]")));
    }
}

}  // namespace
}  // namespace carnettest
