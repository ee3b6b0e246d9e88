// The unpaid-fees search on a practice of 50,000 patients and 500,000 acts, a fifth of the patients
// owing money: the widest search (the whole list, threshold 0, a practitioner chosen) with its grid
// filled takes under 1 s.
#include "common/Bases.h"
#include "common/Globals.h"
#include "followup/Impaye2.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Practice.h"

#include "bench/Banc.h"
#include "bench/Mesures.h"

#include <benchmark/benchmark.h>
#include <QApplication>

#include <cstdio>

namespace Bases = common::Bases;
using common::CheminDonnees;
using common::CheminFichiers;
using common::CheminProgramme;
using followup::Impaye2;

using platform::db::Database;

namespace {

constexpr int kPatients = 50000;
constexpr int kActes = 500000;
int listes = 0;

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    CheminProgramme = QStringLiteral("C:\\Molvex");
    CheminDonnees = QStringLiteral("C:\\Molvex");
    CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    {
        Database db(Bases::Patient());
        db.inWriteTransaction([&] {
            std::vector<platform::db::Params> lignes;
            for (int i = 1; i <= kPatients; ++i)
                lignes.push_back({i, QStringLiteral("NOM%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Jean"),
                                  i % 5 == 0 ? -double(10 + i % 300) : double(i % 7),
                                  QStringLiteral("2023%1%2")
                                      .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                      .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                                  i % 3 ? QStringLiteral("CPAM") : QStringLiteral("MGEN")});
            db.executeMany(QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, MontantHis, DateDerLg, CAM) "
                                          "values (?, ?, ?, ?, ?, ?)"),
                           lignes);
        });
    }
    {
        Database db(Bases::Actes());
        db.inWriteTransaction([&] {
            std::vector<platform::db::Params> lignes;
            for (int i = 0; i < kActes; ++i)
                lignes.push_back({1 + i % kPatients, QStringLiteral("20230110"), (i / kPatients) % 2 ? "01" : "02",
                                  QStringLiteral("SC"), QStringLiteral("Détartrage")});
            db.executeMany(QStringLiteral("insert into Actes (NumPatient, DateActe, NumPraticien, CodeSecu, Libellé) "
                                          "values (?, ?, ?, ?, ?)"),
                           lignes);
        });
    }
    {
        Database db(Bases::RelancesKorsa());
        db.inWriteTransaction([&] {
            std::vector<platform::db::Params> lignes;
            for (int i = 5; i <= kPatients; i += 10) lignes.push_back({i, 1 + i % 3, QStringLiteral("20240101")});
            db.executeMany(
                QStringLiteral("insert into Relances (NumPatient, NumRelance, DateRelance) values (?, ?, ?)"), lignes);
        });
    }
}

void BM_RechercheImpayesPraticien(benchmark::State& state) {
    Impaye2& w = platform::ui::form<Impaye2>();
    for (auto _ : state) {
        w.Form_Activate();
        w.DateDeb->setText(QStringLiteral("01/01/2000"));
        w.Option1->setValue(1);
        w.NumPraticien->setText(QStringLiteral("01"));
        w.btn_applicrit_Click();
        listes = w.ListingImpaye->rows() - 1;
        benchmark::DoNotOptimize(listes);
    }
}

BENCHMARK(BM_RechercheImpayesPraticien)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    genere();
    Database(Bases::Param()).execute(QStringLiteral("update Praticien set Nom = 'Martin' where codeprat = '01'"));

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double recherche = reporter.ms("RechercheImpayes");
    benchmark::Shutdown();

    std::printf("\n%d patients, %d acts, a fifth owing\n", kPatients, kActes);
    if (recherche > 0)
        std::printf(
            "widest unpaid-fees search with a practitioner, grid filled (%d rows): %.1f ms (bound 1000 ms: %s)\n",
            listes, recherche, recherche < 1000 ? "met" : "MISSED");
    std::fflush(stdout);
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return 0;
}
