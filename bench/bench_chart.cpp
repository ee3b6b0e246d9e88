// The dental chart on a patient with 300 performed acts and 50 initial-state lines, each with its
// drawing rule and a material colour: showing the performed-acts view (32 pictures reloaded, the initial
// state and the acts drawn, the grid filled) takes under 50 ms. Every shape is drawn by a painter of 40
// scan rows, about what a crown or a post-crown costs.
#include "chart/ImagesDents.h"
#include "chart/PlanBouche.h"
#include "chart/painters/Peintres.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"

#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace Bases = common::Bases;
using chart::PlanBouche;
using common::EtatChemins;

using platform::Variant;
using platform::db::Database;

namespace {

// The main window's stand-in, on the benchmark's patient and practitioner.
class FenetreHisto : public banc::FenetreHisto {
public:
    // Patient number 1 is the cptid that genere() gives its single patient and the number written
    // on all the acts, so the chart finds its lines under it.
    FenetreHisto() { NumPatientEnCours->setText(QStringLiteral("1")); }
};

// The position in this table ties a drawing type to a treatment code: entry i becomes code C<i> in
// genere(), whose loop bound of 10 must follow the length of this table.
const char* const kTypes[] = {
    "Couronnes",      "Tenons", "Richmonds", "Obturation 1 canal", "Obturation 3 canaux", "Cavité 2 Faces",
    "Cavité 3 Faces", "Radios", "Inlays",    "Pilier de Bridges"};
const int kDents[] = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28,
                      31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48};

// Builds the whole fixture. The paths are set before the pictures are written, because
// EcritImagesDents takes its folder from them, and main calls this before it opens the chart.
void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    chart::EcritImagesDents(EtatChemins.CheminProgramme);
    testsupport::LignePatient patient;
    patient.cptid = 1;
    patient.nom = QStringLiteral("DURAND");
    patient.prenom = QStringLiteral("Paul");
    patient.dateNais = Variant::null();
    testsupport::ajoutePatient(patient);
    std::vector<testsupport::LigneCodePlanBouche> codes;
    for (int i = 0; i < 10; ++i)
        codes.push_back({QStringLiteral("C%1").arg(i), QStringLiteral("01"), QString::fromUtf8(kTypes[i]), 255 + i});
    std::vector<testsupport::LigneMatierePlanBouche> matieresChart;
    for (const char* m : {"Or", "Ac", "Ti"}) matieresChart.push_back({QString::fromUtf8(m)});
    // Codes and materials are stored twice, once for each value of the flag, so that both the
    // performed acts and the initial-state lines find their drawing rule and colour.
    for (bool initialisation : {false, true}) {
        testsupport::ajouteCodesPlanBouche(codes, initialisation);
        testsupport::ajouteMatieresPlanBouche(matieresChart, initialisation);
    }
    const char* const matieres[] = {"Or", "Ac", "Ti"};
    // The same act generator fills both tables: 300 lines for the performed acts, then 50 for the
    // initial state. The benchmark's row check depends on the 300.
    for (const auto& [fichier, n] : {std::pair{Bases::Actes(), 300}, std::pair{Bases::Initialisation(), 50}}) {
        std::vector<testsupport::Acte> actes(n);
        for (int i = 0; i < n; ++i) {
            testsupport::Acte& a = actes[i];
            a.patient = 1;
            // Month and day cycle separately, and the day stops at 28 so that the date exists in
            // any month. For i = 13 the month is 1 + 1 = 2 and the day 1 + 13 = 14, giving
            // 20230214.
            a.date = QStringLiteral("2023%1%2")
                         .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                         .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            a.libelle = QStringLiteral("Acte");
            // Tooth, code and material wrap at 32, 10 and 3, the sizes of their tables. Act 32 is
            // back on tooth 11, with code C2 and material "Ti".
            a.dent = QString::number(kDents[i % 32]);
            a.soin = QStringLiteral("C%1").arg(i % 10);
            a.teinte = QString::fromUtf8(matieres[i % 3]);
            a.face = QStringLiteral("mo");
        }
        testsupport::ajouteActes(actes, fichier);
    }
    using namespace chart::peintres;
    // The cast loop needs the values of Forme to run without gaps from 0 to Radio. A shape placed
    // after Radio would keep its own painter and change the cost being measured.
    for (int f = 0; f <= static_cast<int>(Forme::Radio); ++f)
        Registre().enregistreToutes(static_cast<Forme>(f), [](ToothCanvas& t, Couleur c, int) {
            // Rows 90 to 129 make the 40 scan rows, whatever the shape or the third argument.
            for (int y = 90; y < 130; ++y) t.run(6, 30, y, c);
        });
}

// Borrowed from the form registry: main sets it before the benchmarks run and clears it before the
// registry ends.
PlanBouche* g_chart = nullptr;

// Times the click handler itself on a chart already opened by main. The row count is checked after
// the loop, outside the measured time: 301 rows are the 300 acts and one more.
void BM_VueActes(benchmark::State& state) {
    for (auto _ : state) {
        g_chart->Acte_Click();
        benchmark::DoNotOptimize(g_chart->ListeACTE->rows());
    }
    if (g_chart->ListeACTE->rows() != 301) state.SkipWithError("not 300 acts listed");
}

BENCHMARK(BM_VueActes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::FormRegistry registre;
    // The registry must be in place before the first form<>() call below, and it is a local of
    // main, so it is withdrawn again before main returns.
    platform::ui::setForms(&registre);
    genere();
    FenetreHisto& fenetre = platform::ui::form<FenetreHisto>();
    // The main window is published before the chart is created and opened, so that the chart's
    // code can reach the current patient through it.
    common::FenetrePrincipale = &fenetre;
    g_chart = &platform::ui::form<PlanBouche>();
    g_chart->Ouvre();

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The text is a part of the benchmark function's name, so renaming BM_VueActes means changing
    // it here too.
    const double ms = reporter.ms("VueActes");
    benchmark::Shutdown();

    std::printf("\nchart of a patient with 300 performed acts and 50 initial-state lines\n");
    // Without a positive time no result line is printed. A missed bound shows in the text alone,
    // as main returns 0 either way.
    if (ms > 0)
        std::printf("performed-acts view shown (pictures, drawings, grid): %.2f ms (bound 50 ms: %s)\n", ms,
                    ms < 50 ? "met" : "MISSED");
    std::fflush(stdout);
    g_chart = nullptr;
    common::FenetrePrincipale = nullptr;
    registre.endProgram();
    // No event loop runs here, so deletions that forms have posted with deleteLater are delivered
    // by hand, while the registry still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return 0;
}
