// What Jet refuses and what Jet returns, on a practice file: every write path stores the same
// value or refuses it the same way, and the SQL texts give Jet's results.
#include "platform/db/Database.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>

#include <functional>

using platform::db::DbError;

using namespace platform::db;
using platform::Variant;

namespace {

using F = FieldDef;
using T = JetType;

const QString kPath = QStringLiteral("C:\\Molvex\\Fichiers\\Regles.mdb");

// The first value of a statement run as it is on the file's handle, as text.
QString rawValue(sqlite3* h, const char* sql) {
    // The step runs only if the statement was prepared, so a refused statement and one with no row
    // both give "<erreur>". A NULL value gives an empty text instead. Nothing here goes through
    // Database, so the value is seen as SQLite holds it.
    sqlite3_stmt* s = nullptr;
    QString out = QStringLiteral("<erreur>");
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return out;
}

// Each test starts from its own new file with an empty Fiche table. The helpers write through SQL
// or a recordset and bring results back as text, so that expected values can be written as plain
// strings.
class JetRulesTest : public ::testing::Test {
protected:
    // Declared before db: members are built in this order and destroyed in reverse, so the root
    // exists before the file is created and outlives the database object.
    testsupport::TempRoot root;
    Database db{kPath, Database::OpenMode::Create};

    void SetUp() override {
        // One column for each kind of rule tested below: three texts of width 10, a date, a
        // double, two amounts to add together, a yes/no and a whole number.
        db.createTable({"Fiche",
                        {F("Num", T::Counter), F("Nom", T::Text, 10), F("Prenom", T::Text, 10), F("Quand", T::Date),
                         F("Taux", T::Double), F("Salari", T::Currency), F("Prime", T::Currency),
                         F("Code", T::Text, 10), F("Valide", T::Boolean), F("NumPatient", T::Long)},
                        {}});
        // These three indexes are what the query plan test looks for, and FicheNom also serves the
        // distinct values. Without them the plans could not start with a search on those columns.
        db.createIndex("Fiche", {"FicheNumPatient", {"NumPatient"}});
        db.createIndex("Fiche", {"FicheQuand", {"Quand"}});
        db.createIndex("Fiche", {"FicheNom", {"Nom"}});
    }
    void TearDown() override {
        // The handle is closed before the shared state is released; gtest runs this before it
        // destroys the members.
        db.close();
        Database::releaseAll();
    }

    // The error number a call raises, 0 when none.
    static long errorOf(const std::function<void()>& f) {
        // Only a DbError is turned into a number. Another exception passes through and fails the
        // test, so 0 means that the call returned normally.
        try {
            f();
        } catch (const DbError& e) {
            return e.number();
        }
        return 0;
    }

    // A value written into one field through SQL, then through a recordset: what each stored (as
    // text) or the error number each raised.
    std::pair<QString, QString> bothPaths(const QString& field, const Variant& value) {
        // The table is emptied before each write, so the select without a WHERE can only see the
        // row that this write made. When the write raises an error, its number is returned and the
        // table is not read. For example, '31/02/2024' in Quand gives "erreur 3421" and 12.5 in
        // Taux gives "12,5".
        auto outcome = [&](const std::function<void()>& write) {
            db.execute("DELETE FROM Fiche");
            if (const long e = errorOf(write)) return QStringLiteral("erreur %1").arg(e);
            const Variant v = db.scalar(QStringLiteral("select [%1] from Fiche").arg(field));
            return v.isNull() ? QStringLiteral("Null") : v.toText();
        };
        const QString sql =
            outcome([&] { db.execute(QStringLiteral("INSERT INTO Fiche ([%1]) VALUES (?)").arg(field), {value}); });
        // The three recordset calls count as one write: an error is reported alike whether
        // setField or update raises it, since the test fixes the number and not the moment.
        const QString rs = outcome([&] {
            Recordset r = db.openRecordset("Fiche");
            r.addNew();
            r.setField(field, value);
            r.update();
        });
        return {sql, rs};
    }

    // Each entry of rows is the inside of one VALUES list, quotes included, and makes its own
    // INSERT, so Num follows the order of the list. Both parts are put in by a single arg call, so
    // a percent sign in a value is not taken for a marker.
    void insert(const QString& columns, const QStringList& rows) {
        for (const QString& r : rows) db.execute(QStringLiteral("INSERT INTO Fiche (%1) VALUES (%2)").arg(columns, r));
    }

    // Reads the first field of each row through a recordset, Null as "Null". An error is not
    // caught here, so callers that expect one wrap the call in errorOf.
    QStringList column(const QString& jet, const Params& params = {}) {
        QStringList out;
        Recordset rs = db.openRecordset(jet, params);
        for (; !rs.eof(); rs.moveNext()) out << (rs.field(0).isNull() ? QStringLiteral("Null") : rs.field(0).toText());
        return out;
    }

    // Gives SQLite's plan for a Jet select without running it. The text is translated with the
    // file's own schema, because the column types decide whether a conversion can be dropped and
    // an index used. Column 3 of EXPLAIN QUERY PLAN holds the readable step; the steps are joined
    // with ";". A statement that SQLite refuses gives an empty plan, which fails the caller's
    // check.
    std::string plan(const QString& jet) {
        const Translation tr = translateJet(jet, LikeStyle::Dao, &db.schemaLookup());
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db.handle(), ("EXPLAIN QUERY PLAN " + tr.sql).toUtf8().constData(), -1, &s, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                out += reinterpret_cast<const char*>(sqlite3_column_text(s, 3)) + std::string(";");
        sqlite3_finalize(s);
        return out;
    }
};

TEST_F(JetRulesTest, EveryWritePathStoresTheSameValueOrRefusesIt) {
    // 2 + 1 + 199 = 202 units for a width of 10. A check that stopped at the NUL would count 2 and
    // let the text through.
    const QString nul202 = QStringLiteral("ab") + QChar(0) + QString(199, u'x');
    // Worked values: the emoji takes two UTF-16 units, so "abc😀defghi" is 3 + 2 + 6 = 11 units and
    // refused, while "abc😀defgh" is 10 and fits. The serial date 38367.5 is 15/01/2005 plus half a
    // day, hence noon. The amount 1e16 would need 1e20 ten-thousandths, more than a 64-bit integer
    // holds.
    struct Case {
        const char* field;
        Variant value;
        const char* stored;
    } cases[] = {
        // Dates: one stored form, or 3421.
        {"Quand", Variant(QStringLiteral("2024-02-15")), "15/02/2024"},
        {"Quand", Variant(QStringLiteral("15/2/24")), "15/02/2024"},
        {"Quand", Variant(QStringLiteral("31/02/2024")), "erreur 3421"},
        {"Quand", Variant(QStringLiteral("__/__/____")), "erreur 3421"},
        {"Quand", Variant(QStringLiteral("15 janvier 2005")), "erreur 3421"},
        {"Quand", Variant(QStringLiteral("  ")), "Null"},
        {"Quand", Variant(38367.5), "15/01/2005 12:00:00"},
        // Widths in UTF-16 units over the whole text, a NUL included.
        {"Code", Variant(nul202), "erreur 3163"},
        {"Code", Variant(QStringLiteral("abc😀defghi")), "erreur 3163"},
        {"Code", Variant(QStringLiteral("abc😀defgh")), "abc😀defgh"},
        // Numbers beyond any type: an overflow, nothing stored.
        {"Taux", Variant(QStringLiteral("1e400")), "erreur 6"},
        {"Taux", Variant(QStringLiteral("12,5")), "12,5"},
        {"Salari", Variant(QStringLiteral("1e400")), "erreur 6"},
        {"Salari", Variant(1e16), "erreur 6"},
        {"Salari", Variant(QStringLiteral("0,1")), "0,1"},
        {"Salari", Variant(12LL), "12"},
        {"Salari", Variant(QStringLiteral("abc")), "erreur 3421"},
        {"NumPatient", Variant(QStringLiteral("3000000000")), "erreur 3349"},
        {"NumPatient", Variant(2.5), "2"},
    };
    for (const Case& c : cases) {
        // The two results are compared with the same expected text, so a rule applied on one path
        // only shows up as a single failure, named in its message.
        const auto [sql, rs] = bothPaths(QString::fromLatin1(c.field), c.value);
        EXPECT_EQ(sql.toStdString(), c.stored) << c.field << " " << c.value.toText().toStdString() << " (SQL)";
        EXPECT_EQ(rs.toStdString(), c.stored) << c.field << " " << c.value.toText().toStdString() << " (recordset)";
    }
    // A text in SQL itself goes through the same rules as a bound value.
    db.execute("DELETE FROM Fiche");
    EXPECT_EQ(errorOf([&] { db.execute("UPDATE Fiche SET Quand = '31/02/2024'"); }), 0);  // no row: nothing to refuse
    db.execute("INSERT INTO Fiche (Nom) VALUES ('x')");
    // The same statement as above now has a row to change, and the date is refused.
    EXPECT_EQ(errorOf([&] { db.execute("UPDATE Fiche SET Quand = '31/02/2024'"); }), 3421);
    EXPECT_EQ(errorOf([&] { db.execute("UPDATE Fiche SET Taux = '1e400'"); }), 6);
    // The row was inserted without Taux, so Null here shows that the refused '1e400' left nothing
    // behind.
    EXPECT_TRUE(db.scalar("select Taux from Fiche").isNull());
}

TEST_F(JetRulesTest, ClngOfATextThatIsNoNumberStopsTheQuery) {
    insert("Nom, Code", {"'a', '57'", "'b', 'abc'", "'c', ''", "'d', '99999'"});
    // The conversion is applied to each row read, so 'abc' in row b raises a type mismatch
    // although row a alone would have answered the question.
    EXPECT_EQ(errorOf([&] { column("select Nom from Fiche where clng(Code) = 57"); }), 13);
    db.execute("DELETE FROM Fiche WHERE Nom IN ('b', 'c')");
    EXPECT_EQ(column("select Nom from Fiche where clng(Code) = 57"), QStringList{"a"});
    // 99999 fits clng's 32 bits but not cint's 16, whose highest value is 32767. Row d therefore
    // overflows here, while the clng query just before read it without error.
    EXPECT_EQ(errorOf([&] { column("select Nom from Fiche where cint(Code) = 57"); }), 6);
}

// The distinct values of an indexed column, as a value list reads them: in the column's order, Null first,
// one row for the spellings that compare equal (the first written), whether the column holds a few values
// or many.
TEST_F(JetRulesTest, DistinctValuesOfAnIndexedColumnComeInItsOrderNullFirst) {
    // Ten rows make seven values: the two Nulls count as one, martin and MARTIN as one, Dupont and
    // "dupont  " as one. An accent does make a difference, so elise and Élise both stay, the plain
    // letter first.
    insert("Nom, Prenom", {"'martin', 'a'", "'Dupont', 'b'", "NULL, 'c'", "'MARTIN', 'd'", "'dupont  ', 'e'",
                           "'Élise', 'f'", "'elise', 'g'", "NULL, 'h'", "'Zoé', 'i'", "'durand', 'j'"});
    const QStringList few{"Null", "Dupont", "durand", "elise", "Élise", "martin", "Zoé"};
    const auto joined = [](const QStringList& l) { return l.join(u',').toStdString(); };
    // The same list is asked for in three ways: with brackets after distinct, with an alias, and
    // through forEachRow instead of a recordset.
    EXPECT_EQ(joined(column("select distinct(Nom) from Fiche")), joined(few));
    EXPECT_EQ(joined(column("select distinct Nom as N from Fiche")), joined(few));
    QStringList read;
    db.forEachRow("select distinct Nom from Fiche", {},
                  [&](const Row& r) { read << (r.isNull(0) ? QStringLiteral("Null") : r.text(0)); });
    EXPECT_EQ(joined(read), joined(few));
    // Many values, written in the reverse of their order, each twice in two spellings.
    db.execute("DELETE FROM Fiche");
    QStringList many;
    // The number is padded to three digits, so 7 gives v007 and text order is also number order.
    // The small v is written before the capital V and is the spelling expected back. As i goes
    // down, prepend leaves the expected list ascending.
    for (int i = 249; i >= 0; --i) {
        insert("Nom", {QStringLiteral("'v%1'").arg(i, 3, 10, QLatin1Char('0'))});
        insert("Nom", {QStringLiteral("'V%1'").arg(i, 3, 10, QLatin1Char('0'))});
        many.prepend(QStringLiteral("v%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    EXPECT_EQ(joined(column("select distinct Nom from Fiche")), joined(many));
}

TEST_F(JetRulesTest, ResultsAreJets) {
    insert(
        "Nom, Prenom, Salari, Prime, Valide, NumPatient",
        {"'Dupont', 'Jean', 0.1, 0.2, True, 1", "'dubois', NULL, 0.3, 0, False, 2",
         "'Durand', 'Luc', 0.2, 0.1, True, 2", "'Martin', 'Paul', 1, 2, False, 3", "'martin', 'Léa', 1, 2, False, 4"});
    // + joins two texts, a Null giving Null.
    EXPECT_EQ(column("select Nom + ' ' + Prenom from Fiche order by Num"),
              (QStringList{"Dupont Jean", "Null", "Durand Luc", "Martin Paul", "martin Léa"}));
    // Text expressions group, deduplicate and order case-blind.
    EXPECT_EQ(column("select left(Nom, 1) as L from Fiche group by left(Nom, 1) order by left(Nom, 1)").size(), 2);
    // The five names give DU, DU, DU, MA and MA, hence two values; cut at three letters they give
    // dup, dub, dur and mar, hence four.
    EXPECT_EQ(column("select distinct ucase(left(Nom, 2)) from Fiche").size(), 2);
    EXPECT_EQ(column("select distinct left(Nom, 3) from Fiche").size(), 4);
    EXPECT_EQ(db.scalar("select count(*) from (select distinct lcase(Nom) & '' as N from Fiche)").toLong(), 4);
    // The names Martin and martin tie for the highest first letter and either spelling may be
    // returned, so the case is removed before comparing.
    EXPECT_EQ(db.scalar("select max(left(Nom, 1)) from Fiche").toText().toLower(), "m");
    // TOP keeps the rows that tie with the last one.
    EXPECT_EQ(column("select TOP 2 Nom from Fiche order by NumPatient").size(), 3);
    // In falling order the amounts are 1, 1, 0.3, 0.2 and 0.1. TOP 1 takes both rows at 1, whereas
    // TOP 3 ends on 0.3, which nothing ties with.
    EXPECT_EQ(column("select TOP 1 Nom from Fiche order by Salari desc").size(), 2);
    EXPECT_EQ(column("select TOP 3 Nom from Fiche order by Salari desc").size(), 3);
    // Without an ORDER BY there is no tie to keep, so exactly one row comes back.
    EXPECT_EQ(column("select TOP 1 Nom from Fiche").size(), 1);
    // Amounts are exact: 0.1 + 0.2 is 0.3; a sum of amounts is an amount.
    EXPECT_EQ(column("select Nom from Fiche where Salari + Prime = 0.3 order by Num"),
              (QStringList{"Dupont", "dubois", "Durand"}));
    // In binary doubles 0.1 + 0.2 is slightly more than 0.3. The row is found because the sum is
    // brought to ten-thousandths, 3000, before it is compared with the amount.
    EXPECT_EQ(column("select Nom from Fiche where Salari = 0.1 + 0.2"), QStringList{"dubois"});
    const Variant sum = db.scalar("select sum(Salari) from Fiche where NumPatient < 3");
    EXPECT_EQ(sum.kind(), Variant::Kind::Currency);
    // 0.1 + 0.3 + 0.2 = 0.6, which is 6000 ten-thousandths.
    EXPECT_EQ(sum.tryCurrency()->raw(), 6000);
    Recordset rs =
        db.openRecordset("select sum(Salari + Prime) as Total, Salari * 3 as Triple from Fiche where Num = 1");
    EXPECT_EQ(rs.field("Total").kind(), Variant::Kind::Currency);
    EXPECT_EQ(rs.field("Total").toText(), "0,3");
    EXPECT_EQ(rs.field("Triple").toText(), "0,3");
    // 0.1 x 3 + 0.0001 = 0.3001, so the raw amount is 3001; the bound text with its decimal comma
    // is read as an amount too.
    db.execute("UPDATE Fiche SET Prime = Salari * 3 + ? WHERE Num = 1", {Variant(QStringLiteral("0,0001"))});
    EXPECT_EQ(db.scalar("select Prime from Fiche where Num = 1").tryCurrency()->raw(), 3001);
    // True is -1 wherever a number sees it; a yes/no column still reads as a yes/no.
    EXPECT_EQ(db.scalar("select True from Fiche where Num = 1").toLong(), -1);
    // Two rows are True, and each counts as -1 in the sum.
    EXPECT_EQ(db.scalar("select sum(Valide) from Fiche").toLong(), -2);
    EXPECT_EQ(db.scalar("select min(Valide) from Fiche").toLong(), -1);
    EXPECT_EQ(db.scalar("select count(*) from Fiche where Valide = -1").toLong(), 2);
    EXPECT_EQ(db.scalar("select Valide from Fiche where Num = 1").kind(), Variant::Kind::Bool);
}

// In a file, amounts are whole numbers of ten-thousandths, whatever the statement that wrote them.
TEST_F(JetRulesTest, AmountsAreStoredInTenThousandthsOnFiles) {
    insert("Salari, Prime", {"0.1, 0.2"});
    db.execute("UPDATE Fiche SET Prime = Salari * 3 + ?", {Variant(QStringLiteral("0,0001"))});
    // Read on the bare handle, so that no conversion made when Database reads an amount can hide
    // how it is stored.
    EXPECT_EQ(rawValue(db.handle(), "SELECT typeof(Salari) || ' ' || Salari || ' ' || Prime FROM Fiche"),
              "integer 1000 3001");
}

// Shared by the next two tests: one checks the rows each text returns, the other that SQLite
// answers it with an index. Both are needed, since a rewrite that reaches the index could still
// lose or add rows.
const struct Indexable {
    const char* text;
    QStringList rows;
} kIndexable[] = {
    {"select Nom from Fiche where clng(NumPatient)='57' order by Num", {"Dupont", "dupuis"}},
    {"select Nom from Fiche where cdate(Quand)='15/01/2005' order by Num", {"Dupont", "dupuis"}},
    {"select Nom from Fiche where Quand = #01 15 2005# order by Num", {"Dupont", "dupuis"}},
    {"select Nom from Fiche where Nom like 'DUP*' order by Num", {"Dupont", "dupuis", "Dupré", "DUP", "Dup ont"}},
    {"select Nom from Fiche where Nom like 'dupo*' order by Num", {"Dupont"}},
};

TEST_F(JetRulesTest, IndexableFormsGiveTheirRows) {
    // The near misses matter: 570 must not match 57, Dupré at 10:30 is not equal to the bare date,
    // and "Dup ont" matches 'DUP*' but not 'dupo*'. The date written 2005-01-15 must be found as
    // 15/01/2005.
    insert("Nom, Quand, NumPatient",
           {"'Dupont', '15/01/2005', 57", "'dupuis', '2005-01-15', 57", "'Dupré', '15/01/2005 10:30', 58",
            "'Dumas', '16/01/2005', 570", "'DUP', NULL, NULL", "'Dup ont', NULL, 1"});
    for (const auto& c : kIndexable) EXPECT_EQ(column(QString::fromUtf8(c.text)), c.rows) << c.text;
}

// The table stays empty, as the plan depends on the tables and indexes and not on rows being
// found. SQLite writes SEARCH for a lookup by key or range and SCAN for a walk through the whole
// table.
TEST_F(JetRulesTest, IndexableFormsUseTheIndexOnFiles) {
    for (const auto& c : kIndexable)
        EXPECT_TRUE(plan(QString::fromUtf8(c.text)).starts_with("SEARCH Fiche USING"))
            << c.text << ": " << plan(QString::fromUtf8(c.text));
}

// A file made before amounts were kept in ten-thousandths: converted once, when opened.
TEST(StorageUpgradeTest, OlderFilesAreConvertedOnceWhenOpenedOnFiles) {
    testsupport::TempRoot root;
    const QString path = QStringLiteral("C:\\Molvex\\Fichiers\\Ancien.mdb");
    {
        // The file is first made by Database so that MSysMvxColonnes exists; the script below then
        // adds a table in the older form.
        Database made(path, Database::OpenMode::Create);
        made.close();
        Database::releaseAll();
    }
    const QString file = root.native(QStringLiteral("c/Molvex/Fichiers/Ancien.mdb"));
    ASSERT_TRUE(QFile::exists(file));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
    // The version mark goes back to 0, the amount is a REAL such as 12.5, and a date is kept as
    // 2005-01-15. Row 9 is inserted and then deleted so that AUTOINCREMENT remembers a number
    // higher than those left. The index and the view are there to check that they outlast the
    // conversion.
    const char* old =
        "PRAGMA user_version = 0;"
        "CREATE TABLE \"Praticien\" (\"Num\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Nom\" TEXT, \"Salari\" REAL, "
        "\"Quand\" TEXT);"
        "CREATE INDEX \"PraticienNom\" ON \"Praticien\" (\"Nom\");"
        "INSERT INTO MSysMvxColonnes VALUES ('Praticien', 'Num', 'COUNTER', 0), ('Praticien', 'Nom', 'TEXT', 20), "
        "('Praticien', 'Salari', 'CURRENCY', 0), ('Praticien', 'Quand', 'DATETIME', 0);"
        "INSERT INTO Praticien (Num, Nom, Salari, Quand) VALUES (1, 'a', 12.5, '2005-01-15'), (2, 'b', 0.1, 'x'), (9, "
        "'c', NULL, NULL);"
        "DELETE FROM Praticien WHERE Num = 9;"
        "CREATE VIEW Salaires AS SELECT Nom, Salari FROM Praticien;";
    ASSERT_EQ(sqlite3_exec(raw, old, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);

    // The first pass converts and the second opens the result again. A second conversion would
    // show at once: 12.5 becomes 125000 units, and multiplying again would give 1250000000.
    for (int time = 0; time < 2; ++time) {
        Database db(path);
        EXPECT_EQ(rawValue(db.handle(), "PRAGMA user_version"), "2");
        // The width checks are made again: a text too long says the column's width.
        try {
            // 21 characters for the width of 20 recorded in MSysMvxColonnes.
            db.execute("insert into Praticien (Nom) values (?)", {QString(21, u'x')});
            ADD_FAILURE() << "written";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("« Nom » est trop long : ce champ prend au plus 20")))
                << e.description().toStdString();
        }
        EXPECT_EQ(db.scalar("select Salari from Praticien where Num = 1").toText(), "12,5");
        EXPECT_EQ(db.scalar("select count(*) from Praticien where Salari = 0.1").toLong(), 1);
        EXPECT_EQ(db.scalar("select Quand from Praticien where Num = 1").toText(), "15/01/2005");
        EXPECT_EQ(db.scalar("select Quand from Praticien where Num = 2").toText(), "x");  // kept, not lost
        // 12.5 + 0.1, read through the view made before the conversion: it still works and its
        // column is still taken as an amount.
        EXPECT_EQ(db.scalar("select sum(Salari) from Salaires").toText(), "12,6");
        EXPECT_EQ(db.scalar("select count(*) from sqlite_schema where name = 'PraticienNom'").toLong(), 1);
        EXPECT_EQ(rawValue(db.handle(), "SELECT typeof(Salari) || ' ' || Salari FROM Praticien WHERE Num = 2"),
                  "integer 1000");
        // The REAL declaration is gone. With no declared type SQLite applies no numeric affinity,
        // so the whole number is not turned back into a floating one.
        EXPECT_EQ(rawValue(db.handle(), "SELECT type FROM pragma_table_info('Praticien') WHERE name = 'Salari'"), "");
        // The counter goes on after the last number given, even one deleted.
        db.execute("INSERT INTO Praticien (Nom) VALUES ('d')");
        // The highest number given was 9, so the first pass inserts 10; that row stays in the file
        // and the second pass inserts 11.
        EXPECT_EQ(db.scalar("select max(Num) from Praticien").toLong(), 10 + time);
        // The file is closed and released here so that the next pass really opens it again.
        db.close();
        Database::releaseAll();
    }
}

}  // namespace
