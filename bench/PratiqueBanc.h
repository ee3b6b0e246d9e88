#pragma once
// What the benchmarks' practices share, written through the practice's row writers: the numbered
// patients, and the fee schedule the catalogue benchmarks give each practitioner (codes "HB00000"
// upwards, each with its short and complete captions, of material "Ti").
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"
#include "tests/support/Scenario.h"

#include <QString>
#include <functional>
#include <vector>

namespace banc {

// Patients 1 to `nombre`, "PATIENT<n>" Jean, born 01/01/1970, of balance `montantHis`; `complete`, when
// given, fills the other fields of patient n.
inline void ajoutePatientsNumerotes(int nombre, const platform::Variant& montantHis = 0,
                                    const std::function<void(testsupport::LignePatient&, int)>& complete = {}) {
    std::vector<testsupport::LignePatient> patients(nombre);
    for (int i = 1; i <= nombre; ++i) {
        testsupport::LignePatient& p = patients[i - 1];
        p.cptid = i;
        p.nom = QStringLiteral("PATIENT%1").arg(i);
        p.dateNais = QStringLiteral("01/01/1970");
        p.montantHis = montantHis;
        if (complete) complete(p, i);
    }
    testsupport::ajoutePatients(patients);
}

// `nombre` cheques of `montant` from `patient`, the n-th paid on `date(n)` at 11:00.
inline void ajouteChequesDuPatient(long long patient, int nombre, const QString& montant,
                                   const std::function<QString(int)>& date) {
    std::vector<testsupport::Reglement> reglements(nombre);
    for (int i = 0; i < nombre; ++i) {
        reglements[i].patient = patient;
        reglements[i].date = date(i);
        reglements[i].heure = QStringLiteral("110000");
        reglements[i].montant = montant;
    }
    testsupport::ajouteReglements(reglements);
}

inline QString codeCatalogue(int i) { return QStringLiteral("HB%1").arg(i, 5, 10, QLatin1Char('0')); }

// Practitioners "01" to "0<nombre>", named "PRAT<n>", in place of the new practice's.
inline void remplacePraticiens(int nombre) {
    testsupport::enScenario(
        [&] { platform::db::Database(common::Bases::Param()).execute(QStringLiteral("delete from Praticien")); });
    std::vector<testsupport::LignePraticien> praticiens;
    for (int i = 1; i <= nombre; ++i)
        praticiens.push_back({QStringLiteral("0%1").arg(i), QStringLiteral("PRAT%1").arg(i)});
    testsupport::ajoutePraticiens(praticiens);
}

// The history's other lines of `patient`: 300 comments and 100 prescriptions, the n-th of each on `date(n)`.
inline void ajouteNotesEtPrescriptions(long long patient, const std::function<QString(int)>& date) {
    std::vector<testsupport::LigneCommentaire> commentaires(300);
    for (int i = 0; i < 300; ++i) commentaires[i] = {patient, date(i)};
    testsupport::ajouteCommentaires(commentaires);
    std::vector<testsupport::LignePrescription> prescriptions(100);
    for (int i = 0; i < 100; ++i) prescriptions[i] = {patient, date(i)};
    testsupport::ajoutePrescriptions(prescriptions);
}

// `codes` acts for each of practitioners 1 to `praticiens`.
inline void ajouteCatalogue(int praticiens, int codes) {
    std::vector<testsupport::LigneSoinParPrat> soins;
    soins.reserve(size_t(praticiens) * codes);
    for (int p = 1; p <= praticiens; ++p)
        for (int i = 0; i < codes; ++i) {
            testsupport::LigneSoinParPrat s;
            s.prat = p;
            s.code = codeCatalogue(i);
            s.libelle = QStringLiteral("Acte %1").arg(i);
            s.complet2 = QStringLiteral("Acte complet %1").arg(i);
            s.complet = QString();
            s.quantite = QString::number(1 + i % 30);
            s.montant = QString::number(20 + i % 300);
            s.famille = i % 20;
            s.matiere = QStringLiteral("Ti");
            soins.push_back(s);
        }
    testsupport::ajouteSoinsParPrat(soins);
}


// A date of the years 2010 to 2023 that turns with n ("yyyymmdd").
inline QString dateTournante(int n) {
    return QStringLiteral("20%1%2%3")
        .arg(10 + n % 14)
        .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + n % 28, 2, 10, QLatin1Char('0'));
}

// A new practice in the folders C:\Molvex of 5,000 patients, 50,000 acts and 50,000 payments, where
// `patient` holds 2,000 history lines (1,600 acts, 400 payments); the n-th act and payment on
// dateTournante(n).
inline void generePratiqueHistoire2000(long long patient) {
    constexpr int kPatients = 5000, kActes = 50000, kReglements = 50000;
    const auto date = dateTournante;
    schema::createPractice(schema::PracticeSetup{});
    common::EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    common::EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    common::EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::EtatChemins.CheminDocuments = QStringLiteral("C:\\Molvex\\Documents");
    common::EtatChemins.CheminImpression = QStringLiteral("C:\\Molvex\\Impression");
    ajoutePatientsNumerotes(kPatients, -500);
    std::vector<testsupport::Acte> actes(kActes);
    for (int i = 0; i < kActes; ++i) {
        testsupport::Acte& a = actes[i];
        a.patient = i < 1600 ? patient : 200 + i % (kPatients - 200);
        a.date = date(i);
        a.libelle = QStringLiteral("Soin");
        a.montant = QStringLiteral("%1,50").arg(10 + i % 90);
    }
    testsupport::ajouteActes(actes);
    std::vector<testsupport::Reglement> reglements(kReglements);
    for (int i = 0; i < kReglements; ++i) {
        testsupport::Reglement& r = reglements[i];
        r.patient = i < 400 ? patient : 200 + i % (kPatients - 200);
        r.date = date(i);
        r.heure = QStringLiteral("110000");
        r.montant = QStringLiteral("20");
        r.ligneRecette = i + 1;
    }
    testsupport::ajouteReglements(reglements);
}

}  // namespace banc
