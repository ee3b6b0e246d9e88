// What Jet texts do on a practice database, on either engine: the collation, LIKE in both styles, the
// conversions and functions, and the practice's own texts on a small appointment and patient set.
#include "DialectFixture.h"

#include "platform/db/dialect/JetCollation.h"

using platform::Variant;
using platform::db::DbError;

using namespace dialect_test;

namespace {

// The twelve words go in shuffled, so the sorted list can only come from the collation. The same
// rules are then checked on jetCollate directly, and again through a WHERE and a unique index on
// the column.
TEST(JetCollationTest, FrenchOrderCaseBlindTrailingBlanksIgnored) {
    JetDb db;
    db.create("CREATE TABLE Mots (Mot TEXT(20))");
    const QStringList words = {"f", "ê", "ofa", "è", "œuf", "é", "côte", "E", "d", "coté", "oeuf", "cote"};
    for (const QString& w : words) db.exec(QStringLiteral("INSERT INTO Mots VALUES ('%1')").arg(w));
    // Accents only break ties, and from the left: coté comes before côte because o against ô at
    // the second letter decides; weighing from the last letter would swap them. œ sorts as oe, so
    // œuf stands just after oeuf and before ofa.
    EXPECT_EQ(db.rows("select Mot from Mots order by Mot").join(u' '), "cote coté côte d E é è ê f oeuf œuf ofa");

    // Only the sign of the expected result is given. "Z" against "é" gives 1 because é sorts with
    // e; by code point it would come after Z.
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
        // The size of the result is left open, so it is reduced to -1, 0 or 1 before the
        // comparison.
        const int c = platform::db::dialect::jetCollate(QString::fromUtf8(p.a), QString::fromUtf8(p.b));
        EXPECT_EQ((c > 0) - (c < 0), p.sign) << p.a << " / " << p.b;
        // Swapping the arguments must turn the sign round and leave 0 as it is; a sort or an index
        // needs that symmetry.
        const int r = platform::db::dialect::jetCollate(QString::fromUtf8(p.b), QString::fromUtf8(p.a));
        EXPECT_EQ((r > 0) - (r < 0), -p.sign) << p.b << " / " << p.a;
    }
    // A text column keeps this order in its comparisons and its unique index.
    EXPECT_EQ(db.rows("select count(*) from Mots where Mot = 'COTE   '"), QStringList{"1"});
    // The index can be built on the filled table only because no two of the twelve words compare
    // equal, oeuf and œuf included. 'CÔTE ' then collides with 'côte', as case and the trailing
    // blank do not count.
    db.exec("CREATE UNIQUE INDEX U ON Mots (Mot)");
    try {
        db.db.execute("INSERT INTO Mots VALUES ('CÔTE ')");
        // Reached only if the insert went through; without this line a missing uniqueness check
        // would pass unnoticed.
        ADD_FAILURE() << "written";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), DbError::Duplicate);
    }
}

TEST(JetLikeTest, BothWildcardStyles) {
    JetDb db;
    // ado picks the wildcards: 0 reads * ? # and bracket lists, 1 reads % and _ and takes * as a
    // plain character, so Dup*nt matches itself but not Dupont. Matching ignores case but not
    // accents: ÉPI* finds épinéphrine, not EPINEPHRINE. For *ab on abcab the star has to take abc;
    // stopping at the first ab would leave cab over and miss the match.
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
    // The value in a text column, the pattern in the text, as the practice's texts have them.
    db.create("CREATE TABLE Valeurs (Id COUNTER, V TEXT(50))");
    // This row takes Id 1, so the first case is stored under Id 2. The Null checks further down
    // count on that.
    db.exec("INSERT INTO Valeurs (V) VALUES (NULL)");
    int id = 1;
    for (const auto& c : cases) {
        // The value is bound, so the quote in D'Abo needs no doubling here; the pattern below is
        // written into the text and does.
        db.db.execute(QStringLiteral("INSERT INTO Valeurs (V) VALUES (?)"), {QString::fromUtf8(c.value)});
        // ++id keeps step with the counter column, one insert for each case. The pattern is filled
        // in last, so a % inside it is not taken for a place marker.
        const QString test = QStringLiteral("count(*) FROM Valeurs WHERE Id = %1 AND V LIKE '%2'")
                                 .arg(++id)
                                 .arg(QString::fromUtf8(c.pattern).replace(u'\'', QStringLiteral("''")));
        EXPECT_EQ(db.value(test, c.ado ? LikeStyle::Ado : LikeStyle::Dao), c.result) << c.value << " LIKE " << c.pattern;
    }
    // Even a lone * does not match Null, whereas the empty text among the cases does match it.
    EXPECT_EQ(db.value("count(*) FROM Valeurs WHERE Id = 1 AND V LIKE '*'"), "0");

    // The same patterns bound, one statement text for all: a plan the server keeps for any value matches as
    // the literal does; a Null pattern matches nothing, either way round.
    const auto bound = [&](const char* test, int id, const Variant& pattern, bool ado) {
        // The parameters are taken in the order of the question marks: the Id first, then the
        // pattern. The test passed in must therefore hold exactly one question mark.
        const QStringList r = db.rows(QStringLiteral("SELECT count(*) FROM Valeurs WHERE Id = ? AND ") + test,
                                      ado ? LikeStyle::Ado : LikeStyle::Dao, {Variant(static_cast<long long>(id)), pattern});
        // front() must not be called on an empty list, so a query without rows yields a text that
        // equals no expected count.
        return r.isEmpty() ? QStringLiteral("<no row>") : r.front();
    };
    // The second round runs the same statement texts again after they have served all the other
    // patterns, so a plan fitted to an earlier value would show as a wrong count.
    for (int round = 0; round < 2; ++round) {
        // Back to 1 in each round, so that the first case reads Id 2 again.
        id = 1;
        for (const auto& c : cases) {
            ++id;
            EXPECT_EQ(bound("V LIKE ?", id, Variant(QString::fromUtf8(c.pattern)), c.ado), c.result)
                << c.value << " LIKE " << c.pattern << " bound";
            // The stored values of the cases are not Null, so NOT must give the exact opposite.
            // std::string makes this a comparison of contents; two char pointers would compare
            // addresses.
            EXPECT_EQ(bound("NOT (V LIKE ?)", id, Variant(QString::fromUtf8(c.pattern)), c.ado),
                      c.result == std::string("1") ? "0" : "1")
                << c.value << " NOT LIKE " << c.pattern << " bound";
        }
    }
    EXPECT_EQ(bound("V LIKE ?", 1, Variant(QStringLiteral("*")), false), "0");
    // Row 2 holds Dupont. A Null pattern makes the test Null rather than false, so NOT does not
    // turn it into a match and both counts are 0.
    EXPECT_EQ(bound("V LIKE ?", 2, Variant::null(), false), "0");
    EXPECT_EQ(bound("NOT (V LIKE ?)", 2, Variant::null(), false), "0");
}

TEST(JetFunctionsTest, ConversionsRoundHalfToEvenAndRefuseWhatIsNoNumber) {
    JetDb db;
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Val skips blanks
    // and stops at the first character that does not fit, so ' 1 2.5x' reads as 12.5. The CCur sum
    // is exact at four decimals and yields -1, true; in doubles 0.1 + 0.2 is not equal to 0.3. Len
    // counts UTF-16 units, hence 2 for the emoji.
    struct {
        const char* expr;
        const char* result;
    } cases[] = {
        {"CLng('0057')", "57"},
        {"CLng(' 57 ')", "57"},
        {"CLng(2.5)", "2"},
        {"CLng(3.5)", "4"},
        {"CLng(-2.5)", "-2"},
        {"CLng('2,5')", "2"},
        {"CLng(NULL)", "NULL"},
        {"CInt('12,6')", "13"},
        {"CDbl('12,5')", "12,5"},
        {"CCur(1.23456)", "1,2346"},
        {"CCur('12,5')", "12,5"},
        {"Val('12abc')", "12"},
        {"Val(' 1 2.5x')", "12,5"},
        {"Val('abc')", "0"},
        {"CCur(0.1) + CCur(0.2) = CCur(0.3)", "-1"},
        {"Len('😀')", "2"},
    };
    for (const auto& c : cases) EXPECT_EQ(db.value(QString::fromUtf8(c.expr)), c.result) << c.expr;

    // A text that is no number (a blank one too) is a type mismatch; out of range, an overflow: as Jet,
    // never a Null that would make rows vanish from a WHERE without a word.
    struct {
        const char* expr;
        long error;
    } refused[] = {
        {"CLng('abc')", 13},       {"CLng('')", 13},       {"CInt('  ')", 13},     {"CLng(3000000000)", 6},
        {"CInt(40000)", 6},        {"CLng('1e400')", 6},   {"CCur(1e300)", 6},
    };
    // 3000000000 exceeds the 32-bit limit of 2147483647 and 40000 the 16-bit limit of 32767.
    // '1e400' is a well-formed number too large even for a double, so it must report overflow and
    // not a type mismatch.
    for (const auto& r : refused) EXPECT_EQ(db.errorOf(QString::fromUtf8(r.expr)), r.error) << r.expr;

    // clng(x) = '57' finds 57 stored as a number, as "57" and as "0057"; a row that is no number stops the query.
    db.create("CREATE TABLE Vals (Id COUNTER, V TEXT(10))");
    // The rows get Ids 1 to 6 in this order. '57,4' rounds to 57, so Id 5 is found; Null, Id 4,
    // drops out without an error.
    for (const char* v : {"57", "'57'", "'0057'", "NULL", "'57,4'", "58"})
        db.exec(QStringLiteral("INSERT INTO Vals (V) VALUES (%1)").arg(v));
    EXPECT_EQ(db.rows("select Id from Vals where clng(V)='57'"), (QStringList{"1", "2", "3", "5"}));
    EXPECT_EQ(db.rows("select Id from Vals where clng(V) = 57 order by Id desc"), (QStringList{"5", "3", "2", "1"}));
}

TEST(JetFunctionsTest, TextDateAndFormatFunctions) {
    JetDb db;
    // Dates count days from 30/12/1899: 38367 is 15/01/2005, and a time on day zero prints as a
    // time alone. Str keeps a leading blank for the sign of a positive number. In Format, mm means
    // minutes after hh and the month elsewhere. InStr ignores case and counts from the start of
    // the text even when given a start position. CDate('abc') gives Null, where CLng('abc') raises
    // an error.
    struct {
        const char* expr;
        const char* result;
    } cases[] = {
        {"UCase('épinéphrine')", "ÉPINÉPHRINE"},
        {"LCase('ÉCOLE')", "école"},
        {"Left('Dupont', '2')", "Du"},
        {"Left('Du', 5)", "Du"},
        {"Left(NULL, 2)", "NULL"},
        {"Right('Dupont', 3)", "ont"},
        {"Mid('Dupont', 2, 3)", "upo"},
        {"Mid('Dupont', 3)", "pont"},
        {"Len('Déjà')", "4"},
        {"Trim('  a b  ')", "a b"},
        {"LTrim(' a ')", "a "},
        {"Str('10:30')", "10:30:00"},
        {"Str('9:05:00')", "09:05:00"},
        {"Str('30/12/1899 10:30:00')", "10:30:00"},
        {"Str(57)", " 57"},
        {"Str(-3)", "-3"},
        {"CDate('15/01/2005')", "15/01/2005"},
        {"CDate('2005-01-15')", "15/01/2005"},
        {"CDate('15/1/05')", "15/01/2005"},
        {"CDate('abc')", "NULL"},
        {"CDate(38367)", "15/01/2005"},
        {"CDate('15/01/2005 10:30')", "15/01/2005 10:30:00"},
        {"Year('15/01/2005')", "2005"},
        {"Month('15/01/2005')", "1"},
        {"Format('15/01/2005', 'yyyymmdd')", "20050115"},
        {"Format('15/01/2005', 'MM dd yyyy')", "01 15 2005"},
        {"Format('15/01/2005', 'dddd dd mmmm yyyy')", "samedi 15 janvier 2005"},
        {"Format('10:30:00', 'hh:mm')", "10:30"},
        {"Format('10:30:00', 'hh:mm:ss')", "10:30:00"},
        {"Format(12.5, '##0.00')", "12,50"},
        {"Format(1234.5, '#,##0.00')", "1 234,50"},
        {"Format(7, '00')", "07"},
        {"Format(0.5, '0.00 \"€\"')", "0,50 €"},
        {"InStr('Dupont', 'PON')", "3"},
        {"InStr(4, 'abcabc', 'a')", "4"},
        {"InStr('abc', 'z')", "0"},
        {"IIf(1, 'a', 'b')", "a"},
        {"IIf(NULL, 'a', 'b')", "b"},
        {"Nz(NULL, 'x')", "x"},
        {"Nz(NULL)", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(db.value(QString::fromUtf8(c.expr)).toStdString(), c.result) << c.expr;
}

// The appointment and patient texts of the practice, on rows stored as the program stores them.
class PracticeTextsTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so a test may change the rows without affecting the
    // others.
    void SetUp() override {
        db.create(
            "CREATE TABLE RDV (RefRDV COUNTER, Nom TEXT(150), Prenom TEXT(150), Date1 DATETIME, DateInv TEXT(8), "
            "HeureDebut DATETIME, HeureFin DATETIME, NumPraticien TEXT(2), Fauteuil TEXT(2), Present BIT)");
        // RefRDV is left to the counter, so these rows are 1 to 6 in this order and the tests name
        // them by that number; add new ones at the end. The mixed spellings, '1' and '01', '11:00'
        // and '10:30:00', are what the queries must see through.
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
        // The first value is Cptid, given explicitly although the column is a counter; the
        // expected lists rely on these numbers. MontantHis covers a decimal comma, an empty text
        // and Null.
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
    // The literal #10:30# has no seconds and must still equal the stored '10:30:00'. Row 5 has the
    // same name but another date.
    EXPECT_EQ(
        db.rows("SELECT RefRDV FROM RDV WHERE ( (Nom = 'Dupont' ) AND (Prenom = 'Jean') AND (Date1 = #01 15 2005#) "
                "AND (clng(NumPraticien) = 1) AND (HeureDebut = #10:30#))"),
        QStringList{"1"});
    // Overlap test: ranges that only touch pass; an overlapping one is found, "11:00" stored short too.
    const QString overlap =
        "Select RefRDV from RDV Where Date1 = #01 15 2005# AND clng(NumPraticien) = 1 AND clng(Fauteuil) = 0 "
        "AND ((HeureDebut <= #%1# And HeureFin > #%1#) OR (HeureDebut < #%2# And HeureFin >= #%2#))";
    // Row 1 runs from 10:30 to 11:00. Asked for 10:00 to 10:30, it fails both halves, as 10:30 is
    // neither <= 10:00 nor < 10:30.
    EXPECT_TRUE(db.rows(overlap.arg("10:00", "10:30")).isEmpty());
    // Row 1 covers the start at 10:45 and row 2 the end at 11:15, so each half of the OR finds one
    // row.
    EXPECT_EQ(db.rows(overlap.arg("10:45", "11:15")), (QStringList{"1", "2"}));
    // Free-slot test through str() of the stored times.
    const QString slot =
        "SELECT RefRDV FROM RDV  WHERE clng(NumPraticien) = 1 AND Fauteuil = 0 AND DateInv = '20050115' AND "
        "( (str(HeureDebut) >= '%1:00' AND str(HeureDebut) < '%2:00' ) OR ( str(HeureFin) > '%1:00' AND "
        "str(HeureFin) <= '%2:00' ) OR ( str(HeureDebut) < '%1:00' AND str(HeureFin) > '%1:00') )";
    // The times are compared as texts, which works only because str() pads to hh:mm:ss: row 2,
    // stored as '11:00', becomes '11:00:00'. Row 1 ends at 11:00:00, not after it, and stays out.
    EXPECT_EQ(db.rows(slot.arg("11:00", "11:30")), QStringList{"2"});
    EXPECT_TRUE(db.rows(slot.arg("11:30", "12:00")).isEmpty());
    // As text, 20/12/2004 would be the largest; the maximum has to be taken on dates.
    EXPECT_EQ(db.rows("select max(Date1) from RDV"), QStringList{"02/02/2005"});
    // Row 6 starts at 10:00, before row 2 at 11:00, yet comes second because the practitioner
    // number sorts first, with '01' read as 1.
    EXPECT_EQ(db.rows("select RefRDV from RDV where CLng(DateInv) = 20050115 and Present = False "
                      "order by clng(NumPraticien), HeureDebut"),
              (QStringList{"2", "6"}));
}

TEST_F(PracticeTextsTest, PatientTexts) {
    EXPECT_EQ(db.rows("select Nom from TabPat where clng(Cptid)='0057'"), QStringList{"Dupont"});
    // A blank sorts before the letters and case does not count, so du Pré comes first. D'Abo is
    // out, as its first two characters are D and a quote.
    EXPECT_EQ(db.rows("select Nom from TabPat where ucase(left(Nom, '2')) = 'DU' order by Nom"),
              (QStringList{"du Pré", "Dupont", "DURAND"}));
    EXPECT_EQ(
        db.rows("select Nom from TabPat where ucase(left(Nom,'1')) >= 'A' and ucase(left(Nom,'1')) <='C' order by Nom"),
        (QStringList{"Bernard", "céline"}));
    // DateNais is cut as plain text, so '__/__/____' does no harm, and the year plays no part:
    // 1980 and 2001 are both found.
    EXPECT_EQ(db.rows("select Cptid from TabPat where Left(DateNais, 5) = '15/01' order by Cptid"),
              (QStringList{"3", "57"}));
    EXPECT_EQ(db.rows("select Nom from TabPat where nom like 'D''A*'order by nom asc, prenom asc"),
              QStringList{"D'Abo"});
    // A text column compared with a number is compared as a number; blank and Null do not match.
    EXPECT_EQ(db.rows("select Cptid from TabPat where MontantHis< 0 order by Cptid"), (QStringList{"7", "57"}));
    // Patient 3 is kept because an empty text is not Null. Patient 5 has Null, which fails both
    // sides of the OR, and patient 12 is too recent.
    EXPECT_EQ(db.rows("select Cptid from TabPat where DateDerLg < '20040101' and (MontantHis is not null or "
                      "MontantHis< 0) order by Nom"),
              (QStringList{"6", "7", "4", "57", "3"}));
    EXPECT_EQ(db.rows("select TOP 2 Cptid from TabPat order by Cptid desc"), (QStringList{"57", "12"}));
    // An aggregate over no rows still returns one row, holding Null, not an empty list.
    EXPECT_EQ(db.rows("select max(clng(Cptid)) as NumMax from TabPat where Nom = 'personne'"), QStringList{"NULL"});
}

TEST_F(PracticeTextsTest, LineEditQueriesThroughTheTwin) {
    db.create(
        "CREATE TABLE Actes (NumActe COUNTER, DateActe TEXT(8), Libellé TEXT(50), NumPatient LONG, Validé BIT, AFaire "
        "BIT)");
    db.create("CREATE TABLE Actes1 (NumActe LONG, DateActe TEXT(8), Libellé TEXT(50), Validé BIT, AFaire BIT)");
    db.create("CREATE TABLE TEST (NumPatient LONG)");
    // The join of the stored query compares this value with Actes.NumActe, so despite the column
    // name it selects act 2.
    db.exec("INSERT INTO TEST VALUES (2)");
    // The copy into Actes1 is an UPDATE, which cannot create a row; this blank one has to be there
    // first.
    db.exec("INSERT INTO Actes1 VALUES (0, '', '', 0, 0)");
    db.exec("INSERT INTO Actes (DateActe, Libellé, NumPatient, Validé, AFaire) VALUES ('20050101', 'Détartrage', 57, 0, 0)");
    db.exec("INSERT INTO Actes (DateActe, Libellé, NumPatient, Validé, AFaire) VALUES ('20050102', 'Extraction', 57, 1, 0)");
    db.db.setQueryText("RequeteModifActe",
                       "SELECT DISTINCTROW Actes.NumActe, Actes.DateActe, Actes.Libellé, Actes.NumPatient, "
                       "Actes.Validé, Actes.AFaire FROM Actes INNER JOIN TEST ON Actes.NumActe = TEST.NumPatient;");
    // The stored query and Actes1 are paired without a join condition. The result is definite only
    // because each side has one row.
    db.exec("UPDATE RequeteModifActe, Actes1 SET Actes1.NumActe = [RequeteModifActe].[NumActe], "
            "Actes1.DateActe = [RequeteModifActe].[DateActe], Actes1.Libellé = [RequeteModifActe].[Libellé], "
            "Actes1.Validé = [RequeteModifActe].[Validé], Actes1.AFaire = [RequeteModifActe].[AFaire];");
    EXPECT_EQ(db.rows("SELECT * FROM Actes1"), QStringList{"2|20050102|Extraction|Vrai|Faux"});
    db.exec("UPDATE Actes1 SET Libellé = 'Extraction simple', AFaire = 1");
    // Here the join on NumActe limits the write to act 2. NumPatient is not copied back, so it
    // keeps its 57.
    db.exec("UPDATE Actes INNER JOIN Actes1 ON Actes.NumActe = Actes1.NumActe SET Actes.DateActe = [Actes1].[DateActe], "
            "Actes.Libellé = [Actes1].[Libellé], Actes.Validé = [Actes1].[Validé], Actes.AFaire = [Actes1].[AFaire];");
    EXPECT_EQ(db.rows("SELECT * FROM Actes ORDER BY NumActe"),
              (QStringList{"1|20050101|Détartrage|57|Faux|Faux", "2|20050102|Extraction simple|57|Vrai|Vrai"}));
    // Act 2 is now validated and drops out, which leaves act 1.
    EXPECT_EQ(db.rows("Select NumActe from Actes where Validé = false and clng(NumPatient) = '57' and AFaire = False"),
              QStringList{"1"});
}

}  // namespace
