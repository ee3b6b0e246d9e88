#pragma once
// A new practice on a fresh root, scripted boxes and a clock on Wednesday 15 January 2003 at 10:01.
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/Modele.h"
#include "tests/support/Scenario.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace carnettest {

class Services final : public platform::ui::ScriptedServices {
public:
    Services() {
        setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        setNow(QDateTime(QDate(2003, 1, 15), QTime(10, 1, 0)));
        platform::ui::setServices(this);
    }
    ~Services() override {
        verify();
        platform::ui::setServices(nullptr);
    }
};

class Carnet : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::CreePratique(schema::PracticeSetup{});
        common::EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
        common::EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
        common::EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
        // The tests set the configurations they need; the one a new practice ships for practitioner
        // 01 stays only where a test asks for the practice as it is delivered.
        if (!configLivree) {
            platform::db::Database db(common::Bases::CarnetRDV());
            testsupport::enScenario([&] { db.execute(QStringLiteral("delete from Config where NumPraticien <> 0")); });
            db.close();
        }
    }
    void TearDown() override { platform::db::Database::releaseAll(); }

    // One appointment (date "dd/mm/yyyy", times "hh:mm").
    static void ajoute(const QString& nom, const QString& date, const QString& debut, const QString& fin,
                       const platform::Variant& praticien = 1, int fauteuil = 0, bool present = false,
                       const platform::Variant& description = platform::Variant::null(),
                       const platform::Variant& numPatient = 0) {
        platform::db::Database db(common::Bases::CarnetRDV());
        db.execute(
            QStringLiteral("insert into RDV (Nom, Prenom, Telephone, Description, NumPatient, Date1, HeureDebut, "
                           "HeureFin, NumPraticien, Professionnel, Present, Fauteuil, DateInv) "
                           "values (?, ?, null, ?, ?, ?, ?, ?, ?, true, ?, ?, ?)"),
            {nom, QStringLiteral("Léa"), description, numPatient, date, debut + QStringLiteral(":00"),
             fin + QStringLiteral(":00"), praticien, present, fauteuil,
             date.mid(6, 4) + date.mid(3, 2) + date.left(2)});
        db.close();
    }

    bool configLivree = false;  // keep the configurations the new practice ships
    testsupport::TempRoot root;
    Services services;
};

}  // namespace carnettest
