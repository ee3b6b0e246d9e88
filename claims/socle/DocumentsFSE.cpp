/*
 * Ends a claims document in a fixed order, save, print, then success message, where a failed stage
 * stops the next ones and gives false.
 */
#include "claims/socle/DocumentsFSE.h"
#include "common/documents/NomsDates.h"

#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

#include <QDir>
#include <QFile>

using namespace platform::ui;

namespace claims {

using common::EtatChemins;

// Always false, so that a caller can tell the user and leave in a single return.
bool EchecDocumentFSE(const QString& quoi, const QString& pourquoi) {
    setScreenMousePointer(vbDefault);
    services().msgBox(QStringLiteral("Impossible d'imprimer %1 :\n%2").arg(quoi, pourquoi), vbOKOnly | vbExclamation);
    return false;
}

bool EnregistreEtImprimeFSE(platform::word::WordDocument& doc, const QString& prefixe, const QString& quoi) {
    QString erreur;
    // An empty name means that the save failed: nothing is printed, and erreur holds the reason
    // shown.
    if (common::EnregistreDocumentDate(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Word"), prefixe, &erreur)
            .isEmpty())
        return EchecDocumentFSE(quoi, erreur);
    const bool imprime = doc.printOut();  // a failure is told by the word layer
    // The document is closed whether or not it was printed, hence the result kept in a variable
    // first.
    doc.close();
    setScreenMousePointer(vbDefault);
    return imprime;
}

void AfficheSuccesFSE() {
    setScreenMousePointer(vbDefault);
    services().msgBox(QStringLiteral("Opération effectuée avec succés !"), vbOKOnly, QStringLiteral("Message"));
}

bool TermineDocumentFSE(platform::word::WordDocument& doc, const QString& prefixe, const QString& quoi) {
    if (!EnregistreEtImprimeFSE(doc, prefixe, quoi)) return false;
    AfficheSuccesFSE();
    return true;
}

}  // namespace claims
