// The appointment book's searches on a year of a busy practice: 40 appointments a day on each of 6
// chairs, 6 days a week, for two practitioners, a fifth of them not marked present.
//   - the free-slot search past the chair's next 20 full days: under 100 ms;
//   - the day's absent listing of every practitioner ("Tous"): under 50 ms;
//   - a patient's professional appointments from a date: under 50 ms.
#include "appointments/Absents.h"
#include "appointments/CreneauxLibres.h"
#include "appointments/RechercheRDV.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "schema/Practice.h"
#include "tests/support/Lignes.h"

#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>

#include <cstdio>

namespace carnet = appointments::carnet;

using common::EtatChemins;

using platform::db::Database;

namespace {

constexpr int kParJour = 40;
constexpr int kFauteuils = 6;
const QDate kDebutPlein(2003, 3, 3);  // the first of chair 0's 20 full days
// Set once by genere() and read by main() for the final summary. It comes to 149,680: 312 working
// days x 480 rows, less the 80 that the full days leave out.
int g_lignes = 0;

// Builds every row in memory, then stores them in one call. Nothing is random, so each run
// searches the same data.
void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    std::vector<testsupport::LigneRendezVous> lignes;
    const QDate debut(2003, 1, 6);
    int pleins = 0;
    for (int j = 0; j < 364; ++j) {
        const QDate d = debut.addDays(j);
        // Sundays are passed over before the full days are counted, so those are 20 working days:
        // 18 from 3 to 22 March, then 24 and 25 March.
        if (d.dayOfWeek() == 7) continue;
        const QString date = d.toString(QStringLiteral("dd/MM/yyyy"));
        // The same day as text that sorts in date order, which dd/MM/yyyy does not.
        const QString inv = d.toString(QStringLiteral("yyyyMMdd"));
        const bool plein = d >= kDebutPlein && pleins < 20;
        if (plein) ++pleins;
        for (int praticien : {1, 2})
            for (int f = 0; f < kFauteuils; ++f) {
                // Only practitioner 1 on chair 0 is filled; all other pairs keep the ordinary
                // pattern on those days.
                const bool rempli = plein && praticien == 1 && f == 0;
                // 16 quarter-hours from 08:00 to 12:00 and 20 from 14:00 to 19:00 make 36.
                const int n = rempli ? 36 : kParJour;
                for (int k = 0; k < n; ++k) {
                    // A full day: 08:00-12:00 and 14:00-19:00 booked to the minute; otherwise
                    // quarter-hours from 08:00, the last ones after the lunch break.
                    int m = 8 * 60 + k * 15;
                    // k = 15 ends at 12:00, k = 16 starts at 14:00 and k = 35 runs from 18:45 to
                    // 19:00, so neither half-day has a gap.
                    if (rempli && k >= 16) m = 14 * 60 + (k - 16) * 15;
                    const QTime a(m / 60, m % 60), b((m + 15) / 60, (m + 15) % 60);
                    // Gives 0 to 599. Chairs are 40 apart, so the 240 rows of one practitioner's
                    // day belong to 240 different patients.
                    const int patient = (j * 7 + f * 40 + k) % 600;
                    testsupport::LigneRendezVous r;
                    r.nom = QStringLiteral("NOM%1").arg(patient);
                    r.description = QStringLiteral("contrôle");
                    r.patient = patient + 1;
                    r.date = date;
                    r.debut = a.toString(QStringLiteral("hh:mm:ss"));
                    r.fin = b.toString(QStringLiteral("hh:mm:ss"));
                    r.prat = praticien;
                    r.professionnel = k % 9 != 0;
                    // k = 0, 5, ... 35 are not marked present: 8 of the 40.
                    r.present = k % 5 != 0;
                    r.fauteuil = f;
                    r.dateInv = inv;
                    lignes.push_back(r);
                }
            }
    }
    g_lignes = int(lignes.size());
    // The delete comes before the benchmark's own configuration is added; the other way round it
    // could remove that one too.
    Database db(common::Bases::CarnetRDV());
    // The configurations are the benchmark's own, not the one a new practice ships.
    testsupport::enScenario([&] { db.execute(QStringLiteral("delete from Config where NumPraticien <> 0")); });
    db.close();
    testsupport::LigneConfigCarnet config;
    config.nom = QStringLiteral("Fauteuil 0");
    config.defaut = true;
    config.repos = 7;
    config.grise[6] = 3;
    testsupport::ajouteConfigsCarnet({config});
    testsupport::ajouteRendezVous(lignes);
}

// The hours must agree with those genere() books: a longer half-day here would open free time
// inside the full days.
carnet::Configuration configuration() {
    carnet::Configuration c;
    c.HeureMatinDebut = QTime(8, 0);
    c.HeureMatinFin = QTime(12, 0);
    c.HeureApresMidiDebut = QTime(14, 0);
    c.HeureApresMidiFin = QTime(19, 0);
    // The same value at the same index as the configuration genere() stores.
    c.JoursGrises = {0, 0, 0, 0, 0, 0, 3};
    return c;
}

void BM_CreneauLibreApres20JoursPleins(benchmark::State& state) {
    const carnet::Configuration c = configuration();
    QString message;
    for (auto _ : state) {
        // Practitioner, chair and first day are the ones genere() fills, so the search starts on a
        // full day.
        const auto r = carnet::RechercheCreneauLibre(c, QStringLiteral("01"), 0, kDebutPlein, 30, &message);
        if (!r || r->jour <= kDebutPlein.addDays(20)) state.SkipWithError("the full days were not passed over");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CreneauLibreApres20JoursPleins)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_AbsentsTous(benchmark::State& state) {
    int k = 0;
    for (auto _ : state) {
        // 2 June 2003 is a Monday, so the five dates run to Friday and avoid the empty Sundays.
        // Each holds 8 x 6 x 2 = 96 rows not marked present.
        const auto l = carnet::LitAbsents({true, 0}, QDate(2003, 6, 2).addDays(k++ % 5));
        if (l.empty()) state.SkipWithError("no absent appointment");
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_AbsentsTous)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RechercheRDVPatient(benchmark::State& state) {
    int k = 0;
    for (auto _ : state) {
        // Goes through the 600 generated names in turn. They are stored as NOM0 to NOM599, so the
        // lower-case form finds rows only if letter case is disregarded.
        const auto l = carnet::LitRendezVousPatient(QStringLiteral("nom%1").arg(k++ % 600), QStringLiteral("PRÉNOM"),
                                                    QDate(2003, 1, 6));
        if (l.empty()) state.SkipWithError("no appointment found");
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_RechercheRDVPatient)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    // Fixes the services' clock on the first full day, whatever the date of the run.
    banc.services.setNow(QDateTime(QDate(2003, 3, 3), QTime(10, 1)));
    QElapsedTimer t;
    t.start();
    // Runs before the benchmarks, so its time is reported apart and enters none of their figures.
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each text is part of a benchmark function's name; renaming the function means changing it
    // here too.
    const double creneau = reporter.ms("CreneauLibre"), absents = reporter.ms("AbsentsTous"),
                 recherche = reporter.ms("RechercheRDVPatient");
    benchmark::Shutdown();

    std::printf("\n%d appointments (%d a day on each of %d chairs, two practitioners, 6 days a week, one year)\n",
                g_lignes, kParJour, kFauteuils);
    // A figure of 0 prints no verdict. A missed bound shows only in the text, as the exit code
    // stays 0.
    if (creneau > 0)
        std::printf("free-slot search past 20 full days: %.1f ms (bound 100 ms: %s)\n", creneau,
                    creneau < 100 ? "met" : "MISSED");
    if (absents > 0)
        std::printf("absent listing, every practitioner: %.1f ms (bound 50 ms: %s)\n", absents,
                    absents < 50 ? "met" : "MISSED");
    if (recherche > 0)
        std::printf("patient's appointments from a date: %.1f ms (bound 50 ms: %s)\n", recherche,
                    recherche < 50 ? "met" : "MISSED");
    std::fflush(stdout);
    return 0;
}
