/*
 * Checks how the appointment book reads and upgrades its databases: the appointments of a period,
 * the configurations, the patient handed over by the main program, and the upgrade of an older
 * file. The tests put rows in through the fixture or plain SQL, call the reading function and
 * compare what comes back. The upgrade test first strips the newer fields from the file, then runs
 * the upgrade on it three times: to add them, to find nothing to do, and to be refused.
 */
#include "tests/appointments/CarnetFixture.h"
#include "platform/db/Faults.h"
#include "appointments/RendezVous.h"

#include "common/enregistrements/TableFields.h"
#include "tests/support/ContenuBrut.h"


namespace carnet = appointments::carnet;

namespace Bases = common::Bases;

using namespace carnet;
using carnettest::Carnet;
using platform::db::Database;

// The practitioner is compared as a number, so "01" and "1" both find practitioner 1. Both ends of
// the period count, and the rows come back by date and then by start time: MER1 at 08:00 precedes
// MER2 at 11:00 although it was added later.
TEST_F(Carnet, WeekLoadIsMondayToSundayByPractitionerValueAndChair) {
    ajoute("DIM", "12/01/2003", "09:00", "09:15");  // Sunday before: out
    ajoute("LUN", "13/01/2003", "09:00", "09:15");
    ajoute("MER2", "15/01/2003", "11:00", "11:15", 1, 0, false, QStringLiteral("  détartrage "));
    ajoute("MER1", "15/01/2003", "08:00", "08:30");
    ajoute("DIM2", "19/01/2003", "10:00", "10:15");
    ajoute("LUN2", "20/01/2003", "09:00", "09:15");          // next Monday: out
    ajoute("AUTRE", "14/01/2003", "09:00", "09:15", 2);      // another practitioner
    ajoute("CHAISE", "14/01/2003", "09:00", "09:15", 1, 3);  // another chair

    const auto v = LitRendezVous(QDate(2003, 1, 13), QDate(2003, 1, 19), QStringLiteral("01"), 0);
    std::vector<QString> noms;
    for (const auto& r : v) noms.push_back(r.Nom);
    EXPECT_EQ(noms, (std::vector<QString>{"LUN", "MER1", "MER2", "DIM2"}));
    EXPECT_EQ(v[1].HeureDebut, QTime(8, 0));
    EXPECT_EQ(v[1].HeureFin, QTime(8, 30));
    EXPECT_EQ(v[1].Date1, QDate(2003, 1, 15));
    EXPECT_EQ(v[1].Telephone, "");
    EXPECT_EQ(v[1].Description, "");
    EXPECT_EQ(v[2].Description, "  détartrage ");
    // No patient number must read as an empty optional, which callers can tell from a real number.
    EXPECT_FALSE(v[0].NumPatient.has_value());

    const auto chaise = LitRendezVous(QDate(2003, 1, 13), QDate(2003, 1, 19), QStringLiteral("1"), 3);
    ASSERT_EQ(chaise.size(), 1u);
    EXPECT_EQ(chaise[0].Nom, "CHAISE");
}

TEST_F(Carnet, FactoryConfigurationLoadsByNameOthersByPractitionerAndChair) {
    Configuration c;
    c.IntervalleMinutes = 42;
    // A failed load must return false and leave the caller's configuration as it was; 42 is a
    // value that no load in this test would set.
    EXPECT_FALSE(ChargeConfiguration(QStringLiteral("X"), 3, QStringLiteral("1"), c));
    EXPECT_EQ(c.IntervalleMinutes, 42);  // untouched
    // With -2 as the chair, the configuration is found by its name. With a real chair, as further
    // down, the name is ignored, and practitioner and chair decide.
    ASSERT_TRUE(ChargeConfiguration(QStringLiteral("Défaut"), -2, QStringLiteral("1"), c));
    EXPECT_EQ(c.NomConfig, "Défaut");
    EXPECT_EQ(c.IntervalleMinutes, 15);
    EXPECT_EQ(c.HeureMatinDebut, QTime(8, 0));
    EXPECT_EQ(c.HeureApresMidiFin, QTime(19, 0));
    EXPECT_EQ(c.JoursAffiches, (std::array<int, 7>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(c.JoursGrises[5], 2);

    Database db(Bases::CarnetRDV());
    db.execute(QStringLiteral(
        "insert into Config (NomConfig, DefaultConfig, NumPraticien, Fauteuil, Intervalle, "
        "HeureMatDebut, HeureMatFin, HeurePMDebut, HeurePMFin, NbJours, JourRepos, LunAffich, "
        "MarAffich, MerAffich, JeuAffich, VenAffich, SamAffich, DimAffich, LunGrise, MarGrise, "
        "MerGrise, JeuGrise, VenGrise, SamGrise, DimGrise) values ('Chaise 3', true, 1, 3, 20, "
        "'07:00:00', '12:00:00', '13:00:00', '18:00:00', 4, 0, 1, 2, 0, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    db.close();
    ASSERT_TRUE(ChargeConfiguration(QStringLiteral("n'importe"), 3, QStringLiteral("01"), c));
    EXPECT_EQ(c.IntervalleMinutes, 20);
    EXPECT_EQ(c.FauteuilEnCours, "3");
    // Wednesday, Saturday and Sunday are stored as 0, so they stay 0 at their own positions
    // instead of the later days moving up.
    EXPECT_EQ(c.JoursAffiches, (std::array<int, 7>{1, 2, 0, 4, 5, 0, 0}));
    const auto configs = LitConfigsPraticien(QStringLiteral("1"));
    // The factory configuration does not count among the practitioner's own.
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_TRUE(configs[0].DefaultConfig);
}

TEST_F(Carnet, HandOverRowZeroIsNoPatientAndLargeNumbersKeepTheirValue) {
    Passation p = LitPassation();
    EXPECT_FALSE(p.NumPatient.has_value());
    EXPECT_EQ(p.NumPraticien.value_or(""), "1");

    Database db(common::BasesPoste::PatientCarnetRDV());
    // 40000 lies above 32767, the largest signed 16-bit value; read at that width it would come
    // back as -25536.
    db.execute(QStringLiteral("update LePatient set NomPatient = 'MARTIN', PrenomPatient = 'Zoé', NumPatient = 40000"));
    db.execute(QStringLiteral("update LePraticien set NumPraticien = 4"));
    db.close();
    p = LitPassation();
    EXPECT_EQ(p.NumPatient, 40000);
    EXPECT_EQ(p.NomPatient, "MARTIN");
    EXPECT_EQ(p.NumPraticien.value_or(""), "4");
}

TEST_F(Carnet, UpgradeAddsAndBackFillsOnceAndRefusesAReadOnlyFile) {
    ajoute("ANCIEN", "15/01/2003", "09:00", "09:15");
    {
        // Make the file as an older version left it.
        Database db(Bases::CarnetRDV());
        // The index is dropped before the DateInv field itself.
        db.execute(QStringLiteral("drop index RDV_DateInv on RDV"));
        db.dropField(QStringLiteral("RDV"), QStringLiteral("DateInv"));
        db.dropField(QStringLiteral("RDV"), QStringLiteral("Fauteuil"));
        db.dropField(QStringLiteral("Config"), QStringLiteral("Fauteuil"));
        ASSERT_FALSE(db.field(QStringLiteral("RDV"), QStringLiteral("DateInv")).has_value());
        ASSERT_FALSE(db.field(QStringLiteral("Config"), QStringLiteral("Fauteuil")).has_value());
        db.close();
    }
    // An empty text means success. The appointment's date 15/01/2003 must be back-filled as
    // 20030115, a form that sorts in date order, and rows without a chair get chair 0.
    EXPECT_EQ(MetAJourCarnet(), "");
    Database db(Bases::CarnetRDV());
    EXPECT_EQ(db.scalar(QStringLiteral("select DateInv from RDV")).toText(), "20030115");
    EXPECT_EQ(db.scalar(QStringLiteral("select Fauteuil from RDV")).toLong(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Config where Fauteuil = 0")).toLong(), 1);
    db.close();
    // Raw file content is compared, so even a write that leaves all values equal would be noticed.
    const QByteArray avant = testsupport::contenuBrut(Bases::CarnetRDV());
    EXPECT_EQ(MetAJourCarnet(), "");  // a second start changes nothing
    EXPECT_EQ(testsupport::contenuBrut(Bases::CarnetRDV()), avant);

    {
        // The file refuses every change, as a read-only file does.
        Database base(Bases::CarnetRDV());
        platform::db::faults::readOnly(base, true);
        EXPECT_EQ(MetAJourCarnet(), "Erreur ajout de champ dans la base RDV");
    }
    EXPECT_EQ(testsupport::contenuBrut(Bases::CarnetRDV()), avant);
}
