// The act-file editors on a practice of 20 practitioners keeping 5,000 act codes and 5,000 chart
// rules each:
// - an act code added for every practitioner (the editor's "TOUS") is written in under 100 ms;
// - the chart settings window shows the rule of a code at each keystroke in under 5 ms.
// The windows run offscreen on a bare main window, through the same routines as the program.
#include "acts/catalogue/Catalogue.h"
#include "acts/catalogue/ParamPlanBouche.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/passerelles/ReglesPlanBouche.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Practice.h"

#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace Bases = common::Bases;
using acts::ParamPlanBouche;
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
QString prat(int p) { return QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')); }

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    // The benchmark's practitioners in place of the new practice's.
    testsupport::enScenario([&] { Database(Bases::Param()).execute(QStringLiteral("delete from Praticien")); });
    std::vector<testsupport::LignePraticien> praticiens;
    for (int p = 1; p <= kPraticiens; ++p) praticiens.push_back({prat(p)});
    testsupport::ajoutePraticiens(praticiens);
    banc::ajouteCatalogue(kPraticiens, kCodes);
    std::vector<testsupport::LigneCodePlanBouche> codes;
    for (int p = 1; p <= kPraticiens; ++p)
        for (int i = 0; i < kCodes; ++i)
            codes.push_back({code(i), prat(p), common::TypesActesPlanBouche().at(i % 18), i});
    testsupport::ajouteCodesPlanBouche(codes);
}

ParamPlanBouche* g_parametres = nullptr;

// A new code given to every practitioner; the 20 rows are taken away between runs.
void BM_AddForEveryPractitioner(benchmark::State& state) {
    Database db(Bases::Fisoin());
    acts::FicheCatalogue f;
    f.code = QStringLiteral("NOUVEAU");
    f.Libelle = QStringLiteral("Nouvel acte");
    f.Montant = platform::Currency::fromRaw(125000);
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::enScenario(
            [&] { db.execute(QStringLiteral("delete from fisoinparprat where code = 'NOUVEAU'")); });
        state.ResumeTiming();
        if (acts::EnregistreCodeCatalogue(QStringLiteral("07"), f, true, QString()).etat !=
            acts::EcritureCatalogue::Enregistree)
            state.SkipWithError("not written");
    }
    if (db.scalar(QStringLiteral("select count(*) from fisoinparprat where code = 'NOUVEAU'")).toLong() != kPraticiens)
        state.SkipWithError("not one row per practitioner");
}

// A code typed in the chart settings window: its rule is looked up and shown.
void BM_RuleShownWhileTyping(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        g_parametres->ListActe->setText(code((i++ * 1700) % kCodes));
        benchmark::DoNotOptimize(g_parametres->TypeActe->text());
    }
    if (g_parametres->TypeActe->text().isEmpty()) state.SkipWithError("no rule shown");
}

BENCHMARK(BM_AddForEveryPractitioner)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RuleShownWhileTyping)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    genere();
    FenetreHisto& fenetre = platform::ui::form<FenetreHisto>();
    common::FenetrePrincipale = &fenetre;
    g_parametres = &platform::ui::form<ParamPlanBouche>();

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ajoutMs = reporter.ms("AddForEvery"), regleMs = reporter.ms("RuleShown");
    benchmark::Shutdown();

    std::printf("\n%d practitioners x %d codes and %d chart rules each\n", kPraticiens, kCodes, kCodes);
    if (ajoutMs > 0)
        std::printf("act code added for every practitioner: %.2f ms (bound 100 ms: %s)\n", ajoutMs,
                    ajoutMs < 100 ? "met" : "MISSED");
    if (regleMs > 0)
        std::printf("chart rule shown at a keystroke: %.3f ms (bound 5 ms: %s)\n", regleMs,
                    regleMs < 5 ? "met" : "MISSED");
    std::fflush(stdout);
    g_parametres = nullptr;
    common::FenetrePrincipale = nullptr;
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return 0;
}
