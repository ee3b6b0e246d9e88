// The orthodontic follow-up and statistics on a practice of 5,000 patients and 50,000 requests of 20
// practitioners, and the print of a request's front page:
// - a follow-up search of one practitioner over a month (the listing window's search) under 200 ms;
// - the statistics window opened on one practitioner (every request read and counted) under 200 ms;
// - a front page filled from a request and filed as its copy (the office suite's PDF conversion left
//   out, the printer a stand-in) under 300 ms.
#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Session.h"
#include "ortho/ImpressionDemande.h"
#include "ortho/ListingDemEntente.h"
#include "ortho/StatOrtho.h"
#include "platform/print/Sinks.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "platform/word/WordDocument.h"
#include "tests/support/Cabinet.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using platform::Variant;

namespace {

// With 50,000 requests this makes exactly ten a patient, on which the test for the tenth request
// in genere() depends. Change one and the other must follow.
constexpr int kPatients = 5000;
constexpr int kDemandes = 50000;
// Each practitioner has 250 patients, thus 2,500 requests.
constexpr int kPraticiens = 20;

void genere() {
    banc::ajoutePatientsNumerotes(kPatients, Variant::null());
    // SUITE stands twice so that a third of the requests carry it. As 5,000 leaves 2 when divided
    // by 6, a patient's phase moves two places at each request: patient 1 goes DEBUT, SUITE,
    // CONTENTION, then DEBUT again.
    const char* phases[] = {"DEBUT", "SUITE", "SUITE", "SURVEILLANCE", "CONTENTION", "AUTRES"};
    std::vector<std::vector<Variant>> feuilles;
    feuilles.reserve(kDemandes);
    const QDate debut(2022, 1, 1);
    for (int i = 0; i < kDemandes; ++i) {
        // Ten requests a patient, in one group, a practitioner a patient; dated over two years.
        const long long patient = 1 + i % kPatients;
        // Rises by one every 5,000 rows: i = 4,999 is patient 5000's first request and i = 5,000
        // patient 1's second.
        const long long numero = 1 + i / kPatients;
        // Two digits, the form in which the search asks for "01". Patient 7 goes to "08" and
        // patient 19 to "20"; "01" has patients 20, 40 and so on up to 5000.
        const QString prat = QStringLiteral("%1").arg(1 + patient % kPraticiens, 2, 10, QLatin1Char('0'));
        // Only the tenth and last request of a patient is "O"; among the earlier ones every
        // seventh row is "C" and the rest "N".
        const QString etat = numero == 10 ? QStringLiteral("O") : (i % 7 == 0 ? QStringLiteral("C") : QStringLiteral("N"));
        // The dates step by seven days and wrap after 730: row 1 is 8 January 2022, and the rows
        // reach every day from 1 January 2022 to 31 December 2023. The semester runs from 2 to 6
        // and the year is 1 or 2, filled in whatever the phase.
        feuilles.push_back({Variant(patient), Variant(numero), Variant(prat), Variant(etat),
                            Variant(QString::fromUtf8(phases[i % 6])), Variant(QString::number(2 + i % 5)),
                            Variant(QString::number(1 + i % 2)),
                            Variant(debut.addDays((i * 7) % 730).toString(QStringLiteral("yyyyMMdd")))});
    }
    // Nine columns for eight bound values, the group being the literal 1; the order of the values
    // above must follow that of the columns.
    testsupport::ecritLignes(common::Bases::DepOrtho(),
                             QStringLiteral("insert into Feuille (NumPatient, NumGroupe, NumDemande, NumPrat, "
                                            "EstModifiable, TraitOrtho, SuiteNumSemestre, ContentionNumAnnee, DateDoc) "
                                            "values (?, 1, ?, ?, ?, ?, ?, ?, ?)"),
                             feuilles);
}

void BM_FollowUpSearch(benchmark::State& state) {
    // The window and its dates are set once before the loop, so the time is that of the search and
    // the filling of its grid.
    auto& l = platform::ui::form<ortho::ListingDemEntente>();
    l.txtdatedebut->setText(QStringLiteral("01/03/2024"));
    l.txtdatefin->setText(QStringLiteral("31/03/2024"));
    long long lignes = 0;
    for (auto _ : state) {
        l.RemplitListingDemandes({QStringLiteral("01")});
        // One row of the grid is left out of the count: 84 rows give 83 lines.
        lignes = l.ListingDemande->rows() - 1;
    }
    // Shown beside the time, to tell how many lines that time stands for.
    state.counters["lines"] = static_cast<double>(lignes);
    l.unload();
}

void BM_Statistics(benchmark::State& state) {
    auto& services = static_cast<platform::ui::ScriptedServices&>(platform::ui::services());
    for (auto _ : state) {
        // Scripted again before each opening; the answer unloads the window at once, so the time
        // is that of its opening and closing.
        services.expectModal(QStringLiteral("StatOrtho"), [](platform::ui::Form& f) { f.unload(); });
        ortho::OuvreStatOrtho();
    }
}

void BM_RectoFilledAndFiled(benchmark::State& state) {
    auto& services = static_cast<platform::ui::ScriptedServices&>(platform::ui::services());
    ortho::EnteteDemande e;
    e.NomPraticien = QStringLiteral("Martin");
    e.PrenomPraticien = QStringLiteral("Jean");
    e.NumOrdrePraticien = QStringLiteral("691234567");
    ortho::PageDemande p;
    // The ticked boxes and the texts are given by field name. The page is built once, outside the
    // time measured, and the same one is printed at each pass.
    p.cochees = {"DebTraite", "DevisOUI", "ClassDentMolII", "AnomBasMaxPro", "OcclDroite"};
    p.textes = {{"NomPatient", "Lebrun"}, {"PrenomPatient", "Anne"}, {"DateDoc", "15/03/2024"},
                {"PlanTrait", "Disjonction, puis multi-attaches"}, {"CoteClassMolaireII", "D"}};
    // Taken from the services' clock and pushed on by a second at each pass, so that no two prints
    // of a run share the same time and each copy is filed at a moment of its own.
    QDateTime maintenant = services.now();
    for (auto _ : state) {
        maintenant = maintenant.addSecs(1);
        services.setNow(maintenant);
        // A print that fails stops the measure with an error instead of lowering the mean.
        if (!ortho::ImprimeDemandeRecto(e, p)) state.SkipWithError("not printed");
    }
}

BENCHMARK(BM_FollowUpSearch)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RectoFilledAndFiled)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    // Put in place before any benchmark runs. It leaves a short file at the PDF's path, so a step
    // that looks for the result finds one, and answers true only if the write succeeded; the
    // conversion itself costs next to nothing in the figure.
    platform::word::WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    // Accepts each print without sending anything, so no printer is needed and none weighs on the
    // time.
    platform::print::setPdfFilePrinter([](const QString&, int, QString*) { return true; });

    QElapsedTimer t;
    t.start();
    testsupport::CabinetNeuf cabinet;
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    auto& fenetre = platform::ui::form<testsupport::FenetrePrincipaleTest>();
    common::FenetrePrincipale = &fenetre;
    // The same practitioner as in the follow-up search, one to whom genere() gives 2,500 requests.
    common::sessionModifiable().codePraticien = QStringLiteral("01");

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Names of the benchmark functions without BM_; they must follow any renaming.
    const double recherche = reporter.ms("FollowUpSearch");
    const double stats = reporter.ms("Statistics");
    const double recto = reporter.ms("RectoFilledAndFiled");
    benchmark::Shutdown();

    std::printf("\npractice of %d patients, %d requests of %d practitioners\n", kPatients, kDemandes, kPraticiens);
    auto affiche = [](const char* quoi, double ms, double borne) {
        // Zero or less prints no line, and a figure equal to its bound is a miss.
        if (ms > 0) std::printf("%s: %.1f ms (bound %.0f ms: %s)\n", quoi, ms, borne, ms < borne ? "met" : "MISSED");
    };
    affiche("follow-up search of one practitioner over a month", recherche, 200);
    affiche("statistics of one practitioner", stats, 200);
    affiche("front page filled and filed", recto, 300);
    // Both hooks belong to the whole process and not to main's objects, so they are emptied by
    // hand before the return.
    platform::word::WordDocument::setPdfConverter({});
    platform::print::setPdfFilePrinter({});
    common::FenetrePrincipale = nullptr;
    platform::ui::setServices(nullptr);
    return 0;
}
