// The database layer's check of writes of the tables windows show (platform/db/WriteCheck.h), over a new
// practice: whatever builds the statement and wherever it is run, an UPDATE or DELETE of a shown table is
// refused outside a comparison of the row as read (common/donnees/LigneLue.h) or a declaration of why none
// is needed; the refusal says the table, the statement and what to do, and nothing is written.
#include "common/donnees/Bases.h"
#include "common/donnees/LigneLue.h"
#include "platform/core/Trace.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteCheck.h"
#include "schema/Schema.h"
#include "tests/support/PracticeTest.h"

#include <functional>

namespace {

using common::EtatLigneLue;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::NoComparisonNeeded;
using platform::db::Recordset;
using platform::db::WriteWithoutComparison;

// A rename as a careless save would write it: the statement put together piece by piece, run outside
// any comparison.
void renommeSansComparer(Database& db, long long cptid, const QString& nom) {
    QString sql = QStringLiteral("upd");
    sql += QStringLiteral("ate TabPat");
    sql.append(QStringLiteral(" set Nom = ? where "));
    sql = sql + QStringLiteral("Cptid = ?");
    db.execute(sql, {Variant(nom), Variant(cptid)});
}

class EcrituresComparees : public testsupport::PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        Database patients(common::Bases::Patient());
        patients.execute(QStringLiteral("insert into TabPat (Nom, Prenom) values ('DUPONT', 'Jean')"));
        cptid = patients.lastInsertRowId();
        Database actes(common::Bases::Actes());
        actes.execute(
            QStringLiteral("insert into Actes (NumPatient, Libellé, MontantEuros) values (?, 'Détartrage', '30')"),
            {Variant(cptid)});
        numActe = actes.lastInsertRowId();
        platform::db::takeRefusedWrites();
    }
    QString nom() {
        return Database(common::Bases::Patient())
            .scalar(QStringLiteral("select Nom from TabPat where Cptid = ?"), {Variant(cptid)})
            .toText();
    }
    // The refusal of `ecrit`, or an empty text when it went through.
    static QString refus(const std::function<void()>& ecrit) {
        try {
            ecrit();
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), DbError::InvalidOperation);
            const QStringList notees = platform::db::takeRefusedWrites();
            EXPECT_EQ(notees.size(), 1);
            return e.description();
        }
        EXPECT_TRUE(platform::db::takeRefusedWrites().isEmpty());
        return QString();
    }
    long long cptid = 0;
    long long numActe = 0;
};

TEST_F(EcrituresComparees, AnUpdateBuiltPieceByPieceInATestIsRefusedWithWhatToDoAndWritesNothing) {
    Database db(common::Bases::Patient());
    const QString r = refus([&] { renommeSansComparer(db, cptid, QStringLiteral("MARTIN")); });
    EXPECT_TRUE(r.contains(QStringLiteral("UPDATE de la table « TabPat » (Patient.mdb)"))) << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("VerifieLigneLue"))) << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("WriteWithoutComparison"))) << r.toStdString();
    EXPECT_EQ(nom(), "DUPONT");
}

// Every way the layer writes rows back, each outside any scope, then inside a comparison of the row
// of its table as read, in the comparison's transaction.
TEST_F(EcrituresComparees, EveryWayOfWritingBackIsRefusedOutsideAComparisonAndLetThroughInsideIt) {
    const struct {
        const char* cas;
        QString base, table;
        const char* refus;  // the statement the refusal names
        std::function<void(Database&, long long)> ecrit;
    } cas[] = {
        {"execute", common::Bases::Patient(), QStringLiteral("TabPat"), "UPDATE",
         [](Database& db, long long n) {
             db.execute(QStringLiteral("update TabPat set Prenom = 'Paul' where Cptid = ?"), {Variant(n)});
         }},
        {"executeMany", common::Bases::Patient(), QStringLiteral("TabPat"), "UPDATE",
         [](Database& db, long long n) {
             db.executeMany(QStringLiteral("update TabPat set Prenom = ? where Cptid = ?"),
                            {{Variant(QStringLiteral("Luc")), Variant(n)}});
         }},
        {"a recordset's edit", common::Bases::Patient(), QStringLiteral("TabPat"), "Recordset.Update",
         [](Database& db, long long n) {
             Recordset rs = db.openRecordset(QStringLiteral("select * from TabPat where Cptid = ?"), {Variant(n)});
             static int fois = 0;  // a value of its own each time: a field set back as read writes nothing
             rs.edit();
             rs.setField(QStringLiteral("Prenom"), Variant(QStringLiteral("Marc %1").arg(++fois)));
             rs.update();
         }},
        {"a saved action query run by name", common::Bases::Actes(), QStringLiteral("Actes"), "UPDATE",
         [](Database& db, long long) { db.runQuery(QStringLiteral("RequeteMAJActe")); }},
        {"an edit through the twin", common::Bases::Actes(), QStringLiteral("Actes"), "UPDATE",
         [](Database& db, long long n) {
             db.editThroughTwin(n,
                                {QStringLiteral("Requetetransferrequeteactes1"), QStringLiteral("Actes1"),
                                 QStringLiteral("NumActe"), QStringLiteral("RequeteMAJActe")},
                                [](Recordset& twin) {
                                    twin.setField(QStringLiteral("Libellé"), Variant(QStringLiteral("Couronne")));
                                });
         }},
        {"a deletion through a join", common::Bases::Actes(), QStringLiteral("Actes"), "DELETE",
         [](Database& db, long long n) {
             db.execute(QStringLiteral("delete Actes.* from Actes inner join TEST on Actes.NumActe = TEST.NumPatient "
                                       "where Actes.NumActe = ?"),
                        {Variant(n + 1000)});  // finds nothing: the statement alone is checked
         }},
        {"a recordset's deletion", common::Bases::Actes(), QStringLiteral("Actes"), "Recordset.Delete",
         [](Database& db, long long n) {
             Recordset rs = db.openRecordset(QStringLiteral("select * from Actes where NumActe = ?"), {Variant(n)});
             rs.deleteRow();
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const long long cle = c.table == QLatin1String("TabPat") ? cptid : numActe;
        Database db(c.base);
        const QString r = refus([&] { db.inWriteTransaction([&] { c.ecrit(db, cle); }); });
        EXPECT_TRUE(r.contains(QStringLiteral("%1 de la table « %2 »").arg(QString::fromLatin1(c.refus), c.table)))
            << r.toStdString();
        // The row compared as read, in the write's transaction: the write goes through; the transaction
        // over, the same write is refused again.
        const QString cleNom = c.table == QLatin1String("TabPat") ? QStringLiteral("Cptid") : QStringLiteral("NumActe");
        const QStringList colonnes{c.table == QLatin1String("TabPat") ? QStringLiteral("Nom")
                                                                      : QStringLiteral("Libellé")};
        const auto lue = common::LitLigneLue(db, c.table, cleNom, Variant(cle), colonnes);
        ASSERT_TRUE(lue);
        EXPECT_EQ(refus([&] {
                      db.inWriteTransaction([&] {
                          ASSERT_EQ(common::VerifieLigneLue(db, c.table, cleNom, Variant(cle), colonnes, *lue),
                                    EtatLigneLue::LigneInchangee);
                          c.ecrit(db, cle);
                      });
                  }),
                  QString());
        if (QString::fromLatin1(c.refus) != QLatin1String("Recordset.Delete"))  // the row is gone
            EXPECT_FALSE(refus([&] { db.inWriteTransaction([&] { c.ecrit(db, cle); }); }).isEmpty());
    }
}

TEST_F(EcrituresComparees, AComparisonOpensTheWriteOfItsOwnTableOnlyAndOnlyWhenTheRowIsAsRead) {
    Database db(common::Bases::Patient());
    db.createTableIfMissing(*schema::findDatabase(QStringLiteral("Patient.mdb"))->table(QStringLiteral("MajFaites")));
    const QStringList colonnes{QStringLiteral("Nom")};
    const auto lue =
        common::LitLigneLue(db, QStringLiteral("TabPat"), QStringLiteral("Cptid"), Variant(cptid), colonnes);
    ASSERT_TRUE(lue);
    // Another table of the same database, compared nothing: refused inside the comparison's transaction.
    const QString autre = refus([&] {
        db.inWriteTransaction([&] {
            ASSERT_EQ(common::VerifieLigneLue(db, QStringLiteral("TabPat"), QStringLiteral("Cptid"), Variant(cptid),
                                              colonnes, *lue),
                      EtatLigneLue::LigneInchangee);
            db.execute(QStringLiteral("delete from MajFaites"));
        });
    });
    EXPECT_TRUE(autre.contains(QStringLiteral("DELETE de la table « MajFaites »"))) << autre.toStdString();
    // Changed on another workstation: the comparison says so and opens nothing.
    {
        const WriteWithoutComparison autrePoste(NoComparisonNeeded::TestScenario);
        db.execute(QStringLiteral("update TabPat set Nom = 'DURAND' where Cptid = ?"), {Variant(cptid)});
    }
    EXPECT_FALSE(refus([&] {
                     db.inWriteTransaction([&] {
                         EXPECT_EQ(common::VerifieLigneLue(db, QStringLiteral("TabPat"), QStringLiteral("Cptid"),
                                                           Variant(cptid), colonnes, *lue),
                                   EtatLigneLue::LigneChangeeAilleurs);
                         renommeSansComparer(db, cptid, QStringLiteral("MARTIN"));
                     });
                 }).isEmpty());
    EXPECT_EQ(nom(), "DURAND");
    // A set of values compared as a whole opens every table of its database.
    EXPECT_EQ(refus([&] {
                  db.inWriteTransaction([&] {
                      ASSERT_EQ(common::VerifieValeursLues(db, nom(), QStringLiteral("DURAND")),
                                EtatLigneLue::LigneInchangee);
                      renommeSansComparer(db, cptid, QStringLiteral("MARTIN"));
                  });
              }),
              QString());
    EXPECT_EQ(nom(), "MARTIN");
}

TEST_F(EcrituresComparees, ADeclarationCoversItsTablesAndTheStatementsItsReasonAllowsWhileItLasts) {
    Database actes(common::Bases::Actes());
    const QString update = QStringLiteral("update Actes set Libellé = 'x' where NumActe = ?");
    const QString suppression = QStringLiteral("delete from Actes where NumActe = ?");
    {
        const WriteWithoutComparison parCompteur(NoComparisonNeeded::CounterKey, {QStringLiteral("Actes")});
        // A counter key deletes; it writes nothing back.
        const QString r = refus([&] { actes.execute(update, {Variant(numActe)}); });
        EXPECT_TRUE(r.contains(QStringLiteral("UPDATE de la table « Actes »"))) << r.toStdString();
        // Another table than the one declared.
        EXPECT_FALSE(refus([&] {
                         Database(common::Bases::Patient())
                             .execute(QStringLiteral("delete from TabPat where Cptid = ?"), {Variant(cptid)});
                     }).isEmpty());
        EXPECT_EQ(refus([&] { actes.execute(suppression, {Variant(numActe)}); }), QString());
    }
    // The declaration's block over: refused again.
    EXPECT_FALSE(refus([&] { actes.execute(suppression, {Variant(numActe)}); }).isEmpty());
    // Only a test's own statements go without naming their tables.
    EXPECT_THROW(WriteWithoutComparison(NoComparisonNeeded::Predicate), DbError);
}

TEST_F(EcrituresComparees, WhatNoWindowShowsNeedsNoScope) {
    // The layer's protocol tables, a workstation's own file, an insert.
    EXPECT_FALSE(schema::shownTable(QStringLiteral("Actes.mdb"), QStringLiteral("TEST")));
    EXPECT_FALSE(schema::shownTable(QStringLiteral("Actes.mdb"), QStringLiteral("Actes1")));
    EXPECT_FALSE(schema::shownTable(QStringLiteral("PatientCarnetRDV.mdb"), QStringLiteral("LePatient")));
    EXPECT_TRUE(schema::shownTable(QStringLiteral("patient.MDB"), QStringLiteral("tabpat")));
    EXPECT_EQ(
        refus([&] {
            Database(common::Bases::Actes()).execute(QStringLiteral("update TEST set NumPatient = 3"));
            Database(common::Bases::Patient()).execute(QStringLiteral("insert into TabPat (Nom) values ('NOUVEAU')"));
        }),
        QString());
}

// The programs trace what the test build refuses, once for a table and a statement, and write on.
TEST_F(EcrituresComparees, TheProgramsTraceARefusedWriteOnceAndWriteIt) {
    QStringList traces;
    platform::setTrace([&](const QString& t) { traces << t; });
    platform::db::setWriteCheck(platform::db::WriteCheckMode::Trace, &schema::shownTable);
    struct Remet {
        ~Remet() {
            platform::db::setWriteCheck(platform::db::WriteCheckMode::Refuse, &schema::shownTable);
            platform::setTrace(nullptr);
        }
    } remet;
    Database db(common::Bases::Patient());
    renommeSansComparer(db, cptid, QStringLiteral("MARTIN"));
    renommeSansComparer(db, cptid, QStringLiteral("DURAND"));
    EXPECT_EQ(nom(), "DURAND");
    ASSERT_EQ(traces.size(), 1);
    EXPECT_TRUE(traces[0].contains(QStringLiteral("UPDATE de la table « TabPat »")));
    EXPECT_TRUE(platform::db::takeRefusedWrites().isEmpty());
}

}  // namespace
