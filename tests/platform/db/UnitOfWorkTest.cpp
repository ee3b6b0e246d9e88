// One write over several files: one connection with the files attached, all or nothing, against a
// second workstation holding one of them.
#include "platform/db/Server.h"
#include "platform/db/UnitOfWork.h"
#include "platform/fs/Paths.h"
#include "tests/support/Poste.h"
#include "tests/support/Serveur.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

using platform::db::DbError;

using namespace platform::db;
using dbtest::Poste;

namespace {

void expectErrorUnit(long number, const std::function<void()>& f, const QString& inDescription = {}) {
    try {
        f();
        ADD_FAILURE() << "no error, expected " << number;
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), number) << e.description().toStdString();
        if (!inDescription.isEmpty()) {
            EXPECT_TRUE(e.description().contains(inDescription)) << e.description().toStdString();
        }
    }
}

class UnitOfWorkTest : public ::testing::Test {
protected:
    testsupport::TempRoot root;
    void TearDown() override { Database::releaseAll(); }
};

// Four files, each with a row in Lignes and TEST.
class QuatreFichiers : public UnitOfWorkTest {
protected:
    const QStringList fichiers = {QStringLiteral("C:\\Molvex\\Fichiers\\Reglements.mdb"),
                                  QStringLiteral("C:\\Molvex\\Fichiers\\Recette.mdb"),
                                  QStringLiteral("C:\\Molvex\\Fichiers\\Patient.mdb"),
                                  QStringLiteral("C:\\Molvex\\Fichiers\\ActesEffectues.mdb")};
    const QString avant = QStringLiteral("1:avant/0 1:avant/0 1:avant/0 1:avant/0");

    void SetUp() override {
        for (const QString& f : fichiers) {
            Database b(f, Database::OpenMode::Create);
            b.createTable({QStringLiteral("Lignes"),
                           {{QStringLiteral("Id"), JetType::Counter}, {QStringLiteral("Texte"), JetType::Text, 20}},
                           {}});
            b.createTable({QStringLiteral("TEST"), {{QStringLiteral("NumPatient"), JetType::Long}}, {}});  // in every file
            b.execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('avant')"));
            b.execute(QStringLiteral("INSERT INTO TEST (NumPatient) VALUES (0)"));
        }
        ASSERT_EQ(etat(), avant);
    }
    QString etat() {
        QStringList out;
        for (const QString& f : fichiers) {
            Database b(f);
            out << b.scalar(QStringLiteral("SELECT count(*) & ':' & max(Texte) FROM Lignes")).toText() + u'/' +
                       b.scalar(QStringLiteral("SELECT NumPatient FROM TEST")).toText();
        }
        return out.join(u' ');
    }
    void ecrit(UnitOfWork& u, int n) {
        int i = 0;
        for (const QString& f : fichiers) {
            Database& b = u.base(f);
            EXPECT_TRUE(b.inTransaction());
            Recordset rs = b.openRecordset(QStringLiteral("Lignes"));
            rs.edit();
            rs.setField(QStringLiteral("Texte"), QStringLiteral("modifiée"));
            rs.update();
            b.execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES (?)"), {QStringLiteral("nouvelle")});
            b.inWriteTransaction([&] { b.execute(QStringLiteral("UPDATE TEST SET NumPatient = ?"), {n + i++}); });
            EXPECT_EQ(b.scalar(QStringLiteral("SELECT count(*) FROM Lignes")).toLong(), 2);
        }
    }
};

}  // namespace

// A read lock held by another workstation on the third file through the commit: nothing at all (on the
// server a read holds nothing).
TEST_F(QuatreFichiers, AReadLockHeldThroughTheCommitWritesNoFileOnFiles) {
    Poste lecteur({QStringLiteral("hold-read"), fichiers[2], QStringLiteral("2500")}, true);
    UnitOfWork u(fichiers);
    u.setBusyTimeout(500);
    ecrit(u, 10);
    expectErrorUnit(
        DbError::LockedByOther, [&] { u.commit(); }, QStringLiteral("« Patient.mdb »"));
    EXPECT_FALSE(u.active());
    EXPECT_EQ(lecteur.wait(), 0);
    EXPECT_EQ(etat(), avant);
}

// The history file is the workstation's own, a file whichever engine holds the others: a reader holding it
// through the unit leaves nothing of the unit anywhere, the server's part among it.
TEST_F(QuatreFichiers, AReadLockOnTheWorkstationsOwnFileThroughTheUnitWritesNothingAnywhere) {
    ASSERT_EQ(testsupport::surServeur(), isServed(fichiers[0]));
    ASSERT_FALSE(isServed(fichiers[3]));
    Poste lecteur({QStringLiteral("hold-read"), fichiers[3], QStringLiteral("6000")}, true);
    expectErrorUnit(
        DbError::LockedByOther,
        [&] {
            UnitOfWork u(fichiers);
            u.setBusyTimeout(500);
            ecrit(u, 10);
            u.commit();
        },
        QStringLiteral("« ActesEffectues.mdb »"));
    EXPECT_EQ(lecteur.wait(), 0);
    EXPECT_EQ(etat(), avant);
}

TEST_F(QuatreFichiers, WritesEveryFileOrNone) {
    // Rolled back by the destructor, and by a rollback inside.
    {
        UnitOfWork u(fichiers);
        ecrit(u, 20);
    }
    EXPECT_EQ(etat(), avant);
    {
        UnitOfWork u(fichiers);
        ecrit(u, 30);
        Database& b = u.base(fichiers[1]);
        b.beginTransaction();
        b.rollbackTransaction();
        expectErrorUnit(DbError::TransactionMisuse, [&] { u.commit(); });
    }
    EXPECT_EQ(etat(), avant);

    // Without the lock, the four files at once.
    Recordset gardee;
    {
        UnitOfWork u(fichiers);
        ecrit(u, 40);
        gardee = u.base(fichiers[0]).openRecordset(QStringLiteral("Lignes"));
        u.commit();
    }
    EXPECT_EQ(etat(), QStringLiteral("2:nouvelle/40 2:nouvelle/41 2:nouvelle/42 2:nouvelle/43"));
    // What was read in the unit stays readable; writing through it is over.
    EXPECT_EQ(gardee.recordCount(), 2);
    gardee.edit();
    gardee.setField(QStringLiteral("Texte"), QStringLiteral("après"));
    expectErrorUnit(DbError::InvalidObject, [&] { gardee.update(); });

    // A file the unit was not made with, a missing file, and a write lock held past the wait.
    {
        UnitOfWork u(fichiers.mid(0, 2));
        expectErrorUnit(
            DbError::InvalidOperation, [&] { u.base(fichiers[3]); }, QStringLiteral("ActesEffectues.mdb"));
        expectErrorUnit(DbError::InvalidOperation, [&] {
            u.base(fichiers[0]).addField(QStringLiteral("Lignes"), FieldDef(QStringLiteral("X"), JetType::Long));
        });
    }
    expectErrorUnit(DbError::FileNotFound, [&] {
        UnitOfWork u({fichiers[0], QStringLiteral("C:\\Molvex\\Fichiers\\Absent.mdb")});
    });
    {
        Poste ecrivain({QStringLiteral("hold-write"), fichiers[3], QStringLiteral("8000")}, true);
        QElapsedTimer t;
        t.start();
        expectErrorUnit(
            DbError::LockedByOther, [&] { UnitOfWork u(fichiers); }, QStringLiteral("« ActesEffectues.mdb »"));
        EXPECT_GE(t.elapsed(), 4500);  // waited as every write waits
    }
}

// A workstation killed (kill -9) in the middle of a unit of work over the four files, its writes made and not
// committed: nothing of it is stored, and the other workstation, whose unit waits for those files meanwhile,
// goes on and commits as soon as they are free.
TEST_F(QuatreFichiers, AWorkstationKilledInTheMiddleOfAUnitLeavesNothingOfItAndTheOtherGoesOn) {
    Database::releaseAll();
    Poste tuee(QStringList{QStringLiteral("unit-held")} + fichiers, true);
    Poste autre(QStringList{QStringLiteral("unit")} + fichiers, true);
    QThread::msleep(500);  // the other's unit waits for the files
    ASSERT_TRUE(tuee.tue());
    EXPECT_EQ(autre.wait(), 0);
    EXPECT_EQ(etat(), QStringLiteral("2:unité/0 2:unité/0 2:unité/0 2:unité/0"));
    // This workstation writes them at once too.
    UnitOfWork u(fichiers);
    for (const QString& f : fichiers) u.base(f).execute(QStringLiteral("UPDATE TEST SET NumPatient = 7"));
    u.commit();
    EXPECT_EQ(etat(), QStringLiteral("2:unité/7 2:unité/7 2:unité/7 2:unité/7"));
}

// A unit waiting for one of its files holds none of the others meanwhile: here this workstation keeps
// its own file in a write while it then writes a shared one (as a history refresh does), and the other
// workstation's unit over the shared file and this one waits without blocking it.
TEST_F(UnitOfWorkTest, AUnitWaitingForOneFileHoldsNoneOfTheOthers) {
    const QString partage = QStringLiteral("C:\\Molvex\\Fichiers\\Actes.mdb");
    const QString poste = QStringLiteral("C:\\Molvex\\Fichiers\\ActesEffectues.mdb");
    for (const QString& f : {partage, poste}) {
        Database b(f, Database::OpenMode::Create);
        b.createTable({QStringLiteral("Lignes"), {{QStringLiteral("Texte"), JetType::Text, 20}}, {}});
    }
    Database local(poste);
    local.beginTransaction();
    local.execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('ici')"));
    Poste autre({QStringLiteral("unit"), partage, poste}, true);
    QThread::msleep(300);  // its unit now waits for this workstation's file
    QElapsedTimer t;
    t.start();
    Database(partage).execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('ici')"));
    EXPECT_LT(t.elapsed(), 2000);
    local.commitTransaction();
    EXPECT_EQ(autre.wait(), 0);
    for (const QString& f : {partage, poste})
        EXPECT_EQ(Database(f).scalar(QStringLiteral("SELECT count(*) FROM Lignes")).toLong(), 2) << f.toStdString();
}

TEST_F(UnitOfWorkTest, AScratchFileInAUnitCommitsWithoutWaitingForTheDiskOnFiles) {
    const QString lignes = QStringLiteral("C:\\Molvex\\Fichiers\\Reglements.mdb");
    const QString cache = QStringLiteral("C:\\Molvex\\Fichiers\\Cache.mdb");
    for (const QString& f : {lignes, cache}) {
        Database b(f, Database::OpenMode::Create);
        b.createTable({QStringLiteral("Lignes"), {{QStringLiteral("Texte"), JetType::Text, 20}}, {}});
    }
    Database(cache).setScratch();
    Database::releaseAll();  // the mark outlives the handles: it belongs to the file for this program
    const auto synchronous = [](Database& b, const QString& schema) {
        return b.scalar(QStringLiteral("SELECT synchronous FROM pragma_synchronous WHERE schema = ?"), {schema})
            .toLong();
    };
    {
        UnitOfWork u({cache, lignes});  // the scratch file first: main
        EXPECT_TRUE(u.base(cache).isScratch());
        EXPECT_FALSE(u.base(lignes).isScratch());
        EXPECT_EQ(synchronous(u.base(cache), QStringLiteral("main")), 0);
        EXPECT_NE(synchronous(u.base(cache), QStringLiteral("mvx1")), 0);
        u.base(cache).execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('a')"));
        u.base(lignes).execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('b')"));
        u.commit();
    }
    {
        UnitOfWork u({lignes, cache});  // and attached
        EXPECT_TRUE(u.base(cache).isScratch());
        EXPECT_EQ(synchronous(u.base(lignes), QStringLiteral("mvx1")), 0);
        EXPECT_NE(synchronous(u.base(lignes), QStringLiteral("main")), 0);
    }
    EXPECT_EQ(Database(cache).scalar(QStringLiteral("SELECT count(*) FROM Lignes")).toLong(), 1);
    EXPECT_EQ(Database(lignes).scalar(QStringLiteral("SELECT count(*) FROM Lignes")).toLong(), 1);
}

TEST_F(UnitOfWorkTest, AStepThatFailsIsUndoneAloneAndTheUnitGoesOn) {
    const QStringList fichiers = {QStringLiteral("C:\\Molvex\\Fichiers\\Reglements.mdb"),
                                  QStringLiteral("C:\\Molvex\\Fichiers\\Recette.mdb")};
    for (const QString& f : fichiers) {
        Database b(f, Database::OpenMode::Create);
        b.createTable({QStringLiteral("Lignes"), {{QStringLiteral("Texte"), JetType::Text, 2}}, {}});
    }
    {
        UnitOfWork u(fichiers);
        const QString sql = QStringLiteral("INSERT INTO Lignes (Texte) VALUES (?)");
        u.step([&] {
            u.base(fichiers[0]).execute(sql, {QStringLiteral("01")});
            u.base(fichiers[1]).execute(sql, {QStringLiteral("01")});
        });
        // The second step writes one file, then a text too long for the other: both of its rows go.
        expectErrorUnit(DbError::FieldTooSmall, [&] {
            u.step([&] {
                u.base(fichiers[0]).execute(sql, {QStringLiteral("02")});
                u.base(fichiers[1]).execute(sql, {QStringLiteral("123")});
            });
        });
        u.step([&] { u.base(fichiers[1]).execute(sql, {QStringLiteral("03")}); });
        u.commit();
    }
    EXPECT_EQ(Database(fichiers[0]).scalar(QStringLiteral("SELECT group_concat(Texte) FROM Lignes")).toText(), "01");
    EXPECT_EQ(Database(fichiers[1]).scalar(QStringLiteral("SELECT group_concat(Texte) FROM Lignes")).toText(), "01,03");
}

// A disk that fails a write in a unit, or a file deleted while a workstation holds it open: the error
// says in French what happened and that nothing was written, and nothing was.
TEST_F(UnitOfWorkTest, ADiskErrorOrADeletedFileIsToldInFrenchAndNothingIsWrittenOnFiles) {
    const QString a = QStringLiteral("C:\\Molvex\\Fichiers\\Reglements.mdb");
    const QString b = QStringLiteral("C:\\Molvex\\Fichiers\\Recette.mdb");
    auto cree = [](const QString& f) {
        QFile::remove(platform::fs::nativePath(f));
        Database d(f, Database::OpenMode::Create);
        d.createTable({QStringLiteral("Lignes"), {{QStringLiteral("Texte"), JetType::Text, 20}}, {}});
        return d.nativeFile();
    };
    auto refuse = [](long numero, const QString& texte, const std::function<void()>& ecrit) {
        try {
            ecrit();
            ADD_FAILURE() << "written";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), numero) << e.description().toStdString();
            EXPECT_EQ(e.description(), texte);
        }
    };
    {
        cree(a);
        const QString natifB = cree(b);
        Database::releaseAll();
        QDir().mkdir(natifB + QStringLiteral("-journal"));  // a journal the disk cannot read
        refuse(DbError::DiskIo,
               QStringLiteral("Erreur de lecture ou d'écriture sur le disque ou le réseau (base « Recette.mdb ») : "
                              "rien n'a été enregistré."),
               [&] {
                   UnitOfWork u({a, b});
                   u.base(a).execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('a')"));
                   u.base(b).execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('b')"));
                   u.commit();
               });
        QDir().rmdir(natifB + QStringLiteral("-journal"));
        EXPECT_EQ(Database(a).scalar(QStringLiteral("SELECT count(*) FROM Lignes")).toLong(), 0);
    }
    {
        const QString natifB = cree(b);
        Database ouverte(b);
        ouverte.scalar(QStringLiteral("SELECT count(*) FROM Lignes"));
        QFile::remove(natifB);
        refuse(DbError::FileRemoved,
               QStringLiteral("Le fichier « Recette.mdb » a été supprimé ou déplacé pendant son utilisation : rien "
                              "n'a été enregistré."),
               [&] { ouverte.execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('b')")); });
    }
}

// A disk failure met by the unit's commit names the file that failed, whichever of the unit's files
// it is: the journal of that file turned unwritable once the unit wrote to it (as a disk gone bad
// under it would), the commit fails, and nothing is written.
TEST_F(UnitOfWorkTest, ADiskFailureAtTheCommitNamesTheFileThatFailedOnFiles) {
    // The journal's mark holds on a disk file system: this test's files go on one, wherever the
    // others' are (a memory file system takes the mark and still lets the journal end).
    QTemporaryDir disque(QStringLiteral("/var/tmp/molvex-disque-XXXXXX"));
    const QByteArray racine = qgetenv("MOLVEX_ROOT");
    if (disque.isValid()) qputenv("MOLVEX_ROOT", disque.path().toUtf8());
    const auto remet = qScopeGuard([&] {
        Database::releaseAll();
        qputenv("MOLVEX_ROOT", racine);
    });
    const QString a = QStringLiteral("C:\\Molvex\\Fichiers\\Reglements.mdb");
    const QString b = QStringLiteral("C:\\Molvex\\Fichiers\\Recette.mdb");
    const QString c = QStringLiteral("C:\\Molvex\\Fichiers\\Patient.mdb");
    auto cree = [](const QString& f) {
        QFile::remove(platform::fs::nativePath(f));
        Database d(f, Database::OpenMode::Create);
        d.createTable({QStringLiteral("Lignes"), {{QStringLiteral("Texte"), JetType::Text, 20}}, {}});
        d.execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('0')"));
        return d.nativeFile();
    };
    // The journal's immutable mark: refused where the file system or the user cannot set it.
    auto immuable = [](const QString& fichier, bool oui) {
        return QProcess::execute(QStringLiteral("chattr"), {oui ? QStringLiteral("+i") : QStringLiteral("-i"), fichier}) == 0;
    };
    const struct {
        QString casse;
        const char* nom;
    } cas[] = {{b, "Recette.mdb"}, {c, "Patient.mdb"}, {a, "Reglements.mdb"}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        QString journal;
        for (const QString& f : {a, b, c}) {
            const QString natif = cree(f);
            if (f == k.casse) journal = natif + QStringLiteral("-journal");
        }
        Database::releaseAll();
        bool marque = false;
        try {
            UnitOfWork u({a, b, c});
            for (const QString& f : {a, b, c}) u.base(f).execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('x')"));
            marque = immuable(journal, true);
            if (marque && QStorageInfo(journal).fileSystemType() == "tmpfs") {
                immuable(journal, false);
                GTEST_SKIP() << "the journal's mark does not stop its end on a memory file system";
            }
            if (!marque) GTEST_SKIP() << "the journal cannot be made unwritable here";
            u.commit();
            ADD_FAILURE() << "written";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), DbError::DiskIo) << e.description().toStdString();
            EXPECT_EQ(e.description(),
                      QStringLiteral("Erreur de lecture ou d'écriture sur le disque ou le réseau (base « %1 ») : rien "
                                     "n'a été enregistré.")
                          .arg(QString::fromUtf8(k.nom)));
        }
        if (marque) immuable(journal, false);
        Database::releaseAll();
        for (const QString& f : {a, b, c})
            EXPECT_EQ(Database(f).scalar(QStringLiteral("SELECT count(*) FROM Lignes")).toLong(), 1);
        Database::releaseAll();
    }
}

// Super-journals left by a crash in a commit over several files: an orphan is removed, one that a hot
// journal names stays, and so does a recent one (a commit in progress on another workstation).
TEST_F(UnitOfWorkTest, OrphanSuperJournalsAreClearedAndThoseAJournalNeedsStayOnFiles) {
    const QString dossier = QStringLiteral("C:\\Molvex\\Fichiers");
    const QString natif = platform::fs::nativePath(dossier);
    QDir().mkpath(natif);
    auto ecrit = [&](const QString& nom, const QByteArray& octets, bool ancien) {
        QFile f(natif + QLatin1Char('/') + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.flush();
        if (ancien) f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    };
    ecrit(QStringLiteral("Patient.mdb-mj1A2B3C9FF"), "Patient.mdb-journal", true);
    ecrit(QStringLiteral("Actes.mdb-mj0000009AB"), "Actes.mdb-journal", true);
    ecrit(QStringLiteral("Actes.mdb-journal"), QByteArray(512, 0) + natif.toUtf8() + "/Actes.mdb-mj0000009AB", true);
    ecrit(QStringLiteral("Recette.mdb-mjFFFFFF900"), "Recette.mdb-journal", false);
    ecrit(QStringLiteral("Notes-mj.txt"), "une note", true);
    EXPECT_EQ(clearOrphanSuperJournals(dossier), 1);
    const QStringList restent = QDir(natif).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(restent, (QStringList{QStringLiteral("Actes.mdb-journal"), QStringLiteral("Actes.mdb-mj0000009AB"),
                                    QStringLiteral("Notes-mj.txt"), QStringLiteral("Recette.mdb-mjFFFFFF900")}));
}

// A unit made with keys numbers only the tables it named, their numbers following on; on the server another
// table is refused before anything is numbered (without that table's lock the unit could give one number
// twice), and the unit goes on.
TEST_F(UnitOfWorkTest, AUnitWithKeysNumbersOnlyTheTablesItNamed) {
    const QString lignes = QStringLiteral("C:\\Molvex\\Fichiers\\Reglements.mdb");
    {
        Database b(lignes, Database::OpenMode::Create);
        for (const char* t : {"Lignes", "Autres"})
            b.createTable({QString::fromLatin1(t), {{QStringLiteral("Numero"), JetType::Long}}, {}});
        b.execute(QStringLiteral("INSERT INTO Lignes (Numero) VALUES (4)"));
    }
    const UnitOfWork::Keys keys{{QStringLiteral("patient 1")}, {{lignes, QStringLiteral("lignes")}}};
    {
        UnitOfWork u({lignes}, keys);
        EXPECT_EQ(u.base(lignes).nextNumber(QStringLiteral("Lignes"), QStringLiteral("Numero")), 5);
        u.base(lignes).execute(QStringLiteral("INSERT INTO Lignes (Numero) VALUES (5)"));
        u.commit();
    }
    if (!testsupport::surServeur()) return;  // a file's unit holds the whole file, whatever it numbers
    UnitOfWork u({lignes}, keys);
    expectErrorUnit(DbError::TransactionMisuse,
                    [&] { u.base(lignes).nextNumber(QStringLiteral("Autres"), QStringLiteral("Numero")); }, "Autres");
    EXPECT_EQ(u.base(lignes).nextNumber(QStringLiteral("Lignes"), QStringLiteral("Numero")), 6);
}
