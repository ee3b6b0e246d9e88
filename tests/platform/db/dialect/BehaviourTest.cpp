// What translated SQL does on a handle with the dialect: the collation, LIKE in both styles, the
// conversions and functions, and the practice's own texts on a small appointment and patient set.
#include "DialectFixture.h"

#include "platform/db/dialect/JetCollation.h"

using namespace dialect_test;

namespace {

TEST(JetCollationTest, FrenchOrderCaseBlindTrailingBlanksIgnored) {
    JetDb db;
    db.create("CREATE TABLE Mots (Mot TEXT(20))");
    const QStringList words = {"f", "ê", "ofa", "è", "œuf", "é", "côte", "E", "d", "coté", "oeuf", "cote"};
    for (const QString& w : words) db.exec(QStringLiteral("INSERT INTO Mots VALUES ('%1')").arg(w));
    EXPECT_EQ(db.rows("select Mot from Mots order by Mot").join(u' '), "cote coté côte d E é è ê f oeuf œuf ofa");

    struct {
        const char* a;
        const char* b;
        int sign;
    } pairs[] = {
        {"Dupont", "DUPONT  ", 0},                        // case and trailing blanks do not count
        {"Dupont", "Dupônt", -1},                         // accents do
        {"\xC3\xA9t\xC3\xA9", "e\xCC\x81te\xCC\x81", 0},  // composed and decomposed é
        {"Dupont ", "Dupont a", -1},
        {"", "   ", 0},
        {"abc", "ABD", -1},
        {"Z", "é", 1},
    };
    for (const auto& p : pairs) {
        const int c = platform::db::dialect::jetCollate(QString::fromUtf8(p.a), QString::fromUtf8(p.b));
        EXPECT_EQ((c > 0) - (c < 0), p.sign) << p.a << " / " << p.b;
        const int r = platform::db::dialect::jetCollate(QString::fromUtf8(p.b), QString::fromUtf8(p.a));
        EXPECT_EQ((r > 0) - (r < 0), -p.sign) << p.b << " / " << p.a;
    }
    // A text column keeps this order in its comparisons and its unique index.
    EXPECT_EQ(db.rows("select count(*) from Mots where Mot = 'COTE   '"), QStringList{"1"});
    db.exec("CREATE UNIQUE INDEX U ON Mots (Mot)");
    char* err = nullptr;
    EXPECT_NE(sqlite3_exec(db.db, "INSERT INTO Mots VALUES ('CÔTE ')", nullptr, nullptr, &err), SQLITE_OK);
    sqlite3_free(err);
}

TEST(JetLikeTest, BothWildcardStyles) {
    JetDb db;
    struct {
        const char* value;
        const char* pattern;
        int ado;
        const char* result;
    } cases[] = {
        {"Dupont", "du*", 0, "1"},
        {"Dupont", "D?pont", 0, "1"},
        {"D'Abo", "D'A*", 0, "1"},
        {"Dubois", "D'A*", 0, "0"},
        {"A12", "A##", 0, "1"},
        {"A1B", "A##", 0, "0"},
        {"bernard", "[A-C]*", 0, "1"},
        {"Martin", "[!A-C]*", 0, "1"},
        {"Bernard", "[!A-C]*", 0, "0"},
        {"50*", "50[*]", 0, "1"},
        {"500", "50[*]", 0, "0"},
        {"", "*", 0, "1"},
        {"HB12", "hb*", 0, "1"},
        {"XHB", "hb*", 0, "0"},
        {"épinéphrine", "ÉPI*", 0, "1"},
        {"EPINEPHRINE", "ÉPI*", 0, "0"},
        {"e\xCC\x81pine", "épi*", 0, "1"},
        {"Dupont   ", "Dupont", 0, "1"},
        {"Dupont", "Dupont ", 0, "1"},
        {"Dupontel", "Dupont", 0, "0"},
        {"n°2", "n°2%", 1, "1"},
        {"n°27", "n°2%", 1, "1"},
        {"n°3", "n°2%", 1, "0"},
        {"Dupont", "Dup_nt", 1, "1"},
        {"Dup*nt", "Dup*nt", 1, "1"},
        {"Dupont", "Dup*nt", 1, "0"},
        {"Dupont", "D%t", 1, "1"},
        {"abcab", "*ab", 0, "1"},
        {"abcac", "*ab", 0, "0"},
    };
    for (const auto& c : cases) {
        const QString expr = QStringLiteral("jet_like('%1', '%2', %3)")
                                 .arg(QString::fromUtf8(c.value).replace(u'\'', QStringLiteral("''")),
                                      QString::fromUtf8(c.pattern).replace(u'\'', QStringLiteral("''")))
                                 .arg(c.ado);
        EXPECT_EQ(db.value(expr), c.result) << c.value << " LIKE " << c.pattern;
    }
    EXPECT_EQ(db.value("jet_like(NULL, '*', 0)"), "NULL");
}

TEST(JetFunctionsTest, ConversionsRoundHalfToEvenAndRefuseWhatIsNoNumber) {
    JetDb db;
    struct {
        const char* expr;
        const char* result;
    } cases[] = {
        {"jet_clng('0057')", "57"},
        {"jet_clng(' 57 ')", "57"},
        {"jet_clng(2.5)", "2"},
        {"jet_clng(3.5)", "4"},
        {"jet_clng(-2.5)", "-2"},
        {"jet_clng('2,5')", "2"},
        {"jet_clng(NULL)", "NULL"},
        {"jet_cint('12,6')", "13"},
        {"jet_cdbl('12,5')", "12.5"},
        {"jet_ccur(1.23456)", "1.2346"},
        {"jet_val('12abc')", "12"},
        {"jet_val(' 1 2.5x')", "12.5"},
        {"jet_val('abc')", "0"},
        {"jet_units('12,5')", "125000"},
        {"jet_units(0.1) + jet_units(0.2) = jet_units(0.3)", "1"},
        {"jet_amount(125000)", "12.5"},
        {"jet_width('abc' || char(0) || 'def')", "7"},
        {"jet_width('😀')", "2"},
    };
    for (const auto& c : cases) EXPECT_EQ(db.value(QString::fromUtf8(c.expr)), c.result) << c.expr;

    // A text that is no number (a blank one too) is a type mismatch; out of range, an overflow: as Jet,
    // never a Null that would make rows vanish from a WHERE without a word.
    struct {
        const char* expr;
        const char* error;
    } refused[] = {
        {"jet_clng('abc')", "MVX|13|"},     {"jet_clng('')", "MVX|13|"},   {"jet_cint('  ')", "MVX|13|"},
        {"jet_clng(3000000000)", "MVX|6|"}, {"jet_cint(40000)", "MVX|6|"}, {"jet_clng('1e400')", "MVX|6|"},
        {"jet_units(1e300)", "MVX|6|"},
    };
    for (const auto& r : refused) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db.db, (QStringLiteral("SELECT ") + r.expr).toUtf8().constData(), -1, &st, nullptr),
            SQLITE_OK);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ERROR) << r.expr;
        EXPECT_STREQ(sqlite3_errmsg(db.db), r.error) << r.expr;
        sqlite3_finalize(st);
    }

    // clng(x) = '57' finds 57 stored as a number, as "57" and as "0057"; a row that is no number stops the query.
    db.create("CREATE TABLE Vals (Id COUNTER, V TEXT(10))");
    for (const char* v : {"57", "'57'", "'0057'", "NULL", "'57,4'", "58"})
        db.exec(QStringLiteral("INSERT INTO Vals (V) VALUES (%1)").arg(v));
    EXPECT_EQ(db.rows("select Id from Vals where clng(V)='57'"), (QStringList{"1", "2", "3", "5"}));
    EXPECT_EQ(db.rows("select Id from Vals where clng(V) = 57 order by Id desc"), (QStringList{"5", "3", "2", "1"}));
}

TEST(JetFunctionsTest, TextDateAndFormatFunctions) {
    JetDb db;
    struct {
        const char* expr;
        const char* result;
    } cases[] = {
        {"ucase('épinéphrine')", "ÉPINÉPHRINE"},
        {"lcase('ÉCOLE')", "école"},
        {"jet_left('Dupont', '2')", "Du"},
        {"jet_left('Du', 5)", "Du"},
        {"jet_left(NULL, 2)", "NULL"},
        {"jet_right('Dupont', 3)", "ont"},
        {"mid('Dupont', 2, 3)", "upo"},
        {"mid('Dupont', 3)", "pont"},
        {"len('Déjà')", "4"},
        {"jet_trim('  a b  ')", "a b"},
        {"jet_ltrim(' a ')", "a "},
        {"str('10:30')", "10:30:00"},
        {"str('9:05:00')", "09:05:00"},
        {"str('30/12/1899 10:30:00')", "10:30:00"},
        {"str(57)", " 57"},
        {"str(-3)", "-3"},
        {"cdate('15/01/2005')", "15/01/2005"},
        {"cdate('2005-01-15')", "15/01/2005"},
        {"cdate('15/1/05')", "15/01/2005"},
        {"cdate('abc')", "NULL"},
        {"cdate(38367)", "15/01/2005"},
        {"cdate('15/01/2005 10:30')", "15/01/2005 10:30:00"},
        {"jet_datenum('15/01/2005 10:30')", "38367.4375"},
        {"jet_datenum('10:30:00')", "0.4375"},
        {"jet_year('15/01/2005')", "2005"},
        {"jet_month('15/01/2005')", "1"},
        {"jet_format('15/01/2005', 'yyyymmdd')", "20050115"},
        {"jet_format('15/01/2005', 'MM dd yyyy')", "01 15 2005"},
        {"jet_format('15/01/2005', 'dddd dd mmmm yyyy')", "samedi 15 janvier 2005"},
        {"jet_format('10:30:00', 'hh:mm')", "10:30"},
        {"jet_format('10:30:00', 'hh:mm:ss')", "10:30:00"},
        {"jet_format(12.5, '##0.00')", "12,50"},
        {"jet_format(1234.5, '#,##0.00')", "1 234,50"},
        {"jet_format(7, '00')", "07"},
        {"jet_format(0.5, '0.00 \"€\"')", "0,50 €"},
        {"jet_instr('Dupont', 'PON')", "3"},
        {"jet_instr(4, 'abcabc', 'a')", "4"},
        {"jet_instr('abc', 'z')", "0"},
        {"jet_iif(1, 'a', 'b')", "a"},
        {"jet_iif(NULL, 'a', 'b')", "b"},
        {"nz(NULL, 'x')", "x"},
        {"nz(NULL)", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(db.value(QString::fromUtf8(c.expr)).toStdString(), c.result) << c.expr;
}

// The appointment and patient texts of the practice, on rows stored as the program stores them.
class PracticeTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.create(
            "CREATE TABLE RDV (RefRDV COUNTER, Nom TEXT(150), Prenom TEXT(150), Date1 DATETIME, DateInv TEXT(8), "
            "HeureDebut DATETIME, HeureFin DATETIME, NumPraticien TEXT(2), Fauteuil TEXT(2), Present BIT)");
        const char* rdv[] = {
            "'Dupont', 'Jean', '15/01/2005', '20050115', '10:30:00', '11:00:00', '1', '0', 1",
            "'Durand', 'Luc', '15/01/2005', '20050115', '11:00', '11:30', '01', '0', 0",
            "'DUPONT', 'jean', '02/02/2005', '20050202', '09:00:00', '09:30:00', '1', '0', 0",
            "'Martin', 'Paul', '14/01/2005', '20050114', '10:00:00', '10:30:00', '1', '0', 1",
            "'Dupont', 'Jean', '20/12/2004', '20041220', '10:00:00', '10:30:00', '1', '0', 1",
            "'Petit', 'Anne', '15/01/2005', '20050115', '10:00', '10:30', '2', '0', 0",
        };
        for (const char* r : rdv)
            db.exec(QStringLiteral("INSERT INTO RDV (Nom, Prenom, Date1, DateInv, HeureDebut, HeureFin, NumPraticien, "
                                   "Fauteuil, Present) "
                                   "VALUES (%1)")
                        .arg(QString::fromUtf8(r)));
        db.create(
            "CREATE TABLE TabPat (Cptid COUNTER, Nom TEXT(150), Prenom TEXT(150), DateNais TEXT(10), "
            "DateDerLg TEXT(8), MontantHis TEXT(20))");
        const char* pat[] = {
            "57, 'Dupont', 'Jean', '15/01/1980', '20030101', '-12,5'",
            "12, 'du Pré', 'Marc', '__/__/____', '20050101', '5'",
            "3, 'DURAND', 'Luc', '15/01/2001', '20030601', ''",
            "4, 'D''Abo', 'Léa', '16/01/1980', '20030601', '10'",
            "5, 'Éric', 'Lou', '15/02/1990', '20030601', NULL",
            "6, 'Bernard', 'Max', '01/01/1970', '20030601', '0'",
            "7, 'céline', 'Ada', '01/01/1970', '20030601', '-0,01'",
        };
        for (const char* p : pat) db.exec(QStringLiteral("INSERT INTO TabPat VALUES (%1)").arg(QString::fromUtf8(p)));
    }
    JetDb db;
};

TEST_F(PracticeTextsTest, AppointmentTexts) {
    EXPECT_EQ(
        db.rows(
            "select RefRDV from RDV where cdate(Date1)='15/01/2005'and clng(NumPraticien)='1' order by HeureDebut asc"),
        (QStringList{"1", "2"}));
    // Month-first literal, dates compared as dates (20/12/2004 is before), ordered by date then time.
    EXPECT_EQ(
        db.rows(
            "Select RefRDV from RDV Where Date1 >= #01 15 2005# AND ucase(Nom) = 'DUPONT' AND ucase(Prenom) = 'JEAN' "
            "order by Date1, HeureDebut"),
        (QStringList{"1", "3"}));
    EXPECT_EQ(
        db.rows("SELECT RefRDV FROM RDV WHERE ( (Nom = 'Dupont' ) AND (Prenom = 'Jean') AND (Date1 = #01 15 2005#) "
                "AND (clng(NumPraticien) = 1) AND (HeureDebut = #10:30#))"),
        QStringList{"1"});
    // Overlap test: ranges that only touch pass; an overlapping one is found, "11:00" stored short too.
    const QString overlap =
        "Select RefRDV from RDV Where Date1 = #01 15 2005# AND clng(NumPraticien) = 1 AND clng(Fauteuil) = 0 "
        "AND ((HeureDebut <= #%1# And HeureFin > #%1#) OR (HeureDebut < #%2# And HeureFin >= #%2#))";
    EXPECT_TRUE(db.rows(overlap.arg("10:00", "10:30")).isEmpty());
    EXPECT_EQ(db.rows(overlap.arg("10:45", "11:15")), (QStringList{"1", "2"}));
    // Free-slot test through str() of the stored times.
    const QString slot =
        "SELECT RefRDV FROM RDV  WHERE clng(NumPraticien) = 1 AND Fauteuil = 0 AND DateInv = '20050115' AND "
        "( (str(HeureDebut) >= '%1:00' AND str(HeureDebut) < '%2:00' ) OR ( str(HeureFin) > '%1:00' AND "
        "str(HeureFin) <= '%2:00' ) OR ( str(HeureDebut) < '%1:00' AND str(HeureFin) > '%1:00') )";
    EXPECT_EQ(db.rows(slot.arg("11:00", "11:30")), QStringList{"2"});
    EXPECT_TRUE(db.rows(slot.arg("11:30", "12:00")).isEmpty());
    EXPECT_EQ(db.rows("select max(Date1) from RDV"), QStringList{"02/02/2005"});
    EXPECT_EQ(db.rows("select RefRDV from RDV where CLng(DateInv) = 20050115 and Present = False "
                      "order by clng(NumPraticien), HeureDebut"),
              (QStringList{"2", "6"}));
}

TEST_F(PracticeTextsTest, PatientTexts) {
    EXPECT_EQ(db.rows("select Nom from TabPat where clng(Cptid)='0057'"), QStringList{"Dupont"});
    EXPECT_EQ(db.rows("select Nom from TabPat where ucase(left(Nom, '2')) = 'DU' order by Nom"),
              (QStringList{"du Pré", "Dupont", "DURAND"}));
    EXPECT_EQ(
        db.rows("select Nom from TabPat where ucase(left(Nom,'1')) >= 'A' and ucase(left(Nom,'1')) <='C' order by Nom"),
        (QStringList{"Bernard", "céline"}));
    EXPECT_EQ(db.rows("select Cptid from TabPat where Left(DateNais, 5) = '15/01' order by Cptid"),
              (QStringList{"3", "57"}));
    EXPECT_EQ(db.rows("select Nom from TabPat where nom like 'D''A*'order by nom asc, prenom asc"),
              QStringList{"D'Abo"});
    // A text column compared with a number is compared as a number; blank and Null do not match.
    EXPECT_EQ(db.rows("select Cptid from TabPat where MontantHis< 0 order by Cptid"), (QStringList{"7", "57"}));
    EXPECT_EQ(db.rows("select Cptid from TabPat where DateDerLg < '20040101' and (MontantHis is not null or "
                      "MontantHis< 0) order by Nom"),
              (QStringList{"6", "7", "4", "57", "3"}));
    EXPECT_EQ(db.rows("select TOP 2 Cptid from TabPat order by Cptid desc"), (QStringList{"57", "12"}));
    EXPECT_EQ(db.rows("select max(clng(Cptid)) as NumMax from TabPat where Nom = 'personne'"), QStringList{"NULL"});
}

TEST_F(PracticeTextsTest, LineEditQueriesThroughTheTwin) {
    db.create(
        "CREATE TABLE Actes (NumActe COUNTER, DateActe TEXT(8), Libellé TEXT(50), NumPatient LONG, Validé BIT, AFaire "
        "BIT)");
    db.create("CREATE TABLE Actes1 (NumActe LONG, DateActe TEXT(8), Libellé TEXT(50), Validé BIT, AFaire BIT)");
    db.create("CREATE TABLE TEST (NumPatient LONG)");
    db.exec("INSERT INTO TEST VALUES (2)");
    db.exec("INSERT INTO Actes1 VALUES (0, '', '', 0, 0)");
    db.exec(
        "INSERT INTO Actes (DateActe, Libellé, NumPatient, Validé, AFaire) VALUES ('20050101', 'Détartrage', 57, 0, "
        "0), "
        "('20050102', 'Extraction', 57, 1, 0)");
    db.exec(translateJet("SELECT DISTINCTROW Actes.NumActe, Actes.DateActe, Actes.Libellé, Actes.NumPatient, "
                         "Actes.Validé, Actes.AFaire "
                         "FROM Actes INNER JOIN TEST ON Actes.NumActe = TEST.NumPatient;",
                         LikeStyle::Dao, &db.schema)
                .sql.prepend("CREATE VIEW RequeteModifActe AS "));
    db.exec(
        translateJet("UPDATE RequeteModifActe, Actes1 SET Actes1.NumActe = [RequeteModifActe].[NumActe], "
                     "Actes1.DateActe = [RequeteModifActe].[DateActe], Actes1.Libellé = [RequeteModifActe].[Libellé], "
                     "Actes1.Validé = [RequeteModifActe].[Validé], Actes1.AFaire = [RequeteModifActe].[AFaire];",
                     LikeStyle::Dao, &db.schema)
            .sql);
    EXPECT_EQ(db.sqlRows("SELECT * FROM Actes1"), QStringList{"2|20050102|Extraction|1|0"});
    db.exec("UPDATE Actes1 SET Libellé = 'Extraction simple', AFaire = 1");
    db.exec(
        translateJet(
            "UPDATE Actes INNER JOIN Actes1 ON Actes.NumActe = Actes1.NumActe SET Actes.DateActe = "
            "[Actes1].[DateActe], "
            "Actes.Libellé = [Actes1].[Libellé], Actes.Validé = [Actes1].[Validé], Actes.AFaire = [Actes1].[AFaire];",
            LikeStyle::Dao, &db.schema)
            .sql);
    EXPECT_EQ(db.sqlRows("SELECT * FROM Actes ORDER BY NumActe"),
              (QStringList{"1|20050101|Détartrage|57|0|0", "2|20050102|Extraction simple|57|1|1"}));
    EXPECT_EQ(db.rows("Select NumActe from Actes where Validé = false and clng(NumPatient) = '57' and AFaire = False"),
              QStringList{"1"});
}

}  // namespace
