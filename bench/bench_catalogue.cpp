// The act catalogue on a practice of 20 practitioners keeping 5,000 act codes each:
// - a prefix typed in the catalogue window's search box fills its grid in under 50 ms;
// - the copy of practitioner 1's 5,000 codes for a new practitioner takes under 1 s.
// The catalogue window runs offscreen on a bare main window, through the same routines as the program.
#include "acts/catalogue/Catalogue.h"
#include "acts/GestActes.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"

#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

using acts::GestActes;
using common::EtatChemins;

using platform::db::Database;

namespace {

constexpr int kPraticiens = 20;
constexpr int kCodes = 5000;

// The main window's stand-in, on the benchmark's patient and practitioner.
class FenetreHisto : public banc::FenetreHisto {
public:
    FenetreHisto() { PratEnCours->setText(QStringLiteral("07")); }
};

QString code(int i) { return banc::codeCatalogue(i); }

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    banc::ajouteCatalogue(kPraticiens, kCodes);
}

double g_prefixeMs = 0, g_toutMs = 0, g_copieMs = 0;
GestActes* g_fenetre = nullptr;

// Enter after a prefix of 100 codes ("HB012" then "HB034"...): the grid is filled again.
void BM_PrefixSearchFillsTheGrid(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        g_fenetre->ChoixActe->setText(code((i++ * 1700) % kCodes).left(5) + QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(g_fenetre->gridActes->rows());
    }
    if (g_fenetre->gridActes->rows() != 101) state.SkipWithError("not 100 codes");
}
// Enter on an empty box after a prefix: the whole catalogue of 5,000 codes.
void BM_WholeCatalogueFillsTheGrid(benchmark::State& state) {
    for (auto _ : state) {
        g_fenetre->ChoixActe1->setText(QStringLiteral("x"));
        g_fenetre->ChoixActe->setText(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(g_fenetre->gridActes->rows());
    }
    if (g_fenetre->gridActes->rows() != kCodes + 1) state.SkipWithError("not the whole catalogue");
}
void BM_CopieFichierActes(benchmark::State& state) {
    Database db(common::Bases::Fisoin());
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::enScenario(
            [&] { db.execute(QStringLiteral("delete from fisoinparprat where numeroPraticien = 21")); });
        state.ResumeTiming();
        common::CopieFichierActes(QStringLiteral("21"));
    }
    if (db.scalar(QStringLiteral("select count(*) from fisoinparprat where numeroPraticien = 21")).toLong() != kCodes)
        state.SkipWithError("not every code copied");
}

BENCHMARK(BM_PrefixSearchFillsTheGrid)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WholeCatalogueFillsTheGrid)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CopieFichierActes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    genere();
    FenetreHisto& fenetre = platform::ui::form<FenetreHisto>();
    common::FenetrePrincipale = &fenetre;
    g_fenetre = &platform::ui::form<GestActes>();
    g_fenetre->vari->setText(QStringLiteral("1"));

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_prefixeMs = reporter.ms("Prefix");
    g_toutMs = reporter.ms("Whole");
    g_copieMs = reporter.ms("Copie");
    benchmark::Shutdown();

    std::printf("\ncatalogue of %d practitioners x %d codes\n", kPraticiens, kCodes);
    if (g_prefixeMs > 0)
        std::printf("prefix search filling the grid (100 codes): %.2f ms (bound 50 ms: %s)\n", g_prefixeMs,
                    g_prefixeMs < 50 ? "met" : "MISSED");
    if (g_toutMs > 0) std::printf("whole catalogue filling the grid (%d codes): %.2f ms\n", kCodes, g_toutMs);
    if (g_copieMs > 0)
        std::printf("CopieFichierActes of %d codes: %.1f ms (bound 1000 ms: %s)\n", kCodes, g_copieMs,
                    g_copieMs < 1000 ? "met" : "MISSED");
    std::fflush(stdout);
    g_fenetre = nullptr;
    common::FenetrePrincipale = nullptr;
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return 0;
}
