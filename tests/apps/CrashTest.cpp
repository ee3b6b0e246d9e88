// Restore and installation under kill -9. A restore stopped at any moment, then the start of a program of
// the practice, leaves the practice wholly as it was or wholly as the backup, every file whole and no
// working file behind; an installation stopped at any moment, then run again, leaves a practice equal to a
// clean one. Each series stops a process many times with a fixed seed and prints what it found.
#include "apps/backup/Archive.h"
#include "apps/installer/Installation.h"
#include "platform/db/Database.h"
#include "platform/db/JetDialect.h"
#include "platform/fs/FileSwap.h"
#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"
#include "tests/support/Arret.h"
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
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using platform::db::Database;

namespace {

using Arbre = std::map<QString, QByteArray>;  // path under the folder -> bytes

// A file's bytes, read at once.
QByteArray contenuDe(const QString& f) {
    const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0) ::close(fd);
        return QByteArrayLiteral("<illisible>");
    }
    QByteArray b(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype lu = 0;
    while (lu < b.size()) {
        const ssize_t n = ::read(fd, b.data() + lu, static_cast<size_t>(b.size() - lu));
        if (n <= 0) break;
        lu += n;
    }
    ::close(fd);
    b.truncate(lu);
    return b;
}

// Every file under a native folder, but the presences of the running programs (and the restores' lock
// beside them), which are no data of the practice.
Arbre arbre(const QString& dossier, const QString& prefixe = QString()) {
    Arbre a;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString relatif = prefixe + f.mid(dossier.size() + 1);
        if (relatif.contains(QStringLiteral("Presences/"))) continue;
        a[relatif] = contenuDe(f);
    }
    return a;
}

// In a child: the process kills itself at the k-th step of a swap or recovery that changes a file.
void tueAuPas(int k) {
    platform::fs::setSwapStepHook([k, n = 0]() mutable {
        if (++n == k) ::raise(SIGKILL);
    });
}

// A sound database of the practice: SQLite in good order.
bool baseSaine(const QString& fichier) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        platform::db::installJetDialect(db);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            ok = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

// ---- Restore ----------------------------------------------------------------------------------------

enum class Verdict { Ancien, Nouveau, Melange };

struct Compte {
    int tues = 0, finis = 0, ancien = 0, nouveau = 0, melange = 0;
    int enPreparation = 0, enEchange = 0, enRetour = 0;  // the journal a kill left, by its state
    std::string texte() const {
        return QStringLiteral("%1 arrêts (%2 restaurations allées au bout) : %3 entièrement anciennes, %4 entièrement "
                              "nouvelles, %5 mélangées ; journal laissé en préparation %6, en échange %7, en retour %8")
            .arg(tues + finis)
            .arg(finis)
            .arg(ancien)
            .arg(nouveau)
            .arg(melange)
            .arg(enPreparation)
            .arg(enEchange)
            .arg(enRetour)
            .toStdString();
    }
};

class CrashRestore : public ::testing::Test {
protected:
    testsupport::TempRoot root;
    // A workstation whose program folder is apart from the data root: a restore replaces files of both.
    const sauvegarde::Dossiers dossiers{QStringLiteral("C:\\Poste"), QStringLiteral("C:\\Cabinet")};
    QString archive;
    Arbre avant, apres;     // the practice of today, and the backup's once restored

    static QString natif(const QString& w) { return QDir::cleanPath(platform::fs::nativePath(w)); }
    QString donnees() const { return natif(dossiers.donnees); }
    QString poste() const { return natif(dossiers.programme + QStringLiteral("\\Fichiers")); }

    void SetUp() override {
        schema::PracticeSetup setup;
        setup.folders = {dossiers.programme, dossiers.donnees};
        testsupport::CreePratique(setup);
        ajoutePatient("DE LA SAUVEGARDE");
        archive = sauvegarde::sauvegarde(dossiers, QStringLiteral("C:\\Sauvegardes"),
                                         QDateTime(QDate(2024, 3, 4), QTime(18, 30)));
        // Today: a patient more, every database and every file changed since, a file of the backup gone
        // and a file the backup does not have.
        ajoutePatient("D'AUJOURD'HUI");
        Database::releaseAll();
        for (const QString& dossier : {donnees(), poste()}) {
            QDirIterator it(dossier, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString f = it.next();
                if (f.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
                    sqlite3* db = nullptr;
                    ASSERT_EQ(sqlite3_open(f.toUtf8().constData(), &db), SQLITE_OK);
                    sqlite3_exec(db, "PRAGMA user_version = 72", nullptr, nullptr, nullptr);
                    sqlite3_close(db);
                } else {
                    QFile fichier(f);
                    ASSERT_TRUE(fichier.open(QIODevice::Append));
                    fichier.write("\n");
                }
            }
        }
        ASSERT_TRUE(QFile::remove(natif(QStringLiteral("C:\\Cabinet\\Xml\\CarteVitaleDegradee.xml"))));
        root.writeFile(QStringLiteral("c/Cabinet/Word/lettre du jour.txt"), "d'aujourd'hui");
        avant = etat();
        EXPECT_GT(sauvegarde::restaure(archive, dossiers), 60);
        Database::releaseAll();
        apres = etat();
        remetAvant();
        ASSERT_EQ(etat(), avant);
    }

    static void ajoutePatient(const char* nom) {
        Database(QStringLiteral("C:\\Cabinet\\Fichiers\\Patient.mdb"))
            .execute(QStringLiteral("INSERT INTO TabPat (Nom) VALUES (?)"), {platform::Variant(QString::fromUtf8(nom))});
        Database::releaseAll();
    }

    Arbre etat() const {
        Arbre a = arbre(donnees(), QStringLiteral("Cabinet/"));
        a.merge(arbre(poste(), QStringLiteral("Poste/")));
        return a;
    }

    QString fichierDe(const QString& cle) const {
        return (cle.startsWith(QLatin1String("Cabinet/")) ? donnees() : poste()) + cle.mid(cle.indexOf(QLatin1Char('/')));
    }

    // Puts the files as they are in `cible`: only those that differ, when the present state is known.
    void remet(const Arbre& cible, const std::optional<Arbre>& maintenant = std::nullopt) {
        Database::releaseAll();
        const Arbre ici = maintenant ? *maintenant : etat();
        for (const auto& [cle, octets] : ici)
            if (!cible.count(cle)) QFile::remove(fichierDe(cle));
        for (const auto& [cle, octets] : cible) {
            const auto it = ici.find(cle);
            if (it != ici.end() && it->second == octets) continue;
            const QString f = fichierDe(cle);
            QDir().mkpath(QFileInfo(f).absolutePath());
            QFile fichier(f);
            ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate)) << f.toStdString();
            fichier.write(octets);
        }
    }
    // The practice of today.
    void remetAvant(const std::optional<Arbre>& maintenant = std::nullopt) { remet(avant, maintenant); }

    // What every program of the practice does first as it starts.
    void demarre() {
        const platform::fs::DataRootStart depart = platform::fs::startOnDataRoot(dossiers.donnees, QStringLiteral("Molvex"));
        platform::fs::holdPresence(QString(), QStringLiteral("Molvex"));
        EXPECT_TRUE(depart.mayStart) << depart.message.toStdString();
    }

    // The state of the journal a kill left, counted.
    void noteJournal(Compte& c) const {
        QFile journal(donnees() + QLatin1Char('/') + platform::fs::swapJournalName());
        if (!journal.open(QIODevice::ReadOnly)) return;
        const QByteArray texte = journal.readAll();
        if (texte.contains("Etat=preparation")) ++c.enPreparation;
        if (texte.contains("Etat=echange")) ++c.enEchange;
        if (texte.contains("Etat=retour")) ++c.enRetour;
    }

    // Wholly the practice of today, wholly the backup's, or a mix; every database of either is whole, and a
    // file that is neither (a working file left, a file half-written) is named in the failure.
    Verdict constate(Compte& c, bool tue, const Arbre& maintenant, const std::string& essai,
                     const Arbre* sauvegardee = nullptr) {
        const Arbre& neuf = sauvegardee ? *sauvegardee : apres;
        bool ancien = true, nouveau = true;
        QStringList ecarts;
        std::map<QString, int> cles;
        for (const Arbre* a : std::initializer_list<const Arbre*>{&avant, &neuf, &maintenant})
            for (const auto& [k, v] : *a) cles[k];
        for (const auto& [k, _] : cles) {
            const auto lu = [&](const Arbre& a) -> const QByteArray* {
                const auto it = a.find(k);
                return it == a.end() ? nullptr : &it->second;
            };
            const auto pareil = [](const QByteArray* x, const QByteArray* y) { return x && y ? *x == *y : x == y; };
            const QByteArray* ici = lu(maintenant);
            const bool o = pareil(ici, lu(avant)), n = pareil(ici, lu(neuf));
            ancien = ancien && o;
            nouveau = nouveau && n;
            if (!o && !n) ecarts << k;
        }
        (tue ? c.tues : c.finis)++;
        const Verdict v = ancien ? Verdict::Ancien : nouveau ? Verdict::Nouveau : Verdict::Melange;
        (v == Verdict::Ancien ? c.ancien : v == Verdict::Nouveau ? c.nouveau : c.melange)++;
        EXPECT_NE(v, Verdict::Melange) << essai << " : " << ecarts.join(QStringLiteral(", ")).toStdString();
        return v;
    }
};

// Kills at random moments of a whole restore (the archive read and checked, the files written beside
// their targets, the swap), then a program's start.
TEST_F(CrashRestore, KilledAtRandomMomentsThenAStartLeavesItWhollyOldOrWhollyNew) {
    const auto restaure = [&] { sauvegarde::restaure(archive, dossiers); };
    long duree = testsupport::DureeDansUnProcessus(restaure);
    remetAvant();
    std::mt19937 alea(72);
    Compte c;
    const int essais = 80;
    for (int i = 0; i < essais; ++i) {
        const long delai = std::uniform_int_distribution<long>(0, duree)(alea);
        const bool tue = testsupport::DansUnProcessus(restaure, delai);
        if (!tue) duree = delai;  // a run that ended in time: the span was drawn under a heavier load
        noteJournal(c);
        demarre();
        // Every database opens, in a few of the runs (the others are byte for byte a sound practice).
        const Arbre maintenant = etat();
        if (i % 25 == 0) {
            for (const auto& [k, v] : maintenant)
                if (k.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
                    EXPECT_TRUE(baseSaine(fichierDe(k))) << k.toStdString();
                }
        }
        constate(c, tue, maintenant, "arrêt après " + std::to_string(delai) + " µs");
        remetAvant(maintenant);
    }
    std::cout << "[ restauration arrêtée au hasard, durée " << duree / 1000 << " ms ] " << c.texte() << std::endl;
    EXPECT_EQ(c.melange, 0);
    EXPECT_GT(c.tues, essais / 3);  // the moments are drawn over the length of one run, which the load varies
}

// Kills at every step of the swap itself (a journal written, a file moved aside, a new file put in its
// place, a replaced file removed, the journal removed), each followed by a start, and twice more by a
// start that is itself killed at a step of its recovery before the next one. A backup of a few files: databases
// of the data root and of the workstation, a document, a file the practice no longer has.
TEST_F(CrashRestore, KilledAtEveryStepOfTheSwapAndOfItsRecoveryLeavesItWhollyOldOrWhollyNew) {
    const QString petite = platform::fs::nativePath(QStringLiteral("C:\\Sauvegardes")) + QStringLiteral("/Petite.zip");
    {
        zip_t* source = zip_open(archive.toUtf8().constData(), ZIP_RDONLY, nullptr);
        zip_t* z = zip_open(petite.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        ASSERT_TRUE(source && z);
        int poste = 0;
        for (zip_int64_t i = 0; i < zip_get_num_entries(source, 0); ++i) {
            const QString nom = QString::fromUtf8(zip_get_name(source, static_cast<zip_uint64_t>(i), 0));
            const bool garde = nom == sauvegarde::nomNote() || nom == QLatin1String("Donnees/Fichiers/Patient.mdb") ||
                               nom == QLatin1String("Donnees/Fichiers/Actes.mdb") ||
                               nom == QLatin1String("Donnees/Fichiers/ListingClient.docx") ||
                               nom == QLatin1String("Donnees/Xml/CarteVitaleDegradee.xml") ||
                               (nom.startsWith(QLatin1String("Poste/")) && poste++ < 3);
            if (garde) {
                ASSERT_GE(zip_file_add(z, zip_get_name(source, static_cast<zip_uint64_t>(i), 0),
                                       zip_source_zip(z, source, static_cast<zip_uint64_t>(i), 0, 0, -1), 0),
                          0);
            }
        }
        ASSERT_EQ(zip_close(z), 0);
        zip_discard(source);
    }
    int pas = 0;
    platform::fs::setSwapStepHook([&] { ++pas; });
    EXPECT_EQ(sauvegarde::restaure(petite, dossiers), 7);
    platform::fs::setSwapStepHook(nullptr);
    const Arbre neuf = etat();
    remetAvant();
    std::mt19937 alea(2110);
    Compte c;
    int reprisesTuees = 0;
    for (int k = 1; k <= pas; ++k) {
        const bool tue = testsupport::DansUnProcessus([&] {
            tueAuPas(k);
            sauvegarde::restaure(petite, dossiers);
        });
        noteJournal(c);
        const Arbre arrete = etat();  // as the kill left it
        // A start that finishes it, its steps counted; then two starts killed at one of those steps, each
        // followed by another start.
        int reprise = 0;
        platform::fs::setSwapStepHook([&] { ++reprise; });
        demarre();
        platform::fs::setSwapStepHook(nullptr);
        Arbre maintenant = etat();
        constate(c, tue, maintenant, "arrêt au pas " + std::to_string(k), &neuf);
        for (int fois = 0; fois < 2 && reprise > 0; ++fois) {
            remet(arrete, maintenant);
            const int j = std::uniform_int_distribution<int>(1, reprise)(alea);
            reprisesTuees += testsupport::DansUnProcessus([&] {
                tueAuPas(j);
                demarre();
            });
            demarre();
            maintenant = etat();
            constate(c, tue, maintenant,
                     "arrêt au pas " + std::to_string(k) + ", reprise arrêtée au pas " + std::to_string(j), &neuf);
        }
        remetAvant(maintenant);
    }
    std::cout << "[ restauration arrêtée à chaque pas de l'échange (" << pas << " pas) ] " << c.texte() << " ; "
              << reprisesTuees << " reprises elles-mêmes arrêtées" << std::endl;
    EXPECT_EQ(c.melange, 0);
    EXPECT_GT(c.ancien, 0);
    EXPECT_GT(c.nouveau, 0);
    EXPECT_GT(reprisesTuees, pas);  // every start killed that had steps to take
}

// The restore program itself, killed at random moments; the next start finishes what it left.
TEST_F(CrashRestore, TheRestoreProgramKilledAtRandomMomentsLeavesItWhollyOldOrWhollyNew) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MOLVEX_ROOT"), root.root());
    const auto lance = [&](long delaiUs) {
        Database::releaseAll();
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(testsupport::programme(RESTAUREMOLVEX_EXE),
                {QStringLiteral("--sans-fenetre"), QStringLiteral("--forcer"), QStringLiteral("--archive"), archive});
        EXPECT_TRUE(p.waitForStarted(10000));
        if (delaiUs >= 0) {
            ::usleep(static_cast<useconds_t>(delaiUs));
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        }
        EXPECT_TRUE(p.waitForFinished(60000));
        const bool tue = p.exitStatus() == QProcess::CrashExit;
        EXPECT_TRUE(tue || p.exitCode() == 0) << p.readAll().toStdString();
        return tue;
    };
    QElapsedTimer t;
    t.start();
    ASSERT_FALSE(lance(-1));
    long duree = static_cast<long>(t.nsecsElapsed() / 1000);
    remetAvant();
    std::mt19937 alea(101);
    Compte c;
    for (int i = 0; i < 12; ++i) {
        const long delai = std::uniform_int_distribution<long>(duree / 4, duree)(alea);
        const bool tue = lance(delai);
        if (!tue) duree = delai;
        noteJournal(c);
        demarre();
        const Arbre maintenant = etat();
        constate(c, tue, maintenant, "programme arrêté après " + std::to_string(delai) + " µs");
        remetAvant(maintenant);
    }
    std::cout << "[ RestaureMolvex arrêté au hasard, durée " << duree / 1000 << " ms ] " << c.texte() << std::endl;
    EXPECT_EQ(c.melange, 0);
}

// Every program of the practice finishes, as it starts and before it opens anything, a restore that a crash
// stopped: forward when every new file was in place, back otherwise.
TEST_F(CrashRestore, EveryProgramOfThePracticeFinishesAnInterruptedRestoreAsItStarts) {
    int pas = 0;
    platform::fs::setSwapStepHook([&] { ++pas; });
    sauvegarde::restaure(archive, dossiers);
    platform::fs::setSwapStepHook(nullptr);
    remetAvant();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MOLVEX_ROOT"), root.root());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString journal = donnees() + QLatin1Char('/') + platform::fs::swapJournalName();
    const struct {
        const char* programme;
        QStringList arguments;  // none: a program with windows, which waits on its message
        bool avance;            // killed once every new file was in place
        const char* dit;
    } cas[] = {
        {MOLVEX_EXE, {}, false, nullptr},
        {TOLVARIO_EXE, {}, true, nullptr},
        {SAUVMOLVEX_EXE,
         {QStringLiteral("--sans-fenetre"), QStringLiteral("--dossier"), QStringLiteral("C:\\Copies")},
         false,
         "Sauvegarde l'a annulée : les données du cabinet sont restées celles d'avant la restauration."},
        {INSTALL_EXE,
         {QStringLiteral("--programme"), dossiers.programme, QStringLiteral("--donnees"), dossiers.donnees},
         true,
         "Installation l'a achevée : les données du cabinet sont celles de la sauvegarde restaurée."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.programme);
        // Killed in the middle of the swap, or as the replaced files go.
        ASSERT_TRUE(testsupport::DansUnProcessus([&, k = c.avance ? pas - 3 : pas / 2] {
            tueAuPas(k);
            sauvegarde::restaure(archive, dossiers);
        }));
        ASSERT_TRUE(QFile::exists(journal));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(testsupport::programme(c.programme), c.arguments);
        ASSERT_TRUE(p.waitForStarted(10000));
        if (c.arguments.isEmpty()) {
            QElapsedTimer t;
            t.start();
            while (QFile::exists(journal) && t.elapsed() < 20000) QThread::msleep(20);
            EXPECT_EQ(p.state(), QProcess::Running);  // on its message, the main window not yet opened
            p.kill();
        }
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString sortie = QString::fromUtf8(p.readAll());
        if (c.dit) {
            EXPECT_TRUE(sortie.contains(QString::fromUtf8(c.dit))) << sortie.toStdString();
        }
        EXPECT_FALSE(QFile::exists(journal));
        Compte compte;
        Arbre maintenant = etat();
        remetAvant(maintenant);
        // The installer also delivers the documents the practice of the test was made without.
        for (const QString& ligne : sortie.split(QLatin1Char('\n')))
            if (ligne.startsWith(QStringLiteral("Fichier créé : ")))
                for (auto it = maintenant.begin(); it != maintenant.end();)
                    it = fichierDe(it->first) == natif(ligne.mid(15)) ? maintenant.erase(it) : std::next(it);
        EXPECT_EQ(constate(compte, false, maintenant, c.programme), c.avance ? Verdict::Nouveau : Verdict::Ancien);
    }
}

// A backup killed at random moments never leaves a file that looks like a backup and is not one: every
// "Molvex *.zip" of the folder is a whole archive.
TEST_F(CrashRestore, ABackupKilledAtRandomMomentsLeavesNoArchiveThatIsNotWhole) {
    const auto entrees = [](const QString& fichier) -> zip_int64_t {
        int err = 0;
        zip_t* z = zip_open(fichier.toUtf8().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
        if (!z) return -1;
        const zip_int64_t n = zip_get_num_entries(z, 0);
        zip_discard(z);
        return n;
    };
    const QString dossier = QStringLiteral("C:\\Copies");
    int minute = 0;
    const auto sauve = [&] {
        sauvegarde::sauvegarde(dossiers, dossier, QDateTime(QDate(2024, 3, 5), QTime(8, 0).addSecs(60 * minute)));
    };
    long duree = testsupport::DureeDansUnProcessus(sauve);
    const QStringList premiere = QDir(platform::fs::nativePath(dossier)).entryList({QStringLiteral("Molvex *.zip")});
    ASSERT_EQ(premiere.size(), 1);
    const zip_int64_t attendu = entrees(platform::fs::nativePath(dossier) + QLatin1Char('/') + premiere.front());
    ASSERT_GT(attendu, 100);
    std::mt19937 alea(2111);
    int tues = 0;
    const int essais = 20;
    for (int i = 0; i < essais; ++i) {
        ++minute;
        const long delai = std::uniform_int_distribution<long>(0, duree * 5 / 4)(alea);
        if (testsupport::DansUnProcessus(sauve, delai))
            ++tues;
        else
            duree = delai;
    }
    int entieres = 0;
    for (const QString& nom : QDir(platform::fs::nativePath(dossier)).entryList({QStringLiteral("Molvex *.zip")})) {
        EXPECT_EQ(entrees(platform::fs::nativePath(dossier) + QLatin1Char('/') + nom), attendu) << nom.toStdString();
        ++entieres;
    }
    std::cout << "[ sauvegarde arrêtée au hasard ] " << essais << " arrêts, " << tues << " avant la fin du programme ; "
              << entieres - 1 << " archives nommées, toutes entières" << std::endl;
    // Each backup that ended is there; one killed once its archive was named may be there too, whole.
    EXPECT_GE(entieres, 1 + essais - tues);
    EXPECT_GT(tues, essais / 3);
}

// A program that died in the middle of a write left its journal beside a database: the restore settles it
// into the file it belongs to before that file goes, so that it is never played into the restored one.
TEST_F(CrashRestore, AJournalADeadProgramLeftIsNeverPlayedIntoTheRestoredFile) {
    const QString patients = fichierDe(QStringLiteral("Cabinet/Fichiers/Patient.mdb"));
    ASSERT_TRUE(testsupport::DansUnProcessus([&] {
        sqlite3* db = nullptr;
        sqlite3_open(patients.toUtf8().constData(), &db);
        platform::db::installJetDialect(db);
        // A small cache: the changed pages go to the file before the end, as in a long write.
        sqlite3_exec(db,
                     "PRAGMA cache_size = 1; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < 2000) INSERT INTO TabPat (Nom) SELECT printf('PATIENT %04d', i) FROM n",
                     nullptr, nullptr, nullptr);
        ::raise(SIGKILL);
    }));
    ASSERT_TRUE(QFile::exists(patients + QStringLiteral("-journal")));
    EXPECT_GT(sauvegarde::restaure(archive, dossiers), 60);
    demarre();
    Compte c;
    EXPECT_EQ(constate(c, false, etat(), "journal laissé"), Verdict::Nouveau);
    EXPECT_TRUE(baseSaine(patients));
    remetAvant();
}

// ---- Installation -----------------------------------------------------------------------------------

// What a practice is made of: each database's tables with their row counts and its saved queries, and
// every other file's size, by path under the root. The presences of the programs and the marks of
// waiting writers beside the databases ("-attente", made by the first write to a file) are no part of it.
std::map<QString, QString> decrit(const QString& racine) {
    std::map<QString, QString> d;
    QDirIterator it(racine, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString relatif = f.mid(racine.size() + 1);
        if (relatif.contains(QStringLiteral("Presences/")) || relatif.endsWith(QLatin1String("-attente"))) continue;
        if (!f.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
            d[relatif] = QStringLiteral("%1 octets").arg(QFileInfo(f).size());
            continue;
        }
        QStringList parties;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(f.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            platform::db::installJetDialect(db);
            sqlite3_stmt* st = nullptr;
            QStringList tables;
            if (sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master ORDER BY type, name", -1, &st, nullptr) ==
                SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                    const QString nom = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
                    if (type == QLatin1String("table")) tables << nom;
                    parties << type + QLatin1Char(' ') + nom;
                }
            sqlite3_finalize(st);
            for (const QString& t : tables) {
                const QByteArray sql = "SELECT count(*) FROM \"" + t.toUtf8() + "\"";
                if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
                    sqlite3_step(st) == SQLITE_ROW)
                    parties << QStringLiteral("%1 = %2 lignes").arg(t).arg(sqlite3_column_int64(st, 0));
                sqlite3_finalize(st);
            }
        } else {
            parties << QStringLiteral("illisible");
        }
        sqlite3_close(db);
        d[relatif] = parties.join(QStringLiteral("; "));
    }
    return d;
}

std::string ecarts(const std::map<QString, QString>& attendu, const std::map<QString, QString>& vu) {
    std::string out;
    for (const auto& [k, v] : attendu)
        if (!vu.count(k))
            out += "manque " + k.toStdString() + "\n";
        else if (vu.at(k) != v)
            out += "diffère " + k.toStdString() + " : " + vu.at(k).toStdString() + "\n";
    for (const auto& [k, v] : vu)
        if (!attendu.count(k)) out += "en trop " + k.toStdString() + "\n";
    return out;
}

// What molvex-install does, as it does it.
void installeCommeLeProgramme(const schema::PracticeSetup& setup) {
    const auto depart = platform::fs::startOnDataRoot(setup.folders.dataRoot, QStringLiteral("Installation"));
    if (!depart.mayStart) throw std::runtime_error(depart.message.toStdString());
    installation::installe(setup);
}

TEST(CrashInstall, KilledAtRandomMomentsThenRunAgainGivesAPracticeEqualToACleanInstall) {
    schema::PracticeSetup setup;  // program folder and data root C:\Molvex
    std::map<QString, QString> propre;
    long duree = 0;
    {
        testsupport::TempRoot root;
        duree = testsupport::DureeDansUnProcessus([&] { installeCommeLeProgramme(setup); });
        propre = decrit(root.root());
        ASSERT_GT(propre.size(), 300u);
    }
    std::mt19937 alea(2101);
    int tues = 0, finies = 0, avecRestes = 0, egales = 0;
    const int essais = 12;
    for (int i = 0; i < essais; ++i) {
        testsupport::TempRoot root;
        const long delai = std::uniform_int_distribution<long>(0, duree)(alea);
        if (testsupport::DansUnProcessus([&] { installeCommeLeProgramme(setup); }, delai)) {
            ++tues;
        } else {
            ++finies;
            duree = delai;  // it ended in time: the span was drawn under a heavier load
        }
        // What the kill left under temporary names, before the run that finishes it.
        QDirIterator it(root.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        bool restes = false;
        while (it.hasNext() && !restes) restes = it.next().contains(QStringLiteral("~creation"));
        avecRestes += restes;
        ASSERT_FALSE(testsupport::DansUnProcessus([&] { installeCommeLeProgramme(setup); }));
        const auto vu = decrit(root.root());
        EXPECT_TRUE(vu == propre) << "arrêt après " << delai << " µs :\n" << ecarts(propre, vu);
        egales += vu == propre;
    }
    std::cout << "[ installation arrêtée au hasard, durée " << duree / 1000 << " ms ] " << tues + finies << " arrêts ("
              << finies << " installations allées au bout) ; " << avecRestes
              << " ont laissé des fichiers temporaires ; après la reprise, " << egales
              << " cabinets égaux à une installation propre" << std::endl;
    EXPECT_GT(tues, essais / 3);
}

}  // namespace
