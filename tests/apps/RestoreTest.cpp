// The restore program while a program of the practice runs on the data (two processes), and the
// backup programs' archive errors.
#include "apps/backup/Archive.h"
#include "platform/db/Database.h"
#include "platform/db/JetDialect.h"
#include "platform/fs/FileSwap.h"
#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"
#include "schema/Practice.h"
#include "schema/Schema.h"
#include "tests/support/Construction.h"
#include "tests/support/Modele.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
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

    // The practice's backup of a day, its program folder and data root both C:\Molvex.
    QString sauvegardeDuJour() const {
        return sauvegarde::sauvegarde(dossiers, kSauvegardes, QDateTime(QDate(2024, 1, 31), QTime(9, 45)));
    }

    testsupport::TempRoot root;
    const sauvegarde::Dossiers dossiers{kDonnees, kDonnees};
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
    root.writeFile(QStringLiteral("c/Molvex/Word/lettre.txt"), "actuelle");
    const QString archive = sauvegardeDuJour();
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
    ajoutePatient("AVANT");
    const QString archive = sauvegardeDuJour();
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

namespace {

// A copy of one of the practice's databases changed as any SQLite tool could change it, as bytes.
QByteArray baseChangee(const QString& windowsPath, const std::function<void(Database&)>& change) {
    const QString copie = platform::fs::nativePath(kSauvegardes) + QStringLiteral("/Changee.mdb");
    Database::releaseAll();
    QFile::remove(copie);
    EXPECT_TRUE(QFile::copy(platform::fs::nativePath(windowsPath), copie));
    {
        Database base(copie);
        change(base);
    }
    Database::release(copie);
    QFile f(copie);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    f.remove();
    return octets;
}

void executeSql(Database& base, const QString& texte) {
    char* erreur = nullptr;
    EXPECT_EQ(sqlite3_exec(base.handle(), texte.toUtf8().constData(), nullptr, nullptr, &erreur), SQLITE_OK)
        << (erreur ? erreur : "") << " : " << texte.toStdString();
    sqlite3_free(erreur);
}

// SQL run on the file as it is.
std::function<void(Database&)> sql(const char* texte) {
    return [texte](Database& base) { executeSql(base, QString::fromUtf8(texte)); };
}

QString sqlDe(Database& base, const QString& objet) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(base.handle(), "SELECT sql FROM sqlite_schema WHERE name = ?", -1, &st, nullptr);
    const QByteArray nom = objet.toUtf8();
    sqlite3_bind_text(st, 1, nom.constData(), -1, SQLITE_TRANSIENT);
    const QString texte = sqlite3_step(st) == SQLITE_ROW
                              ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                              : QString();
    sqlite3_finalize(st);
    return texte;
}

// The error of a restore that must be refused.
QString refus(const QString& archive, const sauvegarde::Dossiers& dossiers) {
    try {
        sauvegarde::restaure(archive, dossiers);
    } catch (const sauvegarde::Erreur& e) {
        return e.message();
    }
    ADD_FAILURE() << "restored " << archive.toStdString();
    return QString();
}

// A zip package of the files given, each stored or compressed as the library does; the file's bytes.
QByteArray paquet(const std::function<void(zip_t*)>& remplit) {
    const QString fichier = platform::fs::nativePath(kSauvegardes) + QStringLiteral("/Paquet.zip");
    QDir().mkpath(QFileInfo(fichier).absolutePath());
    zip_t* z = zip_open(fichier.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    EXPECT_NE(z, nullptr);
    remplit(z);
    EXPECT_EQ(zip_close(z), 0);
    QFile f(fichier);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    f.remove();
    return octets;
}

void ajouteTexte(zip_t* z, const QString& nom, const char* texte) {
    zip_file_add(z, nom.toUtf8().constData(), zip_source_buffer(z, texte, strlen(texte), 0), 0);
}

}  // namespace

// A backup whose database holds an object that the practice's database does not have, or has otherwise, is
// refused whole, naming the database and the object, before any file is replaced: the practice is left byte for
// byte as it was. The first is the trigger that would empty the patients at the next patient created.
TEST_F(Restore, ADatabaseHoldingAnObjectThatIsNotThePracticesIsRefusedAndNothingChanges) {
    ajoutePatient("AVANT");
    const QString archive = sauvegardeDuJour();
    ajoutePatient("APRES");
    const auto avant = contenu(kDonnees);
    const QString basePatients = kDonnees + QStringLiteral("\\Fichiers\\Patient.mdb");
    const QString baseActes = kDonnees + QStringLiteral("\\Fichiers\\Actes.mdb");
    const QString laBasePatient =
        QStringLiteral("« Donnees/Fichiers/Patient.mdb », qui n'est pas la base Patient.mdb du cabinet : ");

    struct Cas {
        const char* quoi;
        QString base;
        std::function<void(Database&)> change;
        QString cause;
    };
    const Cas cas[] = {
        {"un déclencheur", basePatients,
         sql("CREATE TRIGGER vide AFTER INSERT ON TabPat BEGIN DELETE FROM TabPat; END"),
         laBasePatient + QStringLiteral("le déclencheur « vide » de la table TabPat n'en fait pas partie.")},
        {"une vue", basePatients, sql("CREATE VIEW Adresses AS SELECT Nom, Ville FROM TabPat"),
         laBasePatient + QStringLiteral("la vue « Adresses » n'en fait pas partie.")},
        {"un index", basePatients, sql("CREATE INDEX TabPat_Prenom ON TabPat (Prenom)"),
         laBasePatient + QStringLiteral("l'index « TabPat_Prenom » de la table TabPat n'en fait pas partie.")},
        {"une table", basePatients, sql("CREATE TABLE Copie (Nom TEXT)"),
         laBasePatient + QStringLiteral("la table « Copie » n'en fait pas partie.")},
        {"un déclencheur du cabinet changé", basePatients,
         [](Database& base) {
             const QString texte = sqlDe(base, QStringLiteral("MSysMvxLi_TabPat"));
             ASSERT_TRUE(texte.contains(QStringLiteral("BEGIN SELECT")));
             executeSql(base, QStringLiteral("DROP TRIGGER \"MSysMvxLi_TabPat\""));
             executeSql(base, QString(texte).replace(QStringLiteral("BEGIN SELECT"),
                                                     QStringLiteral("BEGIN DELETE FROM TabPat; SELECT")));
         },
         laBasePatient + QStringLiteral("le déclencheur « MSysMvxLi_TabPat » de la table TabPat n'a pas la définition "
                                        "que lui donne le cabinet.")},
        {"une colonne d'un autre type", basePatients,
         [](Database& base) {
             base.dropField(QStringLiteral("TabPat"), QStringLiteral("Prenom"));
             base.addField(QStringLiteral("TabPat"),
                           platform::db::FieldDef(QStringLiteral("Prenom"), platform::db::JetType::Long));
         },
         laBasePatient + QStringLiteral("la colonne « Prenom » de la table TabPat est de type LONG, et non TEXT.")},
        {"une requête d'un autre texte", baseActes,
         [](Database& base) {
             base.setQueryText(QStringLiteral("RequeteMAJActe"), QStringLiteral("DELETE FROM Actes"));
         },
         QStringLiteral("« Donnees/Fichiers/Actes.mdb », qui n'est pas la base Actes.mdb du cabinet : la requête "
                        "« RequeteMAJActe » n'a pas le texte que lui donne le cabinet.")},
        {"une requête de plus", basePatients,
         [](Database& base) { base.setQueryText(QStringLiteral("Vide"), QStringLiteral("DELETE FROM TabPat")); },
         laBasePatient + QStringLiteral("la requête « Vide » n'en fait pas partie.")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const QString entree =
            QStringLiteral("Donnees/Fichiers/") + QFileInfo(platform::fs::nativePath(c.base)).fileName();
        const QString hostile = variante(archive, QStringLiteral("Hostile.zip"), entree.toUtf8().constData(),
                                         baseChangee(c.base, c.change));
        const QString message = refus(hostile, dossiers);
        EXPECT_TRUE(message.startsWith(QStringLiteral("La sauvegarde « C:\\Sauvegardes\\Hostile.zip » contient ")))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(c.cause + QStringLiteral(" Rien n'a été restauré."))) << message.toStdString();
        Database::releaseAll();
        EXPECT_TRUE(contenu(kDonnees) == avant);
    }
    EXPECT_GT(sauvegarde::restaure(archive, dossiers), 0);
    EXPECT_EQ(patients("AVANT"), 1);
    EXPECT_EQ(patients("APRES"), 0);
}

// The other side: a backup of an older practice holds only the practice's objects, some not there yet and some
// in their earlier form. Made before the start-up added a table, columns and an index, widened texts, turned the
// family shares into amounts and gave the acts' queries their present texts, its patients' file in the storage
// form before the present one, it is restored as it is, for the next start to bring it up to date.
TEST_F(Restore, ABackupOfAnOlderPracticeIsRestoredForTheNextStartToUpgrade) {
    using platform::db::FieldDef;
    using platform::db::JetType;
    const QString fichiers = kDonnees + QStringLiteral("\\Fichiers\\");
    ajoutePatient("AVANT");
    {
        Database actes(fichiers + QStringLiteral("Actes.mdb"));
        static const QRegularExpression afaire(QStringLiteral(", \\w+\\.AFaire( = \\[\\w+\\]\\.\\[AFaire\\])?"));
        for (const QString& q : actes.queryNames()) actes.setQueryText(q, actes.queryText(q).remove(afaire));
        for (const char* table : {"Actes", "Actes1"})
            actes.dropField(QString::fromUtf8(table), QStringLiteral("AFaire"));
    }
    {
        // The members' shares were texts, their names narrower.
        schema::TableDef ancienne =
            *schema::findDatabase(QStringLiteral("Lienfamr.mdb"))->table(QStringLiteral("TabLienFamRg"));
        for (FieldDef& f : ancienne.fields) {
            if (f.name == QLatin1String("Montant")) f = FieldDef(f.name, JetType::Text, 255);
            if (f.name == QLatin1String("Nom")) f.size = 50;
        }
        Database familles(fichiers + QStringLiteral("Lienfamr.mdb"));
        familles.dropTable(ancienne.name);
        familles.createTable(ancienne);
        familles.execute(
            QStringLiteral("INSERT INTO TabLienFamRg (NumRecet, Nom, Montant) VALUES (1, 'AVANT', '12,50')"));
    }
    {
        Database base(fichiers + QStringLiteral("Patient.mdb"));
        base.dropField(QStringLiteral("TabPat"), QStringLiteral("NumPraticien"));
        executeSql(base, QStringLiteral("DROP INDEX \"TabPat_TabPatCAM\""));
    }
    Database(fichiers + QStringLiteral("PreferencesKORSA.mdb")).dropTable(QStringLiteral("ModifPatient"));
    Database::releaseAll();
    {
        // The width triggers of the storage form before: the column's name without its width.
        sqlite3* db = nullptr;
        ASSERT_EQ(
            sqlite3_open(platform::fs::nativePath(fichiers + QStringLiteral("Patient.mdb")).toUtf8().constData(), &db),
            SQLITE_OK);
        platform::db::installJetDialect(db);
        std::vector<std::pair<QString, QString>> declencheurs;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_schema WHERE type = 'trigger' AND name LIKE 'MSysMvxL%'",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            declencheurs.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
        sqlite3_finalize(st);
        ASSERT_FALSE(declencheurs.empty());
        static const QRegularExpression largeur(QStringLiteral("'MVX\\|(\\d+)\\|([^'|]+)\\|\\d+'"));
        for (auto& [nom, texte] : declencheurs) {
            ASSERT_TRUE(texte.contains(largeur)) << texte.toStdString();
            ASSERT_EQ(sqlite3_exec(db, QStringLiteral("DROP TRIGGER \"%1\"").arg(nom).toUtf8().constData(), nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, texte.replace(largeur, QStringLiteral("'MVX|\\1|\\2'")).toUtf8().constData(),
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const QString archive = sauvegarde::sauvegarde(dossiers, kSauvegardes, QDateTime(QDate(2023, 6, 1), QTime(18, 0)));
    ajoutePatient("APRES");

    EXPECT_GT(sauvegarde::restaure(archive, dossiers), 0);
    Database::releaseAll();
    EXPECT_EQ(patients("AVANT"), 1);
    EXPECT_EQ(patients("APRES"), 0);
    // As the backup held them.
    EXPECT_EQ(Database(fichiers + QStringLiteral("Lienfamr.mdb"))
                  .scalar(QStringLiteral("select Montant from TabLienFamRg"))
                  .toText(),
              QStringLiteral("12,50"));
    EXPECT_FALSE(
        Database(fichiers + QStringLiteral("Actes.mdb")).field(QStringLiteral("Actes"), QStringLiteral("AFaire")));
}

// A backup whose database is in write-ahead-log mode (as a tool may leave one): the file alone is the
// database, restored as one file in the rollback journal the practice keeps, with nothing left beside it.
TEST_F(Restore, ADatabaseInWriteAheadLogModeIsRestoredAsOneFileNothingLeftBesideIt) {
    ajoutePatient("DE LA SAUVEGARDE");
    const QString archive = sauvegardeDuJour();
    const QString patient = platform::fs::nativePath(kDonnees + QStringLiteral("\\Fichiers\\Patient.mdb"));
    const QString copie = platform::fs::nativePath(kSauvegardes) + QStringLiteral("/Patient-wal.mdb");
    ASSERT_TRUE(QFile::copy(patient, copie));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(copie.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    QFile f(copie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray wal = f.readAll();
    f.close();
    QFile::remove(copie);
    ASSERT_EQ(wal.at(18), 2);  // the write-ahead log's mark in the file's header
    const QString enWal = variante(archive, QStringLiteral("Wal.zip"), "Donnees/Fichiers/Patient.mdb", wal);
    ajoutePatient("APRES");

    EXPECT_GT(sauvegarde::restaure(enWal, dossiers), 0);
    Database::releaseAll();
    QStringList laisses;
    for (QDirIterator it(root.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString n = it.next();
        if (n.endsWith(QLatin1String("-wal")) || n.endsWith(QLatin1String("-shm")) || platform::fs::isSwapWorkingFile(n))
            laisses << n.mid(root.root().size());
    }
    EXPECT_EQ(laisses.join(QLatin1Char(' ')).toStdString(), "");
    QFile restaure(patient);
    ASSERT_TRUE(restaure.open(QIODevice::ReadOnly));
    EXPECT_EQ(restaure.read(20).at(18), 1);  // the rollback journal
    restaure.close();
    EXPECT_EQ(patients("DE LA SAUVEGARDE"), 1);
    EXPECT_EQ(patients("APRES"), 0);
}

namespace {

// A Word package: its list of contents and `nombre` parts of `octets` zeros each. A large part is compressed
// once and copied as it is: a few hundred megabytes of parts cost as little to make as one.
QByteArray documentDeZeros(int nombre, qint64 octets) {
    static const QByteArray petit(1024, '\0');
    const QByteArray partie(octets > petit.size() ? octets : 0, '\0');
    const QString zeros = platform::fs::nativePath(kSauvegardes) + QStringLiteral("/Zeros.zip");
    zip_t* source = nullptr;
    if (!partie.isEmpty()) {
        zip_t* z = zip_open(zeros.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        EXPECT_NE(z, nullptr);
        zip_file_add(z, "zeros", zip_source_buffer(z, partie.constData(), static_cast<zip_uint64_t>(partie.size()), 0),
                     0);
        EXPECT_EQ(zip_close(z), 0);
        source = zip_open(zeros.toUtf8().constData(), ZIP_RDONLY, nullptr);
    }
    const QByteArray octetsDuDocument = paquet([&](zip_t* d) {
        ajouteTexte(d, QStringLiteral("[Content_Types].xml"), "<Types/>");
        for (int i = 0; i < nombre; ++i) {
            const zip_int64_t k =
                zip_file_add(d, QStringLiteral("word/media/image%1.bin").arg(i).toUtf8().constData(),
                             source ? zip_source_zip(d, source, 0, ZIP_FL_COMPRESSED, 0, -1)
                                    : zip_source_buffer(d, petit.constData(), static_cast<zip_uint64_t>(octets), 0),
                             0);
            if (!source) zip_set_file_compression(d, static_cast<zip_uint64_t>(k), ZIP_CM_STORE, 0);  // fast to make
        }
    });
    if (source) zip_discard(source);
    QFile::remove(zeros);
    return octetsDuDocument;
}

// `octets` with each 32-bit little-endian field at `decalage` after each `signature` set to `valeur`.
void ecritApres(QByteArray& octets, const QByteArray& signature, int decalage, quint32 valeur) {
    for (qsizetype i = octets.indexOf(signature); i >= 0; i = octets.indexOf(signature, i + 1))
        for (int k = 0; k < 4; ++k) octets[i + decalage + k] = char((valeur >> (8 * k)) & 0xff);
}

}  // namespace

// Every package inside a backup is held to a document's caps, read from its directory and counted as it is read,
// never unpacked to disk; two entries for one file are named. Each is refused whole, the practice left as it was.
TEST_F(Restore, ADocumentPastItsCapsOrTwoEntriesForOneFileAreRefusedWithoutUnpacking) {
    const QString archive = sauvegardeDuJour();
    ajoutePatient("APRES");
    const auto avant = contenu(kDonnees);

    // A letter whose only part unpacks to a megabyte, its directory (both headers) saying 100 bytes.
    QByteArray menteur = paquet([](zip_t* z) {
        static const QByteArray mio(1 << 20, '\0');
        zip_file_add(z, "word/document.xml",
                     zip_source_buffer(z, mio.constData(), static_cast<zip_uint64_t>(mio.size()), 0), 0);
    });
    ecritApres(menteur, QByteArray("PK\x03\x04", 4), 22, 100);
    ecritApres(menteur, QByteArray("PK\x01\x02", 4), 24, 100);
    // Two entries of one name, made as two names and made one in both headers.
    QByteArray deuxFois = paquet([](zip_t* z) {
        ajouteTexte(z, sauvegarde::nomNote(), "Sauvegarde Molvex\r\n");
        ajouteTexte(z, QStringLiteral("Donnees/Word/lettre.txt"), "une");
        ajouteTexte(z, QStringLiteral("Donnees/Word/lettrX.txt"), "deux");
    });
    deuxFois.replace("lettrX", "lettre");
    const QString enDouble = platform::fs::nativePath(kSauvegardes) + QStringLiteral("/Double.zip");
    QFile(enDouble).remove();
    {
        QFile f(enDouble);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(deuxFois);
    }
    QFile basePatients(platform::fs::nativePath(kDonnees + QStringLiteral("\\Fichiers\\Patient.mdb")));
    ASSERT_TRUE(basePatients.open(QIODevice::ReadOnly));
    // A letter of one picture of 20 Mio of zeros: far from the document's total, past the ratio a file
    // may have. The message gives its stored size, as the letter's directory says it.
    const QByteArray comprime = documentDeZeros(1, 20 << 20);
    quint64 stockee = 0;
    {
        const QString f = platform::fs::nativePath(kSauvegardes) + QStringLiteral("/Comprime.docx");
        QFile(f).remove();
        QFile ecrit(f);
        ASSERT_TRUE(ecrit.open(QIODevice::WriteOnly));
        ecrit.write(comprime);
        ecrit.close();
        zip_t* z = zip_open(f.toUtf8().constData(), ZIP_RDONLY, nullptr);
        ASSERT_NE(z, nullptr);
        zip_stat_t st;
        ASSERT_EQ(zip_stat(z, "word/media/image0.bin", 0, &st), 0);
        stockee = st.comp_size;
        zip_discard(z);
        QFile::remove(f);
    }
    ASSERT_LT(stockee, 100u << 10);  // told in Ko

    const QString sauvegardes = QStringLiteral("La sauvegarde « C:\\Sauvegardes\\");
    struct Cas {
        const char* quoi;
        QString archive;
        QString message;
    };
    const Cas cas[] = {
        {"un document livré de 10 000 fichiers",
         variante(archive, QStringLiteral("Parties.zip"), "Donnees/Fichiers/ListingClient.docx",
                  documentDeZeros(9999, 1)),
         QStringLiteral("Le document « Donnees/Fichiers/ListingClient.docx » de la sauvegarde « C:\\Sauvegardes\\"
                        "Parties.zip » contient 10\u202f000 fichiers, plus qu'aucun document de cabinet n'en a "
                        "(2\u202f000 au plus) "
                        ": ce n'est pas une sauvegarde de cabinet. Rien n'a été restauré.")},
        {"une lettre de 655 Mo",
         variante(archive, QStringLiteral("Lettre.zip"), "Donnees/Word/12/lettre.docx", documentDeZeros(131, 5 << 20)),
         QStringLiteral(
             "Le document « Donnees/Word/12/lettre.docx » de la sauvegarde « C:\\Sauvegardes\\Lettre.zip » se "
             "décompresserait en 655 Mo, plus qu'aucun document de cabinet n'en a (256 Mo au plus) : ce n'est "
             "pas une sauvegarde de cabinet. Rien n'a été restauré.")},
        {"une lettre dont une partie est comprimée plus qu'un fichier ne l'est",
         variante(archive, QStringLiteral("Comprime.zip"), "Donnees/Word/12/lettre.docx", comprime),
         QStringLiteral("Le document « Donnees/Word/12/lettre.docx » de la sauvegarde « C:\\Sauvegardes\\Comprime.zip » "
                        "contient un fichier anormalement comprimé (« word/media/image0.bin » : 20 Mo pour %1 Ko dans "
                        "le document) : ce n'est pas une sauvegarde de cabinet. Rien n'a été restauré.")
             .arg(stockee >> 10)},
        {"une lettre qui dit moins qu'elle ne contient",
         variante(archive, QStringLiteral("Menteur.zip"), "Donnees/Word/12/lettre.docx", menteur),
         QStringLiteral("Le document « Donnees/Word/12/lettre.docx » de la sauvegarde « C:\\Sauvegardes\\Menteur.zip » "
                        "contient un fichier plus grand qu'il ne l'annonce (« word/document.xml ») : ce n'est pas une "
                        "sauvegarde de cabinet. Rien n'a été restauré.")},
        {"deux entrées d'un nom", enDouble,
         sauvegardes +
             QStringLiteral("Double.zip » contient deux fois le fichier « Donnees/Word/lettre.txt » : ce n'est "
                            "pas une sauvegarde de cabinet. Rien n'a été restauré.")},
        {"deux noms d'un fichier",
         variante(archive, QStringLiteral("Casse.zip"), "Donnees/Fichiers/PATIENT.MDB", basePatients.readAll()),
         sauvegardes + QStringLiteral("Casse.zip » contient deux fichiers pour « C:\\Molvex\\Fichiers\\Patient.mdb » : "
                                      "« Donnees/Fichiers/Patient.mdb » et « Donnees/Fichiers/PATIENT.MDB ». Rien "
                                      "n'a été restauré.")},
        // One name whose accent is one letter, then a letter and its accent: alike on the screen.
        {"un nom écrit de deux façons",
         variante(variante(archive, QStringLiteral("Accent.zip"), "Donnees/Word/D\xc3\xa9tail.txt", "une"),
                  QStringLiteral("Accents.zip"), "Donnees/Word/De\xcc\x81tail.txt", "deux"),
         sauvegardes + QString::fromUtf8("Accents.zip » contient deux fichiers pour « C:\\Molvex\\Word\\De\xcc\x81tail.txt » "
                                         ": « Donnees/Word/D\xc3\xa9tail.txt » et « Donnees/Word/De\xcc\x81tail.txt », le "
                                         "même nom écrit de deux façons (« Donnees/Word/D[U+00E9]tail.txt » et "
                                         "« Donnees/Word/De[U+0301]tail.txt »). Rien n'a été restauré.")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(refus(c.archive, dossiers).toStdString(), c.message.toStdString());
        Database::releaseAll();
        EXPECT_TRUE(contenu(kDonnees) == avant);
    }
    EXPECT_EQ(patients("APRES"), 1);
}

// A disk that fills up while the new files are written: the message says so, and the practice is left whole.
// The new version of the acts goes where every write finds the disk full.
TEST_F(Restore, ADiskThatFillsUpWhileTheFilesAreWrittenIsToldInWords) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
    const QString archive = sauvegardeDuJour();
    ajoutePatient("APRES");
    const auto avant = contenu(kDonnees);
    const QString nouveau = platform::fs::FileSwap::newVersion(
        platform::fs::nativePath(kDonnees + QStringLiteral("\\Fichiers\\Actes.mdb")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), nouveau));

    EXPECT_EQ(refus(archive, dossiers).toStdString(),
              "Le disque est plein : « C:\\Molvex\\Fichiers\\Actes.mdb » n'a pas pu être écrit en entier. Rien n'a "
              "été restauré.");
    Database::releaseAll();
    EXPECT_FALSE(QFileInfo(nouveau).isSymLink());
    EXPECT_TRUE(contenu(kDonnees) == avant);
    EXPECT_EQ(patients("APRES"), 1);
}
