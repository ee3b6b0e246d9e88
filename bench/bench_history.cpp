// The patient history on a practice of 20,000 patients, 500,000 acts and 100,000 payments, one of
// the patients holding 2,000 history lines (1,200 acts, 300 comments, 100 prescriptions, 400
// payments):
// - rebuild of that patient's history and its display (last lines, and complete) under 50 ms;
// - recomputing every patient's balance under 10 s.
// The displays run on a bare window carrying the main window's history members (the grid, the
// totals, the header boxes), offscreen, through the same routines as the main window.
#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/regles/SoldePatient.h"
#include "mainwindow/HistoDisplay.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/Cabinet.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

using common::EtatTypeCabinet;
using common::FenetrePrincipale;

using platform::db::Database;

namespace {

using banc::FenetreHisto;

constexpr int kPatients = 20000;
constexpr int kActes = 500000;
constexpr int kReglements = 100000;
constexpr long long kPatientHisto = 7;

// The patients other than the one of the history.
long long autrePatient(int i) {
    const long long p = 1 + i % kPatients;
    return p == kPatientHisto ? kPatientHisto + 1 : p;
}

QString montant(int i) { return QStringLiteral("%1,%2").arg(10 + i % 90).arg(i % 100, 2, 10, QLatin1Char('0')); }
QString date(int i) {
    return QStringLiteral("20%1%2%3")
        .arg(10 + i % 14)
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}

void genere() {
    using testsupport::Acte;
    using testsupport::Reglement;
    banc::ajoutePatientsNumerotes(kPatients);

    std::vector<Acte> actes(kActes);
    for (int i = 0; i < kActes; ++i) {
        Acte& a = actes[i];
        // The patient of the history has 1,200 acts; the others share the rest.
        a.patient = i < 1200 ? kPatientHisto : autrePatient(i);
        a.date = date(i);
        a.libelle = QStringLiteral("Soin");
        a.montant = montant(i);
        a.dent = QString::number(11 + i % 8);
        a.famille = QString::number(1 + i % 14);
        a.valide = i % 3 == 0;
        a.aFaire = i % 17 == 0;
    }
    testsupport::ajouteActes(actes);
    actes = {};

    std::vector<Reglement> reglements(kReglements);
    for (int i = 0; i < kReglements; ++i) {
        Reglement& r = reglements[i];
        r.patient = i < 400 ? kPatientHisto : autrePatient(i);
        r.date = date(i);
        r.heure = QStringLiteral("110000");
        r.montant = montant(i * 7);
    }
    testsupport::ajouteReglements(reglements);

    banc::ajouteNotesEtPrescriptions(kPatientHisto, date);

    // The history's colours of practitioner 01: a settings row of this benchmark alone, written as it stands.
    Database(common::Bases::Paramcouleurs())
        .execute(QStringLiteral("insert into Couleur (NumPrat, RAS, RAP, RASV, RAPV, RC, RR, RP, DemandeEntente, RAAF) "
                                "values ('01', 1, 2, 3, 4, 5, 6, 7, 8, '9')"));
}

double g_limiteMs = 0, g_completMs = 0, g_soldesS = 0;
int g_lignes = 0;

void BM_RebuildAndLastLines(benchmark::State& state) {
    for (auto _ : state) {
        common::RemplitAffichageHisto();
        mainwindow::AfficheHisto();
    }
    g_lignes = int(common::LitAffichageHisto().size());
}

void BM_RebuildAndCompleteHistory(benchmark::State& state) {
    for (auto _ : state) {
        common::RemplitAffichageHisto();
        mainwindow::AfficheHistoComplet();
    }
    if (dynamic_cast<mainwindow::ControlesHisto&>(*FenetrePrincipale).HistoGrid->rows() != g_lignes + 1) state.SkipWithError("grid incomplete");
}

void BM_RecomputeAllBalances(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(common::RecalculeSoldesPatients());
}

BENCHMARK(BM_RebuildAndLastLines)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RebuildAndCompleteHistory)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RecomputeAllBalances)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);

    QElapsedTimer t;
    t.start();
    testsupport::CabinetNeuf cabinet;
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    auto& fenetre = platform::ui::form<testsupport::FenetrePrincipaleTest>();
    FenetrePrincipale = &fenetre;
    fenetre.NumPatientEnCours->setText(QString::number(kPatientHisto));
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_limiteMs = reporter.ms("LastLines");
    g_completMs = reporter.ms("Complete");
    g_soldesS = reporter.ms("Balances") / 1e3;
    benchmark::Shutdown();

    std::printf("\nhistory of %d lines, practice of %d patients, %d acts, %d payments\n", g_lignes, kPatients, kActes,
                kReglements);
    if (g_limiteMs > 0)
        std::printf("rebuild + last-lines display: %.1f ms (bound 50 ms: %s)\n", g_limiteMs,
                    g_limiteMs < 50 ? "met" : "MISSED");
    if (g_completMs > 0)
        std::printf("rebuild + complete display: %.1f ms (bound 50 ms: %s)\n", g_completMs,
                    g_completMs < 50 ? "met" : "MISSED");
    if (g_soldesS > 0)
        std::printf("recompute all balances: %.2f s (bound 10 s: %s)\n", g_soldesS, g_soldesS < 10 ? "met" : "MISSED");
    FenetrePrincipale = nullptr;
    platform::ui::setServices(nullptr);
    return 0;
}
