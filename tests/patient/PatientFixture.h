/*
 * Sets up a fresh practice for the patient tests and gives them short ways to write and read its
 * databases. SetUp installs the scripted services and the form registry as process-wide objects,
 * creates the practice, then points the common folder globals at it; TearDown undoes the
 * process-wide installs in a fixed order. The free helpers build paths under the same C:\Molvex
 * root and open a Database for each call, so they need the practice that SetUp creates and must
 * run between the two.
 */
#pragma once
// A new practice (program folder and data root C:\Molvex) with the folder globals set, scripted
// services on a fake clock (10/03/2026), and helpers to add and count rows. The window tests use
// Molvex started on that practice (tests/mainwindow_passation/PassationFixture.h).
#include "common/programme/Globals.h"
#include "patient/Patient.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/Modele.h"
#include "tests/support/NumeroPatient.h"
#include "tests/support/Scenario.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <map>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace patienttest {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

inline QString fichier(const QString& nom) { return QStringLiteral("C:\\Molvex\\Fichiers\\") + nom; }

// Writes through a connection of its own, inside testsupport::enScenario. The ajoute helper below
// calls db.execute itself because it needs the same connection afterwards to read the new key.
inline void execute(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    Database db(fichier(base));
    testsupport::enScenario([&] { db.execute(sql, p); });
}
inline Variant valeur(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    Database db(fichier(base));
    return db.scalar(sql, p);
}
// The table name is joined to the SQL because a name cannot be bound as a parameter, so callers
// pass fixed table names and no entered text.
inline long long compte(const QString& base, const QString& table) {
    return valeur(base, QStringLiteral("select count(*) from ") + table).toLong();
}

// The default birth date is the text of an empty masked box, stored as it stands and not as NULL.
// An empty practitioner, on the other hand, is stored as NULL. The result is the key of the new
// row, to be passed to ajouteActe or modifie.
inline long long ajoute(const QString& nom, const QString& prenom,
                        const QString& dateNais = QStringLiteral("__/__/____"),
                        const QString& numPraticien = QString()) {
    Database db(fichier(QStringLiteral("Patient.mdb")));
    db.execute(QStringLiteral("insert into TabPat (Nom, Prenom, DateNais, NumPraticien) values (?, ?, ?, ?)"),
               {nom, prenom, dateNais, numPraticien.isEmpty() ? Variant::null() : Variant(numPraticien)});
    // The last key belongs to the connection that made the insert, hence the same db object for
    // both steps.
    return db.lastInsertRowId();
}

// Adds an act dated 1 March 2026, nine days before the fixture's day. The amount is bound as text,
// and the act goes to another file than the patient, so nothing here checks that the patient
// exists.
inline void ajouteActe(long long patient, const QString& prat, const QString& montant, const QString& code,
                       bool valide) {
    execute(QStringLiteral("Actes.mdb"),
            QStringLiteral("insert into Actes (DateActe, NumPatient, NumPraticien, MontantEuros, CodeSecu, Validé) "
                           "values ('20260301', ?, ?, ?, ?, ?)"),
            {Variant(patient), Variant(prat), Variant(montant), Variant(code), Variant(valide)});
}

class PratiqueNeuve : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the services and the registry that may still use
    // the folder.
    testsupport::TempRoot root;
    platform::ui::ScriptedServices services;
    std::unique_ptr<platform::ui::FormRegistry> registre = std::make_unique<platform::ui::FormRegistry>();

    void SetUp() override {
        // A failure reported by the scripted services becomes a test failure with its message;
        // ADD_FAILURE lets the test go on.
        services.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        services.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0, 0)));
        services.setScreenSize(QSize(1024, 768));
        platform::ui::setServices(&services);
        platform::ui::setForms(registre.get());
        testsupport::CreePratique(schema::PracticeSetup{});
        common::EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
        common::EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
        common::EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
        common::EtatChemins.CheminXml = QStringLiteral("C:\\Molvex\\Xml");
    }
    void TearDown() override {
        services.verify();
        if (!registre->ended()) registre->endProgram();
        // deleteLater objects are freed by the event loop, which does not run here. They are
        // flushed while the services and the registry are still installed, since their destructors
        // may reach for them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ui::setForms(nullptr);
        platform::ui::setServices(nullptr);
        // Closes the connections last, once no window is left to use one and before the temporary
        // folder goes.
        Database::releaseAll();
    }
    QDate jour() const { return QDate(2026, 3, 10); }
    // A change of the record as the record window makes it: the row read when it opens, compared by the save.
    patient::ResultatModificationPatient modifie(long long n, const patient::SaisiePatient& s, bool special,
                                                 const QString& praticien) const {
        // With no row for n, the save gets a null pointer in place of the row read, and the caller
        // sees what the save makes of it.
        const auto lue = patient::LitLignePatientLue(n);
        return patient::EnregistreModificationPatient(testsupport::NumeroPatientTest(n), s, special, praticien, jour(),
                                                      lue ? &*lue : nullptr);
    }
};

// Row counts of every table of the files a patient's deletion may touch.
inline std::map<QString, long long> comptes() {
    // Keyed by file and table, as in "Patient.mdb/TabPat", because LesPatients exists in two files
    // and the table name alone would merge them. A test can compare the map taken before a
    // deletion with the one taken after.
    std::map<QString, long long> m;
    const std::pair<const char*, const char*> tables[] = {{"Patient.mdb", "TabPat"},
                                                          {"Lienfam.mdb", "TabLienFam"},
                                                          {"LienAssurSocial.mdb", "LiensAssSocial"},
                                                          {"Actes.mdb", "Actes"},
                                                          {"Reglements.mdb", "Règlements"},
                                                          {"Commentaires.mdb", "Commentaires"},
                                                          {"Prescriptions.mdb", "Prescriptions"},
                                                          {"Alarmes.mdb", "Alarme"},
                                                          {"ListingPatientsCrees.mdb", "LesPatients"},
                                                          {"ListingPatientsVisu.mdb", "LesPatients"},
                                                          {"Ordonnances.mdb", "Antecedants"},
                                                          {"RelancesKorsa.mdb", "Relances"}};
    // fromUtf8 keeps the accent of "Règlements"; read as Latin-1 its two bytes would become two
    // characters and the table would not be found.
    for (const auto& [base, table] : tables)
        m[QString::fromUtf8(base) + QLatin1Char('/') + QString::fromUtf8(table)] =
            compte(QString::fromUtf8(base), QString::fromUtf8(table));
    return m;
}

}  // namespace patienttest
