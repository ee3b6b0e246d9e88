// The appointment book's searches on a year of a busy practice: 40 appointments a day on each of 6
// chairs, 6 days a week, for two practitioners, a fifth of them not marked present.
//   - the free-slot search past the chair's next 20 full days: under 100 ms;
//   - the day's absent listing of every practitioner ("Tous"): under 50 ms;
//   - a patient's professional appointments from a date: under 50 ms.
#include "appointments/Absents.h"
#include "appointments/CreneauxLibres.h"
#include "appointments/RechercheRDV.h"
#include "common/Bases.h"
#include "common/Globals.h"
#include "platform/db/Database.h"
#include "schema/Practice.h"

#include "bench/Banc.h"
#include "bench/Mesures.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>

#include <cstdio>

namespace carnet = appointments::carnet;

using common::CheminFichiers;
using common::CheminProgramme;

using platform::Variant;
using platform::db::Database;

namespace {

constexpr int kParJour = 40;
constexpr int kFauteuils = 6;
const QDate kDebutPlein(2003, 3, 3);  // the first of chair 0's 20 full days
int g_lignes = 0;

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    CheminProgramme = QStringLiteral("C:\\Molvex");
    CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    std::vector<platform::db::Params> lignes;
    const QDate debut(2003, 1, 6);
    int pleins = 0;
    for (int j = 0; j < 364; ++j) {
        const QDate d = debut.addDays(j);
        if (d.dayOfWeek() == 7) continue;
        const QString date = d.toString(QStringLiteral("dd/MM/yyyy"));
        const QString inv = d.toString(QStringLiteral("yyyyMMdd"));
        const bool plein = d >= kDebutPlein && pleins < 20;
        if (plein) ++pleins;
        for (int praticien : {1, 2})
            for (int f = 0; f < kFauteuils; ++f) {
                const bool rempli = plein && praticien == 1 && f == 0;
                const int n = rempli ? 36 : kParJour;
                for (int k = 0; k < n; ++k) {
                    // A full day: 08:00-12:00 and 14:00-19:00 booked to the minute; otherwise
                    // quarter-hours from 08:00, the last ones after the lunch break.
                    int m = 8 * 60 + k * 15;
                    if (rempli && k >= 16) m = 14 * 60 + (k - 16) * 15;
                    const QTime a(m / 60, m % 60), b((m + 15) / 60, (m + 15) % 60);
                    const int patient = (j * 7 + f * 40 + k) % 600;
                    lignes.push_back(
                        {QStringLiteral("NOM%1").arg(patient), QStringLiteral("Prénom"), QStringLiteral("0102030405"),
                         Variant(QStringLiteral("contrôle")), patient + 1, date, a.toString(QStringLiteral("hh:mm:ss")),
                         b.toString(QStringLiteral("hh:mm:ss")), praticien, k % 9 != 0, k % 5 != 0, f, inv});
                }
            }
    }
    g_lignes = int(lignes.size());
    Database db(common::Bases::CarnetRDV());
    // The configurations are the benchmark's own, not the one a new practice ships.
    db.execute(QStringLiteral("delete from Config where NumPraticien <> 0"));
    db.execute(
        QStringLiteral("insert into Config (NomConfig, DefaultConfig, NumPraticien, Fauteuil, Intervalle, "
                       "HeureMatDebut, HeureMatFin, HeurePMDebut, HeurePMFin, NbJours, JourRepos, LunAffich, "
                       "MarAffich, MerAffich, JeuAffich, VenAffich, SamAffich, DimAffich, LunGrise, MarGrise, "
                       "MerGrise, JeuGrise, VenGrise, SamGrise, DimGrise) values "
                       "('Fauteuil 0', true, 1, 0, 15, '08:00:00', '12:00:00', '14:00:00', '19:00:00', 6, 7, "
                       "1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 3)"));
    db.executeMany(
        QStringLiteral("insert into RDV (Nom, Prenom, Telephone, Description, NumPatient, Date1, HeureDebut, "
                       "HeureFin, NumPraticien, Professionnel, Present, Fauteuil, DateInv) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        lignes);
    db.close();
}

carnet::Configuration configuration() {
    carnet::Configuration c;
    c.HeureMatinDebut = QTime(8, 0);
    c.HeureMatinFin = QTime(12, 0);
    c.HeureApresMidiDebut = QTime(14, 0);
    c.HeureApresMidiFin = QTime(19, 0);
    c.JoursGrises = {0, 0, 0, 0, 0, 0, 3};
    return c;
}

void BM_CreneauLibreApres20JoursPleins(benchmark::State& state) {
    const carnet::Configuration c = configuration();
    QString message;
    for (auto _ : state) {
        const auto r = carnet::RechercheCreneauLibre(c, QStringLiteral("01"), 0, kDebutPlein, 30, &message);
        if (!r || r->jour <= kDebutPlein.addDays(20)) state.SkipWithError("the full days were not passed over");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CreneauLibreApres20JoursPleins)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_AbsentsTous(benchmark::State& state) {
    int k = 0;
    for (auto _ : state) {
        const auto l = carnet::LitAbsents({true, 0}, QDate(2003, 6, 2).addDays(k++ % 5));
        if (l.empty()) state.SkipWithError("no absent appointment");
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_AbsentsTous)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RechercheRDVPatient(benchmark::State& state) {
    int k = 0;
    for (auto _ : state) {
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
    banc.services.setNow(QDateTime(QDate(2003, 3, 3), QTime(10, 1)));
    QElapsedTimer t;
    t.start();
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double creneau = reporter.ms("CreneauLibre"), absents = reporter.ms("AbsentsTous"),
                 recherche = reporter.ms("RechercheRDVPatient");
    benchmark::Shutdown();

    std::printf("\n%d appointments (%d a day on each of %d chairs, two practitioners, 6 days a week, one year)\n",
                g_lignes, kParJour, kFauteuils);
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
