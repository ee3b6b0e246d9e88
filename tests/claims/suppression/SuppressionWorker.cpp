// A second workstation deleting a claim on the same data folder (MOLVEX_ROOT comes from the caller):
//   <claim number> <practitioner>   asks the service to delete it, then deletes it here.
// Prints "supprimée" or "refusée", then each message shown, one a line. Exit code 0 when done, 2 on a
// database error or an unexpected message box (its text on standard error).
#include "claims/SuppressionFSE.h"
#include "common/Globals.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/db/DbError.h"
#include "platform/ui/ScriptedServices.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    CheminProgramme = QStringLiteral("C:\\Molvex");
    CheminDonnees = QStringLiteral("C:\\Molvex");
    CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    CheminXml = QStringLiteral("C:\\Molvex\\Xml");
    const QString numero = QString::fromLatin1(argv[1]);
    const QString prat = QString::fromLatin1(argv[2]);
    platform::claims::ClaimsContext contexte;
    contexte.cheminDonnees = CheminDonnees;
    contexte.cheminXml = CheminXml;
    contexte.cheminFichiers = CheminFichiers;
    contexte.pratEnCours = [prat] { return prat; };
    platform::claims::setClaimsContext(contexte);
    int sortie = 0;
    platform::ui::ScriptedServices services;
    services.setFailureHandler([&](const QString& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m));
        sortie = 2;
    });
    platform::ui::setServices(&services);
    services.expectMsgBox(QStringLiteral("Suppression de la FSE effectuée avec succès !"));
    try {
        const auto ids = LitIdentifiantsFSE(prat);
        if (!ids) return 1;
        const bool fait = Supprimer_FSE(numero, ids->nossordre, ids->numFact, prat);
        std::printf("%s\n", fait ? "supprimée" : "refusée");
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 2;
    }
    for (const auto& b : services.shownBoxes()) std::printf("%s\n", qPrintable(b.text));
    services.verify();
    platform::ui::setServices(nullptr);
    return sortie;
}
