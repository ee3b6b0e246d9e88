/*
 * Starts the outside text program from the program folder and, when it does not start, tells the
 * user why in one box that quotes the path tried.
 */
#include "common/documents/TexteExterieur.h"

#include "common/programme/Globals.h"
#include "platform/ui/Services.h"

namespace common {

using platform::ui::StartResult;

bool LanceTexteExterieur(const QString& argument) {
    const QString programme = EtatChemins.CheminProgramme + QStringLiteral("\\TTexte.exe");
    const StartResult r = platform::ui::services().startProgram(
        platform::ui::ProgramStart{programme, {argument}, QString(), platform::ui::WindowStyle::Normal});
    // Started means only that the launch succeeded; how the program ends is not known here.
    if (r == StartResult::Started) return true;
    // Only the two missing-path results are told apart; any other failure is worded as a refusal
    // by the workstation. Each wording must read on from « n'a pas pu être lancé : » in the box
    // below.
    const QString pourquoi = r == StartResult::FileNotFound   ? QStringLiteral("le fichier est introuvable")
                             : r == StartResult::PathNotFound ? QStringLiteral("son dossier est introuvable")
                                                              : QStringLiteral("le poste a refusé de le démarrer");
    platform::ui::services().msgBox(
        QStringLiteral("Le programme de traitement de texte « %1 » n'a pas pu être lancé : %2.\nRien n'a été fait.\n\n"
                       "Ce programme sert au praticien qui ne travaille pas avec le traitement de texte. Pour que "
                       "ses documents se fassent dans le traitement de texte, cochez « Le Praticien possède Word 97 "
                       "au minimum » dans Utilitaires > Paramètrage Praticien > Standard.")
            .arg(programme, pourquoi),
        platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Message Molvex"));
    return false;
}

}  // namespace common
