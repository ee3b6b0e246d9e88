// The executed-agreement sheet on a practice of 20,000 patients and 500,000 acts, the patient holding
// 1,200 acts of which 40 of family 17 not yet on a sheet (30 of them with a positive amount):
// - opening EntExeN (the window, the practitioner's row and its act list) under 50 ms.
#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "claims/feuilles/EntExeN.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/Cabinet.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>

#include <cstdio>

using claims::EntExeN;

using platform::Variant;
using platform::db::Database;

namespace {

constexpr int kPatients = 20000;
constexpr int kActes = 500000;
constexpr long long kPatient = 7;

// Each result is a real calendar day in yyyyMMdd form: years run from 2010 to 2023 and days stop
// at 28, which every month has. For i = 30 the remainders are 2, 6 and 2, giving "20120703".
QString date(int i) {
    return QStringLiteral("20%1%2%3")
        .arg(10 + i % 14)
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}

void genere() {
    banc::ajoutePatientsNumerotes(kPatients, Variant::null());
    std::vector<testsupport::Acte> actes(kActes);
    for (int i = 0; i < kActes; ++i) {
        // The patient's first 1,200 acts; 40 of them of family 17 and unvalidated, 10 of those at 0.
        long long patient = i < 1200 ? kPatient : 1 + (kPatient + i) % kPatients;
        // The formula falls back on patient 7 at i = 19999, 39999 and so on. Those acts go to
        // patient 8, so the measured patient keeps exactly the first 1,200.
        if (i >= 1200 && patient == kPatient) ++patient;
        const bool ortho = i % 30 == 0;
        // For patient 7 only the family 17 acts stay open, 1,200 / 30 = 40 of them; for the others
        // two acts in three do, whatever the family.
        const bool ouvert = patient == kPatient ? ortho : i % 3 != 0;
        testsupport::Acte& a = actes[i];
        a.patient = patient;
        a.date = date(i);
        a.libelle = QStringLiteral("Soin");
        a.code = ortho ? QStringLiteral("TO") : QStringLiteral("SC");
        a.coefficient = QStringLiteral("90");
        // Multiples of 120 are also multiples of 30, so 1,200 / 120 = 10 of the 40 open acts are
        // at zero and 30 stay positive. Otherwise the amount follows i: 30 gives "40,30".
        a.montant = patient == kPatient && ortho && i % 120 == 0
                        ? QStringLiteral("0")
                        : QStringLiteral("%1,%2").arg(10 + i % 90).arg(i % 100, 2, 10, QLatin1Char('0'));
        a.dent = QString::number(11 + i % 8);
        a.soin = QStringLiteral("ODF");
        a.famille = ortho ? QStringLiteral("17") : QStringLiteral("1");
        // Validation and letter go together: an open act has neither.
        a.valide = !ouvert;
        a.lettre = ouvert ? QString() : QStringLiteral("A");
    }
    testsupport::ajouteActes(actes);
}

int g_actesListes = 0;

void BM_OpenExecutedAgreementSheet(benchmark::State& state) {
    for (auto _ : state) {
        EntExeN& e = platform::ui::form<EntExeN>();
        benchmark::DoNotOptimize(e.ListeActes->rows());
        // Closing the window is not timed. Its deferred deletions are sent by hand, as no event
        // loop runs between passes to deliver them.
        state.PauseTiming();
        g_actesListes = e.ListeActes->rows() - 1;
        e.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // The 40 open acts less the 10 at zero leave 30. The count compared is that of the last pass,
    // heading row taken off.
    if (g_actesListes != 30) state.SkipWithError("list not filled");
}

BENCHMARK(BM_OpenExecutedAgreementSheet)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);

    QElapsedTimer t;
    t.start();
    testsupport::CabinetNeuf cabinet;
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    auto& fenetre = platform::ui::form<testsupport::FenetrePrincipaleTest>();
    common::FenetrePrincipale = &fenetre;
    // The sheet is opened without arguments, so the patient and practitioner are set on the main
    // window before the benchmarks run.
    fenetre.NumPatientEnCours->setText(QString::number(kPatient));
    fenetre.PratEnCours->setText(QStringLiteral("01"));

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ouverture = reporter.ms("OpenExecutedAgreementSheet");
    benchmark::Shutdown();

    std::printf("\npractice of %d patients and %d acts; %d acts listed\n", kPatients, kActes, g_actesListes);
    if (ouverture > 0)
        std::printf("opening the executed-agreement sheet with its list: %.1f ms (bound 50 ms: %s)\n", ouverture,
                    ouverture < 50 ? "met" : "MISSED");
    common::FenetrePrincipale = nullptr;
    platform::ui::setServices(nullptr);
    return 0;
}
