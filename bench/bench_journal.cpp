// The journal of acts and receipts on a practice of 50,000 patients, 500,000 acts over ten years and
// 100,000 payments, for all practitioners, the run and the window's grids and totals included:
// - one day under 100 ms;
// - one year under 2 s.
// And the statistics of a year with their four grids filled, under 1 s, and with a fund chosen, under 1 s.
#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "followup/CalculStatistiques.h"
#include "followup/FrmJournee.h"
#include "followup/Statistiques.h"
#include "platform/db/Database.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"

#include <benchmark/benchmark.h>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

namespace Bases = common::Bases;
using common::EtatChemins;
using followup::FrmJournee;
using followup::Statistiques;

using platform::Variant;
using platform::db::Database;

namespace {

constexpr int kPatients = 50000;
constexpr int kActes = 500000;
constexpr int kReglements = 100000;
const QDate kDebut(2014, 1, 1);  // ten years: 2014 to 2023

// Spreads n items evenly, in rising date order, over the 3,652 days of 2014 to 2023 (two leap
// years). For i below n the offset stays within 0 to 3651, so the last item falls on 31 December
// 2023. With 500,000 acts that makes about 137 a day.
QString dateNo(int i, int n) {
    return kDebut.addDays(int((long long)i * 3652 / n)).toString(QStringLiteral("yyyyMMdd"));
}

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    const char* lettres[] = {"SC", "Z", "DC", "C", "SPR", "K", "D", "TO"};
    // The funds run from CPAM 0 to CPAM 4, a fifth of the patients each. The statistics for one
    // fund ask for CPAM 3, which must stay one of these names.
    banc::ajoutePatientsNumerotes(kPatients, Variant::null(), [](testsupport::LignePatient& p, int i) {
        p.cam = QStringLiteral("CPAM %1").arg(i % 5);
    });
    std::vector<testsupport::Acte> actes(kActes);
    for (int i = 0; i < kActes; ++i) {
        testsupport::Acte& a = actes[i];
        a.date = dateNo(i, kActes);
        a.code = QString::fromUtf8(lettres[i % 8]);
        a.coefficient = QString::number(1 + i % 3);
        // Acts carry a decimal comma: i = 105 gives 25,05. The receipts below are written with a
        // decimal point instead, from 20.50 to 99.50.
        a.montant = QStringLiteral("%1,%2").arg(10 + i % 90).arg(i % 100, 2, 10, QLatin1Char('0'));
        // The product passes the range of an int near the end (500,000 x 7919 is about 3.96
        // billion), hence the LL. As 7919 shares no factor with 50,000, each run of 50,000 acts
        // meets every patient once, which gives ten acts per patient.
        a.patient = 1 + (i * 7919LL) % kPatients;
        a.prat = QStringLiteral("0%1").arg(1 + i % 3);
        a.libelle = QStringLiteral("Soin");
        a.soin = QStringLiteral("C%1").arg(i % 300);
        a.famille = QString::number(i % 20);
        // One act in four has no letter, so both cases are present in the data.
        a.lettre = i % 4 ? QStringLiteral("A") : QString();
    }
    testsupport::ajouteActes(actes);
    std::vector<testsupport::LigneRecette> recettes(kReglements);
    for (int i = 0; i < kReglements; ++i) {
        testsupport::LigneRecette& r = recettes[i];
        r.numero = i + 1;
        r.date = dateNo(i, kReglements);
        // The same spreading with another prime: 100,000 payments give exactly two per patient,
        // with numbers from 1 to kPatients.
        r.patient = 1 + (i * 104729LL) % kPatients;
        r.montant = QStringLiteral("%1.50").arg(20 + i % 80);
        r.prat = QStringLiteral("0%1").arg(1 + i % 3);
        r.compte = 1;
        r.libelle = QStringLiteral("Chèque");
    }
    testsupport::ajouteRecettes(recettes);
}

int g_lignesJour = 0, g_lignesAnnee = 0;

// Fills in the window's criteria once, then times only Go_Click, which includes filling the grids.
// The practitioner box is emptied so that the journal covers all of them. The dates are typed as
// dd/MM/yyyy, unlike the yyyyMMdd of the stored rows.
void journal(benchmark::State& state, const char* debut, const char* fin, int& lignes) {
    FrmJournee& w = platform::ui::form<FrmJournee>();
    w.ListPraticien->setText(QString());
    w.DateDebut->setText(QString::fromUtf8(debut));
    w.DateFin->setText(QString::fromUtf8(fin));
    for (auto _ : state) {
        // A false return means the window did not run the journal; the run is marked as failed so
        // that its time is not taken for a result.
        if (!w.Go_Click()) state.SkipWithError("refused");
    }
    // Each of the two grids counts its header row, hence the 2 taken off.
    lignes = w.Acteseff->rows() + w.Regeff->rows() - 2;
}

void BM_JournalOfADay(benchmark::State& state) { journal(state, "15/06/2020", "15/06/2020", g_lignesJour); }
// 2020 is a leap year, so the period holds 366 days, or about 50,000 of the generated acts.
void BM_JournalOfAYear(benchmark::State& state) { journal(state, "01/01/2020", "31/12/2020", g_lignesAnnee); }

// The calculation and the filling of the window are both inside the loop, so the time covers both.
// The window itself is obtained beforehand and reused.
void statistiques(benchmark::State& state, const QString& caisse) {
    Statistiques& w = platform::ui::form<Statistiques>();
    for (auto _ : state) {
        // The bounds use the yyyyMMdd form that dateNo gives the stored dates.
        const followup::ResultatStatistiques r = followup::CalculeStatistiques(
            {QStringLiteral("20200101"), QStringLiteral("20201231"), std::nullopt, true, caisse});
        w.Affiche(r);
    }
}
void BM_StatisticsOfAYear(benchmark::State& state) { statistiques(state, QString()); }
void BM_StatisticsOfAYearForAFund(benchmark::State& state) { statistiques(state, QStringLiteral("CPAM 3")); }

BENCHMARK(BM_StatisticsOfAYear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StatisticsOfAYearForAFund)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JournalOfADay)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_JournalOfAYear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    // The clock is fixed just after the generated period, so a run does not depend on the day it
    // is made.
    banc.services.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    // The registry must be installed before the benchmarks ask for their windows. It is a local of
    // main, so it is detached again before main returns.
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);

    QElapsedTimer t;
    t.start();
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double jour = reporter.ms("JournalOfADay"), annee = reporter.ms("JournalOfAYear");
    // The slash keeps the two statistics apart. A fixed iteration count is appended to the name as
    // "/iterations:3", so "StatisticsOfAYear/" matches the plain benchmark and not the one whose
    // name goes on with ForAFund.
    const double stats = reporter.ms("StatisticsOfAYear/"), statsCaisse = reporter.ms("StatisticsOfAYearForAFund");
    benchmark::Shutdown();

    std::printf("\npractice of %d patients, %d acts over ten years, %d payments; all practitioners\n", kPatients,
                kActes, kReglements);
    if (jour > 0)
        std::printf("journal of a day (%d rows), grids and totals: %.1f ms (bound 100 ms: %s)\n", g_lignesJour, jour,
                    jour < 100 ? "met" : "MISSED");
    if (annee > 0)
        std::printf("journal of a year (%d rows), grids and totals: %.1f ms (bound 2000 ms: %s)\n", g_lignesAnnee,
                    annee, annee < 2000 ? "met" : "MISSED");
    if (stats > 0)
        std::printf("statistics of a year, four grids filled: %.1f ms (bound 1000 ms: %s)\n", stats,
                    stats < 1000 ? "met" : "MISSED");
    if (statsCaisse > 0)
        std::printf("statistics of a year for one fund, four grids filled: %.1f ms (bound 1000 ms: %s)\n", statsCaisse,
                    statsCaisse < 1000 ? "met" : "MISSED");
    platform::ui::setForms(nullptr);
    // The services belong to banc, which is destroyed when main returns; the global pointer is
    // cleared while they still exist.
    platform::ui::setServices(nullptr);
    return 0;
}
