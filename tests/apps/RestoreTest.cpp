// The restore program while a program of the practice runs on the data (two processes), and the
// backup programs' archive errors.
#include "tests/support/Construction.h"
#include "apps/backup/Archive.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"
#include "schema/Practice.h"
#include "tests/support/Modele.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

using platform::db::Database;

namespace {

const QString kDonnees = QStringLiteral("C:\\Molvex");
const QString kSauvegardes = QStringLiteral("C:\\Sauvegardes");

class Restore : public ::testing::Test {
protected:
    Restore() { testsupport::CreePratique(schema::PracticeSetup{}); }  // program folder and data root C:\Molvex
    ~Restore() override {
        if (tolvario_.state() != QProcess::NotRunning) {
            tolvario_.kill();
            tolvario_.waitForFinished(5000);
        }
        Database::releaseAll();
    }

    QProcessEnvironment environnement() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MOLVEX_ROOT"), root.root());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    // Runs a backup program without windows; its exit code, and what it wrote.
    int lance(const char* programme, QStringList arguments, QString* sortie) {
        Database::releaseAll();
        QProcess p;
        p.setProcessEnvironment(environnement());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(testsupport::programme(programme), arguments << QStringLiteral("--sans-fenetre"));
        EXPECT_TRUE(p.waitForFinished(60000));
        *sortie = QString::fromUtf8(p.readAll());
        return p.exitCode();
    }
    // Tolvario started on the practice, once its presence shows on the data root.
    qint64 demarreTolvario() {
        tolvario_.setProcessEnvironment(environnement());
        tolvario_.start(testsupport::programme(TOLVARIO_EXE), {});
        EXPECT_TRUE(tolvario_.waitForStarted(10000));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            for (const auto& p : platform::fs::presentPrograms(kDonnees))
                if (p.process == tolvario_.processId()) return p.process;
            QThread::msleep(50);
        }
        ADD_FAILURE() << "Tolvario did not mark its presence";
        return 0;
    }
    static void ajoutePatient(const char* nom) {
        Database(kDonnees + QStringLiteral("\\Fichiers\\Patient.mdb"))
            .execute(QStringLiteral("INSERT INTO TabPat (Nom) VALUES (?)"),
                     {platform::Variant(QString::fromUtf8(nom))});
        Database::releaseAll();
    }
    static long long patients(const char* nom) {
        const auto n = Database(kDonnees + QStringLiteral("\\Fichiers\\Patient.mdb"))
                           .scalar(QStringLiteral("select count(*) from TabPat where Nom = ?"),
                                   {platform::Variant(QString::fromUtf8(nom))})
                           .toLong();
        Database::releaseAll();
        return n;
    }

    testsupport::TempRoot root;
    QProcess tolvario_;
};

TEST_F(Restore, RefusedWhileAProgramRunsOnTheDataUnlessConfirmedAndFreeOnceItEnds) {
    QString sortie;
    ASSERT_EQ(lance(SAUVMOLVEX_EXE, {QStringLiteral("--dossier"), kSauvegardes}, &sortie), 0) << sortie.toStdString();
    const qint64 pid = demarreTolvario();
    ASSERT_NE(pid, 0);
    ajoutePatient("APRES LA SAUVEGARDE");  // Tolvario's workstation goes on working

    // Refused: the message names the program, its workstation and its process; nothing is replaced.
    EXPECT_EQ(lance(RESTAUREMOLVEX_EXE, {QStringLiteral("--dossier"), kSauvegardes}, &sortie), 1);
    for (const QString& attendu : {QStringLiteral("Tolvario sur le poste « %1 »").arg(QSysInfo::machineHostName()),
                                   QStringLiteral("processus %1").arg(pid), QStringLiteral("Rien n'a été restauré")})
        EXPECT_TRUE(sortie.contains(attendu)) << sortie.toStdString();
    EXPECT_EQ(patients("APRES LA SAUVEGARDE"), 1);

    // Confirmed despite the warning: restored.
    ASSERT_EQ(
        lance(RESTAUREMOLVEX_EXE, {QStringLiteral("--dossier"), kSauvegardes, QStringLiteral("--forcer")}, &sortie), 0)
        << sortie.toStdString();
    EXPECT_EQ(patients("APRES LA SAUVEGARDE"), 0);

    // Tolvario dies: the system releases its lock, its file left behind is no presence.
    ajoutePatient("ENCORE APRES");
    tolvario_.kill();
    ASSERT_TRUE(tolvario_.waitForFinished(5000));
    ASSERT_EQ(lance(RESTAUREMOLVEX_EXE, {QStringLiteral("--dossier"), kSauvegardes}, &sortie), 0)
        << sortie.toStdString();
    EXPECT_EQ(patients("ENCORE APRES"), 0);
    EXPECT_TRUE(platform::fs::presentPrograms(kDonnees).empty());
    EXPECT_TRUE(
        QDir(platform::fs::nativePath(kDonnees) + QStringLiteral("/Presences")).entryList({QStringLiteral("*.presence")}, QDir::Files).isEmpty());
}

// A program started while a restore replaces the databases says so and ends without touching them.
TEST_F(Restore, AProgramStartedDuringARestoreStopsAtOnce) {
    platform::fs::holdPresence(kDonnees, platform::fs::restoreProgramName());  // a restore running
    tolvario_.setProcessEnvironment(environnement());
    tolvario_.setProcessChannelMode(QProcess::MergedChannels);
    tolvario_.start(testsupport::programme(TOLVARIO_EXE), {});
    ASSERT_TRUE(tolvario_.waitForFinished(15000));
    EXPECT_EQ(tolvario_.exitCode(), 1);
    const QString sortie = QString::fromUtf8(tolvario_.readAll());
    EXPECT_TRUE(
        sortie.contains(QStringLiteral("Une restauration des données du cabinet est en cours sur le poste « %1 »")
                            .arg(QSysInfo::machineHostName())))
        << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(QStringLiteral("Tolvario ne peut pas démarrer")));
    const auto presents = platform::fs::presentPrograms(kDonnees);
    ASSERT_EQ(presents.size(), 1u);
    EXPECT_EQ(presents.front().program, platform::fs::restoreProgramName());
    platform::fs::holdPresence(QString(), platform::fs::restoreProgramName());

    // The restore over: it starts.
    EXPECT_NE(demarreTolvario(), 0);
}

TEST_F(Restore, ArchiveErrorsAreFrenchAndSayWhatWasNotDone) {
    const sauvegarde::Dossiers dossiers{kDonnees, kDonnees};
    root.writeFile(QStringLiteral("c/Molvex/Word/lettre.txt"), "actuelle");
    const QString archive = sauvegarde::sauvegarde(dossiers, kSauvegardes, QDateTime(QDate(2024, 1, 31), QTime(9, 45)));
    const QString presences = platform::fs::nativePath(kDonnees) + QStringLiteral("/Presences");

    // A stored entry whose bytes were altered: the checksum no longer matches.
    const QString abimee = platform::fs::nativePath(kSauvegardes) + QStringLiteral("/Abimee.zip");
    {
        int err = 0;
        zip_t* z = zip_open(abimee.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        static const char kNote[] = "Sauvegarde Molvex\r\n";
        static const char kLettre[] = "lettre de la sauvegarde, mot pour mot";
        zip_file_add(z, "Sauvegarde Molvex.txt", zip_source_buffer(z, kNote, sizeof kNote - 1, 0), 0);
        const zip_int64_t i =
            zip_file_add(z, "Donnees/Word/lettre.txt", zip_source_buffer(z, kLettre, sizeof kLettre - 1, 0), 0);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        ASSERT_EQ(zip_close(z), 0);
        QFile f(abimee);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray octets = f.readAll();
        const qsizetype k = octets.indexOf("mot pour mot");
        ASSERT_GE(k, 0);
        octets[k] = 'M';
        f.seek(0);
        f.write(octets);
    }
    root.writeFile(QStringLiteral("c/Sauvegardes/Texte.zip"), "ceci n'est pas une archive");
    const QString texte = platform::fs::nativePath(kSauvegardes) + QStringLiteral("/Texte.zip");

    struct Cas {
        QString archive;
        bool restaure;
        QString cause;
        QString conclusion;
    };
    const Cas cas[] = {
        {texte, true, QStringLiteral("ce n'est pas une archive zip"), QStringLiteral("Rien n'a été restauré.")},
        {abimee, true, QStringLiteral("somme de contrôle CRC fausse"), QStringLiteral("Rien n'a été restauré.")},
        {abimee, false, QStringLiteral("somme de contrôle CRC fausse"),
         QStringLiteral("Rien n'a été déposé dans « C:\\Extrait »")},
    };
    for (const Cas& c : cas) {
        try {
            if (c.restaure)
                sauvegarde::restaure(c.archive, dossiers);
            else
                sauvegarde::extrait(c.archive, QStringLiteral("C:\\Extrait"));
            ADD_FAILURE() << "no error for " << c.archive.toStdString();
        } catch (const sauvegarde::Erreur& e) {
            EXPECT_TRUE(e.message().contains(c.cause)) << e.what();
            EXPECT_TRUE(e.message().contains(c.conclusion)) << e.what();
            for (const char* anglais : {"Not a zip", "CRC error"})
                EXPECT_FALSE(e.message().contains(QString::fromUtf8(anglais))) << e.what();
        }
    }
    EXPECT_FALSE(QFile::exists(platform::fs::nativePath(QStringLiteral("C:\\Extrait\\Donnees\\Word\\lettre.txt"))));
    QFile lettre(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Word\\lettre.txt")));
    ASSERT_TRUE(lettre.open(QIODevice::ReadOnly));
    EXPECT_EQ(lettre.readAll(), QByteArray("actuelle"));

    // A backup that cannot be made says so; the presences of running programs are never archived.
    try {
        sauvegarde::sauvegarde({kDonnees, QStringLiteral("C:\\Absent")}, kSauvegardes, QDateTime::currentDateTime());
        ADD_FAILURE() << "a backup of a missing data root";
    } catch (const sauvegarde::Erreur& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("La sauvegarde n'a pas été faite."))) << e.what();
    }
    {
        platform::fs::Presence ici(kDonnees, QStringLiteral("Molvex"));
        ASSERT_TRUE(ici.held());
        const QString avecPresence =
            sauvegarde::sauvegarde(dossiers, kSauvegardes, QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
        zip_t* z = zip_open(avecPresence.toUtf8().constData(), ZIP_RDONLY, nullptr);
        ASSERT_NE(z, nullptr);
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
            EXPECT_FALSE(QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), 0))
                             .contains(QStringLiteral("Presences")));
        zip_discard(z);
        EXPECT_GT(sauvegarde::restaure(archive, dossiers), 0);          // in-process: no presence check here
        EXPECT_EQ(platform::fs::presentPrograms(kDonnees).size(), 1u);  // its own presence kept
    }
    EXPECT_TRUE(QDir(presences).entryList({QStringLiteral("*.presence")}, QDir::Files).isEmpty());
}

}  // namespace

namespace {

// Every file of the data root with its bytes, but the presences of running programs.
std::map<QString, QByteArray> contenu(const QString& dossierWindows) {
    std::map<QString, QByteArray> c;
    const QString racine = platform::fs::nativePath(dossierWindows);
    QDirIterator it(racine, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.contains(QStringLiteral("/Presences/"))) continue;
        QFile fichier(f);
        if (fichier.open(QIODevice::ReadOnly)) c[f.mid(racine.size())] = fichier.readAll();
    }
    return c;
}

// A copy of the archive with one entry added or replaced.
QString variante(const QString& archive, const QString& nom, const char* entree, const QByteArray& octets,
                 bool lien = false) {
    const QString copie = platform::fs::nativePath(kSauvegardes) + QLatin1Char('/') + nom;
    QFile::remove(copie);
    EXPECT_TRUE(QFile::copy(archive, copie));
    zip_t* z = zip_open(copie.toUtf8().constData(), 0, nullptr);
    EXPECT_NE(z, nullptr);
    auto* donnees = static_cast<char*>(malloc(static_cast<size_t>(octets.size())));
    memcpy(donnees, octets.constData(), static_cast<size_t>(octets.size()));
    const zip_int64_t i = zip_file_add(z, entree, zip_source_buffer(z, donnees, octets.size(), 1), ZIP_FL_OVERWRITE);
    EXPECT_GE(i, 0);
    if (lien)
        zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    EXPECT_EQ(zip_close(z), 0);
    return copie;
}

// A copy of the archive with `nombre` more files of 1 Mio of zeros each, which the archive holds in a few
// hundred bytes apiece (3 000 of them: 3 Go of files in a 4 Mo archive).
QString bombe(const QString& archive, int nombre) {
    const QString zeros = platform::fs::nativePath(kSauvegardes) + QStringLiteral("/Zeros.zip");
    static const QByteArray mio(1 << 20, '\0');
    zip_t* z = zip_open(zeros.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    EXPECT_NE(z, nullptr);
    zip_file_add(z, "zeros", zip_source_buffer(z, mio.constData(), static_cast<zip_uint64_t>(mio.size()), 0), 0);
    EXPECT_EQ(zip_close(z), 0);
    const QString copie = platform::fs::nativePath(kSauvegardes) + QStringLiteral("/Bombe%1.zip").arg(nombre);
    QFile::remove(copie);
    EXPECT_TRUE(QFile::copy(archive, copie));
    zip_t* source = zip_open(zeros.toUtf8().constData(), ZIP_RDONLY, nullptr);
    z = zip_open(copie.toUtf8().constData(), 0, nullptr);
    EXPECT_TRUE(source && z);
    // Each entry copies the compressed bytes as they are: nothing is compressed again.
    for (int i = 0; i < nombre; ++i)
        EXPECT_GE(zip_file_add(z, QStringLiteral("Donnees/Word/Zeros/z%1.bin").arg(i).toUtf8().constData(),
                               zip_source_zip(z, source, 0, ZIP_FL_COMPRESSED, 0, -1), 0),
                  0);
    EXPECT_EQ(zip_close(z), 0);
    zip_discard(source);
    return copie;
}

}  // namespace

// Hostile archives: a bomb, a file that is no database, a symbolic link, an archive that is a bomb only as
// a whole, a database under another's name, a document that is none, and a restore that fails part-way.
// Each is refused as a whole and the practice is left exactly as it was.
TEST_F(Restore, AHostileOrFailingRestoreLeavesThePracticeAsItWas) {
    const sauvegarde::Dossiers dossiers{kDonnees, kDonnees};
    ajoutePatient("AVANT");
    const QString archive = sauvegarde::sauvegarde(dossiers, kSauvegardes, QDateTime(QDate(2024, 1, 31), QTime(9, 45)));
    ajoutePatient("APRES");
    root.writeFile(QStringLiteral("c/Molvex/Word/lettre.txt"), "d'aujourd'hui");
    const auto avant = contenu(kDonnees);
    QFile basePatients(platform::fs::nativePath(kDonnees + QStringLiteral("\\Fichiers\\Patient.mdb")));
    ASSERT_TRUE(basePatients.open(QIODevice::ReadOnly));
    const QByteArray autreBase = basePatients.readAll();

    struct Cas {
        const char* quoi;
        QString archive;
        QString cause;
        std::function<bool(const QString&, const QString&)> remplacement;
    };
    int remplaces = 0;
    const Cas cas[] = {
        {"bombe", variante(archive, QStringLiteral("Bombe.zip"), "Donnees/Fichiers/Actes.mdb", QByteArray(64 << 20, 0)),
         QStringLiteral("anormalement comprimé"), nullptr},
        {"pas une base", variante(archive, QStringLiteral("Texte.zip"), "Donnees/Fichiers/Actes.mdb", "n'importe quoi"),
         QStringLiteral("n'est pas une base de données de cabinet"), nullptr},
        {"lien", variante(archive, QStringLiteral("Lien.zip"), "Donnees/Word/lien", "/etc/passwd", true),
         QStringLiteral("lien symbolique"), nullptr},
        // Each file below every bound, the whole 3 Go in an archive of a few megabytes.
        {"3 000 fichiers de zéros", bombe(archive, 3000), QStringLiteral("est anormalement comprimée"), nullptr},
        // A sound database of the practice, but not the one its name says.
        {"une autre base", variante(archive, QStringLiteral("AutreBase.zip"), "Donnees/Fichiers/Actes.mdb", autreBase),
         QStringLiteral("qui n'est pas la base Actes.mdb du cabinet : il y manque les tables Actes"), nullptr},
        {"un document qui n'en est pas un",
         variante(archive, QStringLiteral("FauxDocument.zip"), "Donnees/Fichiers/ListingClient.docx", "#!/bin/sh\n"),
         QStringLiteral("« Donnees/Fichiers/ListingClient.docx », qui n'est pas le document Word"), nullptr},
        {"échec en cours", archive, QStringLiteral("les fichiers déjà remplacés ont été remis"),
         [&](const QString& source, const QString& cible) {
             // Several files go in, then one cannot be replaced.
             if (++remplaces > 12) return false;
             return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(cible).constData()) == 0;
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        sauvegarde::setRemplacement(c.remplacement);
        try {
            sauvegarde::restaure(c.archive, dossiers);
            ADD_FAILURE() << "restored";
        } catch (const sauvegarde::Erreur& e) {
            EXPECT_TRUE(e.message().contains(c.cause)) << e.what();
        }
        sauvegarde::setRemplacement(nullptr);
        Database::releaseAll();
        EXPECT_TRUE(contenu(kDonnees) == avant);
        EXPECT_EQ(patients("APRES"), 1);
    }
    EXPECT_GT(remplaces, 12);
    // A patient's letter that is damaged does not keep the practice from being restored.
    EXPECT_GT(sauvegarde::restaure(
                  variante(archive, QStringLiteral("LettreAbimee.zip"), "Donnees/Word/12/lettre.docx", "abîmée"), dossiers),
              0);
    Database::releaseAll();
    // The sound archive still restores the practice of that day.
    EXPECT_GT(sauvegarde::restaure(archive, dossiers), 0);
    Database::releaseAll();
    EXPECT_EQ(patients("AVANT"), 1);
    EXPECT_EQ(patients("APRES"), 0);
}
