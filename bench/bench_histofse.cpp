// The claims history window over 50,000 claims of five practitioners (about two years and nine months
// of claims written day after day, a few states mixed): the window's search with its grid filled
// takes under 100 ms for "Tous" over a year, and for the opening list (the current practitioner, the
// last thirty days).
#include "claims/historique/HistoriqueFSE.h"
#include "claims/historique/frmHistoFSE.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Practice.h"

#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"

#include <benchmark/benchmark.h>
#include <QDate>

#include <cstdio>

using claims::frmHistoFSE;
using common::EtatChemins;

using platform::db::Database;

namespace {

constexpr int kFse = 50000;
// 50,000 claims over 1,000 days make 50 a day, ten for each of the five practitioners.
constexpr int kJours = 1000;
int lignes = 0;

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    banc::remplacePraticiens(5);
    // "PAY" comes three times in eight, so it is the most frequent state.
    static const char* const kEtats[] = {"PAY", "EXP", "ARL", "Sécurisée", "PAY", "NPA", "PAY", "VER"};
    std::vector<testsupport::LigneFseEnvoyee> fses;
    const QDate fin(2024, 3, 15);
    for (int i = 0; i < kFse; ++i) {
        // The product is taken before the division, which would otherwise give 0 for each claim.
        // The first 50 claims fall 999 days before the end date, on 20 June 2021, and the last 50
        // on the end date itself.
        const QDate jour = fin.addDays(-kJours + qint64(i) * kJours / kFse + 1);
        testsupport::LigneFseEnvoyee f;
        // A number is used once by each practitioner: claims 0 to 4 are number 1 of 01 to 05, and
        // claim 7 is number 2 of 03.
        f.numero = QString::number(i / 5 + 1);
        f.prat = QStringLiteral("0%1").arg(1 + i % 5);
        f.patient = QString::number(1 + i % 5000);
        f.nom = QStringLiteral("NOM%1").arg(i % 5000);
        f.numSS = QStringLiteral("185057512345678");
        f.dateEnvoi = jour.toString(QStringLiteral("yyyyMMdd"));
        f.lettre = QString(QChar(u'A' + i % 26));
        f.facture = 23.0 + i % 40;
        f.remboursable = QStringLiteral("16,10");
        f.restant = QStringLiteral("6,90");
        f.tiersPayant = QString::number(1 + i % 4);
        f.cmu = i % 7 ? QStringLiteral("non") : QStringLiteral("oui");
        // The table holds an accented state, so its entries are read as UTF-8.
        f.etat = QString::fromUtf8(kEtats[i % 8]);
        // A lot gathers 250 consecutive claims, that is five days of all the practitioners; the
        // lots run from 1 to 200.
        f.lot = QString::number(1 + i / 250);
        fses.push_back(f);
    }
    testsupport::ajouteFsesEnvoyees(fses);
}

// Types the criteria into the window and runs its own search, as a user would. The row count,
// without the heading, is left in the shared variable "lignes", which the caller must copy before
// another search replaces it.
void recherche(benchmark::State& state, const char* prat, const char* debut, const char* fin) {
    frmHistoFSE& w = platform::ui::form<frmHistoFSE>();
    for (auto _ : state) {
        w.cmbChoixPrat->setText(QString::fromUtf8(prat));
        w.txtdatedebut->setText(QString::fromUtf8(debut));
        w.txtdatefin->setText(QString::fromUtf8(fin));
        w.Rechercher();
        lignes = w.GrilleHistoFSE->rows() - 1;
        benchmark::DoNotOptimize(lignes);
    }
}

int lignesAn = 0, lignesMois = 0;

void BM_HistoFSETousUnAn(benchmark::State& state) {
    // Both ends included, the period has 366 days because of 29 February 2024, so 366 x 50 =
    // 18,300 generated claims were sent within it.
    recherche(state, "Tous", "16/03/2023", "15/03/2024");
    lignesAn = lignes;
}
void BM_HistoFSEOuverture(benchmark::State& state) {
    // From 14 February to 15 March there are 31 days with both ends, so practitioner 01 has 31 x
    // 10 = 310 generated claims in the period.
    recherche(state, "01", "14/02/2024", "15/03/2024");
    lignesMois = lignes;
}

// The same year read through LitHistoFSE alone, with no window or grid, which separates the cost
// of reading from that of display. Dates are given here as yyyyMMdd, the form in which the claims
// store them, while the window takes dd/MM/yyyy.
void BM_HistoFSELectureTousUnAn(benchmark::State& state) {
    claims::CriteresHistoFSE c;
    c.codes = {"01", "02", "03", "04", "05", "Tous"};
    c.debut = "20230316";
    c.fin = "20240315";
    for (auto _ : state) benchmark::DoNotOptimize(claims::LitHistoFSE(c, QDate(2024, 3, 15)).size());
}
BENCHMARK(BM_HistoFSELectureTousUnAn)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HistoFSETousUnAn)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HistoFSEOuverture)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    // The clock is set to the last day of the generated claims, so that periods counted back from
    // today find data whenever the benchmark is run.
    banc.services.setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    genere();
    // The main window is in place before the benchmarks create the history window.
    common::FenetrePrincipale = &platform::ui::form<banc::FenetreHisto>();

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double an = reporter.ms("TousUnAn"), mois = reporter.ms("Ouverture");
    benchmark::Shutdown();

    std::printf("\n%d claims of five practitioners over %d days\n", kFse, kJours);
    if (an > 0)
        std::printf("claims of \"Tous\" over a year, grid filled (%d rows): %.1f ms (bound 100 ms: %s)\n", lignesAn, an,
                    an < 100 ? "met" : "MISSED");
    if (mois > 0)
        std::printf(
            "opening list, one practitioner over thirty days, grid filled (%d rows): %.1f ms (bound 100 ms: "
            "%s)\n",
            lignesMois, mois, mois < 100 ? "met" : "MISSED");
    std::fflush(stdout);
    // The main window pointer is dropped before the registry ends the program, so it does not
    // outlive the form it designates.
    common::FenetrePrincipale = nullptr;
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return 0;
}
