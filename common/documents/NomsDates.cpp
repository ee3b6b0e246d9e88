/*
 * Claims dated file names by creating the file itself, saves documents over them, and tells
 * whether a path names one of a list of files. EnregistreDocumentDate gets its path from
 * CreeFichierDate, which leaves an empty file there, and removes that file when the save fails.
 * FichierParmi stands apart and compares paths by a common key.
 */
#include "common/documents/NomsDates.h"

#include "common/donnees/Erreurs.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace common {

QString CreeFichierDate(const QString& dossier, const QString& prefixe, const QString& extension) {
    // Date and time come from this one value, so a name made around midnight cannot join one day's
    // date to the next day's time.
    const QDateTime maintenant = platform::ui::services().now();
    const QString base = prefixe + maintenant.date().toString(QStringLiteral("ddMMyyyy")) +
                         maintenant.time().toString(QStringLiteral("HHmmss"));
    QString dossierFinal = dossier;
    while (dossierFinal.endsWith(QLatin1Char('\\'))) dossierFinal.chop(1);
    // Enough for every document of one second on every workstation of a practice.
    constexpr int kEssais = 1000;
    for (int n = 1; n <= kEssais; ++n) {
        // A word-processor document is a .docx file (the one rule for document names).
        const QString nom =
            platform::word::docxName(base + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + extension);
        QString chemin;
        if (!platform::fs::childPath(dossierFinal, nom, &chemin))
            throw Erreurs::AppelProcedureIncorrect(QStringLiteral("Le nom de fichier « %1 » n'est pas valide.").arg(nom));
        if (platform::fs::createNewFile(chemin)) return chemin;
        // The creation failed: if something already bears this name, the loop goes on to the next
        // suffix; if nothing does, the folder itself refuses and the search stops at once.
        if (!platform::fs::fileExists(chemin) && !platform::fs::folderExists(chemin))
            throw Erreurs::AppelProcedureIncorrect(
                QStringLiteral("Le fichier « %1 » n'a pas pu être créé dans le dossier « %2 ».").arg(nom, dossier));
    }
    throw Erreurs::AppelProcedureIncorrect(
        QStringLiteral("Aucun nom libre pour « %1%2 » dans le dossier « %3 ».").arg(base, extension, dossier));
}

namespace {
QString cleFichier(const QString& chemin) {
    const QFileInfo f(platform::fs::nativePath(platform::word::docxName(chemin)));
    // canonicalFilePath is empty for a file that does not exist, which would make all absent files
    // alike; those get their cleaned absolute path instead.
    const QString c = f.exists() ? f.canonicalFilePath() : QDir::cleanPath(f.absoluteFilePath());
    // Composed and decomposed accents, and capitals and small letters, give the same key.
    return c.normalized(QString::NormalizationForm_C).toCaseFolded();
}
}  // namespace

bool FichierParmi(const QString& chemin, const QStringList& fichiers) {
    const QString cle = cleFichier(chemin);
    for (const QString& f : fichiers)
        if (cleFichier(f) == cle) return true;
    return false;
}

QString EnregistreDocumentDate(platform::word::WordDocument& doc, const QString& dossier, const QString& prefixe,
                               QString* erreur) {
    QString chemin;
    try {
        chemin = CreeFichierDate(dossier, prefixe, QStringLiteral(".doc"));
    } catch (const platform::db::DbError& e) {
        if (erreur) *erreur = e.description();
        return QString();
    }
    if (doc.saveAs(chemin)) return chemin;
    if (erreur) *erreur = doc.error();
    platform::fs::removeFile(chemin);  // the name taken for it, still empty
    return QString();
}

}  // namespace common
