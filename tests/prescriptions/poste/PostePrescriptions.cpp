// A second workstation for the prescription window's tests, on the practice under MOLVEX_ROOT
// (C:\Molvex), patient 7, practitioner "01":
//   prescriptions_poste lignes <n>   records n template lines, one by one, as the print does
//   prescriptions_poste modele <n>   replaces the template "Soins" n times, alternately with 3 and 5
//                                    lines named "V<k>-<line>"
//   prescriptions_poste familles <n> adds the contra-indication families "CI 1" to "CI <n>", and prints
//                                    how many it created (the others existed)
// Prints "pret" once started; exit code 0 when every write went through.
#include "common/programme/Globals.h"
#include "common/donnees/Bases.h"
#include "prescriptions/FichierMedicaments.h"
#include "prescriptions/Ordonnance.h"
#include "tests/support/NumeroPatient.h"

#include <QCoreApplication>
#include <cstdio>

using common::EtatChemins;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    const int n = a.at(2).toInt();
    std::printf("pret\n");
    std::fflush(stdout);
    int creees = 0;
    try {
        for (int k = 1; k <= n; ++k) {
            if (a.at(1) == QLatin1String("familles")) {
                if (prescriptions::AjouteFamille(prescriptions::FamillesContreIndications(), QStringLiteral("CI %1").arg(k)) ==
                    prescriptions::EcritureFamille::Enregistree)
                    ++creees;
            } else if (a.at(1) == QLatin1String("lignes")) {
                prescriptions::EnregistreLignesOrdonnance(
                    *testsupport::LitNumeroPatientTest(QStringLiteral("7")), 1,
                    {{QStringLiteral("Poste2-%1").arg(k), QStringLiteral("1"), {}}});
            } else if (a.at(1) == QLatin1String("modele")) {
                std::vector<prescriptions::LigneOrdonnance> lignes;
                for (int i = 1; i <= (k % 2 ? 5 : 3); ++i)
                    lignes.push_back({QStringLiteral("V%1-%2").arg(k).arg(i), QStringLiteral("1"), {}});
                // As the template window saves: over the template it read.
                const common::LigneSuivie lue = prescriptions::LitLignesOrdoType(1, QStringLiteral("Soins"));
                prescriptions::EnregistreOrdoType(QStringLiteral("01"), QStringLiteral("Soins"), lignes, &lue);
            } else {
                return 2;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (a.at(1) == QLatin1String("familles")) std::printf("%d\n", creees);
    return 0;
}
