// The appointment book running on this workstation, as another process: present on the data root
// (the argument) under the name "Tolvario" and listening to be called forward. Prints "pret" once
// present, then "appele" when called forward, and ends with exit code 0; exit code 3 when nobody
// calls within 30 seconds, 2 when the presence cannot be held.
#include "platform/fs/Presence.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: racine\n");
        return 2;
    }
    platform::fs::whenCalledForward(&app, [] {
        std::printf("appele\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    platform::fs::Presence presence(app.arguments()[1], QStringLiteral("Tolvario"));
    if (!presence.held()) {
        std::fprintf(stderr, "presence impossible\n");
        return 2;
    }
    std::printf("pret\n");
    std::fflush(stdout);
    QTimer::singleShot(30000, [] { QCoreApplication::exit(3); });
    return app.exec();
}
