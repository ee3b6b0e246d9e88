/*
 * Gives the main-window tests their starting state and their tools: a named practitioner, a way to
 * store configurations, a way to hand over a patient, and screenshots. The helpers write straight
 * to the databases, so what the window has to find at its start must be written before a test gets
 * it from the registry. Sizing the window is part of taking a screenshot, and some layout checks
 * depend on it.
 */
#pragma once
// The appointment book's main window on a new practice: practitioner 01 DURAND Anne, the block
// pictures installed, helpers for configurations and the hand-over rows, screenshots on request
// (MOLVEX_CAPTURES).
#include "CarnetFixture.h"
#include "appointments/FrmEntree.h"
#include "appointments/ImagesBlocs.h"
#include "platform/db/Database.h"
#include "tests/support/Scenario.h"

#include <QCoreApplication>
#include <QDir>

namespace carnettest {

using platform::db::Database;
using namespace platform::ui;

class Fenetre : public Carnet {
protected:
    void SetUp() override {
        Carnet::SetUp();
        appointments::carnet::EcritImagesBlocs(QStringLiteral("C:\\Molvex"));
        Database p(common::Bases::Param());
        testsupport::enScenario(
            [&] { p.execute(QStringLiteral("update Praticien set Nom = 'DURAND', Prenom = 'Anne'")); });
        p.close();
    }
    // Days run from Monday to Sunday, 0 hiding one. The afternoon ends at 18:00, an hour before
    // the factory end, so the number of rows tells which configuration was used: 42 here at 15
    // minutes against 46.
    static void config(const QString& nom, int praticien, int fauteuil, bool defaut, int intervalle,
                       std::array<int, 7> jours = {1, 2, 3, 4, 5, 6, 0}) {
        Database db(common::Bases::CarnetRDV());
        platform::db::Params v = {nom,        defaut,
                                  praticien,  fauteuil,
                                  intervalle, "08:00:00",
                                  "12:00:00", "14:00:00",
                                  "18:00:00", int(std::count_if(jours.begin(), jours.end(), [](int j) { return j; })),
                                  0};
        for (int j : jours) v.push_back(j);
        // No day is greyed: the last seven columns take 0, which completes the 25 values.
        for (int i = 0; i < 7; ++i) v.push_back(0);
        db.execute(
            QStringLiteral("insert into Config (NomConfig, DefaultConfig, NumPraticien, Fauteuil, Intervalle, "
                           "HeureMatDebut, HeureMatFin, HeurePMDebut, HeurePMFin, NbJours, JourRepos, LunAffich, "
                           "MarAffich, MerAffich, JeuAffich, VenAffich, SamAffich, DimAffich, LunGrise, MarGrise, "
                           "MerGrise, JeuGrise, VenGrise, SamGrise, DimGrise) values "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            v);
        db.close();
    }
    // Updates and does not insert, so it relies on the rows that LePatient and LePraticien already
    // hold. A patient number of 0 stands for nobody handed over.
    static void passe(const QString& nom, qint64 num, int praticien) {
        Database db(common::BasesPoste::PatientCarnetRDV());
        db.execute(QStringLiteral("update LePatient set NomPatient = ?, PrenomPatient = 'Zoé', NumPatient = ?"),
                   {nom, num});
        db.execute(QStringLiteral("update LePraticien set NumPraticien = ?"), {praticien});
        db.close();
    }
    void capture(appointments::FrmEntree& f, const QString& nom, int largeur, int hauteur) {
        // Back to the normal state first, because a maximised window would not take the size asked
        // for.
        f.setWindowState(0);
        f.resize(largeur, hauteur);
        f.show();
        // Showing, resizing and processing the events happen whether or not screenshots are
        // wanted. Tests that measure the window right after this call need the layout settled.
        QCoreApplication::processEvents();
        const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES");
        if (!dossier.isEmpty()) {
            QDir().mkpath(dossier);
            // The size is part of the name, so one view taken at two sizes gives two files, such
            // as semaine-1024x768.png and semaine-800x600.png.
            f.grab().save(dossier + QStringLiteral("/%1-%2x%3.png").arg(nom).arg(largeur).arg(hauteur));
        }
    }
    // A dialog as shown, saved under MOLVEX_CAPTURES.
    static void captureBoite(QWidget& w, const QString& nom) {
        const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES");
        if (dossier.isEmpty()) return;
        QDir().mkpath(dossier);
        w.grab().save(dossier + QStringLiteral("/%1.png").arg(nom));
    }
    FormRegistry registre;
};

}  // namespace carnettest
