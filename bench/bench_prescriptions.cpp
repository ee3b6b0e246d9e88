// The prescription window's print: seven lines staged, laid out by the
// report ImpressionOrdonnance and sent to a recording sink, with the history comment and the redraw
// of a patient history of 300 lines, under 200 ms. The print runs offscreen on a bare main window,
// through the same routines as the program.
#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "mainwindow/HistoDisplay.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/ui/FormRegistry.h"
#include "prescriptions/ImpressionOrdonnance.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace Bases = common::Bases;
using common::EtatChemins;
using common::EtatPraticien;
using prescriptions::DemandeImpressionOrdonnance;

using platform::db::Database;

namespace {

constexpr long long kPatient = 7;
constexpr int kLignesHisto = 300;

using FenetreOrdonnanceBanc = banc::FenetreHisto;

// Prepares what one print reads: the patient with his address, six header lines, 300 comments as
// history, and the preference for printing comment lines.
void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    testsupport::LignePatient patient;
    patient.cptid = kPatient;
    patient.titre = QStringLiteral("M.");
    patient.nom = QStringLiteral("DUPONT");
    patient.adresse = QStringLiteral("3 rue des Lilas");
    patient.codePostal = QStringLiteral("69003");
    patient.ville = QStringLiteral("Lyon");
    patient.dateNais = QStringLiteral("01/01/1970");
    patient.montantHis = platform::Variant::null();
    testsupport::ajoutePatient(patient);
    {
        // The block limits this connection to the header updates, so it is gone before the
        // comments are added.
        Database db(Bases::ParamImpression());
        testsupport::enScenario([&] {
            // These are updates, so the six rows must already exist after createPractice; for a
            // missing row the statement would change nothing and raise no error.
            for (int n = 1; n <= 6; ++n)
                db.execute(QStringLiteral("update Parametres set LgPerso = ? where CodePrat = 1 and NumLigne = ?"),
                           {QStringLiteral("Ligne d'en-tête %1").arg(n), n});
        });
    }
    // Dates run through 2023 with days up to 28: comment 0 is dated "20230101" and comment 299
    // "20231220".
    std::vector<testsupport::LigneCommentaire> commentaires(kLignesHisto);
    for (int i = 0; i < kLignesHisto; ++i)
        commentaires[i] = {kPatient,
                           QStringLiteral("2023%1%2")
                               .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                               .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                           QStringLiteral("090000"), QStringLiteral("Commentaire %1").arg(i)};
    testsupport::ajouteCommentaires(commentaires);
    {
        // The printing of comment lines for practitioner 01: a preference row of this benchmark alone.
        Database db(Bases::PreferencesKORSA());
        db.execute(
            QStringLiteral("insert into ImpressionLigneCommentaire (CodePraticien, ValeurBoolean) "
                           "values ('01', 1)"));
    }
}

DemandeImpressionOrdonnance demande() {
    DemandeImpressionOrdonnance d;
    for (int i = 1; i <= 7; ++i)
        d.lignes.push_back({QStringLiteral("Médicament numéro %1").arg(i), QStringLiteral("%1 boîte(s)").arg(i),
                            QStringLiteral("1 comprimé matin, midi et soir pendant %1 jours").arg(i + 2)});
    d.regle = prescriptions::RegleDouble::Aucune;
    d.dossierPatient = true;
    d.commentaire = QStringLiteral("Impression Ordonnance Soins");
    return d;
}

// Points to the sink that lives in main, because a benchmark function receives nothing but its
// state. It must be set before the benchmarks run.
platform::print::RecordingSink* g_sink = nullptr;

// The request is built once, outside the timing, and each pass prints it in full. The recording
// sink keeps the documents of all the passes, so they pile up until the end of the call.
void BM_SevenLinePrintByReport(benchmark::State& state) {
    const DemandeImpressionOrdonnance d = demande();
    for (auto _ : state) {
        // After SkipWithError the library expects the loop to be left at once, hence the break.
        if (!prescriptions::LanceImpressionOrdonnance(d)) {
            state.SkipWithError("print failed");
            break;
        }
    }
    // A print can report success and still send nothing, so the sink is looked at as well.
    // Emptying it afterwards makes the next call's check bear on its own documents and frees the
    // memory.
    if (g_sink->documents.empty()) state.SkipWithError("nothing printed");
    g_sink->documents.clear();
}

BENCHMARK(BM_SevenLinePrintByReport)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    genere();
    FenetreOrdonnanceBanc& fenetre = platform::ui::form<FenetreOrdonnanceBanc>();
    common::FenetrePrincipale = &fenetre;
    // The print and the history concern the patient shown in the main window, so the number is set
    // before RemplitAffichageHisto fills the history and before the first print.
    fenetre.NumPatientEnCours->setText(QString::number(kPatient));
    EtatPraticien.PratWord = false;
    platform::print::RecordingSink sink;
    g_sink = &sink;
    // The printer keeps a pointer to a local object, which is why it is given back nullptr below
    // before main returns.
    platform::print::printer().setSink(&sink);
    common::RemplitAffichageHisto();

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double impression = reporter.ms("SevenLinePrintByReport");
    benchmark::Shutdown();

    std::printf(
        "\nprescription of 7 lines by the report to the recording sink, with the comment and the redraw of "
        "a history of %d lines\n",
        kLignesHisto);
    if (impression > 0)
        std::printf("7-line print: %.2f ms (bound 200 ms: %s)\n", impression, impression < 200 ? "met" : "MISSED");
    // The figures are pushed out before the teardown starts, so a failure there cannot lose them.
    std::fflush(stdout);
    platform::print::printer().setSink(nullptr);
    common::FenetrePrincipale = nullptr;
    registre.endProgram();
    // Runs the deletions Qt has postponed, since no event loop is there to do it, while the
    // registry is still installed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    return 0;
}
