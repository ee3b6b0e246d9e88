// The quit-time copy of the workstation's databases, and the backup and restore programs run as the
// main window starts them.
#include "tests/support/Construction.h"
#include "Fixture.h"

#include "common/programme/Globals.h"
#include "mainwindow/Chemins.h"
#include "mainwindow/Sauvegarde.h"
#include "platform/fs/Paths.h"
#include "tests/support/Scenario.h"

#include <zip.h>
#include <QDir>
#include <QFile>
#include <QProcess>

using common::EtatChemins;

using platform::db::Database;

namespace {

// Checks the copies that protect the practice's data: CopieBasesPoste, called in this process, and
// the backup and restore programs, run as separate processes by lance. Both sides work on the same
// files under the temporary root, so open databases are released before a program is started or a
// file is deleted. The tests plant recognisable values, run the copy or the program, then read the
// values back through contenu, patients or a query.
class SauvegardeTest : public CheminsTest {
protected:
    // The base fixture creates the practice but does not load the folder globals, which the tests
    // below use to build their paths.
    SauvegardeTest() { mainwindow::ChargeChemins(); }

    // Runs one of the backup programs without windows, as a script would; its output on failure.
    int lance(const char* programme, const QStringList& arguments, QString* sortie = nullptr) {
        // The program started below opens the same database files, so this process lets go of them
        // first.
        platform::db::Database::releaseAll();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MOLVEX_ROOT"), root.root());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(testsupport::programme(programme), arguments + QStringList{QStringLiteral("--sans-fenetre")});
        EXPECT_TRUE(p.waitForFinished(60000));
        const QString texte = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        if (sortie) *sortie = texte;
        return p.exitCode();
    }
    // A file that cannot be opened gives "<absent>", so a missing file is not mistaken for an
    // empty one.
    QByteArray contenu(const QString& windowsPath) {
        QFile f(platform::fs::nativePath(windowsPath));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    long long patients() {
        return Database(EtatChemins.CheminFichiers + QStringLiteral("\\Patient.mdb"))
            .scalar(QStringLiteral("select count(*) from TabPat"))
            .toLong();
    }
    QString courrier() { return QStringLiteral("C:\\Cabinet\\Word\\12\\Courrier\\lettre.txt"); }
};

TEST_F(SauvegardeTest, QuitCopyReleasesAndCopiesTheElevenDatabasesInOrderSkippingMissingOnes) {
    EXPECT_EQ(mainwindow::BasesCopieSortie().size(), 11);
    // A database held open by the program is released and copied whole.
    Database ouverte(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ChangePatient.mdb"));
    // 57 is a marker: found in the copy, it shows that a change made through the open connection
    // was carried over.
    ouverte.execute(QStringLiteral("UPDATE Carnet SET NumPatient = 57"));
    platform::db::Database::release(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ImpRec.mdb"));
    QFile::remove(platform::fs::nativePath(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ImpRec.mdb")));
    // Eleven databases are listed and ImpRec.mdb has just been removed, so ten are copied; a
    // missing one does not stop the rest.
    EXPECT_EQ(mainwindow::CopieBasesPoste(), 10);
    Database copie(QStringLiteral("c:\\MolvexKorsa\\Impression\\ChangePatient.mdb"));
    EXPECT_EQ(copie.scalar(QStringLiteral("select NumPatient from Carnet")).toLong(), 57);
    EXPECT_FALSE(platform::fs::fileExists(QStringLiteral("c:\\MolvexKorsa\\Impression\\ImpRec.mdb")));
    EXPECT_EQ(ouverte.scalar(QStringLiteral("select NumPatient from Carnet")).toLong(), 57);  // still usable

    // Without the target folder nothing is copied and the folder is not made.
    platform::db::Database::releaseAll();
    QDir(platform::fs::nativePath(QStringLiteral("c:\\MolvexKorsa\\Impression"))).removeRecursively();
    EXPECT_EQ(mainwindow::CopieBasesPoste(), 0);
    EXPECT_FALSE(platform::fs::folderExists(QStringLiteral("c:\\MolvexKorsa\\Impression")));
}

TEST_F(SauvegardeTest, BackupProgramWritesAnArchiveThatTheRestoreProgramsPutBack) {
    platform::fs::makeFolder(QStringLiteral("C:\\Cabinet\\Word\\12\\Courrier"));
    // writeFile takes the path under the root, where drive C: is the folder c; this is the file
    // that courrier() names.
    root.writeFile(QStringLiteral("c/Cabinet/Word/12/Courrier/lettre.txt"), "avant");
    Database(EtatChemins.CheminFichiers + QStringLiteral("\\Patient.mdb"))
        .execute(QStringLiteral("INSERT INTO TabPat (Nom, Prenom) VALUES ('DURAND', 'Léa')"));
    Database(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ChangePatient.mdb"))
        .execute(QStringLiteral("UPDATE Carnet SET NumPatient = 12"));
    const long long avant = patients();

    QString sortie;
    ASSERT_EQ(lance(SAUVMOLVEX_EXE, {QStringLiteral("--dossier"), QStringLiteral("C:\\Sauvegardes")}, &sortie), 0)
        << sortie.toStdString();
    const QStringList archives =
        QDir(platform::fs::nativePath(QStringLiteral("C:\\Sauvegardes"))).entryList({QStringLiteral("*.zip")});
    // One backup run must leave one archive; the restore programs below are given the folder, not
    // a file name.
    ASSERT_EQ(archives.size(), 1) << sortie.toStdString();

    // Everything changes after the backup.
    root.writeFile(QStringLiteral("c/Cabinet/Word/12/Courrier/lettre.txt"), "après");
    testsupport::enScenario([&] {
        Database(EtatChemins.CheminFichiers + QStringLiteral("\\Patient.mdb"))
            .execute(QStringLiteral("DELETE FROM TabPat"));
    });
    platform::db::Database::releaseAll();
    // This database is removed, not just altered, so the restore has to bring back a file that no
    // longer exists.
    QFile::remove(
        platform::fs::nativePath(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ChangePatient.mdb")));

    ASSERT_EQ(lance(RESTAUREMOLVEX_EXE, {QStringLiteral("--dossier"), QStringLiteral("C:\\Sauvegardes")}, &sortie), 0)
        << sortie.toStdString();
    // Three kinds of loss are checked in turn: a rewritten document, an emptied table and a
    // deleted database.
    EXPECT_EQ(contenu(courrier()), QByteArray("avant"));
    EXPECT_EQ(patients(), avant);
    EXPECT_EQ(Database(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ChangePatient.mdb"))
                  .scalar(QStringLiteral("select NumPatient from Carnet"))
                  .toLong(),
              12);

    // Into "Mes Documents": the practice's files stay as they are.
    root.writeFile(QStringLiteral("c/Cabinet/Word/12/Courrier/lettre.txt"), "encore après");
    ASSERT_EQ(
        lance(RESTAUREMOLVEXMESDOC_EXE, {QStringLiteral("--dossier"), QStringLiteral("C:\\Sauvegardes")}, &sortie), 0)
        << sortie.toStdString();
    EXPECT_EQ(contenu(courrier()), QByteArray("encore après"));
    EXPECT_EQ(
        contenu(QStringLiteral("C:\\Mes Documents\\Restauration Molvex\\Donnees\\Word\\12\\Courrier\\lettre.txt")),
        QByteArray("avant"));
}

// An archive that is no Molvex backup, or whose names lead out of their folder, is refused whole.
TEST_F(SauvegardeTest, RestoreRefusesForeignOrEscapingArchivesAndChangesNothing) {
    root.writeFile(QStringLiteral("c/Cabinet/Word/12/Courrier/lettre.txt"), "actuel");
    struct Cas {
        const char* fichier;
        std::vector<const char*> noms;
        const char* message;
    };
    // The first archive lacks "Sauvegarde Molvex.txt" and is refused as foreign. The second has it
    // and fails on its last name; its ordinary letter must not be restored either.
    const Cas cas[] = {
        {"Etranger.zip", {"Donnees/Word/12/Courrier/lettre.txt"}, "n'est pas une sauvegarde de Molvex"},
        {"Evasion.zip",
         {"Sauvegarde Molvex.txt", "Donnees/Word/12/Courrier/lettre.txt", "Donnees/../../evasion.txt"},
         "contient un nom de fichier refusé"},
    };
    for (const Cas& c : cas) {
        const QString chemin =
            platform::fs::nativePath(QStringLiteral("C:\\Sauvegardes\\") + QString::fromUtf8(c.fichier));
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        int err = 0;
        zip_t* z = zip_open(chemin.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        // zip_source_buffer does not copy the text, so it must stay valid until zip_close writes
        // the archive; the final 0 tells libzip not to free it. The size leaves out the
        // terminating null.
        static const char kTexte[] = "remplacé";
        for (const char* nom : c.noms) zip_file_add(z, nom, zip_source_buffer(z, kTexte, sizeof kTexte - 1, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
        QString sortie;
        EXPECT_EQ(lance(RESTAUREMOLVEX_EXE, {QStringLiteral("--archive"), chemin}, &sortie), 1);
        EXPECT_TRUE(sortie.contains(QString::fromUtf8(c.message))) << sortie.toStdString();
        EXPECT_EQ(contenu(courrier()), QByteArray("actuel"));
        // Donnees stands for C:\Cabinet, which is c/Cabinet under the root, so two steps up from
        // it would put evasion.txt in the root itself.
        EXPECT_FALSE(QFile::exists(root.native(QStringLiteral("evasion.txt"))));
    }
}

}  // namespace
