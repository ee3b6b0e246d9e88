// The backup and restore programs that Molvex starts from its menu "M&enu", one per mode (chosen when
// the program is built):
//   SauvMolvex            backs the practice up into C:\MolvexKorsa\Sauvegardes
//   SauvegardeKORSA       asks for the folder that receives the backup, then backs up
//   RestaureMolvex        puts a backup back into the data root and the program folder (Molvex has
//                         asked its question and ended before)
//   RestaureMolvexMesDoc  unpacks a backup into C:\Mes Documents\Restauration Molvex, leaving the
//                         practice's data as they are
// Molvex starts them without arguments; they then talk to the user in windows (a session whose display
// does not answer is told on the error output, exit code 1). For scripts:
//   --dossier <dossier>   the backup folder (default C:\MolvexKorsa\Sauvegardes)
//   --archive <fichier>   the backup to restore (default: the latest of the backup folder)
//   --sans-fenetre        no window: reports on the standard output, exit code 0 when done
//   --forcer              RestaureMolvex only: restores even while Molvex or Tolvario runs on the data
//
// RestaureMolvex refuses to replace the databases while a program of the practice runs on them
// (Archive.h, programmesOuverts): it names them and restores only when the user, warned, confirms.
// Each program finishes first a restore that a crash interrupted (platform/fs/FileSwap.h), and says so.
#include "platform/core/RuntimeFolder.h"
#include "apps/backup/Archive.h"

#include "platform/db/DbError.h"
#include "platform/fs/FileSwap.h"
#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"
#include "platform/ui/Programme.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QTextStream>

#ifndef MOLVEX_SAUVEGARDE_MODE
#error "MOLVEX_SAUVEGARDE_MODE must be defined"
#endif

namespace {

enum class Mode { Sauvegarde, SauvegardeParametrable, Restauration, RestaurationMesDocuments };
constexpr Mode kMode = static_cast<Mode>(MOLVEX_SAUVEGARDE_MODE);

struct Options {
    QString dossier = sauvegarde::dossierParDefaut();
    QString archive;
    bool dossierDonne = false;
    bool sansFenetre = false;
    bool forcer = false;
};

QString titre() {
    switch (kMode) {
        case Mode::Sauvegarde: return QStringLiteral("Sauvegarde Molvex");
        case Mode::SauvegardeParametrable: return QStringLiteral("Sauvegarde Paramétrable");
        case Mode::Restauration: return QStringLiteral("Restauration Molvex");
        case Mode::RestaurationMesDocuments: return QStringLiteral("Restauration dans Mes Documents");
    }
    return QString();
}

// Molvex ends itself once it has started the restore: the time it may take.
constexpr int kAttenteFinMolvexMs = 5000;

// False when programs run on the data and the user did not confirm (nothing is then restored).
bool aucunProgrammeOuvert(const Options& o, const sauvegarde::Dossiers& dossiers) {
    const auto ouverts = sauvegarde::programmesOuverts(dossiers, kAttenteFinMolvexMs);
    if (ouverts.empty() || o.forcer) return true;
    const QString avertissement = sauvegarde::avertissementProgrammesOuverts(ouverts);
    if (o.sansFenetre)
        throw sauvegarde::Erreur(
            avertissement + QStringLiteral("\nRien n'a été restauré (--forcer pour restaurer quand même)."), true);
    QMessageBox boite(QMessageBox::Warning, titre(),
                      avertissement + QStringLiteral("\n\nRestaurer quand même et perdre leur travail à venir ?"),
                      QMessageBox::Yes | QMessageBox::No);
    boite.setDefaultButton(QMessageBox::No);
    return boite.exec() == QMessageBox::Yes;
}

// The start on the practice's data (platform/fs/Presence.h): present there, no restore running, and one
// that a crash interrupted finished first; its message, when there is one, goes to the report.
void demarreSurLesDonnees(const Options& o, const sauvegarde::Dossiers& dossiers, const QString& programme,
                          QString* compteRendu) {
    const platform::fs::DataRootStart depart = platform::fs::startOnDataRoot(dossiers.donnees, programme);
    if (!depart.mayStart) throw sauvegarde::Erreur(depart.message, true);
    if (depart.message.isEmpty()) return;
    if (o.sansFenetre)
        *compteRendu = depart.message + QLatin1Char('\n');
    else
        QMessageBox::information(nullptr, titre(), depart.message);
}

// The outcome: false when the user gave up (nothing done).
bool execute(const Options& o, QString* compteRendu) {
    const bool sauve = kMode == Mode::Sauvegarde || kMode == Mode::SauvegardeParametrable;
    if (sauve) {
        const sauvegarde::Dossiers dossiers = sauvegarde::litDossiers();
        // Present on the data, so that a restore does not replace them while they are archived.
        demarreSurLesDonnees(o, dossiers, QStringLiteral("Sauvegarde"), compteRendu);
        QString dossier = o.dossier;
        if (kMode == Mode::SauvegardeParametrable && !o.sansFenetre && !o.dossierDonne) {
            QDir().mkpath(platform::fs::nativePath(dossier));
            dossier = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Dossier de la sauvegarde"),
                                                        platform::fs::nativePath(dossier));
            if (dossier.isEmpty()) return false;
        }
        const QString archive = sauvegarde::sauvegarde(dossiers, dossier, QDateTime::currentDateTime());
        *compteRendu += QStringLiteral("Sauvegarde terminée : %1").arg(platform::fs::windowsPath(archive));
        return true;
    }

    sauvegarde::Dossiers dossiers;
    if (kMode == Mode::Restauration) {
        dossiers = sauvegarde::litDossiers();
        // Present first, then look: a program starting from now on sees the restore and stops.
        demarreSurLesDonnees(o, dossiers, platform::fs::restoreProgramName(), compteRendu);
    } else {
        // An unpacking that a crash stopped is finished before another.
        const platform::fs::SwapRecovery reprise =
            platform::fs::finishInterruptedSwap(sauvegarde::dossierMesDocuments(), platform::fs::SwapLock::None);
        if (reprise.outcome == platform::fs::SwapRecovery::Outcome::Refused)
            throw sauvegarde::Erreur(reprise.reason + QStringLiteral(" Rien n'a été déposé."), true);
    }
    QString archive = o.archive.isEmpty() ? QString() : platform::fs::nativePath(o.archive);
    if (archive.isEmpty()) {
        archive = sauvegarde::derniereArchive(o.dossier);
        if (!o.sansFenetre) {
            archive = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Sauvegarde à restaurer"),
                                                   archive.isEmpty() ? platform::fs::nativePath(o.dossier) : archive,
                                                   QStringLiteral("Sauvegardes Molvex (*.zip)"));
            if (archive.isEmpty()) return false;
        } else if (archive.isEmpty()) {
            throw sauvegarde::Erreur(QStringLiteral("Aucune sauvegarde dans le dossier « %1 ».").arg(o.dossier));
        }
    }
    if (kMode == Mode::Restauration) {
        if (!aucunProgrammeOuvert(o, dossiers)) return false;
        const int n = sauvegarde::restaure(archive, dossiers);
        *compteRendu += QStringLiteral("Restauration terminée : %1 fichier(s) remis en place depuis %2.")
                           .arg(n)
                           .arg(platform::fs::windowsPath(archive));
    } else {
        const int n = sauvegarde::extrait(archive, sauvegarde::dossierMesDocuments());
        *compteRendu +=
            QStringLiteral("%1 fichier(s) de la sauvegarde %2 déposé(s) dans « %3 ».")
                .arg(n)
                .arg(platform::fs::windowsPath(archive), platform::fs::windowsPath(sauvegarde::dossierMesDocuments()));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--sans-fenetre")) {
            o.sansFenetre = true;
        } else if (a == QLatin1String("--forcer") && kMode == Mode::Restauration) {
            o.forcer = true;
        } else if ((a == QLatin1String("--dossier") || a == QLatin1String("--archive")) && i + 1 < argc) {
            const QString v = QString::fromLocal8Bit(argv[++i]);
            if (a == QLatin1String("--dossier")) {
                o.dossier = v;
                o.dossierDonne = true;
            } else {
                o.archive = v;
            }
        } else {
            QTextStream(stderr) << "Option inconnue : " << a
                                << "\nUtilisation : [--dossier <dossier>] [--archive <fichier>] [--sans-fenetre]"
                                << (kMode == Mode::Restauration ? " [--forcer]\n" : "\n");
            return 2;
        }
    }

    // Qt's runtime folder, before Qt looks for it (platform/core/RuntimeFolder.h).
    platform::ensureRuntimeFolder();
    std::unique_ptr<QCoreApplication> app;
    if (o.sansFenetre)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else if (!platform::ui::displayAnswers(titre()))
        return 1;  // said on the error output: no window can tell it
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(titre());
    platform::ui::installFrench();

    // The program's one edge: whatever the layers throw ends the operation with a message, never the
    // program with a crash (the swap's journal and the archive's checks leave the files whole).
    const auto echec = [&o](const QString& message) {
        if (o.sansFenetre)
            QTextStream(stderr) << message << '\n';
        else
            QMessageBox::critical(nullptr, titre(), message);
        return 1;
    };
    QString compteRendu;
    try {
        if (!execute(o, &compteRendu)) return 1;
    } catch (const sauvegarde::Erreur& e) {
        return echec(e.message());
    } catch (const platform::db::DbError& e) {
        return echec(QStringLiteral("Erreur n° : %1 %2").arg(e.number()).arg(e.description()));
    } catch (const std::exception& e) {
        // The file swap's refusals (SwapError) and the layers' other failures, whose text is French.
        return echec(QString::fromUtf8(e.what()));
    }
    if (o.sansFenetre)
        QTextStream(stdout) << compteRendu << '\n';
    else
        QMessageBox::information(nullptr, titre(), compteRendu);
    return 0;
}
