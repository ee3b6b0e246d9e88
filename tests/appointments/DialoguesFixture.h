/*
 * Prepares the state that tests of the book's dialogs start from: the common databases, the block
 * pictures, a named practitioner, one default configuration and a form registry installed for the
 * program. Set-up writes the rows first and installs the registry last; tear-down ends the
 * program's forms, uninstalls the registry and then lets the base fixture clean up. Tests reach
 * the main window through the registry and may add configurations or save screenshots.
 */
#pragma once
// The book started on a new practice (practitioner 1, DURAND Anne, a configuration of chair 0:
// 15 minutes, 08:00-12:00 and 14:00-19:00, Monday to Saturday), its windows in a registry of the test.
#include "CarnetFixture.h"
#include "appointments/FrmEntree.h"
#include "appointments/ImagesBlocs.h"
#include "platform/db/Database.h"
#include "platform/ui/FormRegistry.h"
#include "tests/support/Scenario.h"

#include <QDir>

namespace carnettest {

// Owns the registry that the program uses during a test, so the pointer installed in SetUp must
// not outlive this object.
class DialoguesCarnet : public Carnet {
protected:
    void SetUp() override {
        Carnet::SetUp();
        appointments::carnet::EcritImagesBlocs(QStringLiteral("C:\\Molvex"));
        platform::db::Database p(common::Bases::Param());
        testsupport::enScenario(
            [&] { p.execute(QStringLiteral("update Praticien set Nom = 'DURAND', Prenom = 'Anne'")); });
        p.close();
        config(QStringLiteral("Cabinet"), 1, 0, true, 15);
        platform::ui::setForms(&registre);
    }
    // The order is the reverse of SetUp: the forms end while the registry is still installed and
    // the databases still stand, and the base fixture goes last.
    void TearDown() override {
        registre.endProgram(0);
        platform::ui::setForms(nullptr);
        Carnet::TearDown();
    }
    appointments::FrmEntree& entree() { return registre.get<appointments::FrmEntree>(); }

    // Both arrays run from Monday to Sunday. In jours a non-zero entry shows the day and 0 hides
    // it; the default shows six days, so NbJours is stored as 6.
    static void config(const QString& nom, int praticien, int fauteuil, bool defaut, int intervalle,
                       std::array<int, 7> grises = {0, 0, 0, 0, 0, 0, 0},
                       std::array<int, 7> jours = {1, 2, 3, 4, 5, 6, 0}) {
        platform::db::Database db(common::Bases::CarnetRDV());
        platform::db::Params v = {nom,        defaut,
                                  praticien,  fauteuil,
                                  intervalle, "08:00:00",
                                  "12:00:00", "14:00:00",
                                  "19:00:00", int(std::count_if(jours.begin(), jours.end(), [](int j) { return j; })),
                                  0};
        // The values are bound by position: eleven fixed ones, then seven shown days, then seven
        // greyed days, 25 for the 25 columns. Swapping the two loops would still run but would
        // store the wrong flags.
        for (int j : jours) v.push_back(j);
        for (int g : grises) v.push_back(g);
        db.execute(
            QStringLiteral("insert into Config (NomConfig, DefaultConfig, NumPraticien, Fauteuil, Intervalle, "
                           "HeureMatDebut, HeureMatFin, HeurePMDebut, HeurePMFin, NbJours, JourRepos, LunAffich, "
                           "MarAffich, MerAffich, JeuAffich, VenAffich, SamAffich, DimAffich, LunGrise, MarGrise, "
                           "MerGrise, JeuGrise, VenGrise, SamGrise, DimGrise) values "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            v);
        db.close();
    }

public:
    // A window grabbed to MOLVEX_CAPTURES (when set) as "<name>.png".
    static void capture(QWidget& w, const QString& nom) {
        const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES");
        // Without the variable nothing is grabbed and no folder is created, so ordinary runs leave
        // no files behind.
        if (dossier.isEmpty()) return;
        QDir().mkpath(dossier);
        w.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
    }

protected:
    platform::ui::FormRegistry registre;
};

}  // namespace carnettest
