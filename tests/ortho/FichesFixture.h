/*
 * Sets up a practice before each test and lets the test act inside a window that blocks its
 * caller. SetUp stores a patient and makes it current, which has to happen before a window is
 * opened. An opener first queues the test's script for the named window and then opens it, so the
 * script runs while the window is up. The readers query the database afresh by that patient's
 * number and so show what was really saved, not what a window holds.
 */
#pragma once
// An orthodontic practice with one current patient, Lebrun Anne, for the clinical examination and the
// annex record; helpers that open their windows and read the stored rows.
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "ortho/ExamClinique.h"
#include "ortho/FichePatientAnnexe.h"
#include "ortho/FichesOrtho.h"
#include "ortho/OuvreFiches.h"
#include "platform/db/Database.h"
#include "tests/support/Construction.h"
#include "tests/support/Lignes.h"
#include "tests/support/PracticeTest.h"

#include <functional>

namespace orthotest {

inline const QString Succes = QStringLiteral("Enregistrement réalisé avec succès.");

class FichesOrtho : public testsupport::WindowPracticeTest<> {
protected:
    long long patient = 0;

    void SetUp() override {
        WindowPracticeTest::SetUp();
        common::EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
        testsupport::LignePatient p;
        p.nom = QStringLiteral("Lebrun");
        p.prenom = QStringLiteral("Anne");
        patient = testsupport::ajoutePatient(p);
        testsupport::RendPatientCourant(patient);
    }

    // The script is copied into the queued handler. The cast relies on the name given beside it:
    // it must be the window that the next call opens.
    void examen(std::function<void(ortho::ExamClinique&)> script) {
        services->expectModal(QStringLiteral("ExamClinique"),
                              [script](platform::ui::Form& f) { script(static_cast<ortho::ExamClinique&>(f)); });
        ortho::OuvreExamenClinique();
    }
    void annexe(std::function<void(ortho::FichePatientAnnexe&)> script) {
        services->expectModal(QStringLiteral("FichePatientAnnexe"),
                              [script](platform::ui::Form& f) { script(static_cast<ortho::FichePatientAnnexe&>(f)); });
        ortho::OuvreFichePatientAnnexe();
    }
    static long long compte(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
        return platform::db::Database(base).scalar(sql, p).toLong();
    }
    // Table and column names are joined into the statement and only the patient number is bound,
    // so pass fixed names.
    QString colonne(const QString& base, const QString& table, const QString& nom) const {
        const platform::Variant v = platform::db::Database(base).scalar(
            QStringLiteral("select ") + nom + QStringLiteral(" from ") + table + QStringLiteral(" where NumPatient = ?"),
            {platform::Variant(patient)});
        // Null gets a text of its own so that a test can tell it from an empty value.
        return v.isNull() ? QStringLiteral("<null>") : v.toText();
    }
    QString clinique(const QString& nom) const {
        return colonne(common::Bases::ExamClinique(), QStringLiteral("FicheClinique"), nom);
    }
    QString annexe(const QString& nom) const {
        return colonne(common::Bases::FichePatientOrtho(), QStringLiteral("FichePatientAnnexe"), nom);
    }
};

}  // namespace orthotest
