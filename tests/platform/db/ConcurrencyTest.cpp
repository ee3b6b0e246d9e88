// Two or more workstations on one data folder: the second ones are processes of their own
// (worker/DbWorker.cpp).
#include "platform/db/Database.h"
#include "platform/db/Server.h"
#include "tests/support/Poste.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QSysInfo>
#include <QThread>

#include <memory>

using platform::db::DbError;

using namespace platform::db;
using dbtest::Poste;
using dbtest::runWorker;
using platform::Variant;

namespace {

const QString kPath = QStringLiteral("C:\\Molvex\\Fichiers\\Essai.mdb");

// Each test gets a newly created database with its own two patients, so what one test changes does
// not reach the next. The temporary root is declared before the database: members are built in
// that order and destroyed in the reverse, so the root is there before the file is created and
// outlives the connection.
class Concurrency : public ::testing::Test {
protected:
    testsupport::TempRoot root;
    Database db{kPath, Database::OpenMode::Create};

    // No INSERT gives a Cptid, so the counter numbers the rows in the order they go in: the first
    // patient is 1, the second 2. The tests name the rows by these numbers, so a row inserted
    // ahead of them would shift what they check.
    void SetUp() override {
        db.createTable({QStringLiteral("TabPat"),
                        {{QStringLiteral("Cptid"), JetType::Counter},
                         {QStringLiteral("Nom"), JetType::Text, 20},
                         {QStringLiteral("Prenom"), JetType::Text, 20},
                         {QStringLiteral("Solde"), JetType::Currency}},
                        {}});
        db.createTable({QStringLiteral("Journal"),
                        {{QStringLiteral("Id"), JetType::Counter}, {QStringLiteral("Texte"), JetType::Text, 50}},
                        {}});
        db.execute(QStringLiteral("INSERT INTO TabPat (Nom, Prenom, Solde) VALUES ('DURAND', 'Paul', 10)"));
        db.execute(QStringLiteral("INSERT INTO TabPat (Nom, Prenom, Solde) VALUES ('MARTIN', 'Léa', 20)"));
    }
    // Runs before the members are destroyed, so the database is closed and released while the
    // temporary root still exists.
    void TearDown() override {
        db.close();
        Database::releaseAll();
    }
    // Asks the database again through the fixture's connection, so the answer is what is stored
    // and not what an open recordset still holds.
    QString nom(long long id) {
        return db.scalar(QStringLiteral("SELECT Nom FROM TabPat WHERE Cptid = ?"), {id}).toText();
    }
};

// Passes when f throws a DbError with this number. A normal return is a failure, and an exception
// of another type goes through to the test framework. An empty inDescription leaves the message
// unchecked; the EXPECT forms let the caller go on to check what was left in the database.
void expectError(long number, const std::function<void()>& f, const QString& inDescription = {}) {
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

}  // namespace

// What a tool that must work alone (a restore) tells the user to close: each other program once, by the
// workstation it runs on and its process, however many connections it holds.
TEST_F(Concurrency, OnTheServerAnotherProgramIsNamedByItsWorkstationAndProcessOnce) {
    // Empty when the data folder is not served by a server; there are then no sessions to list and
    // the test is skipped.
    const std::optional<ServerConnection> serveur = databaseServer(kPath);
    if (!serveur) GTEST_SKIP() << "sur les fichiers, les programmes présents se nomment par leurs fichiers de présence";
    // The worker has to be still connected when the sessions are listed below, so it is given 3000
    // ms and its end is awaited after the checks.
    Poste autre({QStringLiteral("hold-write"), kPath, QStringLiteral("3000")}, true);
    // Taken after the worker was started, so the session may well have begun a little before this
    // moment; the 30 s taken off make it a usable lower bound.
    const QDateTime avant = QDateTime::currentDateTime().addSecs(-30);
    const std::vector<ServerSession> autres = otherSessions(*serveur);
    // The fixture's own connection is open too, so a size of one also shows that the caller is
    // left out. It is an ASSERT because the lines below index the first element.
    ASSERT_EQ(autres.size(), 1u);
    EXPECT_EQ(autres[0].program, QStringLiteral("db_test_worker"));
    EXPECT_EQ(autres[0].workstation, QSysInfo::machineHostName());
    EXPECT_EQ(autres[0].process, autre.processus());
    EXPECT_GE(autres[0].since, avant);
    EXPECT_LE(autres[0].since, QDateTime::currentDateTime());
    EXPECT_EQ(autre.wait(), 0);
}

TEST_F(Concurrency, AnEditOfARowChangedByAnotherWorkstationIsRefusedAndTheirChangeKept) {
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM TabPat ORDER BY Cptid"));
    rs.edit();
    rs.setField(QStringLiteral("Prenom"), QStringLiteral("Pierre"));
    // The worker changes Nom while the pending edit here touches Prenom: the conflict is judged on
    // the whole row, not on the column, so two edits of different fields still collide.
    ASSERT_EQ(
        runWorker({QStringLiteral("exec"), kPath, QStringLiteral("UPDATE TabPat SET Nom = 'DUPONT' WHERE Cptid = 1")}),
        0);
    expectError(
        DbError::WriteConflict, [&] { rs.update(); }, QStringLiteral("un autre utilisateur"));
    // Their Nom is stored, the Prenom set here is not, and the refused update leaves no
    // transaction open that would hold up later writes.
    EXPECT_EQ(nom(1), QStringLiteral("DUPONT"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Prenom FROM TabPat WHERE Cptid = 1")).toText(), QStringLiteral("Paul"));
    EXPECT_FALSE(db.inTransaction());

    // Read again, the row takes the edit; another row, untouched by anyone, too.
    rs = db.openRecordset(QStringLiteral("SELECT * FROM TabPat ORDER BY Cptid"));
    rs.edit();
    rs.setField(QStringLiteral("Prenom"), QStringLiteral("Pierre"));
    rs.update();
    rs.edit();  // edited twice in a row: the second edit starts from what the first stored
    rs.setField(QStringLiteral("Solde"), QStringLiteral("12,5"));
    rs.update();
    rs.moveNext();
    rs.edit();
    rs.setField(QStringLiteral("Nom"), QStringLiteral("MARTINEZ"));
    rs.update();
    // One value comes from each workstation: Prenom from the edit here, Nom from the worker. The
    // repeated edit therefore did not put back the old Nom.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Prenom & '/' & Nom FROM TabPat WHERE Cptid = 1")).toText(),
              QStringLiteral("Pierre/DUPONT"));
    EXPECT_EQ(nom(2), QStringLiteral("MARTINEZ"));

    // A row deleted by another workstation in between: "deleted", nothing written.
    rs.movePrevious();
    // The edit begins while the row still exists; the worker removes it before update() is called.
    rs.edit();
    rs.setField(QStringLiteral("Nom"), QStringLiteral("X"));
    ASSERT_EQ(runWorker({QStringLiteral("exec"), kPath, QStringLiteral("DELETE FROM TabPat WHERE Cptid = 1")}), 0);
    expectError(DbError::RecordDeleted, [&] { rs.update(); });
    // One row left of two: the failed update did not put the deleted row back.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM TabPat")).toLong(), 1);
}

TEST_F(Concurrency, ASelectAllReadsTheColumnsUnderTheirNamesAfterAFieldIsDroppedAndAnotherAdded) {
    // Gives the first row as "Name=value" pairs, such as "Cptid=1 Nom=DURAND", through a recordset
    // opened anew at each call. A value read under the wrong column name shows in the text.
    auto lit = [&](const QString& source) {
        Recordset rs = db.openRecordset(source);
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i) out << rs.fieldName(i) + u'=' + rs.field(i).toText();
        return out.join(u' ');
    };
    // The same text by the row-by-row path, which must give the same names and values as a
    // recordset. It joins the rows it meets, so it equals lit() only for a source of one row.
    auto litParLigne = [&](const QString& source) {
        QStringList out;
        db.forEachRow(source, {}, [&](const Row& r) {
            for (int i = 0; i < r.columnCount(); ++i) out << r.columnName(i) + u'=' + r.text(i);
        });
        return out.join(u' ');
    };
    // The same text is used before and after each change of the table, so that a statement kept
    // from an earlier run would be met again.
    const QString tous = QStringLiteral("SELECT * FROM TabPat WHERE Cptid = 1");
    EXPECT_EQ(lit(tous), QStringLiteral("Cptid=1 Nom=DURAND Prenom=Paul Solde=10"));
    EXPECT_EQ(litParLigne(tous), lit(tous));

    // In this process.
    db.dropField(QStringLiteral("TabPat"), QStringLiteral("Prenom"));
    // One field goes and one comes, so the table still has four columns and a count would not
    // reveal a stale list. By position, the third was Prenom and is now Solde, the fourth was
    // Solde and is now Ville.
    db.addField(QStringLiteral("TabPat"), FieldDef(QStringLiteral("Ville"), JetType::Text, 20));
    db.execute(QStringLiteral("UPDATE TabPat SET Ville = 'Lyon'"));
    EXPECT_EQ(lit(tous), QStringLiteral("Cptid=1 Nom=DURAND Solde=10 Ville=Lyon"));
    EXPECT_EQ(litParLigne(tous), lit(tous));
    // A bare table name opens the whole table. Only lit() is compared here, as it stops at the
    // first row, while litParLigne() would add the second patient.
    EXPECT_EQ(lit(QStringLiteral("TabPat")), lit(tous));

    // By another workstation: the statements cached here are prepared again.
    ASSERT_EQ(runWorker({QStringLiteral("change-field"), kPath, QStringLiteral("TabPat"), QStringLiteral("Ville"),
                         QStringLiteral("Pays")}),
              0);
    ASSERT_EQ(runWorker({QStringLiteral("exec"), kPath, QStringLiteral("UPDATE TabPat SET Pays = 'France'")}), 0);
    // Pays stands in the place of Ville, with the value the second worker call stored, although
    // the field list was changed by another process.
    EXPECT_EQ(lit(tous), QStringLiteral("Cptid=1 Nom=DURAND Solde=10 Pays=France"));
    EXPECT_EQ(litParLigne(tous), lit(tous));
    // The new field is known to the writes too.
    Recordset rs = db.openRecordset(QStringLiteral("TabPat"));
    rs.edit();
    rs.setField(QStringLiteral("Pays"), QStringLiteral("Suisse"));
    rs.update();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Pays FROM TabPat WHERE Cptid = 1")).toText(), QStringLiteral("Suisse"));
}

// Each change of structure meets a write held by another process. First the hold is shorter than
// the wait and the change must succeed late; then it is longer and the change must fail without
// leaving a trace.
TEST_F(Concurrency, SchemaChangesWaitForAnotherWorkstationsWriteAndSayWhenTheyCannot) {
    // A label for the failure trace and the change to run. The lambdas capture the fixture by
    // reference and run later, in the loop.
    struct Cas {
        const char* nom;
        std::function<void()> change;
    };
    const Cas cas[] = {
        {"add field",
         [&] { db.addField(QStringLiteral("TabPat"), FieldDef(QStringLiteral("Ville"), JetType::Text, 20)); }},
        {"widen", [&] { db.widenColumn(QStringLiteral("TabPat"), QStringLiteral("Nom"), 40); }},
        {"query text",
         [&] { db.setQueryText(QStringLiteral("RequeteNoms"), QStringLiteral("SELECT Nom FROM TabPat")); }},
        {"new table",
         [&] {
             db.createTable({QStringLiteral("Neuve"), {{QStringLiteral("Id"), JetType::Long}}, {}});
         }},
        {"drop field", [&] { db.dropField(QStringLiteral("TabPat"), QStringLiteral("Prenom")); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new writer for each case, so that every change finds the database held and none
        // profits from the wait of the one before.
        Poste ecrivain({QStringLiteral("hold-write"), kPath, QStringLiteral("800")}, true);
        QElapsedTimer t;
        t.start();
        c.change();
        // The writer holds for 800 ms, but part of that may have passed before the timer starts.
        // 500 ms leaves room for it and still shows that the change waited.
        EXPECT_GE(t.elapsed(), 500);
        EXPECT_EQ(ecrivain.wait(), 0);
    }
    // Having waited is not enough: the five changes must also be in place.
    EXPECT_TRUE(db.field(QStringLiteral("TabPat"), QStringLiteral("Ville")).has_value());
    EXPECT_EQ(db.columnWidth(QStringLiteral("TabPat"), QStringLiteral("Nom")), 40);
    EXPECT_TRUE(db.hasQuery(QStringLiteral("RequeteNoms")));
    EXPECT_TRUE(db.hasTable(QStringLiteral("Neuve")));
    EXPECT_FALSE(db.field(QStringLiteral("TabPat"), QStringLiteral("Prenom")).has_value());

    // Held beyond the wait: reported, and nothing half made.
    Poste ecrivain({QStringLiteral("hold-write"), kPath, QStringLiteral("3000")}, true);
    // 300 ms of patience against a hold of 3000 ms: the refusal comes while the writer is still
    // there. The longer wait is put back straight after, for the reads that follow.
    db.setBusyTimeout(300);
    expectError(DbError::LockedByOther,
                [&] { db.addField(QStringLiteral("TabPat"), FieldDef(QStringLiteral("Pays"), JetType::Text, 20)); });
    db.setBusyTimeout(5000);
    EXPECT_EQ(ecrivain.wait(), 0);
    // Looked up once the writer has ended, so that a field added late would be seen as well.
    EXPECT_FALSE(db.field(QStringLiteral("TabPat"), QStringLiteral("Pays")).has_value());
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(Concurrency, AReadCallingBackIntoSlowCodeKeepsNoWriterWaiting) {
    std::vector<Params> lignes;
    // The counter numbers these rows 1 to 300. At 15 ms each in the callback below, reading them
    // takes at least 4.5 s.
    for (int i = 0; i < 300; ++i) lignes.push_back({QStringLiteral("ligne %1").arg(i)});
    db.inWriteTransaction([&] { db.executeMany(QStringLiteral("INSERT INTO Journal (Texte) VALUES (?)"), lignes); });
    // Eight workstations writing for 5.5 s, each waiting for the file as long as the program does
    // (5 s), while this one reads the journal and spends 4.5 s on its rows, then 0.75 s more on rows
    // of the selection protocol. A read that kept the file for its length would make a writer wait
    // 4.5 s or more; the bound leaves room for a machine busy with other work.
    std::vector<std::unique_ptr<Poste>> postes;
    // All eight are started before the read begins, so that their writes fall within it.
    for (int i = 0; i < 8; ++i)
        postes.push_back(std::make_unique<Poste>(
            QStringList{QStringLiteral("write-for"), kPath, QStringLiteral("5500"), QStringLiteral("5000")}, true));
    // The bound on Id keeps the read to the rows seeded above, so n stays 300 whatever is added to
    // the table meanwhile.
    long n = db.forEachRow(QStringLiteral("SELECT * FROM Journal WHERE Id <= 300 ORDER BY Id"), {},
                           [](const Row&) { QThread::msleep(15); });
    EXPECT_EQ(n, 300);
    db.createTable({QStringLiteral("TEST"), {{QStringLiteral("NumPatient"), JetType::Long}}, {}});
    db.execute(QStringLiteral("INSERT INTO TEST (NumPatient) VALUES (0)"));
    // The parameter 150 is put in the single row of TEST, and the join then takes the Ids from 150
    // to 199: 50 rows at 15 ms, or 0.75 s.
    n = db.forEachWithParameter(
        150,
        QStringLiteral("SELECT Journal.* FROM Journal INNER JOIN TEST ON Journal.Id >= TEST.NumPatient "
                       "AND Journal.Id < TEST.NumPatient + 50"),
        [](const Row&) { QThread::msleep(15); });
    EXPECT_EQ(n, 50);
    for (auto& p : postes) {
        // The exit code is checked before the output is read: text that is not a number converts
        // to 0, which would pass the bound below.
        ASSERT_EQ(p->wait(), 0);
        const long long attente = p->output().trimmed().toLongLong();
        EXPECT_LT(attente, 3500) << "a writer waited " << attente << " ms";
    }
}
