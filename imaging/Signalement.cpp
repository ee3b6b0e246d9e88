/*
 * Builds the sentences that report a failed launch, writes them to the trace, then shows them in a
 * box. The reasons are fragments without a final full stop, which TextePatientNonTransmis adds.
 * ProcedureTracee swaps the logger's current procedure for the length of a scope. Both the reports
 * and the swap use the shared JournalAppli, which must exist beforehand.
 */
#include "imaging/Signalement.h"

#include "common/programme/clsLogger.h"
#include "common/programme/EtatCommun.h"

namespace imaging {

QString RaisonEchecDemarrage(const QString& programme, platform::ui::StartResult resultat) {
    switch (resultat) {
        case platform::ui::StartResult::Started: return {};
        case platform::ui::StartResult::PathNotFound:
        case platform::ui::StartResult::FileNotFound:
            return QStringLiteral("le programme « ") + programme + QStringLiteral(" » est introuvable");
        // Leaves the switch for the general sentence below, which names no cause.
        case platform::ui::StartResult::Other: break;
    }
    return QStringLiteral("le programme « ") + programme + QStringLiteral(" » n'a pas pu être lancé");
}

QString RaisonFichierNonEcrit(const QString& nom) {
    return QStringLiteral("le fichier ") + nom + QStringLiteral(" n'a pas pu être écrit");
}

QString RaisonDossierIntrouvable(const QString& dossier) {
    return QStringLiteral("le dossier « ") + dossier + QStringLiteral(" » est introuvable");
}

QString TextePatientNonTransmis(const QString& entree, const QString& raison) {
    return QStringLiteral("Le patient n'a pas été transmis à ") + entree + QStringLiteral(" : ") + raison +
           QLatin1Char('.');
}

void SignalePatientNonTransmis(const QString& entree, const QString& raison) {
    SignaleImagerie(TextePatientNonTransmis(entree, raison));
}

void SignaleImagerie(const QString& texte) {
    common::EtatDuCommun.JournalAppli->IUPrint(1, texte);
    platform::ui::services().msgBox(texte, platform::ui::vbOKOnly | platform::ui::vbExclamation);
}

// The old name is read in the initialiser, before the body replaces it. Nested objects must end in
// reverse order, as local variables do, or the wrong name would be restored.
ProcedureTracee::ProcedureTracee(const QString& nom) : avant_(common::EtatDuCommun.JournalAppli->CurrentProcedure()) {
    common::EtatDuCommun.JournalAppli->CurrentProcedure(nom);
}

ProcedureTracee::~ProcedureTracee() { common::EtatDuCommun.JournalAppli->CurrentProcedure(avant_); }

}  // namespace imaging
