/*
 * Runs the record classes against database files created for the occasion and checks what gets
 * stored, what is read back and the exact SQL text. The usual path is to create a file from the
 * class's own definition, give its connection to a record through DataObject, fill the properties
 * and call an SQL method. A second record sharing that DataObject then reads the row, so a match
 * comes from the file and not from memory. Rows a record would not write itself, such as those
 * holding Null, are made through the raw Database handle.
 */
#include "tests/common/enregistrements/Fixture.h"

#include "common/enregistrements/clsAlarme.h"
#include "common/enregistrements/clsCabinet.h"
#include "common/enregistrements/clsCommentaires.h"
#include "common/enregistrements/clsLiensAssSocial.h"
#include "common/enregistrements/clsPraticien.h"
#include "common/enregistrements/clsTabPat.h"
#include "tests/support/Scenario.h"

namespace enregistrement = common::enregistrement;
using common::clsAlarme;
using common::clsCabinet;
using common::clsCommentaires;
using common::clsLiensAssSocial;
using common::clsPraticien;
using common::clsTabPat;
using platform::db::DbError;

using namespace recordstest;

namespace {

class Records : public Practice {
protected:
    // Counts through a Database opened here, so the result is what the file holds, whatever the
    // record objects have in memory. The table name is joined to the statement unquoted, so it has
    // to be a plain name.
    long long compte(const QString& base, const QString& table) {
        return Database(fichier(base)).scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLong();
    }
};

TEST_F(Records, CommentRoundTripWithApostrophesNullsAndKeys) {
    // The true gives a table that numbers its own rows: the insert without a key further down is
    // found again as row 1.
    Database db = cree(QStringLiteral("Commentaires.mdb"), {tableDe(clsCommentaires::definition(), true)});
    clsCommentaires c;
    c.DataObject(connexion(QStringLiteral("Commentaires.mdb")));
    EXPECT_FALSE(c.SQLSelect());  // key 0: no row, nothing changed
    EXPECT_EQ(c.Libellé(), QString());

    c.DateCommentaire(QStringLiteral("20050115"));
    c.Heure(QStringLiteral("103000"));
    // One single and one doubled apostrophe. A doubled one must not be taken for text that is
    // already escaped, or it would come back as a single one.
    c.Libellé(QStringLiteral("Contrôle d'hygiène, l''avis"));
    c.NumDent(QString());
    c.NumPatient(57);
    c.NumPraticien(3);
    EXPECT_TRUE(c.SQLInsert());
    EXPECT_EQ(c.NumCommentaire(), 0);  // the new number is not read back
    // A key passed to SQLInsert is written as given and stays in the record, unlike the number the
    // file chose for the insert before.
    EXPECT_TRUE(c.SQLInsert(40));
    EXPECT_EQ(c.NumCommentaire(), 40);
    // Passing true puts the key among the columns. Each apostrophe is doubled on its own, so d'
    // becomes d'' and l'' becomes l'''', and the empty NumDent is written as '' and not as Null.
    EXPECT_TRUE(c.enregistrement().texteInsert(true).contains(
        QStringLiteral("'Contrôle d''hygiène, l''''avis', 40, '', 57, 3) ")));

    clsCommentaires lu;
    lu.DataObject(c.DataObject());
    // Row 1 is the insert made without a key. It holds the same values as row 40, since the record
    // was not changed between the two inserts.
    ASSERT_TRUE(lu.SQLSelect(1));
    EXPECT_EQ(lu.Libellé(), QStringLiteral("Contrôle d'hygiène, l''avis"));
    EXPECT_EQ(lu.NumDent(), QString());
    EXPECT_EQ(lu.NumPatient(), 57);

    // A Null field leaves its property as it was; the other fields are read.
    testsupport::enScenario([&] {
        // One statement sets a Null and a new value in the same row. Reading 58 afterwards proves
        // that the row was really fetched and that the old Libellé is not the result of a select
        // that did nothing.
        db.execute(QStringLiteral("UPDATE Commentaires SET Libellé = Null, NumPatient = 58 WHERE NumCommentaire = 40"));
    });
    ASSERT_TRUE(lu.SQLSelect(40));
    EXPECT_EQ(lu.Libellé(), QStringLiteral("Contrôle d'hygiène, l''avis"));
    EXPECT_EQ(lu.NumPatient(), 58);

    testsupport::enScenario([&] { EXPECT_TRUE(lu.SQLUpdate(999)); });  // no such row: no failure
    // The key given to the delete stays in the record even though no row has it, which is why the
    // text checked next carries -3.
    testsupport::enScenario([&] { EXPECT_TRUE(lu.SQLDelete(-3)); });
    EXPECT_EQ(lu.enregistrement().texteDelete(), QStringLiteral("DELETE FROM Commentaires WHERE NumCommentaire = -3 "));
    testsupport::enScenario([&] { EXPECT_TRUE(lu.SQLDelete(40)); });
    // Two rows went in, 1 and 40, and 40 was deleted. The count also shows that the calls with 999
    // and -3 touched nothing.
    EXPECT_EQ(compte(QStringLiteral("Commentaires.mdb"), QStringLiteral("Commentaires")), 1);
}

// The source of a DbError is a trail separated by line breaks, to which the record adds the name
// of the failing operation last. The tests look at the end of it, so what comes before is left
// free.
TEST_F(Records, FailuresKeepTheProviderErrorAndNameTheOperation) {
    cree(QStringLiteral("Commentaires.mdb"), {tableDe(clsCommentaires::definition(), true)});
    clsCommentaires c;
    DbError e = erreur([&] { c.SQLSelect(1); });  // no connection held
    EXPECT_TRUE(e.source().endsWith(QStringLiteral("\r\nSQLSelect")));

    clsCommentaires neuf;
    // Calling the getter on a record that holds no connection creates one. The failure then arises
    // inside clsDataAccess, so its own step appears in the trail before SQLSelect, unlike the case
    // above.
    neuf.DataObject();  // made by the getter, never opened
    e = erreur([&] { neuf.SQLSelect(1); });
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(": clsDataAccess -> SQLSelect_ReadOnly\r\nSQLSelect")));

    c.DataObject(connexion(QStringLiteral("Commentaires.mdb")));
    // The first insert takes key 5, so the same call repeated collides with it and gives the
    // Duplicate number.
    c.SQLInsert(5);
    e = erreur([&] { c.SQLInsert(5); });  // the key exists
    EXPECT_EQ(e.number(), DbError::Duplicate);
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(": clsDataAccess -> err_SQLExecute\r\nSQLInsert")))
        << e.source().toStdString();
}

TEST_F(Records, LinkAndAlarmStatementsPlaceTheKey) {
    cree(QStringLiteral("LienAssurSocial.mdb"), {tableDe(clsLiensAssSocial::definition(), false)});
    // The insert text is built before a DataObject is given: producing SQL needs no connection,
    // and properties that were not set come out as ''.
    clsLiensAssSocial l;
    l.NomAssSocial(QStringLiteral("D'Arc"));
    l.NumAssurSocial(12);
    EXPECT_EQ(
        l.enregistrement().texteInsert(false),
        QStringLiteral(
            "INSERT INTO LiensAssSocial (NomAssSocial, NomPatient, NumAssurSocial, PrenomAssSocial, PrenomPatient)  "
            "VALUES ('D''Arc', '', 12, '', '') "));
    l.DataObject(connexion(QStringLiteral("LienAssurSocial.mdb")));
    EXPECT_TRUE(l.SQLInsert(57));
    // With the key included, NumPatient takes its place in the column list between NumAssurSocial
    // and PrenomAssSocial instead of being added at the end.
    EXPECT_TRUE(
        l.enregistrement().texteInsert(true).contains(QStringLiteral("NumAssurSocial, NumPatient, PrenomAssSocial")));
    // The update leaves the key out of the SET list and uses it in the WHERE clause. The 57 is the
    // one kept from SQLInsert(57).
    EXPECT_EQ(l.enregistrement().texteUpdate(),
              QStringLiteral("UPDATE LiensAssSocial SET NomAssSocial = 'D''Arc', NomPatient = '', NumAssurSocial = 12, "
                             "PrenomAssSocial = '', PrenomPatient = ''  WHERE NumPatient = 57 "));
    clsLiensAssSocial lu;
    lu.DataObject(l.DataObject());
    ASSERT_TRUE(lu.SQLSelect(57));
    EXPECT_EQ(lu.NomAssSocial(), QStringLiteral("D'Arc"));
    EXPECT_FALSE(lu.SQLSelect(58));

    // The table gets a Boolean column beside those of the class definition, and the insert below
    // must work although no value is given for it here.
    TableDef alarme =
        tableDe(clsAlarme::definition(), true, {FieldDef(QStringLiteral("UniquementPourPatient"), JetType::Boolean)});
    cree(QStringLiteral("Alarmes.mdb"), {alarme});
    clsAlarme a;
    a.DataObject(connexion(QStringLiteral("Alarmes.mdb")));
    // The creation date is kept as day/month/year text and must come back with the same
    // characters, not turned into another date form.
    a.DateCréation(QStringLiteral("15/01/2005"));
    a.Description(QStringLiteral("Avez-vous créé la demande d'entente n°2"));
    a.NumPatient(57);
    EXPECT_TRUE(a.SQLInsert());
    clsAlarme lue;
    lue.DataObject(a.DataObject());
    ASSERT_TRUE(lue.SQLSelect(1));
    EXPECT_EQ(lue.Description(), a.Description());
    EXPECT_EQ(lue.DateCréation(), QStringLiteral("15/01/2005"));
}

// ---------------------------------------------------------------- patient

class Patients : public Records {
protected:
    // Fills just the text fields. The variants stay unset, and an insert would be refused until a
    // test gives them a value through variantsA.
    Patients() {
        db = cree(
            QStringLiteral("Patient.mdb"),
            {tableDe(clsTabPat::definition(), true, {FieldDef(QStringLiteral("NumPraticien"), JetType::Text, 2)})});
        p.DataObject(connexion(QStringLiteral("Patient.mdb")));
        p.Nom(QStringLiteral("D'Artagnan"));
        p.Prenom(QStringLiteral("Charles"));
        p.CodePostal(QStringLiteral("32000"));
    }
    // Gives five variant columns the same value. Tests call it with 0 first, then change the one
    // column they are about, so that a refusal can be traced to that column.
    void variantsA(const Variant& v) {
        p.vOption(v);
        p.PenChargeTp(v);
        p.ResPat(v);
        p.TauxCam(v);
        p.TauxMut(v);
    }
    Database db;
    clsTabPat p;
};

TEST_F(Patients, VariantColumnsRefuseWhatIsNoNumberBeforeAnyStatement) {
    // An unset value, a Null, a word, and a text that starts with digits but continues as SQL. The
    // last one shows that the whole text must be a number: a leading 70 is not enough.
    const std::vector<Variant> refuses{Variant(), Variant::null(), Variant(QStringLiteral("abc")),
                                       Variant(QStringLiteral("70); DELETE FROM TabPat; --"))};
    for (const Variant& v : refuses) {
        variantsA(Variant(0));
        p.TauxCam(v);
        DbError e = erreur([&] { p.SQLInsert(); });
        EXPECT_EQ(e.number(), DbError::ConversionError);
        EXPECT_TRUE(e.source().endsWith(QStringLiteral("\r\nSQLInsert")));
        e = erreur([&] { p.SQLUpdate(1); });
        EXPECT_TRUE(e.source().endsWith(QStringLiteral("\r\nSQLUpdate")));
    }
    // Four refused inserts left no row, so the conversion fails before a statement reaches the
    // file.
    EXPECT_EQ(compte(QStringLiteral("Patient.mdb"), QStringLiteral("TabPat")), 0);

    variantsA(Variant(0));
    // A text that is a number is accepted and written without quotes: "70" gives 70 in the
    // statement, and 12.5 keeps its decimal point.
    p.TauxCam(Variant(QStringLiteral("70")));
    p.TauxMut(Variant(12.5));
    EXPECT_TRUE(p.SQLInsert());
    const QString ins = p.enregistrement().texteInsert(false);
    EXPECT_TRUE(
        ins.contains(QStringLiteral("'', 0, 0, '', 0, 0, 0")));  // NumeroSS, Option, PenchargeTp, PlienFam, Point...
    EXPECT_TRUE(ins.contains(QStringLiteral(", 70, 12.5, ")));
    EXPECT_TRUE(ins.endsWith(QStringLiteral("'') ")));
    EXPECT_FALSE(ins.contains(QStringLiteral("Cptid")));
    EXPECT_TRUE(p.enregistrement().texteInsert(true).contains(QStringLiteral("CodePostal, Cptid, DateDerLg")));

    clsTabPat lu;
    lu.DataObject(p.DataObject());
    // The first accepted insert is row 1, so the refused ones used up no number.
    ASSERT_TRUE(lu.SQLSelect(1));
    EXPECT_EQ(lu.Nom(), QStringLiteral("D'Artagnan"));
    EXPECT_EQ(lu.TauxCam().toDouble(), 70.0);
    EXPECT_EQ(lu.TauxMut().toDouble(), 12.5);
    EXPECT_EQ(lu.Cptid(), 1);
}

TEST_F(Patients, NullFieldsKeepTextsButVariantsTakeTheNull) {
    variantsA(Variant(0));
    p.TauxMut(Variant(10));
    p.SQLInsert(57);
    testsupport::enScenario([&] {
        db.execute(QStringLiteral("UPDATE TabPat SET Prenom = Null, TauxMut = Null, Ville = 'Auch' WHERE Cptid = 57"));
    });
    clsTabPat lu;
    lu.DataObject(p.DataObject());
    // A recognisable value set before the select. If the Null in Prenom were read as an empty
    // text, "avant" would be lost.
    lu.Prenom(QStringLiteral("avant"));
    ASSERT_TRUE(lu.SQLSelect(57));
    EXPECT_EQ(lu.Prenom(), QStringLiteral("avant"));
    EXPECT_TRUE(lu.TauxMut().isNull());
    EXPECT_EQ(lu.Ville(), QStringLiteral("Auch"));
    EXPECT_TRUE(
        lu.enregistrement().texteSelect().endsWith(QStringLiteral("Titre, Ville FROM TabPat WHERE Cptid = 57 ")));
    // A row with a Null variant cannot be written back as it is.
    DbError e = erreur([&] { lu.SQLUpdate(); });
    EXPECT_EQ(e.number(), DbError::ConversionError);
    // A decimal comma is understood: "12,5" is stored as 12.5, and replacing the Null makes the
    // record writable again.
    lu.TauxMut(Variant(QStringLiteral("12,5")));
    testsupport::enScenario([&] { EXPECT_TRUE(lu.SQLUpdate()); });
    EXPECT_TRUE(lu.enregistrement().texteUpdate().endsWith(QStringLiteral("Ville = 'Auch'  WHERE Cptid = 57 ")));
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT TauxMut FROM TabPat WHERE Cptid = 57")).toDouble(), 12.5);
    // The kept text is written back like the other fields, so an update after reading a Null
    // replaces that Null with the record's earlier value.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Prenom FROM TabPat WHERE Cptid = 57")).toText(),
              QStringLiteral("avant"));

    // A variant following an object writes the object's value of the moment.
    double taux = 30;
    // The lambda holds taux by reference and runs when the property is read. After the change to
    // 35, a result of 30 would mean the value had been copied at assignment.
    lu.TauxCam(enregistrement::ObjetValeur([&] { return Variant(taux); }));
    taux = 35;
    EXPECT_EQ(lu.TauxCam().toDouble(), 35.0);
}

// ---------------------------------------------------------------- practitioner and practice

TEST_F(Records, PractitionerTextKeyBooleansAndAmount) {
    Database db =
        cree(QStringLiteral("Param.mdb"), {tableDe(clsPraticien::definition(), false,
                                                   {FieldDef(QStringLiteral("choixCamera"), JetType::Integer),
                                                    FieldDef(QStringLiteral("CheminCamera"), JetType::Text)})});
    clsPraticien p;
    p.DataObject(connexion(QStringLiteral("Param.mdb")));
    p.Nom(QStringLiteral("L'Hôpital"));
    p.PraticienDésactivé(true);
    p.Salari(platform::Currency::fromDouble(12.5));
    p.Salarie(true);
    // These variants need a number before the insert, since an unset one cannot be written.
    p.choiximage(Variant(0));
    p.choiximpr(Variant(0));
    p.LatenceFSE(Variant(2));
    p.NbLignesHisto(Variant(13));
    EXPECT_TRUE(p.SQLInsert(QStringLiteral("03")));
    const QString ins = p.enregistrement().texteInsert(true);
    EXPECT_TRUE(ins.startsWith(
        QStringLiteral("INSERT INTO Praticien (CheminRadio, CheminSauvegarde, choiximage, choiximpr, codeprat, ")));
    EXPECT_TRUE(ins.contains(QStringLiteral("'', True, '")));  // PraticienDésactivé as a word
    EXPECT_TRUE(ins.contains(QStringLiteral(", 12.5, True, '")));
    const QString maj = p.enregistrement().texteUpdate();
    // Booleans have two forms in the same update: this one is written as 1, while Word is written
    // as False. The insert above uses True for PraticienDésactivé.
    EXPECT_TRUE(maj.contains(QStringLiteral("PraticienDésactivé = 1, ")));
    EXPECT_TRUE(maj.endsWith(QStringLiteral("Word = False WHERE codeprat = '03' ")));
    p.Salari(platform::Currency::fromUnits(-3));
    EXPECT_TRUE(p.enregistrement().texteUpdate().contains(QStringLiteral("Salari = -3, ")));

    clsPraticien lu;
    lu.DataObject(p.DataObject());
    // "3" does not match "03", as it would if the key were compared as a number. The record keeps
    // the key that was asked for even though no row was found.
    EXPECT_FALSE(lu.SQLSelect(QStringLiteral("3")));  // the key is text
    EXPECT_EQ(lu.CodePrat(), QStringLiteral("3"));
    ASSERT_TRUE(lu.SQLSelect(QStringLiteral("03")));
    EXPECT_EQ(lu.Nom(), QStringLiteral("L'Hôpital"));
    EXPECT_TRUE(lu.PraticienDésactivé());
    EXPECT_TRUE(lu.Salarie());
    EXPECT_FALSE(lu.Word());
    EXPECT_EQ(lu.Salari(), platform::Currency::fromDouble(12.5));
    EXPECT_EQ(lu.NbLignesHisto().toLong(), 13);

    testsupport::enScenario([&] { db.execute(QStringLiteral("UPDATE Praticien SET Nom = Null, LatenceFSE = Null")); });
    // Without an argument the select uses the key already held, here "03" from the last successful
    // read.
    ASSERT_TRUE(lu.SQLSelect());
    EXPECT_EQ(lu.Nom(), QStringLiteral("L'Hôpital"));
    EXPECT_TRUE(lu.LatenceFSE().isNull());
    EXPECT_THROW(lu.SQLUpdate(), DbError);
    testsupport::enScenario([&] { EXPECT_TRUE(lu.SQLDelete(QStringLiteral("07"))); });
}

TEST_F(Records, PracticeRowIsRewrittenAtStartWithItsType) {
    Database db = cree(QStringLiteral("Param.mdb"), {tableDe(clsCabinet::definition(), false)});
    clsCabinet c;
    c.DataObject(connexion(QStringLiteral("Param.mdb")));
    EXPECT_FALSE(c.SQLSelect());
    EXPECT_TRUE(c.enregistrement().texteSelect().startsWith(QStringLiteral("SELECT adr1, adr2, ")));
    // There is no WHERE clause: the practice is read as the single row of its table. TypeCabinet
    // comes after ville, outside the alphabetical order of the other columns.
    EXPECT_TRUE(
        c.enregistrement().texteSelect().endsWith(QStringLiteral("telephone1, ville, TypeCabinet FROM Cabinet ")));
    // A new record's variants were never set: nothing can be written.
    EXPECT_THROW(c.SQLInsert(QStringLiteral("x")), DbError);

    // The row is made by hand with numbers in the variant columns, because an update would refuse
    // a Null there. TypeCabinet and PasGene are left out and therefore start as Null.
    db.execute(QStringLiteral(
        "INSERT INTO Cabinet (adr1, raisonsociale, Polynesie, MargeHD, LignePD, ChoixPratRecettes, ChoixSauve, "
        "Cond, Condfss, expa, LignePL, LignePPth, LignePSS, MargeBD, MargeBL, MargeBPth, MargeBSS, MargeHL, "
        "MargeHPth, MargeHSS, norm, NormFss, tailleCondense, tailleCondenseFSS, tailleExpanse, taillenormal, "
        "taillenormalFSS) VALUES ('Cabinet d''Auch', 'L''Arche', True, 1.5, 60, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
        "8,8,12,10,10)"));
    ASSERT_TRUE(c.SQLSelect());
    EXPECT_EQ(c.TypeCabinet(), QString());
    EXPECT_TRUE(c.Polynesie());
    EXPECT_EQ(c.PasGene(), QString());
    c.TypeCabinet(QStringLiteral("1"));
    // The argument is empty, yet the row is found: the WHERE clause uses the adr1 read from the
    // file, with its apostrophe doubled.
    testsupport::enScenario([&] { EXPECT_TRUE(c.SQLUpdate(QString())); });
    const QString maj = c.enregistrement().texteUpdate();
    EXPECT_TRUE(maj.contains(QStringLiteral("Polynesie = 1, ")));
    EXPECT_TRUE(maj.endsWith(QStringLiteral("TypeCabinet = '1'  WHERE adr1 = 'Cabinet d''Auch' ")))
        << maj.toStdString();
    EXPECT_TRUE(c.enregistrement().texteInsert(true).contains(QStringLiteral("True")));

    clsCabinet lu;
    lu.DataObject(c.DataObject());
    ASSERT_TRUE(lu.SQLSelect());
    EXPECT_EQ(lu.TypeCabinet(), QStringLiteral("1"));
    EXPECT_EQ(lu.raisonsociale(), QStringLiteral("L'Arche"));
    EXPECT_DOUBLE_EQ(lu.MargeHD().toDouble(), 1.5);
    EXPECT_EQ(lu.PasGene(), QString());  // was Null: now an empty text
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT PasGene FROM Cabinet")).toText(), QString());

    testsupport::enScenario([&] { db.execute(QStringLiteral("UPDATE Cabinet SET MargeHD = Null")); });
    ASSERT_TRUE(lu.SQLSelect());
    EXPECT_TRUE(lu.MargeHD().isNull());
    lu.TypeCabinet(QStringLiteral("2"));
    // The Null margin stops the update before it is written, so the file still has type "1"
    // although the record now says "2".
    EXPECT_THROW(lu.SQLUpdate(QString()), DbError);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TypeCabinet FROM Cabinet")).toText(), QStringLiteral("1"));
}

}  // namespace
