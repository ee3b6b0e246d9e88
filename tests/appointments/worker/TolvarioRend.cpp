// The appointment book as another process, handing a patient back to Molvex: starts FrmEntree on
// the practice under MOLVEX_ROOT (folder settings as Molvex keeps them), on the day given, selects
// the given row of that day's column, and runs "Aller &Historique Patient".
//   tolvario_rend <dd/mm/yyyy> <row>
// Prints the window state after the command (1: minimised). Exit code 0 when the window was
// minimised, 1 when it was not, 2 when a box came up or the book did not start.
#include "appointments/FrmEntree.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"

#include <QApplication>
#include <cstdio>

using appointments::FrmEntree;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    platform::ui::ScriptedServices services;
    bool boite = false;
    services.setFailureHandler([&](const QString& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m));
        boite = true;
    });
    services.setNow(QDateTime(QDate::fromString(a.at(1), QStringLiteral("dd/MM/yyyy")), QTime(10, 1)));
    platform::ui::setServices(&services);
    int code = 2;
    {
        platform::ui::FormRegistry registre;
        platform::ui::setForms(&registre);
        FrmEntree& f = registre.get<FrmEntree>();
        if (!registre.ended() && f.demarre) {
            f.show();
            f.GrilleRDV->setRow(a.at(2).toInt());
            f.menuAllerHisto->click();
            std::printf("%d\n", f.windowState());
            code = boite ? 2 : f.windowState() == 1 ? 0 : 1;
        }
        if (!registre.ended()) registre.endProgram();
        platform::ui::setForms(nullptr);
    }
    platform::ui::setServices(nullptr);
    return code;
}
