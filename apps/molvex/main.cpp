// Molvex: sets the French locale, makes the program's services and window registry, and loads the
// start window, which opens the main window; the program ends when its last window is unloaded or
// when it ends itself.
#include "mainwindow/Demarrage.h"
#include "platform/ui/Form.h"
#include "platform/ui/QtServices.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Molvex"));
    QApplication::setApplicationDisplayName(QStringLiteral("Molvex"));
    // The registry decides when the program ends: a loaded but hidden window keeps it running.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::ui::QtServices services(QStringLiteral("Molvex"));
    platform::ui::setServices(&services);
    platform::ui::FormRegistry registry;
    platform::ui::setForms(&registry);
    int exitCode = 0;
    QObject::connect(&registry, &platform::ui::FormRegistry::allUnloaded, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&registry, &platform::ui::FormRegistry::programEnded, &app, [&exitCode](int code) {
        exitCode = code;
        QCoreApplication::exit(code);
    });

    platform::ui::form<Demarrage>();

    // The start may already have ended the program, before the event loop runs.
    if (!registry.ended() && !registry.forms().isEmpty()) exitCode = app.exec();

    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return exitCode;
}
