/*
 * Exercises the database layer against real SQLite files: opening and sharing, Jet-style
 * conversions, recordsets, streaming reads, batches, transactions, schema changes and errors. The
 * DbTest fixture creates a database with one table, TabPat, for each test, and the small helpers
 * insert rows, read a column back and check the number of a thrown DbError. Tests usually write
 * through one path and read through another, so a value has to survive the round trip. Some go
 * under the layer with raw sqlite3 calls on the shared handle to see what is stored. The last part
 * tests the SQL rewriting helpers of the detail namespace on texts alone, without a database.
 */
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "tests/support/Poste.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QElapsedTimer>
#include <QFile>

#include <functional>

using namespace platform::db;
using platform::Variant;

namespace {

// A Windows path on each platform: the tests that look at the disk find this folder as
// c/Molvex/Fichiers under the temporary root.
const QString kPathDb = QStringLiteral("C:\\Molvex\\Fichiers\\Essai.mdb");

// GoogleTest builds a new fixture for each test, so TabPat starts empty and its counter starts at
// 1; several tests rely on that by naming Cptid values directly.
class DbTest : public ::testing::Test {
protected:
    // Declared before db because members are built in declaration order and destroyed in reverse:
    // the root is there before the database file is created, and outlives the handle object.
    testsupport::TempRoot root;
    Database db{kPathDb, Database::OpenMode::Create};

    void SetUp() override {
        // Column order and widths are part of the tests: field(0) is Cptid, field(1) is Nom, and
        // the expected error texts quote the 10 of Nom and the 50 of Prenom. Nom is also the first
        // text column, which decides which column is named when two are too long.
        TableDef pat{QStringLiteral("TabPat"),
                     {{QStringLiteral("Cptid"), JetType::Counter},
                      {QStringLiteral("Nom"), JetType::Text, 10},
                      {QStringLiteral("Prenom"), JetType::Text, 50},
                      {QStringLiteral("Montant"), JetType::Double},
                      {QStringLiteral("Solde"), JetType::Currency},
                      {QStringLiteral("Nombre"), JetType::Integer},
                      {QStringLiteral("Numero"), JetType::Long},
                      {QStringLiteral("Actif"), JetType::Boolean},
                      {QStringLiteral("DateNais"), JetType::Date},
                      {QStringLiteral("Notes"), JetType::Memo}},
                     {}};
        db.createTable(pat);
    }
    void TearDown() override {
        // Runs before the members are destroyed, so handles still cached by a test, including
        // those of a second file, are dropped while the temporary root still exists.
        db.close();
        Database::releaseAll();
    }

    // Sets Nom alone, leaving the other columns to their defaults. The returned row id is also the
    // Cptid of the row, which is how the callers use it.
    long long insert(const QString& nom) {
        db.execute(QStringLiteral("INSERT INTO TabPat (Nom) VALUES (?)"), {nom});
        return db.lastInsertRowId();
    }

    // Takes an SQL text, a table name or a saved query name, since openRecordset accepts all
    // three. eof is tested before the first read, so an empty result gives an empty list rather
    // than a "no current record" error.
    QStringList column(const QString& sql, const QString& field) {
        QStringList out;
        Recordset rs = db.openRecordset(sql);
        while (!rs.eof()) {
            out << rs.field(field).toText();
            rs.moveNext();
        }
        return out;
    }
};

// Runs f and checks the number of the DbError it throws; the description is searched only when a
// fragment is given. Returning normally is recorded as a failure without stopping the test. An
// exception of another type is not caught here and ends the test as an error.
void expectErrorDb(long number, const std::function<void()>& f, const QString& inDescription = {}) {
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

TEST_F(DbTest, HandleIsSharedCountedAndReleasedBeforeTheFileIsReplacedOnFiles) {
    {
        // Differs from kPathDb in letter case alone, so a cache keyed on the raw spelling would
        // open a second handle and fail the next two checks.
        Database second(QStringLiteral("c:\\MOLVEX\\fichiers\\essai.MDB"));  // the same file, spelled otherwise
        EXPECT_EQ(second.handle(), db.handle());
        EXPECT_EQ(Database::referenceCount(kPathDb), 2);
        // Started on db but seen by second: the transaction belongs to the shared handle, not to
        // the Database object that began it.
        db.beginTransaction();
        insert(QStringLiteral("Durand"));
        // The other "connection" sees the uncommitted row: one handle, one transaction.
        EXPECT_EQ(second.scalar(QStringLiteral("SELECT count(*) FROM TabPat")).toLong(), 1);
        db.commitTransaction();
    }
    // The end of the block destroyed second, taking the count from 2 to 1; db still holds its
    // reference.
    EXPECT_EQ(Database::referenceCount(kPathDb), 1);
    // Asked for while the file is open, then used for the copy, the removal and the renaming,
    // which need the real path rather than the Windows-style one.
    const QString native = db.nativeFile();

    // Released: the file can be copied and replaced; the next use opens the new content.
    Database::release(kPathDb);
    // db still exists at this point; what is gone is the cached handle beneath it, so the file is
    // no longer held open.
    EXPECT_EQ(Database::cachedHandleCount(), 0);
    // The copy is taken with one row in the table, Durand. Martin goes into the live file
    // afterwards, so the counts tell the files apart: 2 in the live one, 1 in the copy.
    ASSERT_TRUE(QFile::copy(native, native + ".bak"));
    insert(QStringLiteral("Martin"));  // reopens by itself
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM TabPat")).toLong(), 2);
    // The insert above reopened the file, so it has to be released a second time: Windows refuses
    // to remove a file that is still open.
    Database::release(kPathDb);
    ASSERT_TRUE(QFile::remove(native));
    ASSERT_TRUE(QFile::rename(native + ".bak", native));
    db.close();
    Database again(kPathDb);
    // A count of 1 proves the restored copy is being read; 2 would mean that the handle of the
    // replaced file was still in use.
    EXPECT_EQ(again.scalar(QStringLiteral("SELECT count(*) FROM TabPat")).toLong(), 1);
}

TEST_F(DbTest, MissingDatabaseIsAnErrorAndIsNeverCreated) {
    const QString missing = QStringLiteral("C:\\Molvex\\Fichiers\\Absent.mdb");
    // Opened without OpenMode::Create, which is the difference from the fixture's own database.
    // The error has to name the file.
    expectErrorDb(
        DbError::FileNotFound, [&] { Database d(missing); }, QStringLiteral("Absent.mdb"));
    EXPECT_FALSE(Database::exists(missing));
    // Looks on the disk itself, as SQLite's default open mode would leave a new file behind where
    // the layer must refuse.
    EXPECT_FALSE(QFile::exists(root.native(QStringLiteral("c/Molvex/Fichiers/Absent.mdb"))));
}

TEST_F(DbTest, AFileThatIsNoDatabaseIsRefusedOnFiles) {
    // Plain text in a file with the right extension: it exists, so the error expected is "not a
    // database" and not "file not found".
    root.writeFile(QStringLiteral("c/Molvex/Fichiers/Texte.mdb"), "ceci n'est pas une base de données, loin de là");
    expectErrorDb(DbError::FileNotDatabase, [&] { Database d(QStringLiteral("C:\\Molvex\\Fichiers\\Texte.mdb")); });
}

// Plays two outcomes of the same conflict: a lock that ends within the waiting time, where the
// insert succeeds late, and one that outlasts it, where the insert fails and leaves no row.
TEST_F(DbTest, AnotherWorkstationsWriteIsWaitedForThenReported) {
    {
        // Released a moment later: the write waits for it.
        dbtest::Poste autre({QStringLiteral("hold-write"), kPathDb, QStringLiteral("300")}, true);
        // Started once the helper has been built, so part of the 300 may already have passed.
        // Hence the lower bound of 150 below: enough to prove a wait, without asking for the full
        // time.
        QElapsedTimer t;
        t.start();
        insert(QStringLiteral("Patient"));
        EXPECT_GE(t.elapsed(), 150);
        // Waits for the helper to end before the block closes, so that its lock cannot weigh on
        // the second half of the test.
        EXPECT_EQ(autre.wait(), 0);
    }
    // Held longer than the wait: the system's "locked" error.
    dbtest::Poste autre({QStringLiteral("hold-write"), kPathDb, QStringLiteral("2000")}, true);
    // Far below the 2000 given to the helper, so the wait runs out first and the error comes
    // quickly.
    db.setBusyTimeout(50);
    expectErrorDb(DbError::LockedByOther, [&] { insert(QStringLiteral("Bloqué")); });
    // The helper must be over before the count is read. The count is 1: Patient was written after
    // its wait, the refused row was not.
    EXPECT_EQ(autre.wait(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM TabPat")).toLong(), 1);
}

// Each value is SQL source, placed into the statement as it stands: "'Vrai'" is a quoted text,
// "1=1" an expression and "NULL" the keyword. Any number but 0 counts as true, and NULL is
// expected to be stored as false. The table serves two tests, one reading through the layer and
// one reading the raw columns.
const struct YesNo {
    const char* value;
    bool expected;
} kYesNo[] = {
    {"-1", true}, {"5", true}, {"0", false}, {"NULL", false}, {"'Vrai'", true}, {"'False'", false}, {"1=1", true},
};

TEST_F(DbTest, YesNoIsStoredTrueOrFalseNeverNull) {
    for (const YesNo& c : kYesNo) {
        // Put into the text with arg rather than bound, because a bound value could not carry an
        // expression such as 1=1 or the keyword NULL.
        db.execute(QStringLiteral("INSERT INTO TabPat (Nom, Actif) VALUES ('x', %1)").arg(QLatin1String(c.value)));
        const long long id = db.lastInsertRowId();
        Recordset rs = db.openRecordset(QStringLiteral("SELECT Actif FROM TabPat WHERE Cptid = ?"), {id});
        EXPECT_EQ(rs.field(0), Variant(c.expected)) << c.value;
        // Reads the other way round: the stored value must also match the Jet words True and False
        // in a condition. For "5" the row has to be found with Actif = True, which fails if 5
        // itself was stored.
        const QString test = QStringLiteral("SELECT count(*) FROM TabPat WHERE Cptid = ? AND Actif = %1");
        EXPECT_EQ(db.scalar(test.arg(c.expected ? u"True" : u"False"), {id}).toLong(), 1) << c.value;
    }
    // A text that is neither a number nor a yes/no word is refused instead of being read as false,
    // and the error names the column.
    expectErrorDb(
        DbError::ConversionError,
        [&] { db.execute(QStringLiteral("INSERT INTO TabPat (Actif) VALUES ('peut-être')")); },
        QStringLiteral("Actif"));
    // A yes/no field added to a table with rows reads False there.
    db.addField(QStringLiteral("TabPat"), {QStringLiteral("Nouveau"), JetType::Boolean});
    // The first row was inserted before the column existed, so this reads the value given to older
    // rows. Fields are looked up without regard to case, here "nouveau" for Nouveau.
    Recordset rs = db.openRecordset(QStringLiteral("TabPat"));
    EXPECT_EQ(rs.field(QStringLiteral("nouveau")), Variant(false));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM TabPat WHERE Nouveau IS NULL")).toLong(), 0);
}

// In the file, the integers 0 and 1, as other programs read them.
TEST_F(DbTest, YesNoIsStoredZeroOneOnFiles) {
    for (const YesNo& c : kYesNo) {
        db.execute(QStringLiteral("INSERT INTO TabPat (Nom, Actif) VALUES ('x', %1)").arg(QLatin1String(c.value)));
        const long long id = db.lastInsertRowId();
        sqlite3_stmt* s = nullptr;
        // Prepared directly on the shared handle so that no conversion of the layer comes between:
        // typeof tells the integer 1 from a text "1" or a real 1.0, which a converted read could
        // hide.
        sqlite3_prepare_v2(db.handle(), "SELECT typeof(Actif), Actif FROM TabPat WHERE Cptid = ?", -1, &s, nullptr);
        sqlite3_bind_int64(s, 1, id);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        // The cast is needed because sqlite3_column_text returns unsigned characters. The text
        // belongs to the statement and is valid until it is stepped or finalized, so it is
        // compared first.
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "integer") << c.value;
        EXPECT_EQ(sqlite3_column_int(s, 1), c.expected ? 1 : 0) << c.value;
        sqlite3_finalize(s);
    }
}

// Traced: A, B and C take 1, 2 and 3; C is deleted and D must get 4. An ordinary SQLite row id
// would give 3 again, being one more than the largest still present. The row added through the
// recordset then gets 5.
TEST_F(DbTest, CountersAreNeverReusedAndAddNewGivesTheNewKey) {
    insert(QStringLiteral("A"));
    insert(QStringLiteral("B"));
    const long long third = insert(QStringLiteral("C"));
    db.execute(QStringLiteral("DELETE FROM TabPat WHERE Cptid = ?"), {third});
    EXPECT_EQ(insert(QStringLiteral("D")), third + 1);

    Recordset rs = db.openRecordset(QStringLiteral("TabPat"));
    rs.addNew();
    rs.setField(QStringLiteral("Nom"), QStringLiteral("Nouveau"));
    rs.update();
    // After update the recordset stands on the row just added, so the key given by the database
    // and the stored defaults can be read without another query.
    EXPECT_EQ(rs.field(QStringLiteral("Cptid")), Variant(third + 2));
    EXPECT_EQ(rs.field(QStringLiteral("Actif")), Variant(false));  // the stored default
    EXPECT_EQ(rs.field(QStringLiteral("Prenom")), Variant::null());
    EXPECT_EQ(rs.fieldType(0), JetType::Counter);
}

// SQLite numbers an INTEGER PRIMARY KEY by itself when it is left out; a Long key must not behave
// so, or a row with no patient number would quietly receive one.
TEST_F(DbTest, AWholeNumberKeyIsTheCallersNotACounter) {
    db.createTable({QStringLiteral("Liens"),
                    {{QStringLiteral("NumPatient"), JetType::Long}, {QStringLiteral("Lien"), JetType::Text, 20}},
                    {{QStringLiteral("PrimaryKey"), {QStringLiteral("NumPatient")}, true, true}}});
    // The type is read back as Long and not Counter, so the distinction between the two is kept
    // after the table is made.
    EXPECT_EQ(db.field(QStringLiteral("Liens"), QStringLiteral("NumPatient"))->type, JetType::Long);
    db.execute(QStringLiteral("INSERT INTO Liens (NumPatient, Lien) VALUES (57, 'a')"));
    // Left out, the key is not numbered by the database: the row is refused.
    expectErrorDb(DbError::RequiredField, [&] { db.execute(QStringLiteral("INSERT INTO Liens (Lien) VALUES ('b')")); });
    expectErrorDb(DbError::Duplicate, [&] { db.execute(QStringLiteral("INSERT INTO Liens (NumPatient) VALUES (57)")); });
    // Both refused rows left nothing behind: the one with 57 is alone.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Liens")).toLong(), 1);
}

// A text too long for its column is told the same way by every write path, a unit of work over
// several files included: which column, and how many characters it takes.
TEST_F(DbTest, ATextTooLongNamesItsColumnAndItsWidthOnEveryWritePath) {
    // Far over each width, so no case can pass by an off-by-one; the exact limits are tested
    // separately with 10 and 11 characters.
    const QString long10k(10000, u'x');
    // The UPDATE and recordset cases need a row to work on. The same row is read at the end to
    // show that none of the refused writes touched it.
    insert(QStringLiteral("court"));
    // The lambdas capture the fixture and long10k by reference and run in the loop below, while
    // both are still alive. Each one is expected to throw; returning is a failure.
    const struct {
        const char* chemin;
        std::function<void()> ecrit;
        const char* texte;
    } cas[] = {
        {"insert", [&] { insert(long10k); }, "Le texte saisi pour « Nom » est trop long : ce champ prend au plus 10 caractères. Rien n'a été enregistré."},
        {"update", [&] { db.execute(QStringLiteral("UPDATE TabPat SET Prenom = ?"), {long10k}); },
         "Le texte saisi pour « Prenom » est trop long : ce champ prend au plus 50 caractères. Rien n'a été enregistré."},
        {"recordset", [&] {
             // The check is made by setField itself, so no update call is needed to get the error.
             Recordset rs = db.openRecordset(QStringLiteral("TabPat"));
             rs.edit();
             rs.setField(QStringLiteral("Nom"), long10k);
         }, "Le texte saisi pour « Nom » est trop long : ce champ prend au plus 10 caractères. Rien n'a été enregistré."},
        {"unit of work", [&] {
             // The failing write comes second and in the other file, after a valid insert into
             // Autre.mdb. The error must still be the plain column message, with nothing added
             // about several files.
             const QString autre = QStringLiteral("C:\\Molvex\\Fichiers\\Autre.mdb");
             Database(autre, Database::OpenMode::Create)
                 .createTable({QStringLiteral("Lignes"), {{QStringLiteral("Texte"), JetType::Text, 2}}, {}});
             UnitOfWork u({kPathDb, autre});
             u.base(autre).execute(QStringLiteral("INSERT INTO Lignes (Texte) VALUES ('ok')"));
             u.base(kPathDb).execute(QStringLiteral("UPDATE TabPat SET Nom = ?"), {long10k});
             u.commit();
         }, "Le texte saisi pour « Nom » est trop long : ce champ prend au plus 10 caractères. Rien n'a été enregistré."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.chemin);
        try {
            c.ecrit();
            ADD_FAILURE() << "written";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), DbError::FieldTooSmall);
            // The whole text is compared, not a fragment: the column name, the width and the last
            // sentence have to be the same whichever path refused the write.
            EXPECT_EQ(e.description(), QString::fromUtf8(c.texte));
        }
    }
    // Nom is still "court" and Prenom still Null, which the & operator joins as an empty text,
    // hence "court/".
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Nom & '/' & Prenom FROM TabPat")).toText(), "court/");
}

// Checks the limit on the insert, update and recordset paths, then moves it and checks it again at
// its new place.
TEST_F(DbTest, TextWidthsAreEnforcedAndWidened) {
    const QString eleven = QStringLiteral("Abcdéfghijk");
    // Ten characters but eleven bytes in UTF-8, as é takes two: counting bytes would refuse this
    // row.
    insert(QStringLiteral("Abcdéfghij"));  // ten characters, accents count one
    expectErrorDb(
        DbError::FieldTooSmall, [&] { insert(eleven); }, QStringLiteral("Nom"));
    expectErrorDb(DbError::FieldTooSmall, [&] { db.execute(QStringLiteral("UPDATE TabPat SET Nom = ?"), {eleven}); });
    Recordset rs = db.openRecordset(QStringLiteral("TabPat"));
    // An edit is opened to reach setField. The refusal leaves the edit open, so cancelUpdate
    // closes it before the recordset is left.
    rs.edit();
    expectErrorDb(DbError::FieldTooSmall, [&] { rs.setField(QStringLiteral("Nom"), eleven); });
    rs.cancelUpdate();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Nom FROM TabPat")).toText(),
              QStringLiteral("Abcdéfghij"));  // nothing lost

    db.widenColumn(QStringLiteral("TabPat"), QStringLiteral("Nom"), 150);
    db.widenColumn(QStringLiteral("tabpat"), QStringLiteral("NOM"), 150);  // again: no-op
    db.widenColumn(QStringLiteral("TabPat"), QStringLiteral("Nom"), 20);   // narrower: no-op
    // Still 150 after the call with 20: a widening request below the present width must not
    // shorten the column, since longer texts may already be stored.
    EXPECT_EQ(db.columnWidth(QStringLiteral("TabPat"), QStringLiteral("Nom")), 150);
    insert(eleven);
    // One character over the new limit, showing that widening moves the check rather than removing
    // it.
    expectErrorDb(DbError::FieldTooSmall, [&] { insert(QString(151, u'x')); });
    expectErrorDb(DbError::ObjectNotFound,
                [&] { db.widenColumn(QStringLiteral("Absente"), QStringLiteral("Nom"), 150); });
    expectErrorDb(DbError::FieldNotFound,
                [&] { db.widenColumn(QStringLiteral("TabPat"), QStringLiteral("Absent"), 150); });
}

// Runs each value through two ways, a bound SQL parameter and a recordset field, and expects the
// same result or the same error number from both. Decimal commas and surrounding spaces are
// accepted, and an empty text becomes Null in a number column.
TEST_F(DbTest, TextsIntoNumberColumnsConvertAsJetDoes) {
    // An error of 0 means that the write succeeds and expected is compared; otherwise expected is
    // left empty and unused. Halves go to the even neighbour: "12,5" gives 12, "13,5" gives 14 and
    // -2.5 gives -2. Currency is held in ten-thousandths: 12,34567 becomes 123456.7, rounded to
    // 123457. "40000" overflows Integer, which ends at 32767.
    struct Case {
        const char* field;
        Variant value;
        Variant expected;
        long error;
    } cases[] = {
        {"Montant", "12,5", 12.5, 0},
        {"Montant", " 7 ", 7.0, 0},
        {"Montant", "", Variant::null(), 0},
        {"Montant", "abc", {}, DbError::ConversionError},
        {"Numero", "12,4", 12LL, 0},
        {"Numero", "12,5", 12LL, 0},
        {"Numero", "13,5", 14LL, 0},
        {"Numero", -2.5, -2LL, 0},
        {"Numero", "0012", 12LL, 0},
        {"Solde", "12,34567", platform::Currency::fromRaw(123457), 0},
        {"Solde", 3.5, platform::Currency::fromRaw(35000), 0},
        {"Nombre", "40000", {}, DbError::Overflow},
        {"Prenom", 12.5, "12,5", 0},
        {"DateNais", "15/1/2005", "15/01/2005", 0},
    };
    for (const Case& c : cases) {
        const QString f = QLatin1String(c.field);
        // Through SQL with a bound value, and through a recordset.
        for (int way = 0; way < 2; ++way) {
            // SQL stores date texts as given, and numbers into texts with the engine's point.
            if (way == 0 && (f == QLatin1String("DateNais") || f == QLatin1String("Prenom"))) continue;
            // Reset for each way, so an error number or a row id from the previous pass cannot
            // make this one look right.
            long got = 0;
            long long id = 0;
            try {
                if (way == 0) {
                    // The column name goes in through arg because SQL parameters stand for values
                    // and cannot stand for names.
                    db.execute(QStringLiteral("INSERT INTO TabPat (%1) VALUES (?)").arg(f), {c.value});
                    id = db.lastInsertRowId();
                } else {
                    Recordset rs = db.openRecordset(QStringLiteral("TabPat"));
                    rs.addNew();
                    rs.setField(f, c.value);
                    rs.update();
                    // field(0) is Cptid, read on the new row right after update.
                    id = rs.field(0).toLong();
                }
            } catch (const DbError& e) {
                got = e.number();
                // Conversion and overflow errors must both name the column, since the caller has
                // no other way to know which value was refused.
                EXPECT_TRUE(e.description().contains(f)) << e.description().toStdString();
            }
            EXPECT_EQ(got, c.error) << c.field << " " << c.value.toText().toStdString() << " way " << way;
            // Read back by key, as rows of earlier cases stay in the table.
            if (!c.error && id) {
                Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM TabPat WHERE Cptid = ?"), {id});
                EXPECT_EQ(rs.field(f), c.expected)
                    << c.field << " " << c.value.toText().toStdString() << " way " << way;
            }
        }
    }
}

// Covers moving, deleting while moving, editing, and what a recordset allows when its source is
// empty, computed or detached.
TEST_F(DbTest, RecordsetWalksDeletesAndKeepsInsertionOrder) {
    for (const char* n : {"Martin", "Bernard", "Durand", "Petit", "Leroy"}) insert(QLatin1String(n));
    Recordset rs = db.openRecordset(QStringLiteral("TabPat"));
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_FALSE(rs.bof());
    QStringList seen;
    // Flips on each row, so the first, third and fifth are deleted: Martin, Durand and Leroy go,
    // Bernard and Petit stay.
    bool del = true;
    while (!rs.eof()) {
        seen << rs.field(QStringLiteral("NOM")).toText();
        // Deleting does not move the position: moveNext is still needed, and goes to the row after
        // the deleted one. A delete that advanced by itself would make the loop skip names in
        // seen.
        if (del) rs.deleteRow();
        del = !del;
        rs.moveNext();
    }
    EXPECT_EQ(seen, QStringList({"Martin", "Bernard", "Durand", "Petit", "Leroy"}));
    EXPECT_EQ(rs.recordCount(), 2);
    // Past the end, moving on is an error just like reading a field, so loops have to test eof
    // first.
    expectErrorDb(DbError::NoCurrentRecord, [&] { rs.moveNext(); });
    expectErrorDb(DbError::NoCurrentRecord, [&] { rs.field(0); });
    rs.moveFirst();
    EXPECT_EQ(rs.field(1).toText(), "Bernard");  // deleted rows are skipped
    rs.moveLast();
    // Leroy, the last row inserted, was deleted, so moveLast has to step back to Petit.
    EXPECT_EQ(rs.field(1).toText(), "Petit");
    EXPECT_EQ(column(QStringLiteral("SELECT Nom FROM TabPat"), QStringLiteral("Nom")),
              QStringList({"Bernard", "Petit"}));

    // Edit writes through by rowid, from a SELECT text on one table too.
    Recordset sel = db.openRecordset(
        QStringLiteral("SELECT Nom, Prenom, Cptid * 2 AS Double FROM TabPat WHERE Nom = ?"), {QStringLiteral("Petit")});
    // The computed column does not make the whole selection read-only; it is refused on its own
    // when it is set, and the edit goes on to save Prenom.
    ASSERT_TRUE(sel.isUpdatable());
    sel.edit();
    sel.setField(QStringLiteral("Prenom"), QStringLiteral("Jean"));
    expectErrorDb(DbError::NotUpdatable, [&] { sel.setField(QStringLiteral("Double"), 1); });
    sel.update();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Prenom FROM TabPat WHERE Nom = 'Petit'")).toText(), "Jean");

    // No counter is negative, so nothing matches. An empty result is at both ends at once, and bof
    // together with eof is how callers can recognise it.
    Recordset empty = db.openRecordset(QStringLiteral("SELECT * FROM TabPat WHERE Cptid = ?"), {-1});
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_EQ(empty.recordCount(), 0);
    // A count comes from no single row, so there is no row id to write back to.
    EXPECT_FALSE(db.openRecordset(QStringLiteral("SELECT count(*) FROM TabPat")).isUpdatable());

    // Detached: still readable, no longer writable.
    Recordset det = db.openRecordset(QStringLiteral("TabPat"));
    det.detach();
    EXPECT_EQ(det.field(1).toText(), "Bernard");
    expectErrorDb(DbError::NotUpdatable, [&] { det.edit(); });
    // Two line ends for two rows: the row separator is put after the last row as well, not just
    // between rows.
    EXPECT_EQ(det.getString(QStringLiteral("|"), QStringLiteral("\n")).count(u'\n'), 2);
}

// The text would close the quoted value and drop the table if it were pasted into the statement;
// bound, it has to be stored and found again as it is.
TEST_F(DbTest, BoundValuesNeverChangeWhatAStatementDoes) {
    const QString nasty = QStringLiteral("D'A'); DROP TABLE TabPat; --");
    // The text has 28 characters and Nom takes 10, so without this the insert would be refused for
    // its length and the test would prove nothing about binding.
    db.widenColumn(QStringLiteral("TabPat"), QStringLiteral("Nom"), 100);
    insert(nasty);
    EXPECT_TRUE(db.hasTable(QStringLiteral("TabPat")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Nom FROM TabPat WHERE Nom = ?"), {nasty}).toText(), nasty);
    // A parameter without a value is an error. Treated as Null, as SQLite does with an unbound
    // one, the DELETE would match no row and the mistake would stay unseen.
    expectErrorDb(DbError::TooFewParameters, [&] { db.execute(QStringLiteral("DELETE FROM TabPat WHERE Nom = ?")); });
}

// A saved SELECT can be read like a table, by its name or inside another statement, while a saved
// action is run with runQuery. Names are matched without regard to case, accents included.
TEST_F(DbTest, SavedQueriesAreViewsOrNamedActions) {
    insert(QStringLiteral("Martin"));
    insert(QStringLiteral("Durand"));
    db.setQueryText(QStringLiteral("RequêteNoms"),
                    QStringLiteral("SELECT Cptid, Nom FROM TabPat WHERE Nom <> 'Martin'"));
    EXPECT_TRUE(db.hasQuery(QStringLiteral("requêtenoms")));
    EXPECT_FALSE(db.tableNames().contains(QStringLiteral("RequêteNoms")));
    EXPECT_EQ(column(QStringLiteral("RequêteNoms"), QStringLiteral("Nom")), QStringList({"Durand"}));
    EXPECT_EQ(column(QStringLiteral("select * from RequêteNoms"), QStringLiteral("Nom")), QStringList({"Durand"}));
    // Setting the text again re-creates it.
    db.setQueryText(QStringLiteral("RequêteNoms"), QStringLiteral("SELECT Cptid, Nom FROM TabPat"));
    EXPECT_EQ(column(QStringLiteral("select * from RequêteNoms"), QStringLiteral("Nom")).size(), 2);
    // Opened by its name, a one-table query writes through.
    Recordset rs = db.openRecordset(QStringLiteral("RequêteNoms"));
    // The query is traced back to its one table, which is what gives the layer a place to write
    // edits.
    EXPECT_EQ(rs.baseTable(), "TabPat");

    db.setQueryText(QStringLiteral("RequeteVide"), QStringLiteral("DELETE FROM TabPat WHERE Nom = 'Martin'"));
    // runQuery returns the number of rows changed: 1 for Martin, then 0 on the second run because
    // that row is gone.
    EXPECT_EQ(db.runQuery(QStringLiteral("RequeteVide")), 1);
    EXPECT_EQ(db.runQuery(QStringLiteral("requetevide")), 0);
    expectErrorDb(
        DbError::ObjectNotFound, [&] { db.runQuery(QStringLiteral("Absente")); }, QStringLiteral("Absente"));
    // The two kinds are not interchangeable: running a saved SELECT is an error and not a run with
    // 0 rows.
    expectErrorDb(DbError::SelectNotExecutable, [&] { db.runQuery(QStringLiteral("RequêteNoms")); });
    // The last argument, false, forbids creation: the call may replace the text of an existing
    // query but fails if the name is unknown.
    expectErrorDb(DbError::ObjectNotFound,
                [&] { db.setQueryText(QStringLiteral("Absente"), QStringLiteral("SELECT * FROM TabPat"), false); });
    // Not in order of creation, as RequêteNoms was made first; "e" sorts before "ê". The action
    // and the view are listed together.
    EXPECT_EQ(db.queryNames(), QStringList({"RequeteVide", "RequêteNoms"}));
}

// The saved query has no parameter of its own: it joins TabPat to the number held in the one-row
// table TEST. selectWithParameter writes that number and then reads, and both must happen in one
// transaction, or another writer could change the number in between.
TEST_F(DbTest, SelectionProtocolWritesTestAndReadsInOneTransaction) {
    db.createTable({QStringLiteral("TEST"), {{QStringLiteral("NumPatient"), JetType::Long}}, {}});
    // The protocol updates this row and does not add one, so it has to exist beforehand; the end
    // of the test shows the error when it is missing.
    db.execute(QStringLiteral("INSERT INTO TEST (NumPatient) VALUES (0)"));
    const long long a = insert(QStringLiteral("Martin"));
    insert(QStringLiteral("Durand"));
    db.setQueryText(QStringLiteral("RequêtePatient"),
                    QStringLiteral("SELECT TabPat.Nom FROM TabPat INNER JOIN TEST ON TabPat.Cptid = TEST.NumPatient"));
    Recordset rs = db.selectWithParameter(a, QStringLiteral("select * from RequêtePatient"));
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(0).toText(), "Martin");
    // The transaction opened for the selection is closed before the recordset is handed over, so
    // the caller holds no lock while reading it.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NumPatient FROM Test")).toLong(), a);

    // Inside an open transaction it joins it: rolled back with it.
    db.beginTransaction();
    // 99 matches no patient, but it does overwrite the number in TEST. After the outer rollback
    // TEST must hold the first number again, which shows that the call did not commit on its own.
    db.selectWithParameter(99, QStringLiteral("select * from RequêtePatient"));
    db.rollbackTransaction();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NumPatient FROM Test")).toLong(), a);

    // A TEST without a row is an error, not an empty selection.
    db.execute(QStringLiteral("DELETE FROM TEST"));
    expectErrorDb(DbError::NoCurrentRecord,
                [&] { db.selectWithParameter(a, QStringLiteral("select * from RequêtePatient")); });
}

// forEachRow gives the rows to a callback one at a time instead of loading them. Its values have
// to agree with a recordset's, including the difference between Null and an empty text, and a read
// stopped by an exception must not spoil the next.
TEST_F(DbTest, StreamingReadGivesTheRecordsetsValuesRowByRow) {
    // The same text twice, one of the same length after, an accented one: each row reads its own.
    for (const char* n : {"Martin", "Martin", "Durand", "Éloïse", "Éloïse"}) insert(QString::fromUtf8(n));
    db.execute(QStringLiteral("UPDATE TabPat SET Actif = 1, Montant = 2.5 WHERE Nom = 'Durand'"));
    QStringList noms;
    std::vector<Variant> actifs, montants, prenoms;
    std::vector<long long> ids;
    const long n = db.forEachRow(QStringLiteral("SELECT * FROM TabPat ORDER BY Cptid"), {}, [&](const Row& r) {
        // Column lookup ignores case, and an unknown name gives -1 rather than an error, as
        // checked below.
        const int nom = r.columnIndex(QStringLiteral("NOM"));
        noms << r.text(nom);
        actifs.push_back(r.value(r.columnIndex(QStringLiteral("Actif"))));
        montants.push_back(r.value(r.columnIndex(QStringLiteral("Montant"))));
        prenoms.push_back(r.value(r.columnIndex(QStringLiteral("Prenom"))));
        EXPECT_TRUE(r.isNull(r.columnIndex(QStringLiteral("Prenom"))));
        // Qt compares a null QString and an empty one as equal, so this line alone cannot tell
        // them apart; isNull just above does, as do the pairs collected further down.
        EXPECT_EQ(r.text(r.columnIndex(QStringLiteral("Prenom"))), QString());
        EXPECT_EQ(r.columnIndex(QStringLiteral("Absent")), -1);
        ids.push_back(r.rowId());
    });
    EXPECT_EQ(n, 5);
    EXPECT_EQ(noms, QStringList({"Martin", "Martin", "Durand", "Éloïse", "Éloïse"}));
    EXPECT_EQ(actifs[2], Variant(true));
    EXPECT_EQ(actifs[0], Variant(false));
    EXPECT_EQ(montants[2], Variant(2.5));
    EXPECT_EQ(prenoms[0], Variant::null());
    EXPECT_EQ(ids, std::vector<long long>({1, 2, 3, 4, 5}));

    // An error in the caller's code stops the read; the statement is ready for the next one.
    EXPECT_THROW(db.forEachRow(QStringLiteral("TabPat"), {}, [](const Row& r) { r.value(r.columnCount()); }), DbError);
    // The same source as the read that was just stopped by an index one past the last column: it
    // must start again at the first row and count all 5, not carry on from where it was.
    EXPECT_EQ(db.forEachRow(QStringLiteral("TabPat"), {}, [](const Row&) {}), 5);
    // An empty text is an empty text, never Null, from the first row on and after other texts;
    // texts repeated further apart still read as themselves.
    db.execute(QStringLiteral("UPDATE TabPat SET Prenom = '' WHERE Cptid IN (1, 2, 4)"));
    // With the update above, Prenom now reads in Cptid order: empty, empty, Léa, empty, Null. An
    // empty text thus comes first, after another empty one and after a real text, and a Null
    // follows an empty text.
    db.execute(QStringLiteral("UPDATE TabPat SET Prenom = 'Léa' WHERE Cptid = 3"));
    // The flag records whether the QString is null. It is needed because comparing the texts alone
    // would accept a null string where an empty one is expected.
    std::vector<std::pair<bool, QString>> lus;
    db.forEachRow(QStringLiteral("SELECT Prenom, Nom FROM TabPat ORDER BY Cptid"), {}, [&](const Row& r) {
        const QString p = r.text(0);
        EXPECT_EQ(r.value(0).isNull(), r.isNull(0));
        lus.emplace_back(p.isNull(), p);
    });
    EXPECT_EQ(lus, (std::vector<std::pair<bool, QString>>{
                       {false, ""}, {false, ""}, {false, QStringLiteral("Léa")}, {false, ""}, {true, QString()}}));
    // Likewise when the read holds no other text than empty ones.
    db.forEachRow(QStringLiteral("SELECT Prenom FROM TabPat WHERE Cptid IN (1, 2)"), {}, [&](const Row& r) {
        EXPECT_FALSE(r.text(0).isNull());
        EXPECT_FALSE(r.value(0).isNull());
    });
    // A computed source has no rowid.
    db.forEachRow(QStringLiteral("SELECT count(*) AS n FROM TabPat"), {}, [](const Row& r) {
        // A count has no row behind it, so rowId gives 0, a value the counters here do not use.
        EXPECT_EQ(r.rowId(), 0);
        EXPECT_EQ(r.columnName(0), "n");
        EXPECT_EQ(r.text(0), "5");
    });

    // The selection protocol: TEST written and the rows read in one transaction, given once it is
    // over (no lock held while the caller's code runs).
    db.createTable({QStringLiteral("TEST"), {{QStringLiteral("NumPatient"), JetType::Long}}, {}});
    db.execute(QStringLiteral("INSERT INTO TEST (NumPatient) VALUES (0)"));
    QStringList vus;
    // 3 is the Cptid of Durand, the third name inserted. The return value is the number of rows
    // given, here 1.
    EXPECT_EQ(db.forEachWithParameter(
                  3, QStringLiteral("SELECT TabPat.Nom FROM TabPat INNER JOIN TEST ON TabPat.Cptid = TEST.NumPatient"),
                  [&](const Row& r) {
                      // Checked inside the callback: the rows were read beforehand and the
                      // transaction is already closed, so slow code in the caller cannot block
                      // other writers.
                      EXPECT_FALSE(db.inTransaction());
                      vus << r.text(0);
                  }),
              1);
    EXPECT_EQ(vus, QStringList({"Durand"}));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NumPatient FROM TEST")).toLong(), 3);
}

// One statement is run for several lists of values, and the callback receives the index of the
// list with each row. Lists that find nothing have to stay in step with the others.
TEST_F(DbTest, OneSelectReadForEachListOfValuesGivesEachListItsOwnRows) {
    for (const char* n : {"Martin", "Durand", "Martin", "Éloïse"}) insert(QString::fromUtf8(n));
    const QString lecture = QStringLiteral("SELECT Cptid, Nom FROM TabPat WHERE Nom = ? ORDER BY Cptid");
    // The second list matches nothing, and the first and last differ only in case. Text comparison
    // ignores case, so both must find rows 1 and 3, each under its own index.
    const std::vector<Params> listes{{Variant(QStringLiteral("martin"))},
                                     {Variant(QStringLiteral("Absent"))},
                                     {Variant(QStringLiteral("Durand"))},
                                     {Variant(QStringLiteral("MARTIN"))}};
    long n = 0;
    auto lit = [&] {
        // One slot for each list, made in advance, so that a list without rows shows up as an
        // empty slot instead of shifting those after it.
        std::vector<std::vector<std::pair<long long, QString>>> lus(listes.size());
        n = db.forEachRowOfEach(lecture, listes, [&](size_t i, const Row& r) {
            EXPECT_EQ(r.rowId(), r.value(0).toLong());
            lus.at(i).emplace_back(r.value(0).toLong(), r.text(1));
        });
        return lus;
    };
    const std::vector<std::vector<std::pair<long long, QString>>> attendu{
        {{1, "Martin"}, {3, "Martin"}}, {}, {{2, "Durand"}}, {{1, "Martin"}, {3, "Martin"}}};
    EXPECT_EQ(lit(), attendu);
    // The total over all the lists: 2 + 0 + 1 + 2. A row found by two lists counts twice.
    EXPECT_EQ(n, 5);
    // Inside a transaction, the same rows, and the rows it wrote.
    db.beginTransaction();
    // Gives the second list a row, seen only inside this transaction; after the rollback the
    // original result must come back.
    db.execute(QStringLiteral("UPDATE TabPat SET Nom = 'Absent' WHERE Cptid = 4"));
    auto dansLaTransaction = lit();
    db.rollbackTransaction();
    EXPECT_EQ(dansLaTransaction[0], attendu[0]);
    EXPECT_EQ(dansLaTransaction[1], (std::vector<std::pair<long long, QString>>{{4, "Absent"}}));
    EXPECT_EQ(lit(), attendu);

    // A failure of any read is raised before a row is given; the next reads run.
    int donnees = 0;
    // The first list is valid and would give a row, the second fails in clng. Since donnees must
    // stay 0, the rows of the good list may not be handed out before every read has succeeded.
    EXPECT_THROW(db.forEachRowOfEach(QStringLiteral("SELECT Nom FROM TabPat WHERE Cptid = clng(?)"),
                                     {{Variant(QStringLiteral("1"))}, {Variant(QStringLiteral("un"))}},
                                     [&](size_t, const Row&) { ++donnees; }),
                 DbError);
    expectErrorDb(DbError::ObjectNotFound, [&] {
        db.forEachRowOfEach(QStringLiteral("SELECT Nom FROM Absente WHERE Nom = ?"), listes,
                            [&](size_t, const Row&) { ++donnees; });
    });
    EXPECT_EQ(donnees, 0);
    // No list at all is not an error: nothing is read and 0 is returned.
    EXPECT_EQ(db.forEachRowOfEach(lecture, {}, [&](size_t, const Row&) { ++donnees; }), 0);
    EXPECT_EQ(lit(), attendu);
}

// forEachRowTogether takes reads on different databases and gives each row to the callback of its
// own read. Rows must arrive in the order of the reads in the list, not in the order in which the
// files answer.
TEST_F(DbTest, ReadsOfSeveralDatabasesTogetherGiveEachItsOwnRows) {
    for (const char* n : {"Martin", "Durand", "Martin"}) insert(QString::fromUtf8(n));
    Database autre(QStringLiteral("C:\\Molvex\\Fichiers\\Autre.mdb"), Database::OpenMode::Create);
    autre.createTable({QStringLiteral("TabComm"), {{QStringLiteral("NomComm"), JetType::Text, 20}}, {}});
    for (const char* n : {"Pose", "Dépose"}) autre.execute(QStringLiteral("INSERT INTO TabComm (NomComm) VALUES (?)"), {QString::fromUtf8(n)});
    std::vector<std::pair<int, QString>> lus;  // the read, and what it gave
    // A Reading keeps a plain pointer to its database, so both Database objects must outlive the
    // call. rang is captured by value because it belongs to this one read; lus is shared by
    // reference to record the order across reads.
    auto lecture = [&](Database* base, const QString& source, Params valeurs, int rang) {
        return Database::Reading{base, source, std::move(valeurs),
                                 [&lus, rang](const Row& r) { lus.emplace_back(rang, r.text(0)); }};
    };
    // Clears lus first, as the same vector serves each run. With a table name given, a failing
    // read is added to the three good ones.
    auto lit = [&](const QString& absente = {}) {
        lus.clear();
        std::vector<Database::Reading> l{
            lecture(&db, QStringLiteral("SELECT Nom FROM TabPat WHERE Nom = ? ORDER BY Cptid"), {Variant(QStringLiteral("martin"))}, 0),
            lecture(&autre, QStringLiteral("SELECT NomComm FROM TabComm ORDER BY rowid"), {}, 1),
            lecture(&db, QStringLiteral("SELECT count(*) FROM TabPat"), {}, 2)};
        // Placed second, on the other file, so the failure sits among reads that work on both
        // databases.
        if (!absente.isEmpty()) l.insert(l.begin() + 1, lecture(&autre, QStringLiteral("SELECT x FROM ") + absente, {}, 9));
        return Database::forEachRowTogether(l);
    };
    const std::vector<std::pair<int, QString>> attendu{
        {0, "Martin"}, {0, "Martin"}, {1, "Pose"}, {1, QStringLiteral("Dépose")}, {2, "3"}};
    // Two rows for Martin, two of TabComm and one for the count.
    EXPECT_EQ(lit(), 5);
    EXPECT_EQ(lus, attendu);
    // Inside a transaction of one of them, its rows as the transaction sees them.
    db.beginTransaction();
    // Row 3 is the second Martin. Both reads on db must show it gone, one Martin and a count of 2,
    // while the read on the other file is unchanged.
    db.execute(QStringLiteral("DELETE FROM TabPat WHERE Cptid = 3"));
    lit();
    db.rollbackTransaction();
    EXPECT_EQ(lus, (std::vector<std::pair<int, QString>>{{0, "Martin"}, {1, "Pose"}, {1, QStringLiteral("Dépose")}, {2, "2"}}));
    // A read that fails gives its own error, naming what it names; the reads after it run again.
    expectErrorDb(DbError::ObjectNotFound, [&] { lit(QStringLiteral("Absente")); }, QStringLiteral("Absente"));
    EXPECT_EQ(lit(), 5);
    EXPECT_EQ(lus, attendu);
}

// In SQLite, synchronous 0 means that a commit does not wait for the data to reach the disk: fast,
// but a power cut may damage the file, so it suits only files that can be made again.
TEST_F(DbTest, ScratchFilesCommitWithoutWaitingForTheDiskOnFiles) {
    const auto synchronous = [&] {
        return db.scalar(QStringLiteral("SELECT synchronous FROM pragma_synchronous")).toLong();
    };
    EXPECT_NE(synchronous(), 0);
    EXPECT_FALSE(db.isScratch());
    db.setScratch();
    EXPECT_TRUE(db.isScratch());
    EXPECT_EQ(synchronous(), 0);
    // The setting belongs to a connection and is not stored in the file, so the layer has to
    // remember it and apply it to the handle opened by the next line.
    Database::release(kPathDb);  // kept when the file is opened again
    EXPECT_EQ(synchronous(), 0);
}

// executeMany groups rows into larger statements for speed, and this must not show: on an error
// the rows before the bad one are written and none after, just as if they had been run one by one.
TEST_F(DbTest, ManyRowsAreWrittenByBatchesAndAnErrorKeepsTheRowsBeforeIt) {
    // Enough rows for batches; row 77 too long for its column.
    std::vector<Params> rows;
    // Row i sits at index i - 1. The eleven characters given to row 77 still fit Prenom, which
    // takes 50; index 76 is replaced by a text that is really too long before each run.
    for (int i = 1; i <= 130; ++i)
        rows.push_back({QStringLiteral("N%1").arg(i), i == 77 ? QString(11, u'x') : QStringLiteral("P"), i});
    const QString insertion = QStringLiteral("INSERT INTO TabPat (Nom, Prenom, Numero) VALUES (?, ?, ?)");
    // Outside a transaction and inside one the result must be the same: the error does not undo
    // the caller's transaction, which can still be committed with the 76 good rows.
    for (const bool inTransaction : {false, true}) {
        db.execute(QStringLiteral("DELETE FROM TabPat"));
        if (inTransaction) db.beginTransaction();
        rows[76][1] = QStringLiteral("Beaucoup trop long pour ce champ de cinquante caractères au plus, vraiment");
        expectErrorDb(
            DbError::FieldTooSmall, [&] { db.executeMany(insertion, rows); }, QStringLiteral("Prenom"));
        if (inTransaction) db.commitTransaction();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM TabPat")).toLong(), 76);
        // The count and the highest Numero are both 76: together they show that rows 1 to 76 are
        // there, without a gap and without a later row.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT max(Numero) FROM TabPat")).toLong(), 76);
    }
    // Past the first batch, and again with the statement as the first call left it.
    std::vector<Params> more;
    // The bad row is number 301, so 300 rows have to be in place when the error comes, reached
    // after several batches or in the middle of one.
    for (int i = 1; i <= 450; ++i)
        more.push_back({QStringLiteral("M%1").arg(i), i == 301 ? QString(60, u'x') : QStringLiteral("P"), i});
    // The second round would fail if the first error left a prepared statement half run or with
    // old values bound.
    for (int round = 0; round < 2; ++round) {
        db.execute(QStringLiteral("DELETE FROM TabPat"));
        expectErrorDb(
            DbError::FieldTooSmall, [&] { db.executeMany(insertion, more); }, QStringLiteral("Prenom"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM TabPat")).toLong(), 300);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT max(Numero) FROM TabPat")).toLong(), 300);
    }
    db.execute(QStringLiteral("DELETE FROM TabPat"));
    rows[76][1] = QStringLiteral("P");
    EXPECT_EQ(db.executeMany(insertion, rows), 130);
    // mid counts from 0, so 75 is the 76th name. The order of the keys must follow the order of
    // the rows around the place that failed before.
    EXPECT_EQ(column(QStringLiteral("SELECT Nom FROM TabPat ORDER BY Cptid"), QStringLiteral("Nom")).mid(75, 3),
              QStringList({"N76", "N77", "N78"}));
    // Counters are not reused after the deletes, so the keys no longer start at 1. The updates
    // below count on the 130 rows having keys in sequence from here.
    const long long first = db.scalar(QStringLiteral("SELECT min(Cptid) FROM TabPat")).toLong();

    // Updates by rowid: converted as one by one; a rowid named twice keeps its last value.
    std::vector<Params> updates;
    for (int i = 0; i < 120; ++i) updates.push_back({QStringLiteral("%1,5").arg(i), first + i});
    // Takes the place of the update for first + 10 and names first + 3 a second time, after "3,5"
    // at index 3. The later value, 999, has to win as it would one by one, although a joined
    // update could pick either.
    updates[10] = {QStringLiteral("999"), first + 3};
    // The result counts the 120 value lists given, including both that name the same row.
    EXPECT_EQ(db.executeMany(QStringLiteral("update TabPat set Montant = ? where rowid = ?"), updates), 120);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Montant FROM TabPat WHERE Cptid = ?"), {first + 50}).toDouble(), 50.5);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Montant FROM TabPat WHERE Cptid = ?"), {first + 3}).toDouble(), 999.0);
    // A value refused in the middle: the rows before it are written, none after.
    updates.assign(120, {});
    // Fourteen characters at index 90, for a column of 10: indexes 0 to 89 are written, which
    // makes the 90 counted below.
    for (int i = 0; i < 120; ++i)
        updates[size_t(i)] = {i == 90 ? QStringLiteral("Bien trop long") : QStringLiteral("Court"), first + i};
    expectErrorDb(
        DbError::FieldTooSmall,
        [&] { db.executeMany(QStringLiteral("update TabPat set Nom = ? where rowid = ?"), updates); },
        QStringLiteral("Nom"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM TabPat WHERE Nom = 'Court'")).toLong(), 90);
}

// The conversions of an insert apply to the columns an UPDATE sets, for literals as well as for
// bound values.
TEST_F(DbTest, AnUpdateChecksAndConvertsTheColumnsItSets) {
    const long long id = insert(QStringLiteral("Martin"));
    db.execute(QStringLiteral("UPDATE TabPat SET Montant = '12,5', Actif = 'Vrai', Nombre = '7' WHERE Cptid = ?"),
               {id});
    Recordset rs = db.openRecordset(QStringLiteral("SELECT Montant, Actif, Nombre FROM TabPat WHERE Cptid = ?"), {id});
    EXPECT_EQ(rs.field(0), Variant(12.5));
    EXPECT_EQ(rs.field(1), Variant(true));
    EXPECT_EQ(rs.field(2), Variant(7LL));
    expectErrorDb(
        DbError::ConversionError, [&] { db.execute(QStringLiteral("UPDATE TabPat SET Montant = 'abc'")); },
        QStringLiteral("Montant"));
    // Two texts too long at once: the first column of the table is named.
    expectErrorDb(
        DbError::FieldTooSmall,
        [&] {
            // The statement sets Prenom first, but the error must name Nom, which comes first in
            // the table: the checks follow the order of the table and not that of the SET list.
            db.execute(QStringLiteral("UPDATE TabPat SET Prenom = ?, Nom = ?"), {QString(51, u'p'), QString(11, u'n')});
        },
        QStringLiteral("Nom"));
    expectErrorDb(
        DbError::FieldTooSmall,
        [&] { db.execute(QStringLiteral("UPDATE TabPat SET Prenom = ?"), {QString(51, u'p')}); },
        QStringLiteral("Prenom"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Nom FROM TabPat")).toText(), "Martin");  // nothing written
}

// Covers nesting, rollback by leaving a scope or throwing, the undoing of schema changes, and
// nextNumber, which is refused outside a transaction.
TEST_F(DbTest, TransactionsNestAndNumberingNeedsOne) {
    {
        // Commits only when commit is called. Leaving the block without it rolls back, which makes
        // an early return or an exception harmless to the data.
        Database::WriteTransaction outer(db);
        {
            Database::WriteTransaction inner(db);  // no-op inside the outer one
            insert(QStringLiteral("A"));
            inner.commit();
        }
        // The inner commit ended nothing: the row A still depends on the outer transaction and
        // disappears with it.
        EXPECT_TRUE(db.inTransaction());
        // outer not committed: rolled back
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM TabPat")).toLong(), 0);

    // Schema changes roll back with their transaction, and the layer forgets them too.
    db.beginTransaction();
    db.addField(QStringLiteral("TabPat"), {QStringLiteral("Provisoire"), JetType::Text, 5});
    db.rollbackTransaction();
    // Asks the layer, not the file: a column list remembered from inside the transaction would
    // still name Provisoire. Adding the field again then has to work instead of failing with
    // FieldExists.
    EXPECT_FALSE(db.field(QStringLiteral("TabPat"), QStringLiteral("Provisoire")).has_value());
    db.addField(QStringLiteral("TabPat"), {QStringLiteral("Provisoire"), JetType::Text, 5});

    try {
        // The exception must do two things here: undo the insert, and come out unchanged with its
        // own type.
        db.inWriteTransaction([&] {
            insert(QStringLiteral("B"));
            throw std::runtime_error("échec");
        });
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM TabPat")).toLong(), 0);

    // An inner rollback undoes everything; the outer commit then says so.
    db.beginTransaction();
    // The second begin only deepens the nesting, as SQLite itself allows a single transaction on a
    // connection.
    db.beginTransaction();
    insert(QStringLiteral("C"));
    db.rollbackTransaction();
    // Reporting success here would tell the caller that C was saved. The failed commit also ends
    // the transaction, so the next one starts clean.
    expectErrorDb(DbError::TransactionMisuse, [&] { db.commitTransaction(); });
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM TabPat")).toLong(), 0);
    expectErrorDb(DbError::TransactionMisuse, [&] { db.commitTransaction(); });

    // Finding the highest number and inserting the next must not be split, or two workstations
    // could take the same one; hence the demand for an open transaction.
    expectErrorDb(DbError::TransactionMisuse, [&] { db.nextNumber(QStringLiteral("TabPat"), QStringLiteral("Numero")); });
    db.inWriteTransaction([&] {
        // 1 for a table without rows, then one more than the highest: after 7 comes 8.
        EXPECT_EQ(db.nextNumber(QStringLiteral("TabPat"), QStringLiteral("Numero")), 1);
        db.execute(QStringLiteral("INSERT INTO TabPat (Numero) VALUES (7)"));
        EXPECT_EQ(db.nextNumber(QStringLiteral("TabPat"), QStringLiteral("Numero")), 8);
    });
}

// The loop stands for two starts of the program. The first pass makes the changes, and the second
// must accept them as already done without an error.
TEST_F(DbTest, SchemaOperationsAreCheapToTryAtEveryStart) {
    for (int start = 0; start < 2; ++start) {
        db.addFieldIfMissing(QStringLiteral("TabPat"), {QStringLiteral("NumPraticien"), JetType::Text, 2});
        db.createTableIfMissing({QStringLiteral("ModifPatient"),
                                 {{QStringLiteral("ModificationPatient"), JetType::Boolean},
                                  {QStringLiteral("codepraticien"), JetType::Text}},
                                 {}});
        db.setQueryText(QStringLiteral("RequêteActe"), QStringLiteral("SELECT * FROM TabPat"));
        db.widenColumn(QStringLiteral("TabPat"), QStringLiteral("Nom"), 150);
    }
    // The plain forms, unlike the IfMissing ones, report what already exists, and they do so
    // whatever the case of the name.
    expectErrorDb(DbError::FieldExists, [&] {
        db.addField(QStringLiteral("tabpat"), {QStringLiteral("numpraticien"), JetType::Text, 2});
    });
    expectErrorDb(DbError::ObjectNotFound, [&] {
        db.addField(QStringLiteral("Absente"), {QStringLiteral("X"), JetType::Text, 2});
    });
    expectErrorDb(DbError::TableExists, [&] {
        db.createTable({QStringLiteral("modifpatient"), {{QStringLiteral("X"), JetType::Long}}, {}});
    });
    EXPECT_EQ(db.columnWidth(QStringLiteral("TabPat"), QStringLiteral("NumPraticien")), 2);
    // A Text column declared without a width gets 255.
    EXPECT_EQ(db.columnWidth(QStringLiteral("ModifPatient"), QStringLiteral("codepraticien")), 255);
    // Sorted by name, and without the saved query made above, which is no table.
    EXPECT_EQ(db.tableNames(), QStringList({"ModifPatient", "TabPat"}));  // the catalog stays hidden

    // Keys and indexes of a full definition.
    db.createTable({QStringLiteral("Praticien"),
                    {{QStringLiteral("codeprat"), JetType::Text, 2, true}, {QStringLiteral("Nom"), JetType::Text, 50}},
                    {{QString(), {QStringLiteral("codeprat")}, true, true}}});
    // The key declared with the table is enforced by the database: the same code a second time is
    // a Duplicate error.
    db.execute(QStringLiteral("INSERT INTO Praticien (codeprat) VALUES ('01')"));
    expectErrorDb(DbError::Duplicate,
                [&] { db.execute(QStringLiteral("INSERT INTO Praticien (codeprat) VALUES ('01')")); });
    db.dropField(QStringLiteral("TabPat"), QStringLiteral("NumPraticien"));
    EXPECT_FALSE(db.field(QStringLiteral("TabPat"), QStringLiteral("NumPraticien")).has_value());
}

// The nested blocks imitate callers that each add their name to the error on its way up, building
// a trail in source while the number and description stay the same.
TEST_F(DbTest, ErrorsCarryNumberDescriptionAndSource) {
    try {
        try {
            db.openRecordset(QStringLiteral("SELECT * FROM Absente"));
            FAIL();
        } catch (DbError& e) {
            EXPECT_EQ(e.number(), DbError::ObjectNotFound);
            EXPECT_TRUE(e.description().contains(QStringLiteral("« Absente »")));
            // Caught by non-const reference, and passed on with a bare throw, so the outer handler
            // receives this same object with the text added.
            e.appendSource(QStringLiteral(": clsDataAccess -> SQLSelect_ReadOnly"));
            throw;
        }
    } catch (const DbError& e) {
        try {
            // Throws from a const error with a further piece of source. The result is the default
            // source followed by both pieces in the order they were added.
            e.rethrowWith(QStringLiteral("\r\nSQLSelect"));
        } catch (const DbError& outer) {
            EXPECT_EQ(outer.number(), DbError::ObjectNotFound);
            EXPECT_EQ(outer.source(), DbError::defaultSource() + ": clsDataAccess -> SQLSelect_ReadOnly\r\nSQLSelect");
        }
    }
    Recordset rs = db.openRecordset(QStringLiteral("TabPat"));
    expectErrorDb(
        DbError::FieldNotFound, [&] { rs.field(QStringLiteral("Absent")); }, QStringLiteral("Absent"));
    // No edit or addNew came before, so there is nothing to save; this is an error rather than a
    // silent success.
    expectErrorDb(DbError::UpdateWithoutEdit, [&] { rs.update(); });
    // As in Jet, a name that is no column is taken for a parameter without a value, so the error
    // is "too few parameters" and names the word.
    expectErrorDb(
        DbError::TooFewParameters, [&] { db.openRecordset(QStringLiteral("SELECT Inconnu FROM TabPat")); },
        QStringLiteral("Inconnu"));
    // A Database built without a path has no file behind it; using it gives a DbError.
    expectErrorDb(DbError::InvalidObject, [&] { Database().execute(QStringLiteral("DELETE FROM TabPat")); });
}

#include "platform/db/DbInternal.h"

using platform::db::DbError;

// Literals are taken out of the SQL text and passed as bound values, so statements that differ
// only by their values have the same text and can share one prepared statement.
TEST(LiteralsAsBoundValues, TextsDifferingByValuesShareOneStatement) {
    // given holds the values the caller already bound; values is the full list expected after the
    // literals have been merged in, in the order of the question marks in shape.
    struct Case {
        const char* sql;
        Params given;
        const char* shape;
        Params values;
    };
    // In the second case the quoted text becomes D'A?, with its doubled quote undone and its
    // question mark not taken for a parameter; the given "x" then falls between the two literals,
    // and the minus stays in the text. Numbers in ORDER BY 2, 1 and GROUP BY 1 stay, as they are
    // column positions: bound, they would be constants that order nothing. Digits inside names
    // stay too.
    const Case cases[] = {
        {"SELECT * FROM TabPat WHERE Cptid = 57", {}, "SELECT * FROM TabPat WHERE Cptid = ?", {57LL}},
        {"SELECT * FROM t WHERE a = 'D''A?' AND b = ? AND c = -1.5e3",
         {"x"},
         "SELECT * FROM t WHERE a = ? AND b = ? AND c = -?",
         {"D'A?", "x", 1500.0}},
        {"SELECT [a1], \"b 2\" FROM t2 ORDER BY 2, 1 LIMIT 3",
         {},
         "SELECT [a1], \"b 2\" FROM t2 ORDER BY 2, 1 LIMIT ?",
         {3LL}},
        {"SELECT x FROM t WHERE y IN (SELECT z FROM u GROUP BY 1) AND w > .5",
         {},
         "SELECT x FROM t WHERE y IN (SELECT z FROM u GROUP BY 1) AND w > ?",
         {0.5}},
        {"SELECT a FROM t ORDER BY a LIMIT 10", {}, "SELECT a FROM t ORDER BY a LIMIT ?", {10LL}},
    };
    for (const Case& c : cases) {
        QString shape;
        Params values;
        ASSERT_TRUE(detail::parameteriseLiterals(QString::fromUtf8(c.sql), c.given, &shape, &values)) << c.sql;
        EXPECT_EQ(shape, QString::fromUtf8(c.shape));
        EXPECT_EQ(values, c.values) << c.sql;
    }
    QString shape;
    Params values;
    // Numbered parameters are refused, as new question marks would upset their numbering; so is a
    // text with more question marks than values given. On false the caller cannot use shape and
    // values.
    EXPECT_FALSE(detail::parameteriseLiterals("SELECT * FROM t WHERE a = ?1", {1}, &shape, &values));
    EXPECT_FALSE(detail::parameteriseLiterals("SELECT * FROM t WHERE a = ?", {}, &shape, &values));
}

// bulkForm recognises the few statements that can be run for many rows at once, and bulkStatement
// writes the text for a given number of rows.
TEST(BulkWrites, OnlyPlainInsertsAndUpdatesByRowIdAreBatched) {
    const auto ins = detail::bulkForm(QStringLiteral("INSERT INTO t (a, [b c]) VALUES (?1, ?2)"));
    ASSERT_TRUE(ins);
    // Two rows of two values: the second row goes on with ?3 and ?4, so the values can be bound
    // one after the other, row by row.
    EXPECT_EQ(detail::bulkStatement(*ins, 2), "INSERT INTO t (a, [b c]) VALUES (?1, ?2), (?3, ?4)");
    // The parameters do not appear in numeric order here. Each keeps its meaning through its
    // column in the VALUES list: ?1, the row id, becomes column1, while ?2 and ?3 become column2
    // and column3.
    const auto upd = detail::bulkForm(QStringLiteral("UPDATE \"t\" SET a = ?2, b = ?3 WHERE rowid = ?1"));
    ASSERT_TRUE(upd);
    EXPECT_EQ(detail::bulkStatement(*upd, 2),
              "UPDATE \"t\" SET a = MSysMvxValeurs.column2, b = MSysMvxValeurs.column3 FROM (VALUES (?1, ?2, ?3), (?4, "
              "?5, ?6)) "
              "AS MSysMvxValeurs WHERE \"t\".rowid = MSysMvxValeurs.column1");
    // Each of these breaks one condition: a literal among the values, parameters out of order, a
    // SELECT source, OR REPLACE, no column list, a key other than rowid, an expression, a
    // parameter used twice, an extra condition, and a DELETE. A refusal means only that no batch
    // form exists for the statement.
    for (const char* sql : {"INSERT INTO t (a, b) VALUES (?1, 'x')", "INSERT INTO t (a, b) VALUES (?2, ?1)",
                            "INSERT INTO t (a) SELECT ?1", "INSERT OR REPLACE INTO t (a) VALUES (?1)",
                            "INSERT INTO t VALUES (?1)", "UPDATE t SET a = ?1 WHERE Cptid = ?2",
                            "UPDATE t SET a = ?1 + 1 WHERE rowid = ?2", "UPDATE t SET a = ?1, b = ?1 WHERE rowid = ?2",
                            "UPDATE t SET a = ?1 WHERE rowid = ?2 AND b = 0", "DELETE FROM t WHERE rowid = ?1"})
        EXPECT_FALSE(detail::bulkForm(QString::fromUtf8(sql))) << sql;
}

// A text read and saved again without change must not alter the file, even when its bytes are not
// valid UTF-8; a usual decoding would replace them and lose the original.
TEST_F(DbTest, TextsKeepTheirStoredBytesWhenWrittenBackUnchangedOnFiles) {
    // Bytes written by another program: Latin-1 ("André", "Noël") and a high surrogate's form
    // followed by a low one's, beside plain UTF-8.
    const QByteArray latin1 = QByteArray("Andr\xE9 No\xEBl", 10);
    const QByteArray paire = QByteArray("x\xED\xA0\x80\xED\xB0\x80y", 8);
    // Valid UTF-8 for a private-use character, so it has to come back as these three bytes and not
    // be taken for something else.
    const QByteArray reserve = QByteArray("\xEE\xBE\x80", 3);  // the UTF-8 of U+EF80
    // Writes under the layer, which would otherwise encode the text itself and could not produce
    // such bytes. Returns the row id, equal to Cptid.
    auto brut = [&](const QByteArray& bytes) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db.handle(), "INSERT INTO TabPat (Nom, Prenom) VALUES ('x', ?)", -1, &s, nullptr);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the statement does not
        // depend on the caller's array.
        sqlite3_bind_text(s, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
        return sqlite3_last_insert_rowid(db.handle());
    };
    // Reads the stored bytes without decoding. The array copies them, which is needed because
    // finalize frees the memory of the statement.
    auto stocke = [&](long long id) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db.handle(), "SELECT Prenom FROM TabPat WHERE Cptid = ?", -1, &s, nullptr);
        sqlite3_bind_int64(s, 1, id);
        EXPECT_EQ(sqlite3_step(s), SQLITE_ROW);
        const QByteArray b(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
        sqlite3_finalize(s);
        return b;
    };
    for (const QByteArray& bytes : {latin1, paire, reserve, QByteArray("Éloïse 😀")}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const long long id = brut(bytes);
        // The text as the program sees it. Its exact characters are not checked for the damaged
        // inputs, only that writing it back restores the bytes.
        const QString lu = db.scalar(QStringLiteral("SELECT Prenom FROM TabPat WHERE Cptid = ?"), {id}).toText();
        // Written back as a bound value, as a literal of a statement, through a recordset (set to
        // itself, and untouched while another field changes): the same bytes.
        db.execute(QStringLiteral("UPDATE TabPat SET Prenom = ? WHERE Cptid = ?"), {lu, id});
        EXPECT_EQ(stocke(id), bytes);
        // The same text goes in as part of the SQL itself, so the statement as a whole has to be
        // encoded by the same rule as bound values.
        db.execute(QStringLiteral("UPDATE TabPat SET Prenom = '%1' WHERE Cptid = %2").arg(lu).arg(id));
        EXPECT_EQ(stocke(id), bytes);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM TabPat WHERE Cptid = ?"), {id});
        // The recordset has to decode the bytes just as scalar does, or the text set below would
        // not be the one it read.
        EXPECT_EQ(rs.field(QStringLiteral("Prenom")).toText(), lu);
        rs.edit();
        rs.setField(QStringLiteral("Prenom"), lu);
        rs.setField(QStringLiteral("Nom"), QStringLiteral("y"));
        rs.update();
        EXPECT_EQ(stocke(id), bytes);
        // The streaming read is the third reader and must give the same text too.
        db.forEachRow(QStringLiteral("SELECT Prenom FROM TabPat WHERE Cptid = ?"), {id},
                      [&](const Row& r) { EXPECT_EQ(r.text(0), lu); });
    }
    // The fourth input, valid UTF-8, was inserted as row 4. It must read as the ordinary text, so
    // the care taken for damaged bytes leaves normal ones alone.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Prenom FROM TabPat WHERE Cptid = 4")).toText(),
              QStringLiteral("Éloïse 😀"));

    // A lone surrogate of the program's comes back as itself, not as "?".
    const QString seul = QStringLiteral("a") + QChar(char16_t(0xD83D)) + QStringLiteral("b");
    db.execute(QStringLiteral("INSERT INTO TabPat (Nom, Prenom) VALUES ('z', ?)"), {seul});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Prenom FROM TabPat WHERE Nom = 'z'")).toText(), seul);
}
