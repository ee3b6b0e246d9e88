/*
 * Gives the acts of a care sheet their letter and turns the outcome into a message and a yes or
 * no. EnregistreValidationFeuille does the writing and describes what it found in a
 * ValidationFeuille; the function then tests the refusals one after the other, each ending with
 * false. Only a sheet that passes them all updates the letter held in the shared
 * EtatDesFeuillesSoins.
 */
#include "claims/feuilles/ValidationFeuille.h"

#include "claims/feuilles/FeuilleSoins.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/PatientOuvert.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "claims/socle/Etat.h"

#include <QStringList>

using namespace platform::ui;
namespace claims {

using platform::db::DbError;

bool ValideFeuilleEtSignale(const QString& feuille, std::optional<common::NumeroPatient> patient,
                            const std::vector<long long>& actes) {
    ValidationFeuille v;
    // Without a patient number nothing is attempted, and this flag alone leads to the refusal
    // below. With one, the call's result replaces v entirely.
    v.patientAbsent = !patient;
    if (patient) {
        HourglassGuard sablier;
        try {
            v = EnregistreValidationFeuille(*patient, actes);
        } catch (const DbError& e) {
            // The hourglass guard is still in scope here, so the pointer is reset by hand before a
            // message box opens.
            setScreenMousePointer(vbDefault);
            // True means the error came from a vanished patient, and the general failure message
            // is skipped.
            if (common::SignaleSiPatientDisparu(e)) return false;
            services().msgBox(QStringLiteral("La ") + feuille +
                                  QStringLiteral(" n'a pas été validée : rien n'a été enregistré.\n") + e.description(),
                              vbOKOnly | vbCritical, QStringLiteral("Erreur"));
            return false;
        }
    }
    // The same flag has two causes, told apart by whether the caller gave a number.
    if (v.patientAbsent && patient) {
        // Deleted on another workstation since the sheet was filled.
        common::SignalePatientDisparu(*patient);
        return false;
    }
    if (v.patientAbsent) {
        services().msgBox(QStringLiteral("Le patient de cette ") + feuille +
                              QStringLiteral(" n'a pas de fiche : la feuille n'a pas été validée et rien n'a été "
                                             "enregistré."),
                          vbOKOnly | vbCritical, QStringLiteral("Action Impossible"));
        return false;
    }
    // Tested before the letter is stored, so a refused sheet leaves the letter in progress as it
    // was.
    if (!v.actesDejaValides.empty()) {
        QStringList n;
        for (long long a : v.actesDejaValides) n << QString::number(a);
        services().msgBox(QStringLiteral("Ces actes ont été validés sur un autre poste depuis l'ouverture de la ") +
                              feuille + QStringLiteral(" : n° ") + n.join(QStringLiteral(", ")) +
                              QStringLiteral(".\nLa ") + feuille +
                              QStringLiteral(" n'a pas été validée et rien n'a été enregistré : fermez-la et "
                                             "ouvrez-la de nouveau."),
                          vbOKOnly | vbExclamation, QStringLiteral("Action Impossible"));
        return false;
    }
    EtatDesFeuillesSoins.LettreFeuilleSoins = v.lettre;
    // Deleted acts do not refuse the sheet: the user is warned and the result stays true.
    if (!v.actesAbsents.empty()) {
        QStringList n;
        for (long long a : v.actesAbsents) n << QString::number(a);
        services().msgBox(QStringLiteral("Ces actes ont été supprimés depuis l'ouverture de la feuille et n'ont pas "
                                         "été validés : n° ") +
                              n.join(QStringLiteral(", ")),
                          vbOKOnly | vbExclamation, QStringLiteral("Attention"));
    }
    return true;
}

}  // namespace claims
