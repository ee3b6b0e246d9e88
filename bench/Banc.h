#pragma once
// What a benchmark of the windows runs in: the offscreen platform, a data root of its own that is
// removed at the end, the French locale, the application, and scripted services (a 1024x768 screen)
// whose unexpected boxes are printed rather than failed. When MOLVEX_TEST_SERVEUR names a server (as for
// the suite, tests/support/Serveur.h), the practice's shared databases of "C:\Molvex\Fichiers" are a
// database of the benchmark's own on it, dropped at the end; the workstation's own stay files.
#include "platform/db/Server.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/Serveur.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

class EnvironnementBanc {
public:
    EnvironnementBanc(int& argc, char** argv) : prepare_(racine_), app_(argc, argv) {
        services.setFailureHandler([](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
        services.setScreenSize(QSize(1024, 768));
        platform::ui::setServices(&services);
        if (testsupport::surServeur()) serveur_ = std::make_unique<testsupport::BaseServeur>();
        std::printf("engine: %s\n", serveur_ ? qPrintable(QStringLiteral("server (") + serveur_->connexion().shown() +
                                                        u')')
                                              : "files");
    }
    ~EnvironnementBanc() { platform::ui::setServices(nullptr); }
    // True when the practice's shared databases are on the server.
    bool surServeur() const { return serveur_ != nullptr; }
    // Once the benchmark's practice is made: on the server, its statistics, as a practice moved there gets them.
    void donneesChargees() {
        if (serveur_) platform::db::analyseServerDatabase(serveur_->connexion());
    }
    EnvironnementBanc(const EnvironnementBanc&) = delete;
    EnvironnementBanc& operator=(const EnvironnementBanc&) = delete;

private:
    // Set before the application exists.
    struct Prepare {
        explicit Prepare(const QTemporaryDir& racine) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qputenv("MOLVEX_ROOT", racine.path().toUtf8());
            QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        }
    };
    QTemporaryDir racine_;
    Prepare prepare_;
    QApplication app_;

public:
    platform::ui::ScriptedServices services;

private:
    std::unique_ptr<testsupport::BaseServeur> serveur_;
};
