// A second workstation for the chart tests: loads the performed-acts view of one patient again and again
// on the practice under MOLVEX_ROOT (data root C:\Molvex), from its own program folder.
//   chart_worker <program folder> <patient> <loads> <lines>
// Exit code 0 when every load left its staging table with exactly the patient's <lines> lines.
#include "chart/VuesPlanBouche.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "tests/support/NumeroPatient.h"

#include <QCoreApplication>
#include <cstdio>

using common::EtatChemins;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5) return 2;
    EtatChemins.CheminProgramme = a.at(1);
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    const long long patient = a.at(2).toLongLong();
    try {
        for (int i = 0; i < a.at(3).toInt(); ++i) {
            const chart::VuePlanBoucheChargee v =
                chart::ChargeVuePlanBouche(common::VuePlanBouche::Actes, testsupport::NumeroPatientTest(patient));
            const chart::GrillePlanBouche g = chart::LitGrillePlanBouche(common::VuePlanBouche::Actes);
            if (v.lignes != a.at(4).toInt() || int(g.lignes.size()) != v.lignes) return 1;
            for (const QStringList& l : g.lignes)
                if (l.value(5).toLongLong() != patient) return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
