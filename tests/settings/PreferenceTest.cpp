// The preferences window: loading one practitioner's options, storing them on "&Ok", nothing
// stored on "&Annuler".
#include "settings/preference.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/donnees/Preferences.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

using common::EtatChemins;
using common::NbPreferences;
using settings::preference;

using namespace platform::ui;
using platform::db::Database;
using platform::db::FieldDef;
using platform::db::JetType;
using platform::db::TableDef;

namespace {

// Minimal main window for the fixture to install in common::FenetrePrincipale. lienText3 hands out
// a reference to its own member, so the object must outlive the code that holds that reference.
class Principale : public common::FenetrePrincipaleInterface {
public:
    common::LienDde& lienText3() override { return lien; }
    common::LienDde lien;
};

// Builds a Preference table in a temporary root and installs the global services, form registry,
// paths and session that the window relies on. Since these are globals, the destructor has to undo
// each of them.
class PreferenceWindow : public ::testing::Test {
protected:
    PreferenceWindow() {
        services.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        setServices(&services);
        setForms(&registre);
        EtatChemins.CheminFichiers = QStringLiteral("C:\\Cabinet\\Fichiers");
        // serveur() can be null, and then the path is used without being served.
        if (root.serveur()) root.serveur()->sert(EtatChemins.CheminFichiers);
        common::FenetrePrincipale = &principale;
        common::sessionModifiable().codePraticien = QStringLiteral("02");
        TableDef t;
        t.name = QStringLiteral("Preference");
        t.fields = {FieldDef(QStringLiteral("numero"), JetType::Long),
                    FieldDef(QStringLiteral("Libelle"), JetType::Text)};
        // One yes/no column per practitioner, P1 to P20, and one row per option. The inserts below
        // name only P2, so no other practitioner has an option set to yes.
        for (int n = 1; n <= 20; ++n) t.fields.push_back(FieldDef(QStringLiteral("P%1").arg(n), JetType::Boolean));
        db = Database(EtatChemins.CheminFichiers + QStringLiteral("\\FiPreference.mdb"), Database::OpenMode::Create);
        db.createTable(t);
        // Practitioner 02 (column P2): options 3, 13 and 22 set.
        for (int k = 1; k <= NbPreferences; ++k)
            db.execute(QStringLiteral("INSERT INTO Preference (numero, P2) VALUES (%1, %2)")
                           .arg(k)
                           .arg(k == 3 || k == 13 || k == 22 ? 1 : 0));
    }
    ~PreferenceWindow() override {
        // Resetting the session keeps practitioner 02 from leaking into the next test.
        common::sessionModifiable() = common::Session{};
        services.verify();
        registre.endProgram();
        // Deferred deletions are delivered here, while the registry and services are still
        // installed, because no event loop runs to do it later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setForms(nullptr);
        setServices(nullptr);
        common::FenetrePrincipale = nullptr;
        EtatChemins.CheminFichiers.clear();
        db.close();
        Database::releaseAll();
    }
    // Reads the stored option rather than the box, so it still works once the window is unloaded.
    bool option(int k, const QString& code) { return common::LitOptionPreference(k, code); }

    // Declared first, so it is destroyed last, after the database and the registry.
    testsupport::TempRoot root;
    ScriptedServices services;
    FormRegistry registre;
    Principale principale;
    Database db;
};

TEST_F(PreferenceWindow, OkStoresTheBoxesOfTheShownPractitioner) {
    preference& f = form<preference>();
    EXPECT_EQ(f.caption(), QStringLiteral("Préférences"));
    ASSERT_EQ(f.CliCmDPreference.count(), NbPreferences);
    EXPECT_FALSE(f.CliCmDPreference(13)->enabled());
    EXPECT_EQ(f.legende(12)->caption(), QStringLiteral("&Option Tiers Payant ?"));

    f.CPPref->setCaption(QStringLiteral("02"));
    settings::PreparePreferences();
    for (int k = 1; k <= NbPreferences; ++k)
        EXPECT_EQ(f.CliCmDPreference(k)->value(), k == 3 || k == 13 || k == 22 ? 1 : 0) << k;

    // Starting from 3, 13 and 22, this clears 3 and sets 4, so 4, 13 and 22 should be stored.
    f.CliCmDPreference(3)->setValue(0);
    f.CliCmDPreference(4)->setValue(1);
    f.CliCmDPreference(15)->setValue(2);  // greyed: stored as no
    // Setting the button's value acts as a click, which stores the boxes and unloads the window. f
    // must not be used afterwards.
    f.CmdPreference->setValue(true);
    EXPECT_FALSE(registre.isLoaded<preference>());
    for (int k = 1; k <= NbPreferences; ++k) {
        EXPECT_EQ(option(k, QStringLiteral("02")), k == 4 || k == 13 || k == 22) << k;
        // Catches a write that lands in another practitioner's column.
        EXPECT_FALSE(option(k, QStringLiteral("01")));
    }
}

TEST_F(PreferenceWindow, CancelStoresNothing) {
    preference& f = form<preference>();
    f.CPPref->setCaption(QStringLiteral("02"));
    settings::PreparePreferences();
    // Option 1 starts as no, so reading yes after the cancel would reveal a write.
    f.CliCmDPreference(1)->setValue(1);
    f.CmdAnnuler->setValue(true);
    EXPECT_FALSE(registre.isLoaded<preference>());
    EXPECT_FALSE(option(1, QStringLiteral("02")));
}

}  // namespace
