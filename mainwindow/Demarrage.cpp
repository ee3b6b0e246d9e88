/*
 * Runs the start of the program inside a window's load. The journal is configured before the first
 * trace line, then the screen size decides which main window is created, or that the program ends.
 * Creating that window can itself end the program, so this is checked before anything is shown.
 */
#include "mainwindow/Demarrage.h"

#include "common/programme/clsLogger.h"
#include "mainwindow/Histo.h"
#include "mainwindow/Histo2.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

using namespace platform::ui;

namespace mainwindow {

using common::EtatDuCommun;

Demarrage::Demarrage() : Form(QStringLiteral("Démarrage"), QStringLiteral("Démarrage"), 1500, 1000) {}

void ConfigureJournal() {
    EtatDuCommun.JournalAppli->LogFile(QStringLiteral("C:\\Molvex.log"));
    EtatDuCommun.JournalAppli->LogLevel(3);
    EtatDuCommun.JournalAppli->MaxFileIterations(3);
    EtatDuCommun.JournalAppli->MaxFileSize(1200000);
    // Without a trace file the program runs on; the next use makes a logger that writes nothing.
    if (!EtatDuCommun.JournalAppli->BeginLogging()) EtatDuCommun.JournalAppli.reset();
}

int Demarrage::FormatPourEcran(const QSize& pixels) {
    // One side is enough: 1280x720 gets 1024 through its width alone.
    if (pixels.width() >= 1024 || pixels.height() >= 768) return 1024;
    // These are equality tests, so 1000x600 gets 800 through its height, while 900x700 and 640x480
    // both give 0.
    if (pixels.width() == 800 || pixels.height() == 600) return 800;
    return 0;
}

void Demarrage::onLoad() {
    ConfigureJournal();
    EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("Form_Load"));
    EtatDuCommun.JournalAppli->IUPrint(2, QStringLiteral("démarrage de l'application"));

    const int format = FormatPourEcran(services().screenSize());
    if (format == 0) {
        services().msgBox(QStringLiteral("Vous devez vous mettre ou en 800/600 ou en 1024/768 pixels"),
                          vbOKOnly | vbCritical, QStringLiteral("Erreur de configuration ecran"));
        // Ends the program before any main window is created, so no main window load runs on an
        // unsupported screen.
        forms().endProgram();
        return;
    }
    // The main window's load carries the start; it makes itself FenetrePrincipale first.
    HistoBase* principale = format == 1024 ? static_cast<HistoBase*>(&forms().get<Histo>())
                                           : static_cast<HistoBase*>(&forms().get<Histo2>());
    if (forms().ended()) return;
    // The main window fills the screen.
    if (principale->isLoaded()) {
        // The state is set before the window is shown, and only if its load left it loaded.
        principale->setWindowState(2);
        principale->show();
    }
    unload();
}

}  // namespace mainwindow
