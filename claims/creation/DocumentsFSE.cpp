/*
 * Carries a claim document from file name to printer and tells the user how it ended.
 * TermineDocumentFSE runs the chain: EnregistreEtImprimeFSE asks NomDocumentFSE for a name, saves
 * under it, prints and closes, and the success message follows only if both the save and the print
 * worked. A failed save goes through EchecDocumentFSE, whose constant false is handed straight
 * back as the result.
 */
#include "claims/creation/DocumentsFSE.h"

#include "common/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

#include <QDir>
#include <QFile>

using namespace platform::ui;

namespace claims {

using common::CheminProgramme;

QString NomDocumentFSE(const QString& prefixe) {
    const QString dossier = CheminProgramme + QStringLiteral("\\Word");
    QDir().mkpath(platform::fs::nativePath(dossier));
    // The clock is read once, so the date and the time in the name belong to the same instant,
    // even around midnight.
    const QDateTime quand = services().now();
    const QString base = dossier + u'\\' + prefixe + quand.toString(QStringLiteral("ddMMyyyy")) +
                         quand.toString(QStringLiteral("hhmmss"));
    for (int n = 1;; ++n) {
        const QString nom = base + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".doc");
        // Creating the file only when it is not there yet takes the name for this document alone.
        QFile f(platform::fs::nativePath(platform::word::docxName(nom)));
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return nom;
        // Without this exit the loop would never end in a folder that refuses new files, since no
        // suffix would help.
        if (!f.exists()) return nom;  // a folder that cannot be written: the save will say so
    }
}

bool EchecDocumentFSE(const QString& quoi, const QString& pourquoi) {
    setScreenMousePointer(vbDefault);
    services().msgBox(QStringLiteral("Impossible d'imprimer %1 :\n%2").arg(quoi, pourquoi), vbOKOnly | vbExclamation);
    return false;
}

bool EnregistreEtImprimeFSE(platform::word::WordDocument& doc, const QString& prefixe, const QString& quoi) {
    const QString nom = NomDocumentFSE(prefixe);
    if (!doc.saveAs(nom)) {
        // The empty file that took the name has to go, under the same docxName path that
        // NomDocumentFSE created.
        QFile::remove(platform::fs::nativePath(platform::word::docxName(nom)));
        return EchecDocumentFSE(quoi, doc.error());
    }
    const bool imprime = doc.printOut();  // a failure is told by the word layer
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
