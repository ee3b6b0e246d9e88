#include "common/documents/Aide.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

namespace common {

using platform::ui::services;

namespace {

const QString TitreAide = QStringLiteral("Aide");

bool signaleAbsente(const QString& quoi, const QString& chemin) {
    services().msgBox(QStringLiteral("%1 « %2 » est introuvable.\nCe document est livré avec le programme : "
                                     "relancez l'installation de Molvex sur ce poste pour le remettre en place.")
                          .arg(quoi, chemin),
                      platform::ui::vbOKOnly | platform::ui::vbExclamation, TitreAide);
    return false;
}

}  // namespace

QString CheminGuideUtilisateur(GuideUtilisateur guide) {
    return platform::word::docxName(EtatChemins.CheminProgramme +
                                    (guide == GuideUtilisateur::Molvex
                                         ? QStringLiteral("\\Fichiers\\DocUtilisateurMolvex.doc")
                                         : QStringLiteral("\\Fichiers\\DocUtilisateurPlanBouche.doc")));
}

QString CheminAideContenu() { return EtatChemins.CheminProgramme + QStringLiteral("\\Aide\\Molvex.html"); }

bool OuvreAide(GuideUtilisateur guide) {
    if (EtatPraticien.PratWord) {
        const QString chemin = CheminGuideUtilisateur(guide);
        if (!platform::fs::fileExists(chemin)) return signaleAbsente(QStringLiteral("Le guide de l'utilisateur"), chemin);
        platform::word::WordDocument doc;
        if (!doc.open(chemin)) {
            services().msgBox(doc.error(), platform::ui::vbOKOnly | platform::ui::vbExclamation, TitreAide);
            return false;
        }
        // Reading starts at "debut"; a guide that lost it opens at its top all the same.
        doc.selectBookmark(QStringLiteral("debut"));
        return doc.show();  // a desktop that cannot show it has been told by the word processor layer
    }
    const QString page = CheminAideContenu();
    if (!platform::fs::fileExists(page)) return signaleAbsente(QStringLiteral("L'aide"), page);
    if (!services().startProgram(QStringLiteral("xdg-open"), {platform::fs::nativePath(page)})) {
        services().msgBox(QStringLiteral("Impossible d'afficher l'aide « %1 » : aucun programme de ce poste ne sait "
                                         "l'ouvrir.")
                              .arg(page),
                          platform::ui::vbOKOnly | platform::ui::vbExclamation, TitreAide);
        return false;
    }
    return true;
}

}  // namespace common
