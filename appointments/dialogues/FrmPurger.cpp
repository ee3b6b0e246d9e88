/*
 * Asks for a date and an archive name, has EnregistrePurge move the old appointments there, then
 * makes the user leave the program. ouvre must have set the practitioner before Command1_Click
 * runs, since that number is passed to the purge. A cancelled file choice or a database error
 * closes the dialog without going on to FrmQuit; only a completed purge shows it.
 */
#include "appointments/dialogues/FrmPurger.h"

#include "appointments/Purge.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

namespace appointments {

using common::EtatChemins;

using namespace platform::ui;

FrmPurger::FrmPurger() : Form(QStringLiteral("FrmPurger"), QStringLiteral(" Purger"), 6000, 2900) {
    build({{Label1, "Label1",
            QStringLiteral("Attention, tous vos rendez-vous antérieurs à la date saisie disparaîtront."), 120, 120,
            5760, 255},
           {Label2, "Label2", QStringLiteral("Êtes-vous sûr(e) de vouloir purger votre carnet de rendez-vous ?"), 120,
            480, 5760, 255},
           {Label3, "Label3", QStringLiteral("Purger jusqu'au"), 1200, 1080, 1500, 255},
           {DateFinPurge, "DateFinPurge", QString(), 2760, 1040, 1400, 315},
           {Command1, "Command1", QStringLiteral("&Sauver"), 1560, 1920, 1215, 495},
           {BtnAnnuler, "BtnAnnuler", QStringLiteral("&Annuler"), 3120, 1920, 1215, 495}});
    DateFinPurge->setPromptChar(QStringLiteral("_"));
    DateFinPurge->setMask(QStringLiteral("##/##/####"));
    Command1->setDefault(true);
    BtnAnnuler->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(Command1, &Control::click, this, [this] { Command1_Click(); });
    connect(BtnAnnuler, &Control::click, this, [this] { BtnAnnuler_Click(); });
}

void FrmPurger::Command1_Click() {
    // The mask accepts digits that form no real date, such as 31/02/2024, so the validity test
    // below is needed before anything else happens.
    const QDate jusquau = carnet::LitDateSaisie(DateFinPurge->text());
    if (!jusquau.isValid()) {
        services().msgBox(QStringLiteral("La date saisie n'est pas valide !"), vbOKOnly | vbCritical,
                          QStringLiteral("Erreur de saisie"));
        DateFinPurge->setFocus();
        return;
    }
    // Only the folder proposed to the file chooser; the user may choose another.
    const QString dossier = EtatChemins.CheminFichiers + QStringLiteral("\\Purge");
    QString archive;
    // Repeats until the chosen name is not in use. An empty name means the choice was cancelled
    // and ends the whole purge, not just this round.
    for (;;) {
        archive =
            services().chooseSaveFile(QStringLiteral("Enregistrer sous ..."), dossier, QStringLiteral("(*.mdb)|*.mdb"));
        if (archive.isEmpty()) {
            unload();
            return;
        }
        if (!platform::fs::fileExists(archive)) break;
        services().msgBox(QStringLiteral("Le fichier spécifié existe déjà, veuillez le changer"), vbOKOnly,
                          QStringLiteral("Enregistrer sous ..."));
    }
    try {
        // Declared inside the try block so that it is destroyed before the catch block runs; the
        // error message is therefore shown without the hourglass.
        HourglassGuard sablier;
        carnet::EnregistrePurge(jusquau, numPraticien_, archive);
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("La purge n'a pas été faite : aucun rendez-vous n'a été déplacé.\n") +
                              common::TexteErreurBase(e),
                          vbOKOnly | vbExclamation, QStringLiteral("Purge"));
        unload();
        return;
    }
    unload();
    // Modal, so the user must deal with FrmQuit before returning to the other windows.
    form<FrmQuit>().show(vbModal);
}

void FrmPurger::BtnAnnuler_Click() { unload(); }

FrmQuit::FrmQuit() : Form(QStringLiteral("FrmQuit"), QStringLiteral(" Quitter"), 4800, 1800) {
    build({{Label1, "Label1",
            QStringLiteral("Vous devez quitter le carnet de rendez-vous pour que les nouveaux paramètres soient pris "
                           "en compte"),
            240, 180, 4320, 735},
           {Command1, "Command1", QStringLiteral("Quitter"), 1800, 1080, 1215, 495}});
    Label1->setAlignment(vbCenter);
    Command1->setDefault(true);
    // Enter and Escape both trigger the single button, so either key ends the program.
    Command1->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    connect(Command1, &Control::click, this, [this] { Command1_Click(); });
}

// Uses the registry this form belongs to, and falls back to the global one when it has none.
void FrmQuit::Command1_Click() { (registry() ? *registry() : forms()).endProgram(0); }

// Only a close from the window's control menu, such as Alt+F4, is refused; other unload modes pass
// through, so this method does not block the end of the program.
void FrmQuit::onQueryUnload(int& cancel, int unloadMode) {
    // No close box: only "Quitter" leaves.
    if (unloadMode == vbFormControlMenu) cancel = 1;
}

}  // namespace appointments
