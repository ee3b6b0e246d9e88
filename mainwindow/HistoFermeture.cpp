// The end of Molvex: the quit operation (question, practitioner kept for the next start, copy of the
// workstation's databases, last trace line, end), the close events of the main window, and the
// backup and restore items of the menu "M&enu".
#include "mainwindow/HistoBase.h"
#include "mainwindow/Passation.h"
#include "mainwindow/Sauvegarde.h"

#include "common/donnees/Erreurs.h"
#include "common/programme/clsLogger.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace platform::ui;

namespace mainwindow {

using common::EtatDuCommun;

namespace {

// The date of the last backup, recorded before the backup program starts.
void noteSauvegarde() {
    if (!NoteDerniereSauvegarde()) {
        EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("menuSauvegarde_Click"));
        EtatDuCommun.JournalAppli->IUPrint(1, QStringLiteral("date de la dernière sauvegarde non enregistrée"));
    }
}

}  // namespace

void HistoBase::QuitterClick() {
    if (!SortieConfirmee &&
        services().msgBox(QStringLiteral("Ok pour quitter? N'oubliez pas de faire votre sauvegarde journalière!!"),
                          vbYesNo, QStringLiteral("MOLVEX")) != vbYes)
        return;
    // The next start reopens this practitioner; a practice file that cannot be written does not keep
    // the program from ending.
    try {
        RetientPraticienCabinet(common::session().codePraticien);
    } catch (const std::exception& e) {
        TraceEchec(QStringLiteral("Quitter_Click"), e);
    }
    CopieBasesPoste();
    EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("Form_Unload"));
    if (estEcran800())
        EtatDuCommun.JournalAppli->IUPrint(1, QStringLiteral("Exiting"));
    else
        EtatDuCommun.JournalAppli->IUPrint(2, QStringLiteral("fin de l'application"));
    EtatDuCommun.JournalAppli->StopLogging();
    EtatDuCommun.JournalAppli.reset();
    forms().endProgram();
}

void HistoBase::onQueryUnload(int& cancel, int unloadMode) {
    if (unloadMode == vbAppWindows) {
        services().msgBox(QStringLiteral("L'Application ") +
                              QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                              QStringLiteral(" est encore active !!! Quittez l'application avant de quitter Windows"),
                          vbCritical | vbOKOnly, QStringLiteral("Molvex"));
        cancel = 1;
    } else if (unloadMode == vbFormControlMenu) {
        if (services().msgBox(
                QStringLiteral("Ok pour quitter ? N'oubliez pas de faire votre sauvegarde journalière !! "),
                vbYesNo | vbQuestion, QStringLiteral("MOLVEX")) == vbYes)
            SortieConfirmee = true;
        else
            cancel = 1;
    }
}

void HistoBase::onUnload(int& cancel) {
    QuitterClick();
    // Answered No (a close from code or from the task list): the main window stays, and with it the
    // program, rather than a program running on without its main window.
    if (isLoaded() && !forms().ended()) cancel = 1;
}

void HistoBase::MenuQuitterEnSauvegardantClick() {
    noteSauvegarde();
    LanceProgrammePoste(QStringLiteral("SauvMolvex.exe"));
    forms().endProgram();
}

void HistoBase::menuSauvegardeClick() {
    noteSauvegarde();
    LanceProgrammePoste(QStringLiteral("SauvMolvex.exe"));
}

void HistoBase::menuRestaurerClick() {
    if (services().msgBox(
            QStringLiteral("Attention vos données actuelles vont être remplacées !\nVoulez-vous continuer ?"), vbYesNo,
            QStringLiteral("Attention")) != vbYes)
        return;
    LanceProgrammePoste(QStringLiteral("RestaureMolvex.exe"));
    forms().endProgram();
}

void HistoBase::menuREstaureMesDocClick() { LanceProgrammePoste(QStringLiteral("RestaureMolvexMesDoc.exe")); }

void HistoBase::menuSauvParamClick() { LanceProgrammePoste(QStringLiteral("SauvegardeKORSA.exe")); }

}  // namespace mainwindow
