// Fee notes, history printing and devalidation on a patient holding 2,000 validated act lines whose
// practitioner keeps a catalogue of 5,000 act codes:
// - opening the fee-note window (its grids and total built from the history table, the catalogue
//   read once) under 200 ms;
// - the whole history printed through the word processor (staging, letterhead, the 2,000 rows of the
//   document, saved; the office suite's conversion left out) under 1 s;
// - devalidating a care sheet of that history under 100 ms.
#include "acts/LettreDevalidation.h"
#include "acts/honoraires/NoHono2.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/documents/ImpressionHistorique.h"
#include "common/passerelles/ActionsHisto.h"
#include "platform/db/Database.h"
#include "platform/print/Sinks.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "platform/word/WordDocument.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"

#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using common::EtatChemins;
using common::FenetrePrincipale;

namespace {

constexpr int kCodes = 5000;
constexpr int kLignes = 2000;
constexpr long long kPatient = 7;

// The number is padded to five digits, so the codes all have the same length: code(13) is
// "HB00013".
QString code(int i) { return QStringLiteral("HB%1").arg(i, 5, 10, QLatin1Char('0')); }

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    std::vector<testsupport::LigneSoinParPrat> soins(kCodes);
    for (int i = 0; i < kCodes; ++i) {
        soins[i].code = code(i);
        soins[i].libelle = QStringLiteral("Acte %1").arg(i);
        soins[i].complet2 = QStringLiteral("Acte complet numéro %1").arg(i);
        // Families run from 0 to 19, which gives 250 codes to each.
        soins[i].famille = i % 20;
    }
    testsupport::ajouteSoinsParPrat(soins);
    banc::ajoutePatientsNumerotes(10);
    std::vector<testsupport::Acte> actes(kLignes);
    for (int i = 0; i < kLignes; ++i) {
        testsupport::Acte& a = actes[i];
        a.patient = kPatient;
        // Days stop at 28 so that the date exists in every month; the 2,000 lines are spread over
        // the years 2010 to 2023.
        a.date = QStringLiteral("20%1%2%3")
                     .arg(10 + i % 14)
                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        a.code = i % 7 == 0 ? QStringLiteral("TO") : QStringLiteral("SC");
        a.famille = QString::number(i % 20);
        a.soin = code((i * 13) % kCodes);
        // Each line is validated and carries a letter, the letters going round from A to Z.
        a.valide = true;
        a.lettre = QString(QChar(u'A' + i % 26));
        a.montant = QStringLiteral("%1,50").arg(10 + i % 90);
    }
    testsupport::ajouteActes(actes);
}

void BM_OpenFeeNoteWindow(benchmark::State& state) {
    for (auto _ : state) {
        acts::NoHono2& f = platform::ui::form<acts::NoHono2>();
        // The filling of the grids is called explicitly and belongs to the measured time, together
        // with the creation of the window.
        f.RemplitGrilles();
        benchmark::DoNotOptimize(f.soldehono->caption());
        // The clock stops before the window is unloaded. Sending the deferred deletions here keeps
        // closed windows from piling up from one pass to the next, since no event loop runs in
        // between.
        state.PauseTiming();
        f.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFeeNoteWindow)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_HistoryToWordDocument(benchmark::State& state) {
    // This flag is shared by the whole program: it is raised for the loop and lowered afterwards,
    // so that the other benchmarks do not run with it.
    common::EtatPraticien.PratWord = true;
    for (auto _ : state)
        if (!common::ImprimeHistorique(true)) state.SkipWithError("history not printed");
    common::EtatPraticien.PratWord = false;
}
BENCHMARK(BM_HistoryToWordDocument)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A sheet of the patient's latest 12 acts, lettered "Z", as the window finds it (once: the benchmark
// leaves its acts devalidated).
std::vector<long long> feuilleZ() {
    {
        // The connection lives in this inner block only, so it is closed before LitActesValides is
        // called below.
        platform::db::Database db(common::BasesPoste::ActesEffectues());
        QStringList derniers;
        // Line numbers are kept as text in this table, hence the conversion in the sort: compared
        // as text, "999" would come after "1000". The number settles the order of lines sharing a
        // date and an hour.
        db.forEachRow(QStringLiteral("select NumLigneHisto from AffichageHisto where typeligne = '1' order by DateActe "
                                     "desc, Heure desc, clng(NumLigneHisto) desc"),
                      {}, [&](const platform::db::Row& r) {
                          // The rows arrive latest first, so the first twelve are kept and the
                          // rest are passed over.
                          if (derniers.size() < 12) derniers << r.text(0);
                      });
        // The letter is written once the reading is over, from the numbers collected, and not
        // while the rows are being walked.
        testsupport::enScenario([&] {
            for (const QString& n : derniers)
                db.execute(QStringLiteral("update AffichageHisto set retienlettress = 'Z' where NumLigneHisto = ?"),
                           {n});
        });
    }
    // The date given is the day main sets on the services' clock, 15 March 2024.
    return acts::CalculeFeuilleADevalider(acts::LitActesValides(), QStringLiteral("Z"), QDate(2024, 3, 15)).actes;
}
// Filled once by main, after the history table and before the benchmarks; each pass of
// BM_DevalidateSheet restores and devalidates these same acts.
std::vector<long long> g_feuille;

void BM_DevalidateSheet(benchmark::State& state) {
    const std::vector<long long>& actes = g_feuille;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs a validated sheet, so the flag and the letter "Z" are put back outside
        // the measured time, in both bases that hold the acts. Actes is keyed by a number and
        // AffichageHisto by the same number as text, which is why the parameter changes type;
        // typeligne = '1' limits the second update to the kind of line feuilleZ selects.
        for (const QString& base : {common::Bases::Actes(), common::BasesPoste::ActesEffectues()}) {
            platform::db::Database db(base);
            testsupport::enScenario([&] {
                for (long long n : actes)
                    db.execute(
                        base == common::Bases::Actes()
                            ? QStringLiteral("update Actes set Validé = 1, retienlettress = 'Z' where NumActe = ?")
                            : QStringLiteral("update AffichageHisto set Validé = 1, retienlettress = 'Z' where "
                                             "NumLigneHisto = ? and typeligne = '1'"),
                        {base == common::Bases::Actes() ? platform::Variant(n)
                                                        : platform::Variant(QString::number(n))});
            });
        }
        state.ResumeTiming();
        if (!common::DevalideFeuille(actes, QStringLiteral("Z"), testsupport::NumeroPatientTest(kPatient),
                                     QStringLiteral("20230101")))
            state.SkipWithError("refused");
    }
    // The size of the sheet comes from CalculeFeuilleADevalider, so it is published beside the
    // time it explains.
    state.counters["actes"] = double(actes.size());
}
BENCHMARK(BM_DevalidateSheet)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    // A fixed clock keeps what depends on the current date the same from one run to the next.
    banc.services.setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    // Printing hands the document to the office suite: a stand-in converter and printer here.
    platform::word::WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
        // The converter succeeds only if the target file could be opened and the short PDF heading
        // written to it, so an unwritable path still shows up as a failure.
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    platform::print::setPdfFilePrinter([](const QString&, int, QString*) { return true; });
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    genere();
    banc::FenetreHisto& fenetre = platform::ui::form<banc::FenetreHisto>();
    FenetrePrincipale = &fenetre;
    fenetre.NumPatientEnCours->setText(QString::number(kPatient));
    // The order matters: the patient is set on the main window first, as this call takes no
    // argument, and feuilleZ then reads the AffichageHisto table.
    common::RemplitAffichageHisto();
    g_feuille = feuilleZ();
    int lignes = 0;
    {
        acts::NoHono2& f = platform::ui::form<acts::NoHono2>();
        f.RemplitGrilles();
        // Each of the three grids has one heading row, hence the 3 taken off. This opening is
        // outside the benchmarks and only serves to count the lines for the report.
        lignes = f.ListSoins->rows() + f.ListProthese->rows() + f.ListODF->rows() - 3;
        f.unload();
    }

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ms = reporter.ms("OpenFeeNote");
    const double histo = reporter.ms("HistoryToWord");
    const double devalide = reporter.ms("DevalidateSheet");
    benchmark::Shutdown();
    std::printf("\nfee-note window on %d act lines, catalogue of %d codes: %.1f ms (bound 200 ms: %s)\n", lignes,
                kCodes, ms, ms < 200 ? "met" : "MISSED");
    std::printf("history of %d lines to the word processor's document, staging included: %.1f ms (bound 1 s: %s)\n",
                lignes, histo, histo < 1000 ? "met" : "MISSED");
    std::printf("devalidating a care sheet: %.1f ms (bound 100 ms: %s)\n", devalide, devalide < 100 ? "met" : "MISSED");
    std::fflush(stdout);
    FenetrePrincipale = nullptr;
    registre.endProgram();
    // The windows still waiting for deletion are destroyed while the registry is in place; the
    // global pointers to the registry and services are cleared before the objects leave scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return 0;
}
