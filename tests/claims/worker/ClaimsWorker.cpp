// A second workstation on the same data folder (MOLVEX_ROOT comes from the caller):
//   validate <patient> <act>...     one care-sheet validation per act, printing each letter drawn;
//   fse <practitioner> <patient>... one electronic claim per patient for that practitioner ("02"),
//                                   without card image, printing each creation's result;
//   poste <data root> <practitioner> <patient>...
//                                   the same from a workstation of its own data root, so of its own
//                                   claims service (as each workstation of a practice on a server),
//                                   then sends the practitioner's claims, printing "envoi" and the flag;
//   entente <patient> <n>           n prior-agreement comments "Entente : poste 2 <i>" with their
//                                   history rows, printing each comment's key;
//   supprime <claim> <practitioner> asks the service to delete the claim, then deletes it here,
//                                   printing "supprimée" or "refusée", then each message shown.
// One line per result on standard output. Exit code 0 when done, 2 on a database error or an
// unexpected message (its text on standard error).
#include "claims/creation/CreationFSE.h"
#include "common/donnees/Bases.h"
#include "claims/feuilles/DemandeEntente.h"
#include "claims/feuilles/FeuilleSoins.h"
#include "claims/historique/SuppressionFSE.h"
#include "claims/socle/NumerotationService.h"
#include "claims/transmission/EnvoiFSE.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/db/DbError.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/NumeroPatient.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using common::EtatChemins;

namespace {

// The claims work of this workstation, for practitioner `prat`.
void contexteFSE(const QString& prat) {
    platform::claims::ClaimsContext contexte;
    contexte.cheminDonnees = EtatChemins.CheminDonnees;
    contexte.cheminXml = EtatChemins.CheminXml;
    contexte.cheminFichiers = EtatChemins.CheminFichiers;
    contexte.pratEnCours = [prat] { return prat; };
    contexte.numbering = claims::NumeroteServiceFSE;  // as the main window gives it
    platform::claims::setClaimsContext(contexte);
    common::sessionModifiable().codePraticien = prat;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    EtatChemins.CheminXml = QStringLiteral("C:\\Molvex\\Xml");
    int sortie = 0;
    platform::ui::ScriptedServices services;
    services.setFailureHandler([&](const QString& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m));
        sortie = 2;
    });
    platform::ui::setServices(&services);
    try {
        if (std::strcmp(argv[1], "fse") == 0) {
            const QString prat = QString::fromLatin1(argv[2]);
            contexteFSE(prat);
            for (int i = 3; i < argc; ++i) {
                std::printf("%d\n", claims::CreeFSE(*testsupport::LitNumeroPatientTest(QString::fromLatin1(argv[i])),
                                                    prat, {}, false));
                std::fflush(stdout);
            }
        } else if (std::strcmp(argv[1], "poste") == 0) {
            if (argc < 4) return 1;
            EtatChemins.CheminDonnees = QString::fromLocal8Bit(argv[2]);
            const QString prat = QString::fromLatin1(argv[3]);
            contexteFSE(prat);
            for (int i = 4; i < argc; ++i) {
                std::printf("%d\n", claims::CreeFSE(*testsupport::LitNumeroPatientTest(QString::fromLatin1(argv[i])),
                                                    prat, {}, false));
                std::fflush(stdout);
            }
            long long code = 0;
            std::printf("envoi %d\n", claims::Envoyer_FSE(prat, code) ? 1 : 0);
        } else if (std::strcmp(argv[1], "entente") == 0) {
            if (argc < 4) return 1;
            for (int i = 0; i < std::atoi(argv[3]); ++i) {
                std::printf("%lld\n", claims::EnregistreCommentaireEntente(
                                          *testsupport::LitNumeroPatientTest(QString::fromLatin1(argv[2])), 1,
                                          QStringLiteral("Entente : poste 2 %1").arg(i), services.now(), true));
                std::fflush(stdout);
            }
        } else if (std::strcmp(argv[1], "supprime") == 0) {
            if (argc < 4) return 1;
            const QString numero = QString::fromLatin1(argv[2]);
            const QString prat = QString::fromLatin1(argv[3]);
            contexteFSE(prat);
            services.expectMsgBox(QStringLiteral("Suppression de la FSE effectuée avec succès !"));
            const auto ids = claims::LitIdentifiantsFSE(prat);
            if (!ids) return 1;
            const bool fait = claims::Supprimer_FSE(numero, ids->nossordre, ids->numFact, prat);
            std::printf("%s\n", fait ? "supprimée" : "refusée");
            for (const auto& b : services.shownBoxes()) std::printf("%s\n", qPrintable(b.text));
            services.verify();
        } else {
            const common::NumeroPatient patient = *testsupport::LitNumeroPatientTest(QString::fromLatin1(argv[2]));
            for (int i = 3; i < argc; ++i) {
                const claims::ValidationFeuille v = claims::EnregistreValidationFeuille(patient, {std::atoll(argv[i])});
                std::printf("%s\n", qPrintable(v.lettre));
                std::fflush(stdout);
            }
        }
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        sortie = 2;
    }
    platform::ui::setServices(nullptr);
    return sortie;
}
