#include "common/documents/Aide.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"
#include "platform/ui/ShowFile.h"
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

namespace {

// The guide at its bookmark "debut", in the word processor.
bool OuvreGuide(GuideUtilisateur guide) {
    const QString chemin = CheminGuideUtilisateur(guide);
    if (!platform::fs::fileExists(chemin)) return signaleAbsente(QStringLiteral("Le guide de l'utilisateur"), chemin);
    platform::word::WordDocument doc;
    if (!doc.open(chemin)) {
        services().msgBox(doc.error(), platform::ui::vbOKOnly | platform::ui::vbExclamation, TitreAide);
        return false;
    }
    // Reading starts at "debut"; a guide that lost it opens at its top all the same.
    doc.selectBookmark(QStringLiteral("debut"));
    return doc.show();  // what could not show it has been told by the word processor layer
}

}  // namespace

bool OuvreAide(GuideUtilisateur guide) {
    if (EtatPraticien.PratWord) return OuvreGuide(guide);
    const QString page = CheminAideContenu();
    if (!platform::fs::fileExists(page)) return signaleAbsente(QStringLiteral("L'aide"), page);
    QString pourquoi;
    const platform::ui::ShowOutcome r =
        platform::ui::showFile(platform::fs::nativePath(page), platform::ui::ShowKind::Page, &pourquoi);
    if (r == platform::ui::ShowOutcome::Shown) return true;
    // No browser on this workstation (or one that would open a terminal): the guide, in the word processor.
    if (r == platform::ui::ShowOutcome::NoProgram) return OuvreGuide(guide);
    services().msgBox(QStringLiteral("Impossible d'afficher l'aide « %1 » : %2.").arg(page, pourquoi),
                      platform::ui::vbOKOnly | platform::ui::vbExclamation, TitreAide);
    return false;
}

}  // namespace common
