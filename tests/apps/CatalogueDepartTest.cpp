// The installer's new practice holds the starter catalogue, its chart rules, the national key letters
// without values and practitioner 01 working with the word processor; the schema's bare practice does not,
// and an installation run again over an existing practice adds none of it.
#include "apps/installer/Installation.h"
#include "platform/db/Database.h"
#include "schema/StarterCatalogue.h"
#include "tests/support/Scenario.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using platform::db::Database;

const QString kFisoin = QStringLiteral("C:\\Molvex\\Fichiers\\Fisoin.mdb");
const QString kRegles = QStringLiteral("C:\\Molvex\\Fichiers\\paramplanbouche.mdb");
const QString kLettres = QStringLiteral("C:\\Molvex\\Fichiers\\CodeSecuSociale.mdb");
const QString kParam = QStringLiteral("C:\\Molvex\\Fichiers\\Param.mdb");
const QString kAvecWord = QStringLiteral("select count(*) from Praticien where codeprat = '01' and Word <> 0");

long long compte(const QString& base, const QString& sql) {
    Database db(base);
    const long long n = db.scalar(sql).toLong();
    db.close();
    return n;
}

TEST(CatalogueDepart, TheInstallersNewPracticeHoldsTheStarterCatalogueItsRulesAndTheKeyLetters) {
    testsupport::TempRoot root;
    installation::installe(schema::PracticeSetup{});
    const auto& actes = schema::starterActs();
    std::set<QString> codes;
    long long dessines = 0;
    for (const schema::StarterAct& a : actes) {
        EXPECT_TRUE(codes.insert(QString::fromUtf8(a.code)).second) << a.code;
        EXPECT_LE(QString::fromUtf8(a.label).size(), 30) << a.code;
        dessines += a.drawing != nullptr;
    }
    EXPECT_EQ(compte(kFisoin, QStringLiteral("select count(*) from fisoinparprat where numeroPraticien = 1 and "
                                             "Montant = '0' and complet2 <> ''")),
              static_cast<long long>(actes.size()));
    for (const char* table : {"Actes", "ActeInitialisation", "ActeTraitement"})
        EXPECT_EQ(compte(kRegles, QStringLiteral("select count(*) from %1 where NumPrat = '01'").arg(table)), dessines)
            << table;
    {
        Database db(kLettres);
        QStringList lettres;
        double valeurs = 0;
        db.forEachRow(QStringLiteral("select Code, Montant, MontantSaisi from CodesSS"), {},
                      [&](const platform::db::Row& r) {
                          lettres << r.text(0);
                          valeurs += r.value(1).toDouble() + r.value(2).toDouble();
                      });
        db.close();
        EXPECT_EQ(lettres.size(), 20);
        EXPECT_EQ(lettres.mid(0, schema::nationalKeyLetters().size()), schema::nationalKeyLetters());
        EXPECT_TRUE(lettres.contains(QStringLiteral("TO")));
        EXPECT_EQ(valeurs, 0.0) << "no value the practice has not set";
    }
    // His documents go to the word processor, not to an outside text program this system does not have.
    EXPECT_EQ(compte(kParam, kAvecWord), 1);

    // An existing practice is never touched: its emptied catalogue and rules stay empty.
    {
        Database db(kFisoin);
        testsupport::enScenario([&] { db.execute(QStringLiteral("delete from fisoinparprat")); });
        db.close();
        Database r(kRegles);
        testsupport::enScenario([&] { r.execute(QStringLiteral("delete from Actes")); });
        r.close();
        Database p(kParam);
        testsupport::enScenario([&] { p.execute(QStringLiteral("update Praticien set Word = 0")); });
        p.close();
    }
    installation::installe(schema::PracticeSetup{});
    EXPECT_EQ(compte(kFisoin, QStringLiteral("select count(*) from fisoinparprat")), 0);
    EXPECT_EQ(compte(kRegles, QStringLiteral("select count(*) from Actes")), 0);
    EXPECT_EQ(compte(kParam, kAvecWord), 0);
    Database::releaseAll();
}

TEST(CatalogueDepart, TheSchemasBarePracticeHasNone) {
    testsupport::TempRoot root;
    schema::createPractice(schema::PracticeSetup{});
    EXPECT_EQ(compte(kFisoin, QStringLiteral("select count(*) from fisoinparprat")), 0);
    EXPECT_EQ(compte(kRegles, QStringLiteral("select count(*) from ActeTraitement")), 0);
    EXPECT_EQ(compte(kParam, kAvecWord), 0);
    Database::releaseAll();
}

}  // namespace
