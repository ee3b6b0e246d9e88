// The prior-agreement request on a practice of 5,000 patients, 50,000 acts and 50,000 payments, the
// patient holding 2,000 history lines (1,600 acts, 400 payments), on a 1024x768 screen:
// - "Ent. Pré" of the care sheet to a laid-out, filled request window, under 50 ms;
// - "Imprime" to the recording sink with the history comment and the redraw of the 2,000-line history,
//   under 100 ms.
#include "tests/support/Cabinet.h"
#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "claims/feuilles/FentN.h"
#include "claims/feuilles/FssN.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "mainwindow/HistoDisplay.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <cstdio>

using common::FenetrePrincipale;
using platform::db::Database;

namespace {

// The practice generator gives its long history to this number, and feuille() makes the same
// patient current; the two must agree.
constexpr long long kPatient = 7;
int g_lignes = 0;
int g_impressions = 0;
// Set in main to the services of the bench environment before any benchmark runs, since feuille()
// uses it without a test.
platform::ui::ScriptedServices* g_services = nullptr;

using FenetreEntente = banc::FenetreHisto;

// Prepares the care sheet for both benchmarks: patient and practitioner are made current first,
// then Collecte() gathers the acts. The message box answer has to be queued before Collecte(),
// which is what raises the message.
claims::FssN& feuille() {
    testsupport::RendPatientCourant(kPatient);
    common::sessionModifiable().codePraticien = QStringLiteral("01");
    claims::FssN& f = platform::ui::form<claims::FssN>();
    // The patient's 1,600 open acts do not fit one sheet: the care sheet says so once.
    g_services->expectMsgBox(QStringLiteral("Il y a trop d'actes"));
    f.Collecte();
    return f;
}

void BM_EntPreToAFilledRequest(benchmark::State& state) {
    // The collecting of the acts stays outside the loop; only the click and what it opens are
    // timed.
    claims::FssN& f = feuille();
    for (auto _ : state) {
        f.cmdDemandeEntenteP_Click();
        state.PauseTiming();
        platform::ui::form<claims::FentN>().unload(platform::ui::vbFormControlMenu);
        // No event loop runs between iterations, so objects given to deleteLater would pile up;
        // their deletion is forced here, with the clock stopped.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EntPreToAFilledRequest)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ImprimeWithCommentAndRedraw(benchmark::State& state) {
    claims::FssN& f = feuille();
    // The history is filled and drawn once before the loop, so the timed redraws start from a
    // display already in place.
    common::RemplitAffichageHisto();
    mainwindow::AfficheHisto();
    f.cmdDemandeEntenteP_Click();
    claims::FentN& e = platform::ui::form<claims::FentN>();
    // The request is filled once, with tooth 12 and coefficient 50, and the same window is printed
    // at each iteration.
    e.Etiquette2->click();
    e.Dent1->setText(QStringLiteral("12"));
    e.Coeff1->setText(QStringLiteral("50"));
    platform::print::RecordingSink papier;
    platform::print::printer().setSink(&papier);
    for (auto _ : state) {
        e.cmdImprimer_Click();
        // The library may call this function several times to reach its minimum time; the count
        // adds up over all these calls, while g_lignes keeps the value of the last one.
        ++g_impressions;
        state.PauseTiming();
        // The recorded documents are dropped between prints, outside the timing, so that memory
        // does not grow with the number of iterations.
        papier.documents.clear();
        state.ResumeTiming();
    }
    // The sink is a local of this function: the printer must let go of its address before it is
    // destroyed.
    platform::print::printer().setSink(nullptr);
    g_lignes = int(common::LitAffichageHisto().size());
}
BENCHMARK(BM_ImprimeWithCommentAndRedraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    // A fixed clock and screen size keep the dates and the layout independent of the day and the
    // machine of the run.
    banc.services.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    banc.services.setScreenSize(QSize(1024, 768));
    g_services = &banc.services;
    platform::ui::FormRegistry registre;
    // The registry has to be in place before the first call of form<>(), which comes below with
    // the main window.
    platform::ui::setForms(&registre);
    QElapsedTimer t;
    t.start();
    banc::generePratiqueHistoire2000(kPatient);
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);
    FenetreEntente& fenetre = platform::ui::form<FenetreEntente>();
    FenetrePrincipale = &fenetre;
    common::EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
    common::EtatPraticien.NbLignesHistoPrat = 13;

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ouverture = reporter.ms("EntPreToAFilledRequest");
    const double impression = reporter.ms("ImprimeWithCommentAndRedraw");
    benchmark::Shutdown();

    std::printf("\npatient history of %d lines (at the end), %d requests printed\n", g_lignes, g_impressions);
    if (ouverture > 0)
        std::printf("\"Ent. Pré\" to a laid-out, filled request: %.1f ms (bound 50 ms: %s)\n", ouverture,
                    ouverture < 50 ? "met" : "MISSED");
    if (impression > 0)
        std::printf("\"Imprime\" with the comment and the history redraw: %.1f ms (bound 100 ms: %s)\n", impression,
                    impression < 100 ? "met" : "MISSED");
    std::fflush(stdout);
    // The global pointer is cleared before the registry ends its forms, so it is not left on a
    // destroyed window. Pending deletions are then carried out, and the registry, a local of main,
    // is withdrawn before it goes out of scope.
    FenetrePrincipale = nullptr;
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    return 0;
}
