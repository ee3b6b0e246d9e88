// The drug file on a practice of 20,000 drugs in 50 families:
// - the drug file window's loading (drugs, families, contra-indications) under 100 ms;
// - a family filter on the drug grid under 100 ms;
// then, on 5,000 drugs, the drug list written from its template and saved under 2 s.
// The window runs offscreen on a bare main window, through the same routines as the program.
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/word/WordDocument.h"
#include "prescriptions/FichierMedicaments.h"
#include "prescriptions/Medic.h"
#include "schema/Practice.h"
#include "tests/support/Lignes.h"

#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>
#include <QDir>

#include <cstdio>

using common::EtatChemins;
using prescriptions::Medic;

using platform::db::Database;

namespace {

constexpr int kMedicaments = 20000;
constexpr int kFamilles = 50;
constexpr int kListe = 5000;

using banc::FenetreHisto;

// The same function names the families in the table and in the filter, so both have the same
// two-digit form, "Famille 07" for 7.
QString famille(int f) { return QStringLiteral("Famille %1").arg(f, 2, 10, QLatin1Char('0')); }

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    std::vector<testsupport::LigneFamilleMedicament> familles;
    std::vector<testsupport::LigneMedicament> medicaments;
    std::vector<testsupport::LignePosologie> posologies;
    for (int f = 1; f <= kFamilles; ++f) familles.push_back({f, famille(f)});
    for (int i = 1; i <= kMedicaments; ++i) {
        // 7919 shares no factor with 100,000, so the 20,000 names are all different and do not
        // follow the drug numbers: drug 13 is "Médicament 02947". These names have 16 characters,
        // so the cut at 20 below leaves them whole.
        const QString nom = QStringLiteral("Médicament %1").arg((i * 7919) % 100000, 5, 10, QLatin1Char('0'));
        // Each drug in two families: 800 drugs a family.
        testsupport::LigneMedicament m;
        m.numero = i;
        m.nom = nom.left(20);
        m.nomLong = nom;
        m.conditionnement = m.contenance = m.nl = QStringLiteral("");
        // The first family changes with each drug, the second every fifty drugs; zeros fill the
        // two unused places. Drug 120 is in families 21 and 3, while drug 51 gets family 2 twice.
        m.familles = {1 + i % kFamilles, 1 + (i / kFamilles) % kFamilles, 0, 0};
        medicaments.push_back(m);
        testsupport::LignePosologie p;
        p.numero = i;
        p.posologie = QStringLiteral("1 comprimé matin, midi et soir pendant 5 jours");
        p.contreIndications = {QStringLiteral("Grossesse"), QStringLiteral("Ulcère"), QStringLiteral(" "),
                               QStringLiteral(" ")};
        p.indication = QStringLiteral("Douleur");
        p.conditionnement = QStringLiteral("Boîte");
        p.contenance = QStringLiteral("20");
        posologies.push_back(p);
    }
    // The rows are gathered first and each table is written in a single call.
    testsupport::ajouteFamillesMedicament(familles);
    testsupport::ajouteMedicaments(medicaments);
    testsupport::ajoutePosologies(posologies);
}

// Set in main once the practice and the main window exist; the first two benchmarks use it without
// a test.
Medic* g_fenetre = nullptr;

void BM_MedicLoads(benchmark::State& state) {
    for (auto _ : state) {
        g_fenetre->chargementDonnées();
        benchmark::DoNotOptimize(g_fenetre->ListeMedicament->rows());
    }
    // The grid counts one row more than there are drugs. The test follows the loop, so it costs
    // nothing in the timing and judges the last loading.
    if (g_fenetre->ListeMedicament->rows() != kMedicaments + 1) state.SkipWithError("not every drug");
}
void BM_FamilyFilter(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        // Steps of 7 over 50 families, 1, 8, 15 and so on, go through all of them before one comes
        // back, so the text differs from the previous one at each iteration and the filter has
        // work to do.
        g_fenetre->ListeFamilles->setText(famille(1 + (i++ * 7) % kFamilles));
        benchmark::DoNotOptimize(g_fenetre->ListeMedicament->rows());
    }
    // The bound is 780 and not 800 because a drug given the same family twice shows once: that
    // happens eight times in each family, leaving 792 different drugs.
    if (g_fenetre->ListeMedicament->rows() < 2 * kMedicaments / kFamilles - 20) state.SkipWithError("not a family");
}
void BM_DrugListSaved(benchmark::State& state) {
    {
        // The file is cut down to the first 5,000 drugs before the loop, outside the timing. The
        // block closes this handle before the list is read.
        Database db(common::Bases::Medicaments());
        // Drugs and dosages are cut in one transaction, so the two tables keep the same numbers.
        db.inWriteTransaction([&] {
            testsupport::enScenario(
                [&] { db.execute(QStringLiteral("delete from Medicament where numpoint > ?"), {kListe}); });
            testsupport::enScenario(
                [&] { db.execute(QStringLiteral("delete from Posologies where numpoint > ?"), {kListe}); });
        });
    }
    const QString dossier = EtatChemins.CheminProgramme + QStringLiteral("\\Word");
    // mkpath also creates missing parent directories and succeeds when the directory is already
    // there; the list is saved into it.
    QDir().mkpath(platform::fs::nativePath(dossier));
    for (auto _ : state) {
        platform::word::WordDocument doc;
        // Reading the drugs, filling the document and saving it are all timed. Saving is tried
        // only if the filling succeeded, and both failures are reported through the document's
        // error.
        if (!prescriptions::RemplitListeMedicaments(doc, prescriptions::LitListeMedicaments()) ||
            !doc.saveAs(dossier + QStringLiteral("\\ImprimeMedicamentsBanc.doc"))) {
            state.SkipWithError(qPrintable(doc.error()));
            break;
        }
        doc.close();
    }
}

// Benchmarks run in the order of registration. BM_DrugListSaved must stay last, because it deletes
// 15,000 drugs that the loading test counts on.
BENCHMARK(BM_MedicLoads)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FamilyFilter)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DrugListSaved)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    // The practice is generated and the main window put in place before the drug window is
    // created, which works on both.
    genere();
    FenetreHisto& fenetre = platform::ui::form<FenetreHisto>();
    common::FenetrePrincipale = &fenetre;
    g_fenetre = &platform::ui::form<Medic>();

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double charge = reporter.ms("MedicLoads"), filtre = reporter.ms("FamilyFilter"),
                 liste = reporter.ms("DrugListSaved");
    benchmark::Shutdown();

    std::printf("\ndrug file of %d drugs in %d families\n", kMedicaments, kFamilles);
    if (charge > 0)
        std::printf("Medic loading (drugs, families, contra-indications): %.2f ms (bound 100 ms: %s)\n", charge,
                    charge < 100 ? "met" : "MISSED");
    // The number shown is worked out from the constants, 2 x 20,000 / 50 = 800, not read from the
    // grid.
    if (filtre > 0)
        std::printf("family filter (%d drugs shown): %.2f ms (bound 100 ms: %s)\n", 2 * kMedicaments / kFamilles,
                    filtre, filtre < 100 ? "met" : "MISSED");
    if (liste > 0)
        std::printf("drug list of %d drugs written and saved: %.1f ms (bound 2000 ms: %s)\n", kListe, liste,
                    liste < 2000 ? "met" : "MISSED");
    std::fflush(stdout);
    // Both pointers are cleared before the registry ends the forms they point to; the deletions
    // still pending are then carried out while the registry is in place.
    g_fenetre = nullptr;
    common::FenetrePrincipale = nullptr;
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    return 0;
}
