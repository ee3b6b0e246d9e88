// The practitioner settings on a practice whose first practitioner keeps 5,000 act codes:
// - creating a practitioner (his row, 30 letterhead rows and the copy of the 5,000 codes, one unit)
//   takes under 1 s;
// - loading a practitioner into the record editor (the window made afresh, as each choice makes it)
//   takes under 50 ms.
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Practice.h"
#include "settings/PARAMPR.h"
#include "settings/Praticien.h"

#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>
#include <QApplication>

#include <cstdio>

namespace Bases = common::Bases;
using common::EtatChemins;
using settings::PARAMPR;

using platform::db::Database;

namespace {

// Shared by the catalogue made in genere and the count checked in BM_CreePraticien, which must
// agree.
constexpr int kCodes = 5000;

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    // The catalogue belongs to practitioner 1, the one whose codes are copied to each new
    // practitioner.
    banc::ajouteCatalogue(1, kCodes);
    Database param(Bases::Param());
    // Updates a row that must already exist for 01. BM_ChargePraticienDansEditeur looks for the
    // name Martin to know that the record was loaded.
    testsupport::enScenario([&] {
        param.execute(
            QStringLiteral("update Praticien set Nom = 'Martin', Prenom = 'Claire', ProduitAss = '7060000' "
                           "where codeprat = '01'"));
    });
}

// Undoes a creation in the three databases it writes to, so that the same code can be created
// again. Praticien is keyed by the text 02, the other two by the number 2, hence toInt and clng.
// When nothing has been created yet, as before the first run, the deletes simply find no row.
void efface(const QString& code) {
    testsupport::enScenario(
        [&] { Database(Bases::Param()).execute(QStringLiteral("delete from Praticien where codeprat = ?"), {code}); });
    testsupport::enScenario([&] {
        Database(Bases::ParamImpression())
            .execute(QStringLiteral("delete from Parametres where clng(CodePrat) = ?"), {code.toInt()});
    });
    testsupport::enScenario([&] {
        Database(Bases::Fisoin())
            .execute(QStringLiteral("delete from fisoinparprat where numeroPraticien = ?"), {code.toInt()});
    });
}

void BM_CreePraticien(benchmark::State& state) {
    for (auto _ : state) {
        // The cleaning is kept out of the figure; without it, the second run would try to create a
        // practitioner who already exists.
        state.PauseTiming();
        efface(QStringLiteral("02"));
        state.ResumeTiming();
        if (settings::CreePraticien(QStringLiteral("02")) != settings::CreationPraticien::Creee)
            state.SkipWithError("not created");
    }
    Database db(Bases::Fisoin());
    // Checked once, after the last run. The test is for equality, so it catches a short copy and
    // also rows that efface left behind from an earlier run.
    if (db.scalar(QStringLiteral("select count(*) from fisoinparprat where numeroPraticien = 2")).toLong() != kCodes)
        state.SkipWithError("not every code copied");
}

void BM_ChargePraticienDansEditeur(benchmark::State& state) {
    for (auto _ : state) {
        // Asked for inside the loop because unload ends each run: the reference must not be kept
        // from one run to the next. Making and unloading the window are therefore part of the
        // time.
        PARAMPR& e = platform::ui::form<PARAMPR>();
        // The result is dereferenced without a test, which relies on practitioner 01 being there.
        e.charge(*settings::LitParametresPraticien(QStringLiteral("01")));
        benchmark::DoNotOptimize(e.PPNom->text());
        if (e.PPNom->text() != QStringLiteral("Martin")) state.SkipWithError("not loaded");
        e.unload();
    }
}

BENCHMARK(BM_CreePraticien)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ChargePraticienDansEditeur)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    // Must come before the benchmarks: one copies the catalogue, the other reads the name set
    // here.
    genere();

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double creation = reporter.ms("CreePraticien");
    const double chargement = reporter.ms("ChargePraticien");
    benchmark::Shutdown();

    std::printf("\npractitioner 1 keeping %d act codes\n", kCodes);
    if (creation > 0)
        std::printf("creating a practitioner with the copy of %d codes: %.1f ms (bound 1000 ms: %s)\n", kCodes,
                    creation, creation < 1000 ? "met" : "MISSED");
    if (chargement > 0)
        std::printf("loading a practitioner into the record editor: %.2f ms (bound 50 ms: %s)\n", chargement,
                    chargement < 50 ? "met" : "MISSED");
    std::fflush(stdout);
    // Windows are ended, then their deferred deletions sent, since no event loop will do it; the
    // registry and services are detached last, before the locals they point to are destroyed.
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return 0;
}
