// The fee-note window on a patient holding 2,000 validated act lines whose practitioner keeps a
// catalogue of 5,000 act codes: opening it (its grids and total built from the history table, the
// catalogue read once) under 200 ms.
#include "acts/honoraires/NoHono2.h"
#include "common/FenetrePrincipale.h"
#include "common/Globals.h"
#include "common/Historique.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"

#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using common::CheminDonnees;
using common::CheminFichiers;
using common::CheminProgramme;
using common::FenetrePrincipale;

namespace {

constexpr int kCodes = 5000;
constexpr int kLignes = 2000;
constexpr long long kPatient = 7;

QString code(int i) { return QStringLiteral("HB%1").arg(i, 5, 10, QLatin1Char('0')); }

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    CheminProgramme = QStringLiteral("C:\\Molvex");
    CheminDonnees = QStringLiteral("C:\\Molvex");
    CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    std::vector<testsupport::LigneSoinParPrat> soins(kCodes);
    for (int i = 0; i < kCodes; ++i) {
        soins[i].code = code(i);
        soins[i].libelle = QStringLiteral("Acte %1").arg(i);
        soins[i].complet2 = QStringLiteral("Acte complet numéro %1").arg(i);
        soins[i].famille = i % 20;
    }
    testsupport::ajouteSoinsParPrat(soins);
    banc::ajoutePatientsNumerotes(10);
    std::vector<testsupport::Acte> actes(kLignes);
    for (int i = 0; i < kLignes; ++i) {
        testsupport::Acte& a = actes[i];
        a.patient = kPatient;
        a.date = QStringLiteral("20%1%2%3")
                     .arg(10 + i % 14)
                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        a.code = i % 7 == 0 ? QStringLiteral("TO") : QStringLiteral("SC");
        a.famille = QString::number(i % 20);
        a.soin = code((i * 13) % kCodes);
        a.valide = true;
        a.lettre = QString(QChar(u'A' + i % 26));
        a.montant = QStringLiteral("%1,50").arg(10 + i % 90);
    }
    testsupport::ajouteActes(actes);
}

void BM_OpenFeeNoteWindow(benchmark::State& state) {
    for (auto _ : state) {
        acts::NoHono2& f = platform::ui::form<acts::NoHono2>();
        f.RemplitGrilles();
        benchmark::DoNotOptimize(f.soldehono->caption());
        state.PauseTiming();
        f.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFeeNoteWindow)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    banc.services.setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    genere();
    banc::FenetreHisto& fenetre = platform::ui::form<banc::FenetreHisto>();
    FenetrePrincipale = &fenetre;
    fenetre.NumPatientEnCours->setText(QString::number(kPatient));
    common::RemplitAffichageHisto();
    int lignes = 0;
    {
        acts::NoHono2& f = platform::ui::form<acts::NoHono2>();
        f.RemplitGrilles();
        lignes = f.ListSoins->rows() + f.ListProthese->rows() + f.ListODF->rows() - 3;
        f.unload();
    }

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ms = reporter.ms("OpenFeeNote");
    benchmark::Shutdown();
    std::printf("\nfee-note window on %d act lines, catalogue of %d codes: %.1f ms (bound 200 ms: %s)\n", lignes,
                kCodes, ms, ms < 200 ? "met" : "MISSED");
    std::fflush(stdout);
    FenetrePrincipale = nullptr;
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return 0;
}
