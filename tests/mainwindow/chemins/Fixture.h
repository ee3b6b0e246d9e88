/*
 * Gives each test a freshly installed practice and takes it down again, with windows and message
 * boxes answered by a script instead of a user. The constructor installs the services and the
 * registry as the current ones before it creates the practice. The destructor verifies the script,
 * closes the windows, then detaches both and releases the databases. The helpers read and empty
 * table Chemin directly, apart from the code under test.
 */
#pragma once
// A practice under a temporary root: program folder C:\Poste1, data root C:\Cabinet, and the
// scripted services and window registry of the test.
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/Modele.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

class CheminsTest : public ::testing::Test {
protected:
    CheminsTest() {
        services.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        platform::ui::setServices(&services);
        platform::ui::setForms(&registre);
        schema::PracticeSetup setup;
        setup.folders = {QStringLiteral("C:\\Poste1"), QStringLiteral("C:\\Cabinet")};
        testsupport::CreePratique(setup);
    }
    // The order matters: windows marked for deletion are destroyed by sendPostedEvents while the
    // services and the registry are still installed.
    ~CheminsTest() override {
        services.verify();
        registre.endProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ui::setForms(nullptr);
        platform::ui::setServices(nullptr);
        // These globals outlive the fixture, so they are emptied lest the next test start with
        // this one's folders.
        for (QString* g : {&common::EtatChemins.CheminProgramme, &common::EtatChemins.CheminDocuments,
                           &common::EtatChemins.CheminImpression, &common::EtatChemins.CheminFichiers,
                           &common::EtatChemins.CheminPlanBouche, &common::EtatChemins.CheminAlbum,
                           &common::EtatChemins.CheminXml, &common::EtatChemins.CheminDonnees})
            g->clear();
        platform::db::Database::releaseAll();
    }

    platform::db::Database chemins() { return platform::db::Database(QStringLiteral("C:\\CheminMolvex.mdb")); }
    // The rows of Chemin, "LeChemin|CheminBase" each.
    QStringList lignesChemin() {
        QStringList l;
        auto db = chemins();
        auto rs = db.openRecordset(QStringLiteral("select * from Chemin"));
        for (; !rs.eof(); rs.moveNext())
            l << rs.field(QStringLiteral("LeChemin")).toText() + QLatin1Char('|') +
                     rs.field(QStringLiteral("CheminBase")).toText();
        return l;
    }
    void videChemin() { chemins().execute(QStringLiteral("DELETE FROM Chemin")); }

    // Declared first, so it is built before the other members and destroyed after them.
    testsupport::TempRoot root;
    platform::ui::ScriptedServices services;
    platform::ui::FormRegistry registre;
};
