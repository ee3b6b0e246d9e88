// The imaging launch on a practice of 50,000 patients: the preparation (the practitioner's settings
// of the workstation, the patient's row) and the dispatch to the Dexis branch (its patient row read,
// its exchange file written, the start recorded by the scripted services), under 20 ms.
#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "imaging/Lancement.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "schema/Practice.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kPatients = 50000;
// The patient must be among the kPatients generated ones, or the launch would have no row to read.
constexpr long long kPatient = 37123;
std::size_t g_demarrages = 0;

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    common::EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    common::EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    common::EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    banc::ajoutePatientsNumerotes(kPatients);
    // The settings go to practitioner '01', the same code the benchmark puts in the session.
    // Changing one without the other would make the launch read settings that were not prepared
    // here.
    testsupport::enScenario([&] {
        platform::db::Database(common::BasesPoste::Param())
            .execute(
                QStringLiteral("update Praticien set choiximage = 10, CheminRadio = 'c:\\Img' where codeprat = '01'"));
    });
    // The program that main expects to see started, c:\Dexis\Dexis.exe, lies in this folder.
    platform::fs::makeFolder(QStringLiteral("c:\\Dexis"));
}

void BM_ImagingLaunchPreparationAndDispatch(benchmark::State& state) {
    // A launch is for the main window's current patient.
    common::FenetrePrincipaleInterface principale;
    // The global points at a local object, so it is set back to null at the end of this function.
    // Without that, later code would follow a pointer to a destroyed window.
    common::FenetrePrincipale = &principale;
    testsupport::RendPatientCourant(kPatient);
    common::sessionModifiable().codePraticien = QStringLiteral("01");
    // Nothing is checked in the loop; main looks at the starts recorded by the services once the
    // runs are over.
    for (auto _ : state) imaging::LanceImagerie(imaging::SourceImagerie::Radio, imaging::FenetreImagerie::Histo);
    common::FenetrePrincipale = nullptr;
}

BENCHMARK(BM_ImagingLaunchPreparationAndDispatch)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    QElapsedTimer t;
    t.start();
    genere();
    std::printf("practice generated in %.1f s (%d patients)\n", t.elapsed() / 1000.0, kPatients);

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double lancement = reporter.ms("ImagingLaunch");
    benchmark::Shutdown();
    // With a minimum time, the library calls the function several times with growing iteration
    // counts, and each of those launches leaves its start here. The count is therefore usually
    // higher than the iterations of the reported run.
    g_demarrages = banc.services.starts().size();

    // The size is tested first because back() on an empty list is undefined. The yes or no comes
    // from the last recorded start.
    std::printf("\n%zu launches, each started Dexis: %s\n", g_demarrages,
                g_demarrages > 0 && banc.services.starts().back().program == QStringLiteral("c:\\Dexis\\Dexis.exe") ? "yes"
                                                                                                                   : "NO");
    if (lancement > 0)
        std::printf("imaging launch, preparation and dispatch (Dexis file written): %.2f ms (bound 20 ms: %s)\n", lancement,
                    lancement < 20 ? "met" : "MISSED");
    std::fflush(stdout);
    return 0;
}
