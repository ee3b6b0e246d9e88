// A second workstation for the act tests: records acts for one patient on the practice under
// MOLVEX_ROOT (C:\Molvex), as the act line does.
//   acts_worker <patient> <count> <euros>
// Exit code 0 when every act was recorded.
#include "acts/ActesSoins.h"
#include "common/donnees/Bases.h"
#include "common/textes/Montants.h"
#include "common/programme/Globals.h"
#include "common/textes/Montants.h"
#include "tests/support/NumeroPatient.h"

#include <QCoreApplication>
#include <cstdio>

using common::EtatChemins;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    acts::ActeSaisi s;
    s.dateSoin = QStringLiteral("15/03/2024");
    s.praticien = QStringLiteral("02");
    s.codeSoin = QStringLiteral("SC12");
    s.libelle = QStringLiteral("Composite");
    s.codeSS = QStringLiteral("SC");
    s.coefficient = QStringLiteral("12");
    s.montant = common::LitMontantSaisi(a.at(3)).value_or(platform::Currency());
    s.patient = testsupport::LitNumeroPatientTest(a.at(1));
    s.pratEnCours = QStringLiteral("02");
    s.heure = QStringLiteral("120000");
    try {
        for (int i = 0; i < a.at(2).toInt(); ++i)
            if (!acts::EnregistreActe(s, std::nullopt).enregistre) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
