#include "mainwindow/Sauvegarde.h"
#include "common/donnees/Bases.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"

namespace mainwindow {

using common::EtatChemins;

using platform::db::Database;

QStringList BasesCopieSortie() {
    return {QStringLiteral("ParamCouleurs.mdb"),      QStringLiteral("Acteseffectues.mdb"),
            QStringLiteral("ChangePatient.mdb"),      QStringLiteral("CouleurActe.mdb"),
            QStringLiteral("Fipreference.mdb"),       QStringLiteral("ImpRec.mdb"),
            QStringLiteral("Impression.mdb"),         QStringLiteral("ImpressionMolvex.mdb"),
            QStringLiteral("ImpressionPatients.mdb"), QStringLiteral("ImprimeHisto.mdb"),
            QStringLiteral("PreferencesKORSA.mdb")};
}

QString DossierCopieSortie() { return QStringLiteral("c:\\MolvexKorsa\\Impression"); }

int CopieBasesPoste() {
    int copies = 0;
    const QString source = EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\");
    const QString cible = DossierCopieSortie() + QLatin1Char('\\');
    if (EtatChemins.CheminProgramme.isEmpty() || !platform::fs::folderExists(DossierCopieSortie())) return 0;
    for (const QString& nom : BasesCopieSortie()) {
        try {
            if (!Database::exists(source + nom)) continue;
            // A database still open in this program is closed first, so that the copy is whole; one on the
            // practice's server is written into the copy's file.
            if (platform::db::copyDatabaseAsFile(source + nom, platform::fs::nativePath(cible + nom))) ++copies;
        } catch (...) {
            // Skipped: the quit goes on.
        }
    }
    return copies;
}

bool NoteDerniereSauvegarde() {
    try {
        Database db(common::Bases::LastSave());
        // The date of the last backup, a mark the backup sets: no value a window shows written back.
        const platform::db::WriteWithoutComparison sansComparaisonDateSauvegarde(
            platform::db::NoComparisonNeeded::NotShown, {QStringLiteral("DerniereSauvegarde")});
        platform::db::Recordset rs = db.openRecordset(QStringLiteral("select * from DerniereSauvegarde"));
        if (rs.eof()) return false;
        rs.edit();
        rs.setField(QStringLiteral("DateDerniereSauv"),
                    platform::ui::services().now().date().toString(QStringLiteral("dd/MM/yyyy")));
        rs.update();
        return true;
    } catch (...) {
        return false;
    }
}

QString ProgrammePoste(const QString& nomProgramme) {
    if (EtatChemins.CheminProgramme.isEmpty()) return QString();
    QString chemin;
    if (!platform::fs::childPath(EtatChemins.CheminProgramme, nomProgramme, &chemin)) return QString();
    if (platform::fs::fileExists(chemin)) return chemin;
    const bool exe = nomProgramme.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
    if (exe) {
        const QString sansExtension = chemin.left(chemin.size() - 4);
        if (platform::fs::fileExists(sansExtension)) return sansExtension;
    }
    // Not copied into the program folder: the programs of this installation sit beside the running one.
    const QString aCote = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                          (exe ? nomProgramme.left(nomProgramme.size() - 4) : nomProgramme);
    if (QFileInfo(aCote).isFile() && QFileInfo(aCote).isExecutable()) return aCote;
    return QString();
}

bool LanceProgrammePoste(const QString& nomProgramme) {
    QString chemin = ProgrammePoste(nomProgramme);
    if (chemin.isEmpty() && !platform::fs::childPath(EtatChemins.CheminProgramme, nomProgramme, &chemin)) return false;
    // A missing program fails to start, and the caller ignores it.
    return platform::ui::services().startProgram(chemin);
}

}  // namespace mainwindow
