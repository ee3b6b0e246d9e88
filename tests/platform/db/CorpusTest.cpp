// The SQL texts of the practice code, as it builds them, run on a small fixture database: each
// must return exactly the rows listed.
#include "platform/db/Database.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

using platform::db::DbError;

using namespace platform::db;
using platform::Variant;

namespace {

using F = FieldDef;
using T = JetType;

// Creates a table and inserts its rows through one parameterised text, for example "INSERT INTO
// [FamillesMedicament] ([NumFamille]) VALUES (?)". The text names all the fields, counters
// included, so each row must give its values in field order and the counters take the numbers
// written in the fixture. The brackets let names with accents through.
void table(Database& db, const QString& name, std::vector<FieldDef> fields, const std::vector<Params>& rows) {
    db.createTable({name, fields, {}});
    QStringList names, marks;
    for (const FieldDef& f : fields) {
        names << u'[' + f.name + u']';
        marks << QStringLiteral("?");
    }
    const QString sql =
        QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(name, names.join(u','), marks.join(u','));
    for (const Params& r : rows) db.execute(sql, r);
}

// Short for the Null cells in the rows below.
const Variant N = Variant::null();

// Builds the tables the query texts run on. Most rows are there to be refused for a single reason,
// such as a date one day too late or a number that only begins alike, so changing a value can
// alter the expected rows of several cases.
void buildFixture(Database& db) {
    // MontantHis is text and Null for 58, which case 24 drops for that reason although its date
    // fits; 61 is dated one day past the limit, 62 one day before it. In case 3, 57 and 58 both
    // match D'A whatever the case of the letter, and 58 sorts first. The birth date of 60 is an
    // unfilled mask, so its first five characters match no day.
    table(db, "TabPat",
          {F("Cptid", T::Counter), F("Nom", T::Text, 50), F("Prenom", T::Text, 50), F("DateNais", T::Text, 10),
           F("DateDerLg", T::Text, 8), F("MontantHis", T::Text, 50)},
          {{12, "Dupont", "Jean", "15/01/1980", "20031210", "-50"},
           {57, "D'Artagnan", "Charles", "03/02/1975", "20050101", "0"},
           {58, "d'Alembert", "Jean", "15/01/1990", "20030101", N},
           {60, "Durand", "Marie", "__/__/____", "20020101", "-10,5"},
           {61, "dubois", "Luc", "15/01/2001", "20040102", "5"},
           {62, "Martin", "Paul", "20/05/1960", "20031231", "-1"},
           {63, "Bernard", "Anne", "14/01/1970", "20050101", "0"},
           {64, "Carré", "Zoé", "15/01/1985", "20050101", "0"},
           {66, "abel", "Léa", "01/01/2000", "20050101", "0"}});
    // Case 2 compares numbers, not text: "7" and "07" both count as 7, while "8" and "17" do not.
    // The third row has the right practitioner but a code that does not begin with hb.
    table(db, "fisoinparprat", {F("numeroPraticien", T::Text, 2), F("code", T::Text, 30), F("libelle", T::Text, 30)},
          {{"7", "HB001", "a"}, {"07", "hb002", "b"}, {"7", "HC003", "c"}, {"8", "HB004", "d"}, {"17", "HB005", "e"}});
    // Case 4 wants the names beginning with épi in either letter case. The last row has those
    // letters after an L, so a search anywhere in the name would wrongly take it.
    table(db, "Medicament", {F("NomMedicLong", T::Text, 100)},
          {{"Épinéphrine"}, {"épilat"}, {"Aspirine"}, {"Lépirudine"}});
    // Two names differ only in the case of the first letter. Case 5 must treat them as equal and
    // let Prenom decide, which puts "alpha|A" ahead of "Alpha|B".
    table(db, "Contacts", {F("Nom", T::Text, 50), F("Prenom", T::Text, 50)},
          {{"Zorro", "A"}, {"Alpha", "B"}, {"alpha", "A"}});
    // Patient 57 is also written "057", and both must be found. For case 6, alarms 1, 2 and 5
    // share the beginning of the text, 3 has another number and 4 another patient. For case 20,
    // alarm 5 is one day past the limit of 20050115, and alarm 2 is both later and unticked.
    table(db, "Alarme",
          {F("NumAlarme", T::Counter), F("NumPatient", T::Text, 10), F("Description", T::Text, 255),
           F("DateAlarmeInver", T::Text, 8), F("UniquementPourPatient", T::Boolean)},
          {{1, "57", "Avez-vous créé la demande d'entente n°2", "20050110", true},
           {2, "57", "Avez-vous créé la demande d'entente n°25", "20050120", false},
           {3, "57", "Avez-vous créé la demande d'entente n°3", "20050101", true},
           {4, "12", "Avez-vous créé la demande d'entente n°2", "20050101", true},
           {5, "057", "Avez-vous créé la demande d'entente n°2 bis", "20050116", true}});
    // 105 rows, so that TOP 100 really cuts: in descending order it gives 105 down to 6 and leaves
    // out five.
    std::vector<Params> les;
    for (int i = 1; i <= 105; ++i) les.push_back({i, QStringLiteral("Patient %1").arg(i)});
    table(db, "LesPatients", {F("NumeroAuto", T::Counter), F("Nom", T::Text, 50)}, les);
    // Case 12 takes the 15th for practitioner 1, written "1" or "01", by start time: 2 (09:00), 1
    // (10:30), 7 (10:45), 3 (11:00). For the slot from 10:30 to 11:00 in chair 0, only 1 overlaps:
    // 3 starts just as the slot ends, 7 is in chair 1, 4 has another practitioner, and 5 and 6
    // fall on other days.
    table(db, "RDV",
          {F("NumRDV", T::Counter), F("Nom", T::Text, 50), F("Prenom", T::Text, 50), F("Date1", T::Date),
           F("HeureDebut", T::Date), F("HeureFin", T::Date), F("NumPraticien", T::Text, 2), F("Fauteuil", T::Integer),
           F("DateInv", T::Text, 10), F("Present", T::Boolean)},
          {{1, "Dupont", "Jean", "15/01/2005", "10:30:00", "11:00:00", "1", 0, "20050115", true},
           {2, "DUPONT", "jean", "15/01/2005", "09:00:00", "09:30:00", "01", 0, "20050115", false},
           {3, "Martin", "Paul", "15/01/2005", "11:00:00", "11:30:00", "1", 0, "20050115", false},
           {4, "Durand", "Marie", "15/01/2005", "10:00:00", "10:30:00", "2", 0, "20050115", false},
           {5, "Dupont", "Jean", "20/01/2005", "10:30:00", "11:00:00", "1", 0, "20050120", false},
           {6, "Dupont", "Jean", "14/01/2005", "08:00:00", "08:30:00", "1", 0, "20050114", true},
           {7, "Petit", "Luc", "15/01/2005", "10:45:00", "11:15:00", "1", 1, "20050115", true}});
    // For case 18, row 1 is the right practitioner but not the default and row 3 the default of
    // another; only row 2, written "01", meets both conditions.
    table(db, "Config", {F("NumConfig", T::Counter), F("NumPraticien", T::Text, 2), F("DefaultConfig", T::Boolean)},
          {{1, "1", false}, {2, "01", true}, {3, "2", true}});
    // Held in a variable because the table Actes1 below is derived from it. The order of the 20
    // fields is also the order in which act() lists its values.
    const std::vector<FieldDef> acte = {
        F("NumActe", T::Counter),      F("DateActe", T::Text, 8),        F("Libellé", T::Text, 50),
        F("CodeSecu", T::Text, 10),    F("Coefficient", T::Text, 10),    F("MontantFrancs", T::Double),
        F("MontantEuros", T::Double),  F("NumPatient", T::Long),         F("NumPraticien", T::Text, 2),
        F("NumerosDent", T::Text, 10), F("Codefamille", T::Text, 10),    F("CodeSoin", T::Text, 30),
        F("Validé", T::Boolean),       F("CodeProthesite", T::Text, 10), F("lateinte", T::Text, 10),
        F("laface", T::Text, 10),      F("retienlettress", T::Text, 1),  F("Heure", T::Text, 10),
        F("Solde", T::Double),         F("AFaire", T::Boolean)};
    // Fills the 20 values of one act from the few that vary. The code goes in twice, as CodeSecu
    // and as CodeSoin, and the four fields after Validé stay Null.
    auto act = [](int n, const char* date, const char* lib, const char* code, const char* coef, int pat, bool val,
                  bool todo) {
        return Params{n,   date, lib, code, coef, 0.0, 10.0, pat,     "01", "11",
                      "1", code, val, N,    N,    N,   N,    "10:00", 0.0,  todo};
    };
    // Acts 1 to 5 belong to patient 57, act 6 to patient 12. Case 19 wants those neither validated
    // nor still to do, which leaves 2 and 1 in date order. Case 21 takes the highest number among
    // those still to do, 4 and 5, hence act 5.
    table(db, "Actes", acte,
          {act(1, "20050110", "Consultation", "C", "1", 57, false, false),
           act(2, "20050105", "Détartrage", "SC", "12", 57, false, false),
           act(3, "20050101", "Extraction", "DC", "16", 57, true, false),
           act(4, "20050201", "Couronne", "SPR", "50", 57, false, true),
           act(5, "20050202", "Inlay", "SC", "20", 57, false, true),
           act(6, "20050110", "Consultation", "C", "1", 12, false, false)});
    // Actes1 has the fields of Actes but for NumPatient, so copying a line back from it cannot
    // change the patient. Its NumActe is a plain Long, not a counter, because it has to take the
    // number of the act copied in.
    std::vector<FieldDef> twin;
    for (const FieldDef& f : acte)
        if (f.name != QLatin1String("NumPatient")) twin.push_back(f.type == T::Counter ? F(f.name, T::Long) : f);
    db.createTable({"Actes1", twin, {}});
    // The transfer query is an UPDATE, which cannot create a row: this one must exist for an act
    // to be copied into it.
    db.execute("INSERT INTO Actes1 (NumActe, Libellé) VALUES (0, 'vide')");
    // The single row that carries the parameter of the stored queries; they join on it, so a
    // second row would select for two values at once.
    table(db, "TEST", {F("NumPatient", T::Long)}, {{0}});
    // Case 22 keeps the highest sheet per patient and group among practitioners 01 and 02. For
    // patient 57 in group 1 that is 2, not 1; 3 is in state C, 4 is too old, 5 belongs to
    // practitioner 03, and 6 stands alone in its group. By descending date this gives 6, then 2.
    table(db, "Feuille",
          {F("NumDemande", T::Long), F("NumPrat", T::Text, 2), F("DateDoc", T::Text, 8), F("EstModifiable", T::Text, 1),
           F("NumPatient", T::Long), F("NumGroupe", T::Long)},
          {{1, "01", "20040601", "A", 57, 1},
           {2, "01", "20040901", "A", 57, 1},
           {3, "02", "20041001", "C", 12, 1},
           {4, "01", "20030101", "A", 12, 2},
           {5, "03", "20041201", "A", 57, 2},
           {6, "02", "20050110", "B", 60, 1}});
    // Numbers kept as text: the greatest as text would be "9", as a number it is 10, which case 23
    // expects.
    table(db, "FamillesMedicament", {F("NumFamille", T::Text, 10)}, {{"2"}, {"10"}, {"9"}});
    // Stored out of order, and as text "10" would sort before "2"; case 25 must give 1, 2, 10.
    table(db, "ImpHonoraire", {F("NumLigne", T::Text, 5), F("Texte", T::Text, 20)},
          {{"10", "c"}, {"2", "b"}, {"1", "a"}});
    // The second practitioner is there to show that the update in the last test touches one row
    // and not both.
    table(db, "Praticien",
          {F("codeprat", T::Text, 2), F("Nom", T::Text, 50), F("PraticienDésactivé", T::Boolean),
           F("Salari", T::Currency), F("Salarie", T::Boolean), F("Word", T::Boolean)},
          {{"03", "Docteur", false, 0, false, true}, {"04", "Autre", false, 0, false, true}});
}

// One query text with what it must return. The number may repeat: 1 and 16 each appear twice, with
// different values in the same text.
struct Case {
    int number;
    const char* text;
    // Sets which wildcards LIKE understands: the Dao texts below write *, the Ado one %.
    LikeStyle style;
    const char* fields;  // the fields read from each row, joined by "|"
    QStringList rows;    // expected, in order unless `anyOrder`
    bool anyOrder = false;
};

// The numbers from one bound to the other as text, both included, counting up or down: seq(105, 6)
// gives the 100 values from "105" to "6", and equal bounds give one.
QStringList seq(int from, int to) {
    QStringList out;
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) out << QString::number(i);
    return out;
}

const LikeStyle Dao = LikeStyle::Dao;
const LikeStyle Ado = LikeStyle::Ado;

// Built on the first call and kept, so the reference returned stays valid. In a text without ORDER
// BY, or whose order the test does not rely on, anyOrder is set; elsewhere the order of the rows
// is part of what is checked. An empty list means that no row may come back, as for the free slot
// at 12:00 in case 16.
const std::vector<Case>& cases() {
    static const std::vector<Case> c = {
        {1, "select * from TabPat where clng(Cptid)='57'", Dao, "Cptid", {"57"}},
        {1, "select * from TabPat where clng(Cptid)='0057'", Dao, "Cptid", {"57"}},
        {2,
         "select code , libelle from fisoinparprat  where clng(numeroPraticien) = '7'and code like 'hb*' order by code",
         Dao,
         "code",
         {"HB001", "hb002"}},
        {3, "select * from TabPat where nom like 'D''A*'order by nom asc, prenom asc", Dao, "Cptid", {"58", "57"}},
        {4,
         "select * from Medicament where ucase(NomMedicLong) LIKE 'ÉPI*' order by NomMedicLong",
         Dao,
         "NomMedicLong",
         {"épilat", "Épinéphrine"}},
        {5,
         "select * from Contacts where Nom like '*' order by nom,prenom ASC",
         Dao,
         "Nom|Prenom",
         {"alpha|A", "Alpha|B", "Zorro|A"}},
        {6,
         "SELECT * FROM Alarme WHERE clng(NumPatient) = 57 and Description LIKE 'Avez-vous créé la demande d''entente "
         "n°2%'",
         Ado,
         "NumAlarme",
         {"1", "2", "5"},
         true},
        {7, "select TOP 100 * from  LesPatients order by NumeroAuto desc", Dao, "NumeroAuto", seq(105, 6)},
        {8, "select TOP 3 * from LesPatients order by NumeroAuto asc", Dao, "NumeroAuto", {"1", "2", "3"}},
        {9,
         "select cptid,Nom,Prenom from TabPat where ucase(left(Nom, '2')) = 'DU'",
         Dao,
         "cptid",
         {"12", "60", "61"},
         true},
        {10,
         "select cptid,Nom,Prenom from TabPat where ucase(left(Nom,'1')) >= 'A' and ucase(left(Nom,'1')) <='C'",
         Dao,
         "Cptid",
         {"63", "64", "66"},
         true},
        {11,
         "select cptid,Nom,Prenom from TabPat where Left(DateNais, 5) = '15/01'",
         Dao,
         "Cptid",
         {"12", "58", "61", "64"},
         true},
        {12,
         "select * from RDV where cdate(Date1)='15/01/2005'and clng(NumPraticien)='1' order by HeureDebut asc",
         Dao,
         "NumRDV",
         {"2", "1", "7", "3"}},
        {13,
         "Select * from RDV Where Date1 >= #01 15 2005# AND ucase(Nom) = 'DUPONT' AND ucase(Prenom) = 'JEAN' order by "
         "Date1, HeureDebut",
         Dao,
         "NumRDV",
         {"2", "1", "5"}},
        {14,
         "SELECT * FROM RDV WHERE ( (Nom = 'Dupont' ) AND (Prenom = 'Jean') AND (Date1 = #01 15 2005#) AND "
         "(clng(NumPraticien) = 1) AND (HeureDebut = #10:30#))",
         Dao,
         "NumRDV",
         {"1"}},
        {15,
         "Select * from RDV Where Date1 = #01 15 2005# AND clng(NumPraticien) = 1 AND clng(Fauteuil) = 0 AND "
         "((HeureDebut <= #10:30# And HeureFin > #10:30#) OR (HeureDebut < #11:00# And HeureFin >= #11:00#))",
         Dao,
         "NumRDV",
         {"1"}},
        {16,
         "SELECT * FROM RDV  WHERE clng(NumPraticien) = 1 AND Fauteuil = 0 AND DateInv = '20050115' AND ( "
         "(str(HeureDebut) >= '10:30:00' AND str(HeureDebut) < '11:00:00' ) OR ( str(HeureFin) > '10:30:00' AND "
         "str(HeureFin) <= '11:00:00' ) OR ( str(HeureDebut) < '10:30:00' AND str(HeureFin) > '10:30:00') )",
         Dao,
         "NumRDV",
         {"1"}},
        {16,
         "SELECT * FROM RDV  WHERE clng(NumPraticien) = 1 AND Fauteuil = 0 AND DateInv = '20050115' AND ( "
         "(str(HeureDebut) >= '12:00:00' AND str(HeureDebut) < '12:30:00' ) OR ( str(HeureFin) > '12:00:00' AND "
         "str(HeureFin) <= '12:30:00' ) OR ( str(HeureDebut) < '12:00:00' AND str(HeureFin) > '12:00:00') )",
         Dao,
         "NumRDV",
         {}},
        {17,
         "select * from RDV where CLng(DateInv) = 20050115 and Present = False order by clng(NumPraticien), HeureDebut",
         Dao,
         "NumRDV",
         {"2", "3", "4"}},
        {18, "Select * from Config Where DefaultConfig = True And clng(NumPraticien) = 1", Dao, "NumConfig", {"2"}},
        {19,
         "Select * from Actes where Validé = false and clng(NumPatient) = '57' and AFaire = False ORDER BY "
         "DateActe,NumActe",
         Dao,
         "NumActe",
         {"2", "1"}},
        {20,
         "select * from Alarme where DateAlarmeInver<='20050115' and UniquementPourPatient<>0 and "
         "clng(NumPatient)='57'",
         Dao,
         "NumAlarme",
         {"1", "3"},
         true},
        {21,
         "SELECT Libellé, CodeSecu, Coefficient FROM Actes as A1 WHERE A1.NumActe IN ( SELECT max(NumActe) FROM Actes "
         "as A2 "
         "WHERE A2.NumPatient = 57 AND A2.AFaire <> 0)",
         Dao,
         "Libellé",
         {"Inlay"}},
        {22,
         "SELECT * FROM Feuille as F1 WHERE NumPrat IN ('01','02') and CLng(DateDoc) >= 20040115 and CLng(DateDoc) <= "
         "20050115 "
         "and EstModifiable <> \"C\" and NumDemande IN (select max(NumDemande) from Feuille as F2 where NumPrat IN "
         "('01','02') "
         "and F2.NumPatient = F1.NumPatient and F2.NumGroupe = F1.NumGroupe) order by DateDoc desc",
         Ado,
         "NumDemande",
         {"6", "2"}},
        {23, "select max(clng(NumFamille)) as NumMax from FamillesMedicament", Dao, "NumMax", {"10"}},
        {24,
         "select Nom,Prenom from TabPat where DateDerLg < '20040101' and (MontantHis is not null or MontantHis< 0) "
         "order by Nom",
         Dao,
         "Nom",
         {"Dupont", "Durand", "Martin"}},
        {25, "Select * from ImpHonoraire order by clng(NumLigne) asc", Dao, "NumLigne", {"1", "2", "10"}},
    };
    return c;
}

// The whole fixture is built again for each test, so a test may delete rows or change tables
// without upsetting the others.
class CorpusTest : public ::testing::Test {
protected:
    testsupport::TempRoot root;
    Database db{QStringLiteral("C:\\Molvex\\Fichiers\\Corpus.mdb"), Database::OpenMode::Create};
    void SetUp() override { buildFixture(db); }
    // Closes and releases the database before the members, and with them the temporary root, are
    // destroyed.
    void TearDown() override {
        db.close();
        Database::releaseAll();
    }
};

// Reads from the current row to the end and moves the recordset as it goes. Each row becomes one
// string, its fields joined by "|", for example "alpha|A"; a recordset without rows gives an empty
// list.
QStringList read(Recordset rs, const QString& fields) {
    QStringList out;
    const QStringList names = fields.split(u'|');
    while (!rs.eof()) {
        QStringList parts;
        for (const QString& n : names) parts << rs.field(n).toText();
        out << parts.join(u'|');
        rs.moveNext();
    }
    return out;
}

}  // namespace

TEST_F(CorpusTest, EveryTextReturnsItsRows) {
    for (const Case& c : cases()) {
        // Printed with a failure inside this pass, so that a wrong result can be traced to its
        // text among the many.
        SCOPED_TRACE(testing::Message() << "#" << c.number << " " << c.text);
        // Caught inside the loop: a text the database refuses is reported and the next ones still
        // run.
        try {
            // The texts contain accented letters, so they are decoded as UTF-8.
            QStringList got =
                read(db.openRecordset(QString::fromUtf8(c.text), {}, c.style), QString::fromUtf8(c.fields));
            QStringList want = c.rows;
            // Sorting both sides makes the comparison ignore order but still count duplicates and
            // missing rows.
            if (c.anyOrder) {
                got.sort();
                want.sort();
            }
            EXPECT_EQ(got, want);
        } catch (const DbError& e) {
            ADD_FAILURE() << e.number() << " " << e.description().toStdString();
        }
    }
}

TEST_F(CorpusTest, LargestValueIsNullOnAnEmptyTableAndOldestRowsGoOneByOne) {
    // With no rows left, max() still gives one row, and its value is Null rather than 0.
    db.execute("DELETE FROM FamillesMedicament");
    EXPECT_TRUE(db.scalar("select max(clng(NumFamille)) as NumMax from FamillesMedicament").isNull());
    for (int i = 1; i <= 3; ++i) {
        // Opened again at each turn: the row just deleted is gone, so the first one is 1, then 2,
        // then 3. Three of the 105 rows go, hence the 102 below.
        Recordset rs = db.openRecordset("select TOP 3 * from LesPatients order by NumeroAuto asc");
        EXPECT_EQ(rs.field("NumeroAuto").toLong(), i);
        rs.deleteRow();
    }
    EXPECT_EQ(db.scalar("select count(*) from LesPatients").toLong(), 102);
}

// Runs the stored queries as a chain: a number placed in TEST selects an act, the transfer copies
// it into the one row of Actes1, that copy is edited, and the write-back carries it to Actes. The
// later parts break each link in turn and check that nothing remains. The steps share the same
// tables, so the labels expected further down depend on the edits made before.
TEST_F(CorpusTest, SelectionAndLineEditQueriesOfTheActsDatabase) {
    // Joined to TEST on the patient, so the number placed there selects all the acts of one
    // patient. The list also names TEST.NumPatient, which makes 21 fields for a table of 20.
    db.setQueryText(
        "RequêteActe",
        "SELECT DISTINCTROW Actes.NumActe, Actes.DateActe, Actes.Libellé, Actes.CodeSecu, Actes.Coefficient, "
        "Actes.MontantFrancs, Actes.MontantEuros, Actes.NumPatient, Actes.NumPraticien, Actes.NumerosDent, "
        "Actes.Codefamille, Actes.CodeSoin, Actes.Validé, Actes.CodeProthesite, Actes.lateinte, Actes.laface, "
        "Actes.retienlettress, TEST.NumPatient, Actes.Heure, Actes.Solde, Actes.AFaire FROM Actes INNER JOIN TEST "
        "ON Actes.NumPatient = TEST.NumPatient;");
    // The same join on NumActe instead: here the column TEST.NumPatient carries the number of an
    // act, and at most one line comes out.
    db.setQueryText(
        "RequeteModifActe",
        "SELECT DISTINCTROW Actes.NumActe, Actes.DateActe, Actes.Libellé, Actes.CodeSecu, Actes.Coefficient, "
        "Actes.MontantFrancs, Actes.MontantEuros, Actes.NumPatient, Actes.NumPraticien, Actes.NumerosDent, "
        "Actes.Codefamille, Actes.CodeSoin, Actes.Validé, Actes.CodeProthesite, Actes.lateinte, Actes.laface, "
        "Actes.retienlettress, Actes.Heure, Actes.Solde, Actes.AFaire FROM Actes INNER JOIN TEST ON Actes.NumActe = "
        "TEST.NumPatient;");
    // There is no condition between the query and Actes1: the one selected act meets the one row
    // of the twin and overwrites it. With no act selected there is nothing to pair, and the twin
    // keeps its former content.
    db.setQueryText(
        "Requetetransferrequeteactes1",
        "UPDATE RequeteModifActe, Actes1 SET Actes1.NumActe = [RequeteModifActe].[NumActe], Actes1.DateActe = "
        "[RequeteModifActe].[DateActe], Actes1.Libellé = [RequeteModifActe].[Libellé], Actes1.CodeSecu = "
        "[RequeteModifActe].[CodeSecu], Actes1.Coefficient = [RequeteModifActe].[Coefficient], Actes1.MontantFrancs = "
        "[RequeteModifActe].[MontantFrancs], Actes1.MontantEuros = [RequeteModifActe].[MontantEuros], "
        "Actes1.NumPraticien = [RequeteModifActe].[NumPraticien], Actes1.NumerosDent = "
        "[RequeteModifActe].[NumerosDent], "
        "Actes1.Codefamille = [RequeteModifActe].[Codefamille], Actes1.CodeSoin = [RequeteModifActe].[CodeSoin], "
        "Actes1.Validé = [RequeteModifActe].[Validé], Actes1.CodeProthesite = [RequeteModifActe].[CodeProthesite], "
        "Actes1.lateinte = [RequeteModifActe].[lateinte], Actes1.laface = [RequeteModifActe].[laface], Actes1.Heure = "
        "[RequeteModifActe].[Heure], Actes1.Solde = [RequeteModifActe].[Solde], Actes1.retienlettress = "
        "[RequeteModifActe].[retienlettress], Actes1.AFaire = [RequeteModifActe].[AFaire];");
    // Finds the act by the NumActe copied into the twin and writes the other fields back.
    db.setQueryText(
        "RequeteMAJActe",
        "UPDATE Actes INNER JOIN Actes1 ON Actes.NumActe = Actes1.NumActe SET Actes.DateActe = [Actes1].[DateActe], "
        "Actes.Libellé = [Actes1].[Libellé], Actes.CodeSecu = [Actes1].[CodeSecu], Actes.Coefficient = "
        "[Actes1].[Coefficient], Actes.MontantFrancs = [Actes1].[MontantFrancs], Actes.MontantEuros = "
        "[Actes1].[MontantEuros], Actes.NumPraticien = [Actes1].[NumPraticien], Actes.NumerosDent = "
        "[Actes1].[NumerosDent], Actes.Codefamille = [Actes1].[Codefamille], Actes.CodeSoin = [Actes1].[CodeSoin], "
        "Actes.Validé = [Actes1].[Validé], Actes.CodeProthesite = [Actes1].[CodeProthesite], Actes.lateinte = "
        "[Actes1].[lateinte], Actes.laface = [Actes1].[laface], Actes.retienlettress = [Actes1].[retienlettress], "
        "Actes.Heure = [Actes1].[Heure], Actes.Solde = [Actes1].[Solde], Actes.AFaire = [Actes1].[AFaire];");

    // Places 57 in TEST, then opens the query: the five acts of that patient, with 6 left out.
    Recordset rs = db.selectWithParameter(57, "select * from RequêteActe");
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(rs.fieldCount(), 21);
    // A yes/no field must keep its type through the stored query and the join, and not come back
    // as a number.
    EXPECT_EQ(rs.field("Validé").kind(), Variant::Kind::Bool);
    EXPECT_EQ(db.selectWithParameter(99, "select * from RequêteActe").recordCount(), 0);  // no acts: no row
    EXPECT_EQ(read(db.selectWithParameter(2, "select * from RequeteModifActe"), "Libellé"), QStringList{"Détartrage"});

    // The names in the order the edit needs them: the query that fills the twin, the twin table,
    // its key column, and the query that writes back.
    const Database::TwinEdit how{"Requetetransferrequeteactes1", "Actes1", "NumActe", "RequeteMAJActe"};
    // The callback just sets fields: it neither begins the edit nor saves it, as editThroughTwin()
    // sees to both around it.
    EXPECT_TRUE(db.editThroughTwin(2, how, [](Recordset& twin) {
        twin.setField("Libellé", "Détartrage complet");
        twin.setField("Validé", true);
    }));
    // Read from Actes itself, to show that the edit went beyond the twin.
    Recordset act = db.openRecordset("select * from Actes where NumActe = 2");
    EXPECT_EQ(act.field("Libellé").toText(), "Détartrage complet");
    EXPECT_EQ(act.field("Validé"), Variant(true));
    EXPECT_EQ(act.field("NumPatient").toLong(), 57);  // the write-back never moves an act
    // A number that matches no line: nothing is written back from the stale twin.
    EXPECT_FALSE(db.editThroughTwin(999, how, [](Recordset& twin) { twin.setField("Libellé", "perdu"); }));
    EXPECT_EQ(db.scalar("select count(*) from Actes where Libellé = 'perdu'").toLong(), 0);
    EXPECT_EQ(db.scalar("select Libellé from Actes where NumActe = 2").toText(), "Détartrage complet");

    // Several lines one after the other: each edited as alone, a line that does not exist told and skipped.
    const std::vector<bool> each =
        db.editEachThroughTwin({5, 999, 1, 5}, how, [n = 0](Recordset& twin) mutable {
            twin.setField("Libellé", twin.field("Libellé").toText() + QStringLiteral(" ") + QString::number(++n));
            twin.setField("CodeSecu", "X");
        });
    EXPECT_EQ(each, (std::vector<bool>{true, false, true, true}));
    // Act 5 carries both marks: its second edit started from what the first had already written
    // back, not from a copy taken at the beginning.
    EXPECT_EQ(db.scalar("select Libellé from Actes where NumActe = 5").toText(), "Inlay 1 3");
    EXPECT_EQ(db.scalar("select Libellé from Actes where NumActe = 1").toText(), "Consultation 2");
    // Three edits but two different acts, so two rows have the code.
    EXPECT_EQ(db.scalar("select count(*) from Actes where CodeSecu = 'X'").toLong(), 2);
    EXPECT_EQ(db.scalar("select count(*) from Actes where NumPatient = 57").toLong(), 5);
    // A write-back that fails in the middle of them: the error it gives alone, and none of the lines kept.
    db.setQueryText("RetourRefuse", "UPDATE Actes INNER JOIN Actes1 ON Actes.NumActe = Actes1.NumActe SET "
                                    "Actes.DateActe = [Actes1].[Libellé];");
    try {
        db.editEachThroughTwin({1, 2, 5}, {"Requetetransferrequeteactes1", "Actes1", "NumActe", "RetourRefuse"},
                               [](Recordset& twin) { twin.setField("Libellé", "trop long pour une date"); });
        ADD_FAILURE() << "a value too wide for its column was written back";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), DbError::FieldTooSmall);
    }
    // Act 1 still has the label from the previous series.
    EXPECT_EQ(db.scalar("select Libellé from Actes where NumActe = 1").toText(), "Consultation 2");
    EXPECT_EQ(db.scalar("select count(*) from Actes where Libellé = 'trop long pour une date'").toLong(), 0);

    // A transfer that fails gives the error it gives run alone, and the edit leaves nothing: not the parameter,
    // not the twin.
    const QString twinBefore = db.scalar("select Libellé from Actes1").toText();
    // Names a column Actes1 does not have, so the transfer fails before there is anything to edit.
    db.setQueryText("TransfertFautif", "UPDATE Actes1 SET Actes1.Absente = 1;");
    // The query is first run by itself to learn its error number, so the test compares the two
    // paths without fixing a particular code. Zero means that no error came, and the ASSERT below
    // stops there, since the comparison would then prove nothing.
    int alone = 0;
    try {
        db.runQuery("TransfertFautif");
    } catch (const DbError& e) {
        alone = e.number();
    }
    ASSERT_NE(alone, 0);
    // The edit below places 4 in TEST before it fails; the value read here must be found there
    // again afterwards.
    const Variant parameter = db.scalar("select NumPatient from TEST");
    try {
        db.editThroughTwin(4, {"TransfertFautif", "Actes1", "NumActe", "RequeteMAJActe"},
                           [](Recordset& twin) { twin.setField("Libellé", "perdu"); });
        ADD_FAILURE() << "no error from a transfer that fails";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), alone);
    }
    EXPECT_EQ(db.scalar("select NumPatient from TEST"), parameter);
    EXPECT_EQ(db.scalar("select Libellé from Actes1").toText(), twinBefore);
    // A write-back that fails: the same error as alone, and neither the twin's edit nor the act kept.
    db.setQueryText("RetourFautif", "UPDATE Actes SET Actes.Absente = 1;");
    try {
        db.runQuery("RetourFautif");
        ADD_FAILURE() << "no error from a write-back that fails";
    } catch (const DbError& e) {
        // Takes the place of the number learned from the transfer; the edit below is compared with
        // this one.
        alone = e.number();
    }
    try {
        db.editThroughTwin(2, {"Requetetransferrequeteactes1", "Actes1", "NumActe", "RetourFautif"},
                           [](Recordset& twin) { twin.setField("Libellé", "perdu"); });
        ADD_FAILURE() << "no error from a write-back that fails";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), alone);
    }
    EXPECT_EQ(db.scalar("select NumPatient from TEST"), parameter);
    EXPECT_EQ(db.scalar("select Libellé from Actes1").toText(), twinBefore);
    // The last label successfully given to act 2, from the first edit of this test.
    EXPECT_EQ(db.scalar("select Libellé from Actes where NumActe = 2").toText(), "Détartrage complet");

    // A row its own transaction changed since a recordset read it is not overwritten by the recordset's save.
    db.beginTransaction();
    // Reads the row before the next statement changes it. Both happen on one connection and in one
    // transaction, so locks between workstations play no part: the change has to be noticed from
    // the row itself.
    Recordset twin = db.openRecordset("Actes1");
    db.execute("update Actes1 set Libellé = 'changé entre-temps'");
    // Begun after the change, and still refused at update(): the edit starts from what the
    // recordset read, not from a new reading of the row.
    twin.edit();
    twin.setField("Libellé", "écrasé");
    try {
        twin.update();
        ADD_FAILURE() << "a row changed since it was read was overwritten";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), DbError::WriteConflict);
    }
    // The direct update had succeeded, so the rollback is what brings back the former label of the
    // twin.
    db.rollbackTransaction();
    EXPECT_EQ(db.scalar("select Libellé from Actes1").toText(), twinBefore);
}

TEST_F(CorpusTest, WideningAndPractitionerUpdate) {
    // Run twice: the second time the column already has 150 characters, and the statement must
    // pass without error.
    for (int i = 0; i < 2; ++i) db.execute("ALTER TABLE TabPat ALTER COLUMN Nom VARCHAR(150)");
    EXPECT_EQ(db.columnWidth("TabPat", "Nom"), 150);
    try {
        // A missing column must be reported under its own error number, so that it can be told
        // from a widening that had nothing to do.
        db.execute("ALTER TABLE TabPat ALTER COLUMN Absente VARCHAR(150)");
        ADD_FAILURE() << "no error on a missing column";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), DbError::FieldNotFound);
    }

    // The value returned is the number of rows changed: 1, as only "03" matches. The booleans are
    // written in two ways, as 1 and as True or False.
    EXPECT_EQ(db.execute(
                  "UPDATE Praticien SET Nom = 'Docteur Durand', PraticienDésactivé = 1, Salari = 12.5, Salarie = True, "
                  "Word = False WHERE codeprat = '03' "),
              1);
    Recordset rs = db.openRecordset("select * from Praticien where codeprat = '03'");
    EXPECT_EQ(rs.field("PraticienDésactivé"), Variant(true));
    // A currency is held in ten-thousandths: 12.5 × 10000 = 125000. Comparing the raw value shows
    // that it was stored exactly, and as a currency.
    EXPECT_EQ(rs.field("Salari"), Variant(platform::Currency::fromRaw(125000)));
    EXPECT_EQ(rs.field("Salarie"), Variant(true));
    EXPECT_EQ(rs.field("Word"), Variant(false));
}
