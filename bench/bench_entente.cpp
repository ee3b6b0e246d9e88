// The executed-agreement sheet on a practice of 20,000 patients and 500,000 acts, the patient holding
// 1,200 acts of which 40 of family 17 not yet on a sheet (30 of them with a positive amount):
// - opening EntExeN (the window, the practitioner's row and its act list) under 50 ms.
#include "bench/Mesures.h"
#include "claims/EntExeN.h"
#include "common/FenetrePrincipale.h"
#include "common/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/Cabinet.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <cstdio>

using claims::EntExeN;

using platform::Variant;
using platform::db::Database;
using platform::db::Params;

namespace {

constexpr int kPatients = 20000;
constexpr int kActes = 500000;
constexpr long long kPatient = 7;

QString date(int i) {
    return QStringLiteral("20%1%2%3")
        .arg(10 + i % 14)
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}

void genere() {
    const auto f = [](const char* n) { return testsupport::CabinetNeuf::fichier(QString::fromUtf8(n)); };
    {
        Database db(f("Patient.mdb"));
        std::vector<Params> l;
        for (int i = 1; i <= kPatients; ++i)
            l.push_back({i, QStringLiteral("PATIENT%1").arg(i), QStringLiteral("Jean"), QStringLiteral("01/01/1970")});
        db.inWriteTransaction([&] {
            db.executeMany(QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais) values (?, ?, ?, ?)"), l);
        });
    }
    Database db(f("Actes.mdb"));
    std::vector<Params> l;
    l.reserve(kActes);
    for (int i = 0; i < kActes; ++i) {
        // The patient's first 1,200 acts; 40 of them of family 17 and unvalidated, 10 of those at 0.
        long long patient = i < 1200 ? kPatient : 1 + (kPatient + i) % kPatients;
        if (i >= 1200 && patient == kPatient) ++patient;
        const bool ortho = i % 30 == 0;
        const bool ouvert = patient == kPatient ? ortho : i % 3 != 0;
        const QString montant = patient == kPatient && ortho && i % 120 == 0
                                    ? QStringLiteral("0")
                                    : QStringLiteral("%1,%2").arg(10 + i % 90).arg(i % 100, 2, 10, QLatin1Char('0'));
        l.push_back({date(i), ortho ? QStringLiteral("TO") : QStringLiteral("SC"), montant, patient,
                     QString::number(11 + i % 8), ortho ? QStringLiteral("17") : QStringLiteral("1"), !ouvert,
                     ouvert ? QString() : QStringLiteral("A")});
    }
    db.inWriteTransaction([&] {
        db.executeMany(QStringLiteral("insert into Actes (DateActe, Heure, Libellé, CodeSecu, Coefficient, "
                                      "MontantEuros, NumPatient, NumPraticien, NumerosDent, CodeSoin, Codefamille, "
                                      "Validé, retienlettress, AFaire) values (?, '100000', 'Soin', ?, '90', ?, ?, "
                                      "'01', ?, 'ODF', ?, ?, ?, False)"),
                       l);
    });
}

int g_actesListes = 0;

void BM_OpenExecutedAgreementSheet(benchmark::State& state) {
    for (auto _ : state) {
        EntExeN& e = platform::ui::form<EntExeN>();
        benchmark::DoNotOptimize(e.ListeActes->rows());
        state.PauseTiming();
        g_actesListes = e.ListeActes->rows() - 1;
        e.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    if (g_actesListes != 30) state.SkipWithError("list not filled");
}

BENCHMARK(BM_OpenExecutedAgreementSheet)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication app(argc, argv);
    platform::ui::ScriptedServices services;
    services.setFailureHandler([](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
    services.setScreenSize(QSize(1024, 768));
    platform::ui::setServices(&services);

    QElapsedTimer t;
    t.start();
    testsupport::CabinetNeuf cabinet;
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    auto& fenetre = platform::ui::form<testsupport::FenetrePrincipaleTest>();
    common::FenetrePrincipale = &fenetre;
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
