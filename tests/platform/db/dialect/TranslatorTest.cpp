// The Jet texts the practice code builds, and the SQLite text each becomes.
#include "DialectFixture.h"

#include "platform/db/DbError.h"

using platform::db::DbError;

using namespace dialect_test;

namespace {

// These tests compare texts and open no database. The column facts are given by hand, since the
// same Jet text can become different SQLite text depending on the type of a column.
class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reads a list such as "Cptid:LONG:key Nom:TEXT": columns are separated by spaces, then
        // name and type by a colon, and a third part marks the integer key. Each entry needs its
        // type, as p[1] is read without a check. The names are stored in lower case because
        // MapSchema looks them up that way.
        auto add = [&](const QString& table, const QString& columns) {
            for (const QString& c : columns.split(u' ')) {
                const QStringList p = c.split(u':');
                ColumnFacts f;
                f.jetType = p[1];
                f.integerKey = p.size() > 2;
                schema.facts.insert((table + u'.' + p[0]).toLower(), f);
            }
        };
        // The dates of TabPat are declared TEXT while those of RDV are DATETIME. DateDerLg is
        // therefore compared as plain text, and Date1 as a date.
        add("TabPat", "Cptid:LONG:key Nom:TEXT Prenom:TEXT DateNais:TEXT DateDerLg:TEXT MontantHis:TEXT");
        add("RDV",
            "RefRDV:COUNTER:key Nom:TEXT Date1:DATETIME HeureDebut:DATETIME HeureFin:DATETIME NumPraticien:TEXT "
            "Fauteuil:TEXT Present:BIT");
        add("Actes", "NumActe:COUNTER:key NumPatient:TEXT Validé:BIT AFaire:BIT DateActe:TEXT");
        // NumActe is a plain LONG here but the counter key in Actes, which lets the cases show
        // that clng is dropped for a whole-number column without it being the key.
        add("Actes1", "NumActe:LONG DateActe:TEXT AFaire:BIT");
        add("Alarme", "NumPatient:TEXT UniquementPourPatient:BIT");
        // Salari is the amount that makes literals and bound values change into ten-thousandths;
        // Salarie, one letter longer, is a yes/no.
        add("Praticien", "Salari:CURRENCY Salarie:BIT");
    }
    MapSchema schema;
};

struct Case {
    const char* jet;
    const char* sqlite;
    // Most cases leave this out and get the Dao wildcards, such as *. The cases with % and _ name
    // Ado, and the style reaches jet_like as its last argument, 0 for Dao and 1 for Ado.
    LikeStyle style = LikeStyle::Dao;
};

// The comparison is exact, spacing and brackets included, so a change in how the translator writes
// its output shows here even when the meaning is the same. Tables absent from SetUp, such as
// fisoinparprat, show the cautious form used when nothing is known of a column: the clng
// conversion stays.
TEST_F(TranslatorTest, TextsBecomeTheirSqliteForm) {
    // Worked values: #10:30# is 10.5 / 24 = 0.4375 of a day, and #01 15 2005# is day 38367. An
    // equality on a date column lists both spellings of midnight, which leaves the column bare for
    // an index; a range needs jet_datenum, as day-first texts do not sort by date. For 'DUP*' the
    // range from 'DUP' to below 'DUq' narrows the search and jet_like still decides. With TOP 100,
    // rank() gives tied rows the same number, so LIMIT counts each row ranked 100 or better.
    const Case cases[] = {
        // clng on the integer key: the key itself, so that its index answers.
        {"select * from TabPat where clng(Cptid)='0057'", "SELECT * FROM TabPat WHERE Cptid = 57"},
        {"select * from TabPat where clng(Cptid) = ?", "SELECT * FROM TabPat WHERE Cptid = ?1"},
        // clng elsewhere: a converted integer, compared as a number.
        {"select code , libelle from fisoinparprat  where clng(numeroPraticien) = '7'and code like 'hb*' order by code",
         "SELECT code, libelle FROM fisoinparprat WHERE CAST(jet_clng(numeroPraticien) AS INTEGER) = 7 AND "
         "jet_like(code, 'hb*', 0) ORDER BY code"},
        {"SELECT * FROM Alarme WHERE clng(NumPatient) = 57 and Description LIKE 'n°2%'",
         "SELECT * FROM Alarme WHERE CAST(jet_clng(NumPatient) AS INTEGER) = 57 AND jet_like(Description, 'n°2%', 1)",
         LikeStyle::Ado},
        // TOP n with an order keeps the rows that tie with the n-th.
        {"select TOP 100 * from  LesPatients order by NumeroAuto desc",
         "SELECT * FROM LesPatients ORDER BY NumeroAuto DESC LIMIT (SELECT count(*) FROM (SELECT rank() OVER (ORDER BY "
         "NumeroAuto DESC) "
         "AS MSysMvxRang FROM LesPatients) WHERE MSysMvxRang <= 100)"},
        {"select TOP 5 Nom from TabPat", "SELECT Nom FROM TabPat LIMIT 5"},
        // A text made by an expression is compared, grouped and ordered in the practice's order; its name stays.
        {"select ucase(left(Nom, '2')) from TabPat where ucase(left(Nom, '2')) = 'DU'",
         "SELECT jet_ucase(jet_left(Nom, '2')) COLLATE JETFR AS [jet_ucase(jet_left(Nom, '2'))] FROM TabPat "
         "WHERE jet_ucase(jet_left(Nom, '2')) = 'DU' COLLATE JETFR"},
        {"select left(Nom,1) as L, count(*) from TabPat group by left(Nom,1)",
         "SELECT jet_left(Nom, 1) COLLATE JETFR AS L, count(*) FROM TabPat GROUP BY jet_left(Nom, 1) COLLATE JETFR"},
        {"select max(ucase(Nom)) from TabPat", "SELECT max(jet_ucase(Nom) COLLATE JETFR) FROM TabPat"},
        // Two texts joined by +: concatenated (Null gives Null).
        {"select Nom + ' ' + Prenom as NP from TabPat",
         "SELECT ((Nom || ' ') || Prenom) COLLATE JETFR AS NP FROM TabPat"},
        // clng of a whole-number column, cdate of a date column, a plain LIKE prefix: forms an index answers.
        {"select * from Actes1 where clng(NumActe)='57'", "SELECT * FROM Actes1 WHERE NumActe = 57"},
        {"select * from TabPat where Nom like 'DUP*'",
         "SELECT * FROM TabPat WHERE (Nom >= 'DUP' AND Nom < 'DUq' AND jet_like(Nom, 'DUP*', 0))"},
        {"select * from TabPat where Nom like 'D_P%' or Nom like 'Dé*'",
         "SELECT * FROM TabPat WHERE jet_like(Nom, 'D_P%', 1) OR jet_like(Nom, 'Dé*', 1)", LikeStyle::Ado},
        // True is Jet's -1 wherever a number sees it.
        {"select True, sum(Present), (Nom = 'a') as Egal from RDV",
         "SELECT -1, sum((-(Present))), -((Nom = 'a')) AS Egal FROM RDV"},
        // Dates and times: compared as serial numbers; an ORDER BY on a date column too.
        {"Select * from RDV Where Date1 >= #01 15 2005# AND ucase(Nom) = 'DUPONT' order by Date1, HeureDebut",
         "SELECT * FROM RDV WHERE jet_datenum(Date1) >= 38367 AND jet_ucase(Nom) = 'DUPONT' COLLATE JETFR "
         "ORDER BY jet_datenum(Date1), jet_datenum(HeureDebut)"},
        {"SELECT * FROM RDV WHERE ((Date1 = #01 15 2005#) AND (HeureDebut = #10:30#))",
         "SELECT * FROM RDV WHERE ((Date1 IN ('15/01/2005', '15/01/2005 00:00:00')) AND (jet_datenum(HeureDebut) = "
         "0.4375))"},
        {"select * from RDV where Date1 = '15/01/2005' or Date1 < ? or cdate(Date1) = '2005-01-16'",
         "SELECT * FROM RDV WHERE Date1 IN ('15/01/2005', '15/01/2005 00:00:00') OR jet_datenum(Date1) < "
         "jet_datenum(?1) "
         "OR Date1 IN ('16/01/2005', '16/01/2005 00:00:00')"},
        {"select max(Date1) from RDV where Present = -1",
         "SELECT jet_cdate(max(jet_datenum(Date1))) FROM RDV WHERE Present <> 0"},
        // Yes/no: True is any non-zero value; False is 0; accented names are quoted.
        {"Select * from Actes where Validé = false and clng(NumPatient) = '57' and AFaire = True",
         "SELECT * FROM Actes WHERE [Validé] = 0 AND CAST(jet_clng(NumPatient) AS INTEGER) = 57 AND AFaire <> 0"},
        {"select * from Feuille where EstModifiable <> \"C\"", "SELECT * FROM Feuille WHERE EstModifiable <> 'C'"},
        // A text column compared with a number is read as a number.
        {"select Nom from TabPat where DateDerLg < '20040101' and (MontantHis is not null or MontantHis< 0) order by "
         "Nom",
         "SELECT Nom FROM TabPat WHERE DateDerLg < '20040101' AND (MontantHis IS NOT NULL OR jet_cdbl(MontantHis) < 0) "
         "ORDER BY Nom"},
        {"SELECT Libellé FROM Actes as A1 WHERE A1.NumActe IN ( SELECT max(NumActe) FROM Actes as A2 WHERE "
         "A2.NumPatient = 57 AND A2.AFaire <> 0)",
         "SELECT [Libellé] FROM Actes AS A1 WHERE A1.NumActe IN (SELECT max(NumActe) FROM Actes AS A2 WHERE "
         "jet_cdbl(A2.NumPatient) = 57 AND A2.AFaire <> 0)"},
        {"select max(clng(NumFamille)) as NumMax from FamillesMedicament",
         "SELECT max(CAST(jet_clng(NumFamille) AS INTEGER)) AS NumMax FROM FamillesMedicament"},
        {"Select * from ImpHonoraire order by clng(NumLigne) asc",
         "SELECT * FROM ImpHonoraire ORDER BY CAST(jet_clng(NumLigne) AS INTEGER) ASC"},
        {"SELECT DISTINCTROW Actes.NumActe, Actes.NumPatient, TEST.NumPatient FROM Actes INNER JOIN TEST ON "
         "Actes.NumPatient = TEST.NumPatient;",
         "SELECT Actes.NumActe, Actes.NumPatient AS [Actes.NumPatient], TEST.NumPatient AS [TEST.NumPatient] "
         "FROM Actes INNER JOIN TEST ON Actes.NumPatient = TEST.NumPatient"},
        // Multi-table updates become UPDATE ... FROM.
        {"UPDATE RequeteModifActe, Actes1 SET Actes1.NumActe = [RequeteModifActe].[NumActe], Actes1.Validé = "
         "[RequeteModifActe].[Validé];",
         "UPDATE Actes1 SET NumActe = RequeteModifActe.NumActe, [Validé] = RequeteModifActe.[Validé] FROM "
         "RequeteModifActe"},
        {"UPDATE Actes INNER JOIN Actes1 ON Actes.NumActe = Actes1.NumActe SET Actes.DateActe = [Actes1].[DateActe] "
         "WHERE Actes1.AFaire = 0",
         "UPDATE Actes SET DateActe = Actes1.DateActe FROM Actes1 WHERE (Actes.NumActe = Actes1.NumActe) AND "
         "(Actes1.AFaire = 0)"},
        {"UPDATE Praticien SET PraticienDésactivé = 1, Salari = 12.5, Salarie = True, Word = False WHERE codeprat = "
         "'03' ",
         "UPDATE Praticien SET [PraticienDésactivé] = 1, Salari = 125000, Salarie = 1, Word = 0 WHERE codeprat = '03'"},
        {"UPDATE Praticien SET Salari = Salari * 2 + ?, Salarie = (Salari > 0.1 + 0.2)",
         "UPDATE Praticien SET Salari = jet_round(((Salari) * (2) + jet_units(?1))), Salarie = (Salari > jet_units(0.1 "
         "+ 0.2))"},
        {"select sum(Salari), Salari, Salari + 1 as S from Praticien where Salari = '12,5' or Salari between 1 and ?",
         "SELECT jet_amount(sum(Salari)), Salari, jet_amount((Salari + 10000)) AS S FROM Praticien "
         "WHERE Salari = 125000 OR jet_amount(Salari) BETWEEN 1 AND ?1"},
        {"INSERT INTO RDV (Nom, Date1, HeureDebut, Present) VALUES ('O''Neil', #01 15 2005#, #10:30#, ?)",
         "INSERT INTO RDV (Nom, Date1, HeureDebut, Present) VALUES ('O''Neil', '15/01/2005', '10:30:00', ?1)"},
        {"DELETE Actes.* FROM Actes INNER JOIN TEST ON Actes.NumPatient = TEST.NumPatient",
         "DELETE FROM Actes WHERE rowid IN (SELECT Actes.rowid FROM Actes INNER JOIN TEST ON Actes.NumPatient = "
         "TEST.NumPatient)"},
        {"delete * from Actes where NumActe = ? and DateActe < ?",
         "DELETE FROM Actes WHERE NumActe = ?1 AND DateActe < ?2"},
        {"select Nom & ' ' & Prenom, iif(Cptid Mod 2 = 0, 'p', 'i') from TabPat",
         "SELECT (ifnull((ifnull(Nom, '') || ifnull(' ', '')), '') || ifnull(Prenom, '')) COLLATE JETFR "
         "AS [(ifnull((ifnull(Nom, '') || ifnull(' ', '')), '') || ifnull(Prenom, ''))], "
         "CASE WHEN (Cptid % 2) = 0 THEN 'p' ELSE 'i' END FROM TabPat"},
    };
    // Amounts in the table are in ten-thousandths: 12.5 becomes 125000 and Salari + 1 becomes
    // Salari + 10000, but Salari * 2 keeps its factor, because multiplying both would scale twice.
    // A yes/no is written as 1 and tested with <> 0, and its sign is turned where a number is
    // wanted, so that 1 counts as -1. With & each side passes through ifnull, so a Null joins as
    // an empty text, whereas + lets the Null through.
    for (const Case& c : cases) {
        // The texts hold accented names, so they are read as UTF-8. The schema is passed each
        // time: without it Cptid would not be known as the key and its conversion would stay.
        const Translation t = translateJet(QString::fromUtf8(c.jet), c.style, &schema);
        // The Jet text is added to the message because the loop shares this one check and the line
        // alone would not tell which case failed.
        EXPECT_EQ(t.sql.toStdString(), std::string(c.sqlite)) << c.jet;
    }
}

// In the Jet text the join condition comes first and its value is the first one bound; in the
// SQLite text SET comes first.
TEST_F(TranslatorTest, BoundValuesKeepTheirRankWhenAnUpdateIsReordered) {
    // The join condition moves after SET: the numbered markers keep each value in its place.
    const Translation t = translateJet("UPDATE Actes INNER JOIN TEST ON Actes.NumActe = ? SET Actes.DateActe = ?",
                                       LikeStyle::Dao, &schema);
    // NumActe keeps ?1 although it now stands last. With plain markers SQLite would number them
    // from left to right and give the join's value to DateActe.
    EXPECT_EQ(t.sql, "UPDATE Actes SET DateActe = ?2 FROM TEST WHERE Actes.NumActe = ?1");
}

// For data definition the result is more than a text: kind says which statement it is, and table
// and columns keep facts that the SQLite text drops, such as the width of 50 for Nom.
TEST_F(TranslatorTest, DataDefinitionFillsTheStructuredFields) {
    Translation t = translateJet(
        "CREATE TABLE Essai (Num COUNTER, Nom TEXT(50) NOT NULL, Note MEMO, N LONG, I INTEGER, "
        "S SHORT, D DOUBLE, C CURRENCY, B YESNO, Dt DATETIME, T TEXT)",
        LikeStyle::Dao, nullptr);
    EXPECT_EQ(t.kind, Translation::Kind::CreateTable);
    EXPECT_EQ(t.table, "Essai");
    // An ASSERT, since the checks below index into the list and must not run on a shorter one.
    ASSERT_EQ(t.columns.size(), 11u);
    QStringList types;
    for (const auto& c : t.columns) types << c.jetType + u'/' + QString::number(c.width);
    // The type names are brought to one set: INTEGER is recorded as LONG, SHORT as INTEGER, YESNO
    // as BIT. A TEXT with no width gets 255, and types that take no width have 0.
    EXPECT_EQ(types.join(u' '),
              "COUNTER/0 TEXT/50 MEMO/0 LONG/0 LONG/0 INTEGER/0 DOUBLE/0 CURRENCY/0 BIT/0 DATETIME/0 TEXT/255");
    // The column is only declared COUNTER; the key follows from that type, without a PRIMARY KEY
    // in the text.
    EXPECT_TRUE(t.columns[0].primaryKey);
    EXPECT_TRUE(t.columns[1].notNull);
    // The amount column C has no declared type, so that SQLite stores its whole numbers unchanged.
    // The yes/no column cannot be Null and starts at 0. Text, memo and date columns carry the
    // JETFR collation, which gives them their order and equality.
    EXPECT_EQ(t.sql,
              "CREATE TABLE Essai (Num INTEGER PRIMARY KEY AUTOINCREMENT, Nom TEXT COLLATE JETFR NOT NULL, "
              "Note TEXT COLLATE JETFR, N INTEGER, I INTEGER, S INTEGER, D REAL, C, "
              "B INTEGER NOT NULL DEFAULT 0, Dt TEXT COLLATE JETFR, T TEXT COLLATE JETFR)");

    t = translateJet("CREATE TABLE K (A LONG, B TEXT(2), CONSTRAINT PrimaryKey PRIMARY KEY (A, B))", LikeStyle::Dao,
                     nullptr);
    // A key on two columns stays a table constraint, without its name; A is then an ordinary
    // INTEGER column, not the row's own number.
    EXPECT_EQ(t.sql, "CREATE TABLE K (A INTEGER, B TEXT COLLATE JETFR, PRIMARY KEY (A, B))");

    t = translateJet("ALTER TABLE TabPat ALTER COLUMN Nom VARCHAR(150)", LikeStyle::Ado, nullptr);
    EXPECT_EQ(t.kind, Translation::Kind::AlterColumn);
    EXPECT_EQ(t.table, "TabPat");
    ASSERT_EQ(t.columns.size(), 1u);
    EXPECT_EQ(t.columns[0].name, "Nom");
    EXPECT_EQ(t.columns[0].jetType, "TEXT");
    EXPECT_EQ(t.columns[0].width, 150);
    // SQLite has no ALTER COLUMN, so no text is given; the change is described by the table, the
    // column name, the type and the width checked above.
    EXPECT_TRUE(t.sql.isEmpty());

    t = translateJet("ALTER TABLE Cabinet ADD COLUMN Actif BIT", LikeStyle::Dao, nullptr);
    EXPECT_EQ(t.kind, Translation::Kind::AlterAddColumn);
    // SQLite accepts a NOT NULL column added to an existing table only with a default that is not
    // Null, and the 0 also fills the rows already there.
    EXPECT_EQ(t.sql, "ALTER TABLE Cabinet ADD COLUMN Actif INTEGER NOT NULL DEFAULT 0");

    t = translateJet("CREATE UNIQUE INDEX Cle ON RDV (Date1, HeureDebut DESC)", LikeStyle::Dao, nullptr);
    EXPECT_EQ(t.kind, Translation::Kind::CreateIndex);
    // DESC is dropped from the index column. SQLite can walk an index in either direction, and
    // uniqueness does not depend on the order.
    EXPECT_EQ(t.sql, "CREATE UNIQUE INDEX Cle ON RDV (Date1, HeureDebut)");

    t = translateJet("DROP TABLE [Vieille Table]", LikeStyle::Dao, nullptr);
    EXPECT_EQ(t.kind, Translation::Kind::DropTable);
    // The brackets must stay, as the name contains a space.
    EXPECT_EQ(t.sql, "DROP TABLE [Vieille Table]");

    // A name alone is no SQL statement; it is taken as a call of the saved query of that name,
    // which is given back in savedQuery.
    t = translateJet("RequeteMAJActe", LikeStyle::Dao, nullptr);
    EXPECT_EQ(t.kind, Translation::Kind::SavedQueryCall);
    EXPECT_EQ(t.savedQuery, "RequeteMAJActe");
}

// Each text must be refused by the translator itself, before SQLite sees it, and with the same
// error number, whether the fault is a quote, a date, an open bracket or an unknown type.
TEST_F(TranslatorTest, UnreadableTextsRaiseSyntaxErrors) {
    const char* bad[] = {
        "select * from TabPat where nom like 'D'A*'",    // apostrophe not doubled
        "select * from RDV where Date1 = #31 31 2005#",  // no such date
        "select * from",                                 // nothing after FROM
        "select TOP 10 PERCENT * from TabPat",
        "select * from TabPat where (Nom = 'a'",
        "GRANT ALL ON TabPat",
        "CREATE TABLE X (A WHATEVER)",
    };
    for (const char* text : bad) {
        try {
            translateJet(QString::fromUtf8(text), LikeStyle::Dao, &schema);
            // Reached only when no exception was raised, that is, when the text was wrongly
            // accepted.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const DbError& e) {
            // The number is checked along with the start of the French message, which reads the
            // same for all the texts.
            EXPECT_EQ(e.number(), 3075) << text;
            EXPECT_TRUE(e.description().startsWith("Erreur de syntaxe")) << e.description().toStdString();
        }
    }
}

// One text is translated three times while the known facts change between calls. A translation
// remembered by its text alone would repeat the first answer and fail the second check.
TEST_F(TranslatorTest, CachedTranslationFollowsTheSchema) {
    const QString text = "select * from Fiches where clng(Num) = '12'";
    // Fiches is not among the tables of SetUp, so Num is unknown and keeps its conversion.
    EXPECT_EQ(translateJet(text, LikeStyle::Dao, &schema).sql,
              "SELECT * FROM Fiches WHERE CAST(jet_clng(Num) AS INTEGER) = 12");
    ColumnFacts key;
    key.jetType = "COUNTER";
    key.integerKey = true;
    // The key is written in lower case as MapSchema expects. From here Num is an integer key, so
    // clng is dropped and '12' becomes the number 12.
    schema.facts.insert("fiches.num", key);
    EXPECT_EQ(translateJet(text, LikeStyle::Dao, &schema).sql, "SELECT * FROM Fiches WHERE Num = 12");
    // With no schema the cautious form must come back, although the shorter one has just been
    // produced for the same text.
    EXPECT_EQ(translateJet(text, LikeStyle::Dao, nullptr).sql,
              "SELECT * FROM Fiches WHERE CAST(jet_clng(Num) AS INTEGER) = 12");
}

}  // namespace
