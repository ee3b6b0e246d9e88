#include "platform/ui/Programme.h"

#include "platform/core/RuntimeFolder.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/QtServices.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform::ui {

bool installFrench() {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Owned by the application: lives as long as it.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (!qt->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}

int runProgram(int argc, char** argv, const QString& name, const std::function<void()>& start) {
    // Qt's runtime folder, before Qt looks for it: a start says nothing in English.
    platform::ensureRuntimeFolder();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication app(argc, argv);
    installFrench();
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
