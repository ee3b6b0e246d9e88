/*
 * Runs the record selections against small databases built on the spot and checks row order, Null
 * handling, numbering and the source text of errors. SelectFeuilles and SelectMax find their file
 * by name under the practice's folder, while a Database handle kept by the test reads the outcome
 * independently of the record classes. The file must exist before a select is called, since a
 * missing one is itself a tested failure. Numbering must run inside a write transaction on the
 * same file, and numbering by several processes at once is driven through a separate worker
 * program.
 */
#include "tests/support/Construction.h"
#include "tests/common/enregistrements/Fixture.h"

#include "common/enregistrements/ModuleSQL.h"
#include "common/programme/Globals.h"
#include "tests/support/Scenario.h"

#include <QProcess>
#include <memory>

using common::clsAlarme;
using common::clsFeuille;
using common::clsPraticien;
using common::EtatChemins;
using common::SelectFeuilles;
using common::SelectMax;
using platform::db::DbError;

using namespace recordstest;

namespace {

// The table is made on request and not in a constructor, because the failure test needs
// depOrtho.mdb to be absent.
class Collections : public Practice {
protected:
    // The counter gives the rows Ids 1 to 4 in the order of this list. Tests refer to Ids 2 and 4
    // directly, so a row added in the middle would break them. Patient 57 has requests 1 and 2 in
    // group 1 and request 1 in group 2; patient 60 leaves the text columns Null.
    Database feuilles() {
        Database db = cree(QStringLiteral("depOrtho.mdb"), {tableDe(clsFeuille::definition(), true)});
        const char* lignes[] = {
            "INSERT INTO Feuille (NumPatient, NumGroupe, NumDemande, DateDoc, EstModifiable, SuiteNumSemestre) VALUES "
            "(57, 1, 1, '20040110', 'C', '9')",
            "INSERT INTO Feuille (NumPatient, NumGroupe, NumDemande, DateDoc, EstModifiable, SuiteNumSemestre) VALUES "
            "(57, 1, 2, '20040710', 'O', '10')",
            "INSERT INTO Feuille (NumPatient, NumGroupe, NumDemande, DateDoc, EstModifiable, SuiteNumSemestre) VALUES "
            "(57, 2, 1, '20050110', 'O', '2')",
            "INSERT INTO Feuille (NumPatient, NumGroupe, NumDemande) VALUES (60, 1, 1)",
        };
        for (const char* l : lignes) db.execute(QString::fromUtf8(l));
        return db;
    }
};

TEST_F(Collections, FeuillesComeBackInQueryOrderSharingOneConnection) {
    Database db = feuilles();
    // The subquery keeps the highest request of each group: request 2 of group 1 (20040710) and
    // request 1 of group 2 (20050110). The dates are year-first texts, so descending text order is
    // also descending time and group 2 comes first. The condition relies on the alias F1, which
    // the query around it must give to the table.
    auto toutes = SelectFeuilles(
        QStringLiteral("NumPatient = 57 and NumDemande IN  (select max(NumDemande) from Feuille as F2 "
                       "where F2.NumPatient = F1.NumPatient and F2.NumGroupe = F1.NumGroupe) order by DateDoc desc"));
    // ASSERT leaves the test on a wrong size, before the indexing below could read past the end.
    ASSERT_EQ(toutes.size(), 2u);
    EXPECT_EQ(toutes[0].NumGroupe(), 2);
    EXPECT_EQ(toutes[1].NumDemande(), 2);
    EXPECT_EQ(toutes[0].DataObject(), toutes[1].DataObject());

    // A row whose texts are Null: empty texts, integers from the row.
    auto nulles = SelectFeuilles(QStringLiteral("NumPatient = 60"));
    ASSERT_EQ(nulles.size(), 1u);
    EXPECT_EQ(nulles[0].DateDoc(), QString());
    EXPECT_EQ(nulles[0].NumPatient(), 60);
    EXPECT_EQ(nulles[0].Id(), 4);

    // An update through the second object changes only its row.
    auto trois = SelectFeuilles(QStringLiteral("NumPatient = 57 order by Id"));
    ASSERT_EQ(trois.size(), 3u);
    // Row 1 already holds 'C' and this makes row 2 the second one, so the count of 2 below shows
    // that row 3 kept its 'O'.
    trois[1].EstModifiable(QStringLiteral("C"));
    testsupport::enScenario([&] { EXPECT_TRUE(trois[1].SQLUpdate()); });
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Feuille WHERE EstModifiable = 'C'")).toLong(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT EstModifiable FROM Feuille WHERE Id = 2")).toText(),
              QStringLiteral("C"));

    // No matching row gives an empty collection, not an error.
    EXPECT_TRUE(SelectFeuilles(QStringLiteral("NumPatient = 99")).empty());
}

TEST_F(Collections, SelectMaxNumbersFromNullAndReadsTextNumbersAsNumbers) {
    Database dep = feuilles();
    // Numbering reads the largest value inside the write transaction of its insert.
    dep.inWriteTransaction([&] {
        // SelectMax receives the file's name and not this handle, yet it has to work within the
        // transaction the handle opened. With no matching row the largest value is Null, which the
        // caller must treat as the start of a numbering.
        EXPECT_TRUE(SelectMax(QStringLiteral("depOrtho.mdb"), QStringLiteral("Feuille"), QStringLiteral("NumGroupe"),
                              QStringLiteral("NumPatient = 99"))
                        .isNull());
        EXPECT_EQ(SelectMax(QStringLiteral("depOrtho.mdb"), QStringLiteral("Feuille"), QStringLiteral("NumGroupe"),
                            QStringLiteral("NumPatient = 57"))
                      .toLong(),
                  2);
        EXPECT_EQ(SelectMax(QStringLiteral("depOrtho.mdb"), QStringLiteral("Feuille"), QStringLiteral("NumDemande"),
                            QStringLiteral("NumPatient = 57 and NumGroupe = 1"))
                      .toLong(),
                  2);
        // "9" and "10" as texts: the next semester must be 11, not 10 again.
        EXPECT_EQ(SelectMax(QStringLiteral("depOrtho.mdb"), QStringLiteral("Feuille"),
                            QStringLiteral("SuiteNumSemestre"), QStringLiteral("NumPatient = 57 and NumGroupe = 1"))
                      .toLong(),
                  10);
        // An empty condition covers the whole table. The values are C, O, O and Null: the Null is
        // ignored and O is the largest text, returned as text since it is no number.
        EXPECT_EQ(SelectMax(QStringLiteral("depOrtho.mdb"), QStringLiteral("Feuille"), QStringLiteral("EstModifiable"),
                            QString())
                      .toText(),
                  QStringLiteral("O"));
    });
    // Outside one: refused, as the write transaction's numbering is.
    const DbError e = erreur([] {
        SelectMax(QStringLiteral("depOrtho.mdb"), QStringLiteral("Feuille"), QStringLiteral("NumGroupe"),
                  QStringLiteral("NumPatient = 57"));
    });
    EXPECT_EQ(e.number(), DbError::TransactionMisuse);
    EXPECT_TRUE(e.description().contains(QStringLiteral("transaction")));
    EXPECT_TRUE(e.source().endsWith(QStringLiteral("\r\nSelectMax")));
}

TEST_F(Collections, FourWorkstationsNumberingAtOnceNeverShareANumber) {
    // Only the file matters here. The returned handle is dropped, and the result is read through a
    // new one once the workers have ended.
    feuilles();
    std::vector<std::unique_ptr<QProcess>> postes;
    for (int i = 0; i < 4; ++i) {
        postes.push_back(std::make_unique<QProcess>());
        // start() returns without waiting for the program to end, so the four workers overlap.
        // Each is told the folder and the count 100, which gives the 400 rows expected below.
        postes.back()->start(testsupport::programme(NUMBERING_WORKER),
                             {EtatChemins.CheminFichiers, QStringLiteral("100")});
    }
    for (auto& p : postes) {
        // The limit is in milliseconds, two minutes for each wait. ASSERT is needed because an
        // exit code means nothing before the process has ended.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    Database dep(fichier(QStringLiteral("depOrtho.mdb")));
    // None of these rows comes from feuilles(), which uses patients 57 and 60. With numbers
    // starting at 1, 400 rows, 400 distinct numbers and a maximum of 400 leave neither a duplicate
    // nor a gap.
    EXPECT_EQ(dep.scalar(QStringLiteral("SELECT count(*) FROM Feuille WHERE NumPatient = 58")).toLong(), 400);
    EXPECT_EQ(dep.scalar(QStringLiteral(
                             "SELECT count(*) FROM (SELECT DISTINCT NumGroupe FROM Feuille WHERE NumPatient = 58)"))
                  .toLong(),
              400);
    EXPECT_EQ(dep.scalar(QStringLiteral("SELECT max(NumGroupe) FROM Feuille WHERE NumPatient = 58")).toLong(), 400);
}

TEST_F(Collections, FailuresEndWithMySelectOrSelectMax) {
    DbError e = erreur([] { SelectFeuilles(QString()); });  // no depOrtho.mdb
    EXPECT_EQ(e.number(), DbError::FileNotFound);
    // The source reads from the inside out: the opener that failed, then on a new line the select
    // that called it.
    EXPECT_TRUE(e.source().endsWith(QStringLiteral(": clsDataAccess -> OpenConnectionAccess\r\nMySelect")));
    e = erreur(
        [] { SelectMax(QStringLiteral("depOrtho.mdb"), QStringLiteral("Feuille"), QStringLiteral("Id"), QString()); });
    EXPECT_TRUE(e.source().endsWith(QStringLiteral("\r\nSelectMax")));

    // A table lacking one of the class's columns fails as a whole.
    cree(QStringLiteral("Alarmes.mdb"), {tableDe(clsAlarme::definition(), true, {}, QStringLiteral("Description"))});
    Database(fichier(QStringLiteral("Alarmes.mdb")))
        .execute(QStringLiteral("INSERT INTO Alarme (NumPatient) VALUES (57)"));
    e = erreur([] { common::SelectAlarmes(QString()); });
    EXPECT_TRUE(e.source().endsWith(QStringLiteral("\r\nMySelect")));
}

TEST_F(Collections, PraticiensAndAlarmesByCondition) {
    // The key gets a unique index and no counter, so the inserts supply the codes themselves.
    // CheminCamera is unknown to the class, and the select has to work although the table is wider
    // than the class.
    Database param =
        cree(QStringLiteral("Param.MDB"),
             {tableDe(clsPraticien::definition(), false, {FieldDef(QStringLiteral("CheminCamera"), JetType::Text)})});
    param.execute(QStringLiteral("INSERT INTO Praticien (codeprat, Nom, Word) VALUES ('01', 'Durand', True)"));
    param.execute(QStringLiteral("INSERT INTO Praticien (codeprat, Nom, NbLignesHisto) VALUES ('02', 'Petit', 13)"));
    auto prats = common::SelectPraticiens(QString());
    ASSERT_EQ(prats.size(), 2u);
    EXPECT_EQ(prats[0].CodePrat(), QStringLiteral("01"));
    EXPECT_TRUE(prats[0].Word());
    // A number left out of the insert reads as Null, whereas the yes/no column left out of the
    // second row reads as False.
    EXPECT_TRUE(prats[0].NbLignesHisto().isNull());
    EXPECT_FALSE(prats[1].Word());
    EXPECT_EQ(prats[1].NbLignesHisto().toLong(), 13);

    Database alarmes = cree(QStringLiteral("Alarmes.mdb"),
                            {tableDe(clsAlarme::definition(), true,
                                     {FieldDef(QStringLiteral("UniquementPourPatient"), JetType::Boolean)})});
    alarmes.execute(QStringLiteral(
        "INSERT INTO Alarme (NumPatient, Description) VALUES (57, 'Avez-vous créé la demande d''entente n°2 ?')"));
    alarmes.execute(QStringLiteral(
        "INSERT INTO Alarme (NumPatient, Description) VALUES (57, 'Avez-vous créé la demande d''entente n°12 ?')"));
    alarmes.execute(QStringLiteral(
        "INSERT INTO Alarme (NumPatient, Description) VALUES (58, 'Avez-vous créé la demande d''entente n°2 ?')"));
    // The pattern wants the 2 right after the degree sign, so the text with n°12 does not match,
    // and patient 58's identical text is excluded by the number. One row is left. The doubled
    // apostrophe is SQL's way to write a single one.
    auto trouvees = common::SelectAlarmes(
        QStringLiteral("clng(NumPatient) = 57 and Description LIKE 'Avez-vous créé la demande d''entente n°2%'"));
    ASSERT_EQ(trouvees.size(), 1u);
    testsupport::enScenario([&] { EXPECT_TRUE(trouvees[0].SQLDelete()); });
    EXPECT_EQ(alarmes.scalar(QStringLiteral("SELECT count(*) FROM Alarme")).toLong(), 2);
}

}  // namespace
