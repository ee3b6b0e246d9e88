// Act entry on a practice whose practitioner keeps a catalogue of 5,000 act codes, with a patient
// holding 2,000 history lines (1,200 acts, 300 comments, 100 prescriptions, 400 payments) among
// 100,000 acts of 5,000 patients:
// - the code look-up of the act line while typing (each keystroke runs it) under 5 ms;
// - recording an act with the history redrawn from the stored lines under 50 ms.
// The act line runs on a bare main window carrying the members it reads and the history's grid,
// offscreen, through the same routines as the program.
#include "acts/ActesSoins.h"
#include "acts/LgActe.h"
#include "acts/ReglesActes.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/programme/ModesLignes.h"
#include "mainwindow/HistoDisplay.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"

#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

namespace Bases = common::Bases;
using acts::LgActe;
using common::EtatChemins;
using common::EtatModesLignes;
using common::EtatTypeCabinet;
using common::FenetrePrincipale;
using mainwindow::AfficheHisto;

using platform::db::Database;

namespace {

// Fills a generated practice, opens the history window and the act line on patient 7, and times
// the act line's own routines on them. genere writes the rows; main then sets the shared state
// (the current patient, FenetrePrincipale, EtatModesLignes) before the runs, because the
// benchmarks reach the windows only through g_fenetre and those globals. The redraw benchmarks are
// registered first, so in the default order they measure the generated history before the
// recording benchmark works on it. The figures come back from MesuresBanc by a part of each
// benchmark's name.
constexpr int kCodes = 5000;
constexpr int kPatients = 5000;
constexpr int kActes = 100000;
constexpr long long kPatient = 7;

// The benchmarks' history window, as the act line window asks of it: a patient of 40, the tooth
// captions, and the history redraws.
class FenetreHisto : public banc::FenetreHisto {
public:
    // The base constructor has already built the box and passed it to RelieSession, so the age can
    // be set here.
    FenetreHisto() { txtAgePatient->setText(QStringLiteral("40")); }
    void ChListeDents() override { acts::PoseCaptionsDents(false); }
    void ChListeDentsLait() override { acts::PoseCaptionsDents(true); }
};

QString code(int i) { return QStringLiteral("HB%1").arg(i, 5, 10, QLatin1Char('0')); }
// Each part turns on its own modulus, and days stop at 28 so that every month gets a valid date: i
// = 100 gives year 12, month 05, day 17, "20120517".
QString date(int i) {
    return QStringLiteral("20%1%2%3")
        .arg(10 + i % 14)
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    std::vector<testsupport::LigneSoinParPrat> soins(kCodes);
    for (int i = 0; i < kCodes; ++i) {
        testsupport::LigneSoinParPrat& s = soins[i];
        s.code = code(i);
        s.libelle = QStringLiteral("Acte %1").arg(i);
        s.quantite = QString::number(1 + i % 30);
        // Odd codes carry a zero amount and even ones 20 + i % 300, so code 12 is worth 32 and
        // code 13 nothing.
        s.montant = i % 2 ? QStringLiteral("0") : QString::number(20 + i % 300);
        s.famille = i % 20;
        s.matiere = QStringLiteral("Ti");
    }
    testsupport::ajouteSoinsParPrat(soins);
    {
        Database db(Bases::CodeSecuSociale());
        testsupport::enScenario(
            [&] { db.execute(QStringLiteral("update CodesSS set Montant = 2.41 where Code = 'SC'")); });
    }
    banc::ajoutePatientsNumerotes(kPatients);
    std::vector<testsupport::Acte> actes(kActes);
    for (int i = 0; i < kActes; ++i) {
        testsupport::Acte& a = actes[i];
        // The first 1,200 acts go to patient 7 and the rest turn over patients 1 to 5,000. The
        // remainder 6 would give patient 7 again, so it is sent to 1 + 7 = 8; this keeps patient 7
        // at exactly 1,200 acts.
        a.patient = i < 1200 ? kPatient : 1 + (i % kPatients == kPatient - 1 ? kPatient : i % kPatients);
        a.date = date(i);
        a.libelle = QStringLiteral("Soin");
        a.dent = QString::number(11 + i % 8);
        // This agrees with the family of the act's code: 5,000 is a multiple of 20, so i % 20
        // equals (i % kCodes) % 20.
        a.famille = QString::number(i % 20);
        a.soin = code(i % kCodes);
    }
    testsupport::ajouteActes(actes);
    banc::ajouteChequesDuPatient(kPatient, 400, QStringLiteral("30,00"), date);
    banc::ajouteNotesEtPrescriptions(kPatient, date);
}

double g_rechercheMs = 0, g_listeMs = 0, g_enregistrementMs = 0, g_enregistrementCpuMs = 0;
int g_lignes = 0;

// Set by main before the runs and cleared before the windows are closed; the benchmarks use it
// without a null check.
LgActe* g_fenetre = nullptr;

void BM_CodeLookupWhileTyping(benchmark::State& state) {
    int i = 0;
    // 37 shares no factor with 5,000, so the steps visit every code before one repeats, and two
    // successive keystrokes never set the same text. The lower case makes the look-up work as it
    // does on typed input: the second code is "hb00037".
    for (auto _ : state) {
        // One keystroke: the code box changes and its look-up fills the line.
        g_fenetre->LACodeSoin->setText(code((i++ * 37) % kCodes).toLower());
        benchmark::DoNotOptimize(g_fenetre->TxtMontantEuro->text());
    }
    // Tested once, after the timed loop, so it costs nothing in the figure; it looks at the line
    // left by the last look-up.
    if (g_fenetre->LALibelle->text().isEmpty()) state.SkipWithError("code not found");
}

void BM_PickerListForAPrefix(benchmark::State& state) {
    int i = 0;
    // Five characters keep "HB" and three digits, so each prefix covers 100 codes: "HB00111" gives
    // "HB001", shared by HB00100 to HB00199.
    for (auto _ : state)
        benchmark::DoNotOptimize(acts::LitCodesCatalogue(QStringLiteral("01"), code((i++ * 37) % kCodes).left(5)));
}

void BM_RecordActWithHistoryRedraw(benchmark::State& state) {
    for (auto _ : state) {
        // Typing the code runs its look-up, which has its own benchmark, so the line is filled
        // with the clock stopped and only the click is timed. No redraw is called here: the
        // window's change observer, in banc::FenetreHisto, redraws when a history change is
        // announced.
        state.PauseTiming();
        g_fenetre->LACodeSoin->setText(code(12));
        g_fenetre->ladent->setText(QStringLiteral("16"));
        state.ResumeTiming();
        g_fenetre->cmdAutreActe_Click();
    }
}

void BM_RedrawOnly(benchmark::State& state) {
    for (auto _ : state) AfficheHisto();
}
void BM_RebuildAndRedraw(benchmark::State& state) {
    // Rebuilds the stored lines before drawing them; the gap between this figure and BM_RedrawOnly
    // is the cost of the rebuild.
    for (auto _ : state) FenetreHisto::refait();
}
BENCHMARK(BM_RedrawOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RebuildAndRedraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CodeLookupWhileTyping)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PickerListForAPrefix)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RecordActWithHistoryRedraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::ScriptedServices& services = banc.services;
    // A fixed clock, on the same day as the act date typed below, keeps the runs independent of
    // the real date.
    services.setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);

    QElapsedTimer t;
    t.start();
    genere();
    // Must follow genere, since on a server the statistics are taken from the rows present.
    banc.donneesChargees();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    FenetreHisto& fenetre = platform::ui::form<FenetreHisto>();
    // The window must be known as the main window, with its patient chosen, before the first
    // refait below.
    FenetrePrincipale = &fenetre;
    fenetre.NumPatientEnCours->setText(QString::number(kPatient));
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
    acts::ChargeFamillesActes();
    EtatModesLignes.SaisieActeActive = true;
    EtatModesLignes.CibleRechercheCode = 1;
    EtatModesLignes.RegleDentsSurCode = true;
    g_fenetre = &platform::ui::form<LgActe>();
    g_fenetre->LACP->setText(QStringLiteral("01"));
    g_fenetre->LADateSoin->setText(QStringLiteral("15/03/2024"));
    FenetreHisto::refait();
    // Counted before the runs, so the printed size is that of the generated history.
    g_lignes = int(common::LitAffichageHisto().size());

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_rechercheMs = reporter.ms("Typing");
    g_listeMs = reporter.ms("Picker");
    g_enregistrementMs = reporter.ms("Record");
    g_enregistrementCpuMs = reporter.msCpu("Record");
    benchmark::Shutdown();

    std::printf("\ncatalogue of %d codes; history of %d lines among %d acts of %d patients\n", kCodes, g_lignes, kActes,
                kPatients);
    // A figure is 0 when its benchmark did not run, for example under --benchmark_filter, and its
    // line is then left out.
    if (g_rechercheMs > 0)
        std::printf("code look-up while typing: %.2f ms (bound 5 ms: %s)\n", g_rechercheMs,
                    g_rechercheMs < 5 ? "met" : "MISSED");
    if (g_listeMs > 0) std::printf("picker list for a prefix: %.2f ms\n", g_listeMs);
    if (g_enregistrementMs > 0)
        std::printf(
            "recording an act with its history redraw: %.1f ms (bound 50 ms: %s); %.1f ms of it computing, the rest "
            "waiting for the disk to confirm the one commit of the act, patient and history files\n",
            g_enregistrementMs, g_enregistrementMs < 50 ? "met" : "MISSED", g_enregistrementCpuMs);
    std::fflush(stdout);
    g_fenetre = nullptr;
    FenetrePrincipale = nullptr;
    registre.endProgram();
    // No event loop runs here, so deletions posted with deleteLater would stay pending; they are
    // carried out while the registry and the application still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return 0;
}
