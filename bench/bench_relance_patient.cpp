// The current patient's reminder letter on a practice of 5,000 patients, 50,000 acts and 50,000
// payments, the patient holding 2,000 history lines (1,600 acts, 400 payments): the header filled and
// saved, the level letter filled, filed and printed (the office suite's conversion stood in for), the
// level and the note recorded, and the 2,000-line history redrawn, under 300 ms.
#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "followup/LettresRelance.h"
#include "followup/RelancePatientEnCours.h"
#include "mainwindow/HistoDisplay.h"
#include "platform/db/Database.h"
#include "platform/print/Sinks.h"
#include "platform/ui/FormRegistry.h"
#include "platform/word/WordDocument.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using common::FenetrePrincipale;
using platform::db::Database;

namespace {

constexpr long long kPatient = 7;
int g_lignes = 0;
int g_lettres = 0;

// The main window's history members; the reminder's redraw is the main window's, the last lines.
using FenetreRelance = banc::FenetreHisto;

void genere() {
    banc::generePratiqueHistoire2000(kPatient);
    followup::CreeNiveauRelance();
    Database(common::Bases::PreferencesKORSA())
        .execute(QStringLiteral("insert into ImpressionLigneCommentaire2 (CodePraticien, ValeurBoolean) values ('01', 1)"));
}

void BM_ReminderLetterWithHistoryRedraw(benchmark::State& state) {
    testsupport::RendPatientCourant(kPatient);
    common::sessionModifiable().codePraticien = QStringLiteral("01");
    common::RemplitAffichageHisto();
    mainwindow::AfficheHisto();
    for (auto _ : state) {
        // Each run sends the first letter again.
        state.PauseTiming();
        testsupport::enScenario(
            [&] { Database(common::Bases::RelancesKorsa()).execute(QStringLiteral("delete from Relances")); });
        state.ResumeTiming();
        followup::RelancePatientEnCours();
        ++g_lettres;
    }
    g_lignes = int(common::LitAffichageHisto().size());
}

BENCHMARK(BM_ReminderLetterWithHistoryRedraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    banc.services.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    platform::word::WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    platform::print::setPdfFilePrinter([](const QString&, int, QString*) { return true; });

    QElapsedTimer t;
    t.start();
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);
    FenetreRelance& fenetre = platform::ui::form<FenetreRelance>();
    FenetrePrincipale = &fenetre;
    common::EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
    common::EtatPraticien.NbLignesHistoPrat = 13;
    common::EtatPraticien.PratWord = true;

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double relance = reporter.ms("ReminderLetter");
    benchmark::Shutdown();

    std::printf("\npatient history of %d lines (at the end), %d letters made\n", g_lignes, g_lettres);
    if (relance > 0)
        std::printf("reminder letter with its records + history redraw: %.1f ms (bound 300 ms: %s)\n", relance,
                    relance < 300 ? "met" : "MISSED");
    std::fflush(stdout);
    FenetrePrincipale = nullptr;
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    platform::word::WordDocument::setPdfConverter({});
    platform::print::setPdfFilePrinter({});
    return 0;
}
