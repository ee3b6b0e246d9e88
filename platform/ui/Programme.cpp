#include "platform/ui/Programme.h"

#include "platform/core/RuntimeFolder.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/ShowFile.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <xcb/xcb.h>

#include <cstdio>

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

namespace {

void say(const QString& line) {
    const QByteArray text = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fputs(text.constData(), stderr);
    std::fflush(stderr);
}

// Whether the X server that DISPLAY names accepts a connection: the one Qt's X platform opens first.
bool xDisplayAnswers() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);  // also frees a connection in error
    return answers;
}

}  // namespace

bool displayAnswers(const QString& programName) {
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform.section(QLatin1Char(':'), 0, 0) != QLatin1String("xcb")) return true;
    if (!workstationHasDisplay()) {
        say(programName + QStringLiteral(" ne peut pas s'ouvrir : cette session n'a pas d'affichage graphique (ni "
                                         "DISPLAY ni WAYLAND_DISPLAY). Lancez-le depuis le bureau du poste."));
        return false;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return true;
    if (xDisplayAnswers()) return true;
    say(programName +
        QStringLiteral(" ne peut pas s'ouvrir : l'affichage graphique « %1 » (DISPLAY) ne répond pas, comme après une "
                       "session de bureau à distance perdue. Lancez-le depuis le bureau du poste.")
            .arg(qEnvironmentVariable("DISPLAY")));
    return false;
}

int runProgram(int argc, char** argv, const QString& name, const std::function<void()>& start, UncaughtHandler tell) {
    // Qt's runtime folder, before Qt looks for it: a start says nothing in English.
    platform::ensureRuntimeFolder();
    if (!displayAnswers(name)) return 1;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Application app(argc, argv, std::move(tell));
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

    bool startFailed = false;
    try {
        start();
    } catch (...) {
        app.handleCurrentException(QStringLiteral("démarrage de ") + name);
        startFailed = true;
    }

    // The start may already have ended the program, before the event loop runs.
    if (!registry.ended() && !registry.forms().isEmpty())
        exitCode = app.exec();
    else if (startFailed && !registry.ended())
        exitCode = 1;

    setForms(nullptr);
    setServices(nullptr);
    return exitCode;
}

}  // namespace platform::ui
