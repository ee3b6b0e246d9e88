/*
 * Prepares the folders for a patient's documents from the top down: the Word folder must already
 * be there, then come the patient's folder and the one for the kind of document. The paths start
 * from the shared EtatChemins, which has to be filled before the call. Failures leave as DbError
 * although no database is involved, so the handlers that tell database errors tell these too.
 */
#include "common/donnees/DossiersPatient.h"

#include "common/programme/Globals.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"

namespace common {

using platform::db::DbError;
namespace fs = platform::fs;

namespace {

const QString kSource = QStringLiteral("Molvex");

DbError erreurChemin(const QString& chemin) {
    return DbError(76, QStringLiteral("Chemin d'accès introuvable : « %1 ».").arg(chemin), kSource);
}

// A folder that already exists is accepted as it is, which lets the same document kind be asked
// for again and again.
void creeDossier(const QString& chemin) {
    if (!fs::folderExists(chemin) && !fs::makeFolder(chemin))
        throw DbError(
            75,
            QStringLiteral("Erreur d'accès au chemin ou au fichier : le dossier « %1 » ne peut pas être créé.")
                .arg(chemin),
            kSource);
}

}  // namespace

QString CreeDossierDocument(const QString& typeDocument, const QString& numPatient) {
    const QString word = EtatChemins.CheminDonnees + QStringLiteral("\\Word");
    QString dossierPatient;
    // This test comes before anything is written to disk. The empty number is refused on its own,
    // so that it can't end up meaning the Word folder itself.
    if (!fs::childPath(word, numPatient, &dossierPatient) || numPatient.isEmpty())
        throw DbError(
            52, QStringLiteral("Le numéro de patient « %1 » ne peut pas servir de nom de dossier.").arg(numPatient),
            kSource);
    // Word is never created here: its absence is reported as error 76 instead of starting a new
    // tree under a wrong data root.
    if (!fs::folderExists(word)) throw erreurChemin(word);

    if (!fs::folderExists(dossierPatient)) {
        creeDossier(dossierPatient);
        const QString marque = EtatChemins.CheminImpression + QStringLiteral("\\Existe.txt");
        if (!fs::fileExists(marque))
            throw DbError(53, QStringLiteral("Fichier « %1 » introuvable.").arg(marque), kSource);
        if (!fs::copyFile(marque, dossierPatient + QStringLiteral("\\Existe.txt")))
            throw DbError(
                75,
                QStringLiteral("Erreur d'accès au chemin ou au fichier : « %1 » ne peut pas être copié.").arg(marque),
                kSource);
    }

    QString sousDossier;
    if (typeDocument == QLatin1String("DEVIS"))
        sousDossier = QStringLiteral("Devis");
    else if (typeDocument == QLatin1String("ORDONNANCE"))
        sousDossier = QStringLiteral("Ordonnance");
    else if (typeDocument == QLatin1String("RELANCE"))
        sousDossier = QStringLiteral("Relance");
    else if (typeDocument == QLatin1String("FACTURE"))
        sousDossier = QStringLiteral("Facture");
    else if (typeDocument == QLatin1String("COURRIER"))
        sousDossier = QStringLiteral("Courrier");
    else
        return QString();

    // For patient "12" and "FACTURE" the result ends in "\Word\12\Facture\", ready for a file name
    // to be appended.
    const QString dossier = dossierPatient + QLatin1Char('\\') + sousDossier;
    creeDossier(dossier);
    return dossier + QLatin1Char('\\');
}

}  // namespace common
