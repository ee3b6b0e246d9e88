// The unpaid-fees search on a practice of 50,000 patients and 500,000 acts, a fifth of the patients
// owing money: the widest search (the whole list, threshold 0, a practitioner chosen) with its grid
// filled takes under 1 s.
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "followup/Impaye2.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"

#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>
#include <QApplication>

#include <cstdio>

namespace Bases = common::Bases;
using common::EtatChemins;
using followup::Impaye2;

using platform::Variant;
using platform::db::Database;

namespace {

constexpr int kPatients = 50000;
constexpr int kActes = 500000;
// Rows found by the last search, heading excluded; the benchmark writes it and main prints it.
int listes = 0;

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    std::vector<testsupport::LignePatient> patients(kPatients);
    for (int i = 1; i <= kPatients; ++i) {
        // Patient numbers start at 1 and the vector at 0, hence the shift.
        testsupport::LignePatient& p = patients[i - 1];
        p.cptid = i;
        p.nom = QStringLiteral("NOM%1").arg(i, 5, 10, QLatin1Char('0'));
        p.dateNais = Variant::null();
        // A negative balance is money owed. Multiples of 5 owe from 10 to 305, patient 5 for
        // instance having -15, which makes 10,000 debtors; the others stand between 0 and 6.
        p.montantHis = i % 5 == 0 ? -double(10 + i % 300) : double(i % 7);
        p.derniereVisite = QStringLiteral("2023%1%2")
                               .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                               .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        p.cam = i % 3 ? QStringLiteral("CPAM") : QStringLiteral("MGEN");
    }
    testsupport::ajoutePatients(patients);
    std::vector<testsupport::Acte> actes(kActes);
    for (int i = 0; i < kActes; ++i) {
        testsupport::Acte& a = actes[i];
        a.patient = 1 + i % kPatients;
        a.date = QStringLiteral("20230110");
        // The acts go round the patients ten times, practitioner 02 on even rounds and 01 on odd
        // ones. Each patient thus has five acts with each, and choosing "01" leaves no debtor
        // without an act of that practitioner.
        a.prat = (i / kPatients) % 2 ? QStringLiteral("01") : QStringLiteral("02");
    }
    testsupport::ajouteActes(actes);
    std::vector<testsupport::LigneRelance> relances;
    // Patients 5, 15, 25 and so on, half of the debtors, already have a reminder, with a second
    // field from 1 to 3: patient 5 gets 3 and patient 15 gets 1.
    for (int i = 5; i <= kPatients; i += 10) relances.push_back({i, 1 + i % 3, QStringLiteral("20240101")});
    testsupport::ajouteRelances(relances);
}

void BM_RechercheImpayesPraticien(benchmark::State& state) {
    // The window is obtained once, outside the loop: the time covers its activation, the criteria
    // and the search, not its creation.
    Impaye2& w = platform::ui::form<Impaye2>();
    for (auto _ : state) {
        // Activation comes before the criteria in each pass, so whatever it resets is typed again
        // before the search.
        w.Form_Activate();
        w.DateDeb->setText(QStringLiteral("01/01/2000"));
        w.Option1->setValue(1);
        w.NumPraticien->setText(QStringLiteral("01"));
        w.btn_applicrit_Click();
        listes = w.ListingImpaye->rows() - 1;
        benchmark::DoNotOptimize(listes);
    }
}

// The number of passes is fixed at five, whatever time a search takes.
BENCHMARK(BM_RechercheImpayesPraticien)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    genere();
    testsupport::enScenario([&] {
        // The name is written before the search window is first created, which happens inside the
        // benchmark.
        Database(Bases::Param()).execute(QStringLiteral("update Praticien set Nom = 'Martin' where codeprat = '01'"));
    });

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
    // Deferred deletions are delivered while the registry is still the current one, then the
    // global pointers are cleared before the local objects go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return 0;
}
