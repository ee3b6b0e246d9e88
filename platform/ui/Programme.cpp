#include "platform/ui/Programme.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/QtServices.h"

#include <QApplication>
#include <QLocale>

namespace platform::ui {

int runProgram(int argc, char** argv, const QString& name, const std::function<void()>& start) {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication app(argc, argv);
    QApplication::setApplicationName(name);
    QApplication::setApplicationDisplayName(name);
    // The registry decides when the program ends: a loaded but hidden window keeps it running.
    QApplication::setQuitOnLastWindowClosed(false);

    QtServices services(name);
    setServices(&services);
    FormRegistry registry;
    setForms(&registry);
    int exitCode = 0;
    QObject::connect(&registry, &FormRegistry::allUnloaded, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&registry, &FormRegistry::programEnded, &app, [&exitCode](int code) {
        exitCode = code;
        QCoreApplication::exit(code);
    });

    start();

    // The start may already have ended the program, before the event loop runs.
    if (!registry.ended() && !registry.forms().isEmpty()) exitCode = app.exec();

    setForms(nullptr);
    setServices(nullptr);
    return exitCode;
}

}  // namespace platform::ui
