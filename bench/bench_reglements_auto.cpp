// The automatic payments listing over a receipts journal of 200,000 rows (five practitioners, a year
// and a half of days written day after day as the journal grows, a third of the rows automatic
// payments): the window's search with its grid
// filled takes under 50 ms, for the opening search (today, the current practitioner) and for "Tous"
// over a month.
#include "claims/transmission/ListingReglementsAuto.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Practice.h"

#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"

#include <benchmark/benchmark.h>
#include <QDate>

#include <cstdio>

using claims::ListingReglementsAuto;
using common::EtatChemins;

using platform::db::Database;

namespace {

constexpr int kRecettes = 200000;
// Row count of the latest search, left by recherche for the benchmark that called it.
int lignes = 0;

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    // Five practitioners, to match the codes 01 to 05 given to the receipts below.
    banc::remplacePraticiens(5);
    std::vector<testsupport::LigneRecette> recettes;
    const QDate premier(2023, 1, 1);
    for (int i = 0; i < kRecettes; ++i) {
        testsupport::LigneRecette r;
        r.numero = i + 1;
        // Spreads the rows over 550 days in date order, about 364 a day, from 1 January 2023 to 3
        // July 2024. Receipt 159,637 is the first of day 439, 15 March 2024, the day searched
        // below.
        r.date = premier.addDays(qint64(i) * 550 / kRecettes).toString(QStringLiteral("yyyyMMdd"));
        r.patient = 1 + i % 5000;
        r.montant = QStringLiteral("%1,%2").arg(10 + i % 90).arg(i % 10);
        // The practitioner changes every 7 receipts: i = 0 to 6 gives 01, 7 to 13 gives 02, and 35
        // is back to 01. With i % 5 each patient would keep one practitioner, since 5,000 is a
        // multiple of 5; here patient 1 has 01 at i = 0 and 05 at i = 5,000.
        r.prat = QStringLiteral("0%1").arg(1 + (i / 7) % 5);
        // The label is what marks a row as an automatic payment; i % 3 == 0 marks 66,667 of the
        // 200,000.
        r.libelle = i % 3 == 0 ? QStringLiteral("automatique") : QStringLiteral("Chèque");
        r.nom = QStringLiteral("NOM%1").arg(i % 5000);
        r.prenom = QStringLiteral("Jean");
        recettes.push_back(r);
    }
    testsupport::ajouteRecettes(recettes);
}

// Fills the window's three criteria and calls its OK handler directly, so reading and grid filling
// both fall within the timed run. The window is obtained once, before the loop.
void recherche(benchmark::State& state, const char* prat, const char* debut, const char* fin) {
    ListingReglementsAuto& w = platform::ui::form<ListingReglementsAuto>();
    for (auto _ : state) {
        w.cmbChoixPrat->setText(QString::fromUtf8(prat));
        w.txtdatedebut->setText(QString::fromUtf8(debut));
        w.txtdatefin->setText(QString::fromUtf8(fin));
        w.cmdOK_Click();
        // Less the heading row, which the grid counts too.
        lignes = w.ListingReglements->rows() - 1;
        benchmark::DoNotOptimize(lignes);
    }
}

// One count per benchmark, because the next search overwrites lignes before main prints.
int lignesJour = 0, lignesMois = 0;

// A narrow search: 363 receipts fall on that day, of which a third are automatic and a fifth of
// those belong to 01, so about 24 match.
void BM_ReglementsAutoJourPraticien(benchmark::State& state) {
    recherche(state, "01", "15/03/2024", "15/03/2024");
    lignesJour = lignes;
}
// The wide search: March 2024 holds 11,273 receipts, so some 3,760 automatic payments match across
// the five practitioners.
void BM_ReglementsAutoMoisTous(benchmark::State& state) {
    recherche(state, "Tous", "01/03/2024", "31/03/2024");
    lignesMois = lignes;
}

BENCHMARK(BM_ReglementsAutoJourPraticien)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ReglementsAutoMoisTous)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    // Fixes today's date inside the generated period and on the day BM_ReglementsAutoJourPraticien
    // asks for, whatever the real date of the run.
    banc.services.setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    genere();

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double jour = reporter.ms("JourPraticien"), mois = reporter.ms("MoisTous");
    benchmark::Shutdown();

    std::printf("\n%d receipts, a third of them automatic payments, five practitioners\n", kRecettes);
    if (jour > 0)
        std::printf(
            "automatic payments of one practitioner on one day, grid filled (%d rows): %.1f ms (bound 50 ms: %s)\n",
            lignesJour, jour, jour < 50 ? "met" : "MISSED");
    if (mois > 0)
        std::printf("automatic payments of \"Tous\" over a month, grid filled (%d rows): %.1f ms (bound 50 ms: %s)\n",
                    lignesMois, mois, mois < 50 ? "met" : "MISSED");
    std::fflush(stdout);
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    // banc.services goes with banc when main returns, so the global pointer is dropped first.
    platform::ui::setServices(nullptr);
    return 0;
}
