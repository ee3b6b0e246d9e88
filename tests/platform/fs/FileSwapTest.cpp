// A swap of files whose journal a crash left: what cannot be finished here is refused, and nothing is
// opened meanwhile. The kills at every step of a swap and of its recovery are in tests/apps/CrashTest.cpp.
#include "platform/fs/FileSwap.h"
#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"
#include "tests/support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace fs = platform::fs;

namespace {

QByteArray lit(const QString& fichier) {
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// A journal that cannot be finished on this workstation stands until it can: every program refuses to
// open the data, says why, and touches no file; its presence is released.
TEST(FileSwapRecovery, AJournalThatCannotBeFinishedHereKeepsEveryProgramOut) {
    const struct {
        const char* quoi;
        QByteArray journal;
        QString raison;
    } cas[] = {
        {"un autre poste, avec des fichiers propres à ce poste",
         "Restauration Molvex\nEtat=echange\nPoste=POSTE-DU-FOND\nDepuis=2024-03-04T18:30:00\n"
         "Local=/ailleurs/Fichiers\nFichier=1;P;Fichiers/Patient.mdb\nFichier=1;L;Param.mdb\n",
         QStringLiteral("commencée sur le poste « POSTE-DU-FOND » le 04/03/2024 à 18:30, a été interrompue ; elle "
                        "remplaçait aussi des fichiers propres à ce poste et ne peut être achevée que là")},
        {"illisible", "n'importe quoi", QStringLiteral("est illisible")},
        {"un chemin qui sort du dossier",
         "Restauration Molvex\nEtat=retour\nPoste=ICI\nLocal=\nFichier=1;P;../../etc/passwd\n",
         QStringLiteral("est illisible")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        testsupport::TempRoot root;
        root.writeFile(QStringLiteral("c/Cabinet/Fichiers/Patient.mdb"), "patients d'avant");
        root.writeFile(QStringLiteral("c/Cabinet/Fichiers/Patient.mdb.restauration"), "patients de la sauvegarde");
        root.writeFile(QStringLiteral("c/Cabinet/Restauration.journal"), c.journal);

        const fs::DataRootStart depart = fs::startOnDataRoot(QStringLiteral("C:\\Cabinet"), QStringLiteral("Tolvario"));
        EXPECT_FALSE(depart.mayStart);
        EXPECT_TRUE(depart.message.contains(c.raison)) << depart.message.toStdString();
        EXPECT_TRUE(depart.message.endsWith(
            QStringLiteral("Tolvario ne peut pas ouvrir les données du cabinet tant qu'elle n'est pas achevée.")))
            << depart.message.toStdString();
        EXPECT_TRUE(fs::presentPrograms(QStringLiteral("C:\\Cabinet")).empty());
        EXPECT_EQ(lit(root.native("c/Cabinet/Fichiers/Patient.mdb")), "patients d'avant");
        EXPECT_EQ(lit(root.native("c/Cabinet/Fichiers/Patient.mdb.restauration")), "patients de la sauvegarde");
        EXPECT_EQ(lit(root.native("c/Cabinet/Restauration.journal")), c.journal);
        // A new restore is refused as well, for the same reason.
        fs::FileSwap echange(QStringLiteral("C:\\Cabinet"), QString());
        EXPECT_THROW(echange.begin({root.native("c/Cabinet/Fichiers/Patient.mdb")}), fs::SwapError);
        EXPECT_EQ(lit(root.native("c/Cabinet/Restauration.journal")), c.journal);
    }
}

// Whatever working files a crash left beside a swap's journal (a newer journal not renamed yet, what the
// database engine left beside a new version it opened), the next start leaves none: the swap undone or
// finished, the data folder holds the practice's file and nothing else.
TEST(FileSwapRecovery, EveryWorkingFileACrashLeftIsGoneAtTheNextStart) {
    const QByteArray tete = "Restauration Molvex\nPoste=" + QSysInfo::machineHostName().toUtf8() +
                            "\nDepuis=2024-03-04T18:30:00\nLocal=\nFichier=1;P;Fichiers/Patient.mdb\n";
    const QByteArray cotes[] = {"Fichiers/Patient.mdb.restauration-journal", "Fichiers/Patient.mdb.restauration-wal",
                                "Fichiers/Patient.mdb.restauration-shm"};
    const struct {
        const char* quoi;
        QByteArray etat;            // the journal's state; empty: no journal
        QByteArray patients;        // Patient.mdb as the crash left it
        bool nouvelleAPart;         // its new version still beside it
        bool remplacee;             // the file it replaced waiting
        QByteArray patientsApres;
    } cas[] = {
        {"killed before the newer journal was renamed in place", "Etat=preparation\n", "d'avant", true, false, "d'avant"},
        {"killed while swapping, the new version not in place", "Etat=echange\n", "d'avant", true, false, "d'avant"},
        {"killed once every new version was in place", "Etat=echange\n", "de la sauvegarde", false, true,
         "de la sauvegarde"},
        {"killed after the journal was removed", "", "de la sauvegarde", false, false, "de la sauvegarde"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        testsupport::TempRoot root;
        const QString dossier = root.native("c/Cabinet");
        root.writeFile(QStringLiteral("c/Cabinet/Fichiers/Patient.mdb"), c.patients);
        if (c.nouvelleAPart) root.writeFile(QStringLiteral("c/Cabinet/Fichiers/Patient.mdb.restauration"), "de la sauvegarde");
        if (c.remplacee) root.writeFile(QStringLiteral("c/Cabinet/Fichiers/Patient.mdb.remplacee"), "d'avant");
        // The engine's files go before the journal does: only a journal can stand beside them.
        if (!c.etat.isEmpty()) {
            for (const QByteArray& cote : cotes) root.writeFile(QStringLiteral("c/Cabinet/") + QString::fromUtf8(cote), "");
            root.writeFile(QStringLiteral("c/Cabinet/Restauration.journal"), tete + c.etat);
        }
        root.writeFile(QStringLiteral("c/Cabinet/Restauration.journal.partiel"), tete + "Etat=retour\n");

        const fs::DataRootStart depart = fs::startOnDataRoot(QStringLiteral("C:\\Cabinet"), QStringLiteral("Molvex"));
        EXPECT_TRUE(depart.mayStart) << depart.message.toStdString();
        QStringList reste = QDir(dossier).entryList(QDir::Files | QDir::Hidden);
        for (const QString& f : QDir(dossier + QStringLiteral("/Fichiers")).entryList(QDir::Files | QDir::Hidden))
            reste << QStringLiteral("Fichiers/") + f;
        EXPECT_EQ(reste.join(QLatin1Char(' ')).toStdString(), "Fichiers/Patient.mdb");
        EXPECT_EQ(lit(dossier + QStringLiteral("/Fichiers/Patient.mdb")), c.patientsApres);
    }
}

// The swap's own working files are never data of the practice.
TEST(FileSwapRecovery, ItsWorkingFilesAreKnownByName) {
    for (const char* nom : {"Restauration.journal", "Restauration.journal.partiel", "Patient.mdb.restauration",
                            "Word/12/lettre.docx.remplacee", "Patient.mdb.restauration-wal",
                            "Patient.mdb.restauration-shm", "Patient.mdb.restauration-journal"})
        EXPECT_TRUE(fs::isSwapWorkingFile(QString::fromUtf8(nom))) << nom;
    for (const char* nom : {"Patient.mdb", "Word/Restauration.journal.txt", "restauration.docx"})
        EXPECT_FALSE(fs::isSwapWorkingFile(QString::fromUtf8(nom))) << nom;
}

}  // namespace
