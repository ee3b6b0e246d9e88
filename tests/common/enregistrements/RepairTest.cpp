// The patient-file repair when a row cannot be saved part-way through the walk.
#include "tests/common/enregistrements/Fixture.h"
#include "platform/db/Faults.h"

#include "common/donnees/PatientRepair.h"
#include "common/enregistrements/clsTabPat.h"


using common::clsTabPat;
using platform::db::DbError;

using namespace recordstest;

TEST_F(Practice, VerifiePatientsKeepsEveryRowCorrectedBeforeARowThatCannotBeSaved) {
    Database db = cree(QStringLiteral("Patient.mdb"), {tableDe(clsTabPat::definition(), true)});
    std::vector<platform::db::Params> lignes;
    for (int i = 1; i <= 700; ++i) lignes.push_back({Variant(QStringLiteral("PATIENT %1").arg(i))});
    db.executeMany(QStringLiteral("INSERT INTO TabPat (Nom) VALUES (?)"), lignes);
    // Patient 620 is refused by the file (as a row locked or damaged would be), in the second group of 500.
    platform::db::faults::plant(db, {QStringLiteral("TabPat"), platform::db::faults::Write::Update, QStringLiteral("Cptid"),
                                     620, 0, QStringLiteral("fiche refusée")});

    const DbError e = erreur([] { common::VerifiePatients(); });
    EXPECT_TRUE(e.description().contains(QStringLiteral("la fiche patient n° 620"))) << e.description().toStdString();
    EXPECT_TRUE(services.boites.empty());  // no success message

    const auto compte = [&](const char* condition) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM TabPat WHERE %1").arg(QString::fromUtf8(condition)))
            .toLong();
    };
    EXPECT_EQ(compte("Cptid < 620 AND Prenom = ' ' AND MontantHis = 0"), 619);  // both groups kept
    EXPECT_EQ(compte("Cptid >= 620 AND Prenom IS NULL"), 81);                   // not reached
    EXPECT_FALSE(db.inTransaction());

    // Once the row can be saved again, a second run finishes the file.
    platform::db::faults::lift(db, QStringLiteral("TabPat"));
    common::VerifiePatients();
    EXPECT_EQ(compte("Prenom IS NULL"), 0);
    EXPECT_EQ(services.boites.size(), 1u);
}
