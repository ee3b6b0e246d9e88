// The orthodontic agreement requests on a practice of 5,000 patients and 50,000 requests, the patient
// holding 2,000 history comments and a group of 40 requests:
// - opening a follow-up request (both pages, the header and the copy of the previous request) under 100 ms;
// - saving a follow-up request (row, previous request, comment and reminder in one unit, then the
//   rebuild of the 2,000-line history) under 100 ms.
#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/programme/Session.h"
#include "ortho/Etat.h"
#include "ortho/FeuilleOrtho.h"
#include "ortho/FeuilleOrthoVerso.h"
#include "ortho/OuvreDemande.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/Cabinet.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>

#include <cstdio>

using platform::Variant;

namespace {

// Ten requests a patient on average; the numbering in genere() rests on this ratio.
constexpr int kPatients = 5000;
constexpr int kDemandes = 50000;
constexpr int kCommentaires = 2000;
constexpr long long kPatient = 7;

// The stand-in main window rebuilds the history as the main window does when a write says so.
class FenetreBanc : public testsupport::FenetrePrincipaleTest {
    // Held as a member, the observer lives as long as the window. Only a Historique change
    // rebuilds the list, so the saving benchmark pays for the 2,000 lines when the save announces
    // that change, and other kinds of change cost nothing here.
    common::ObservateurChangements suit_{[](common::Changement c) {
        if (c == common::Changement::Historique)
            common::RemplitAffichageHisto(testsupport::NumeroPatientTest(kPatient));
    }};
};

// Must run once the new practice exists and before main fills the history, which reads the
// comments written here.
void genere() {
    banc::ajoutePatientsNumerotes(kPatients, Variant::null());
    std::vector<std::vector<Variant>> feuilles;
    feuilles.reserve(kDemandes);
    for (int i = 0; i < kDemandes; ++i) {
        // The patient's group of 40 requests; the others spread over the other patients.
        long long patient = i < 40 ? kPatient : 1 + i % kPatients;
        // Past the first 40 rows, patient 7's turn comes back at i = 5006, 10006 and so on, nine
        // times. Those rows go to patient 8, so that the measured group keeps exactly 40 requests.
        if (i >= 40 && patient == kPatient) patient = kPatient + 1;
        // Numbers 1 to 40 for the measured group; for the others the number rises every 5,000
        // rows, from 1 at i = 40 to 10 at i = 49,999.
        const int numero = i < 40 ? i + 1 : 1 + i / kPatients;
        feuilles.push_back({Variant(patient), Variant(static_cast<long long>(numero)),
                            Variant(QStringLiteral("O")), Variant(QStringLiteral("SUITE")),
                            Variant(QString::number(numero + 1))});
    }
    // The five values of a row fill the question marks in order. The group is 1 in every row, the
    // one BM_SaveFollowUpRequest names.
    testsupport::ecritLignes(common::Bases::DepOrtho(),
                             QStringLiteral("insert into Feuille (NumPatient, NumGroupe, NumDemande, EstModifiable, "
                                            "TraitOrtho, SuiteNumSemestre, DateDoc, ABMaxPro, Agnesie) values (?, 1, ?, "
                                            "?, ?, ?, '20240110', 'O', '18')"),
                             feuilles);
    std::vector<testsupport::LigneCommentaire> commentaires(kCommentaires);
    for (int i = 0; i < kCommentaires; ++i) {
        commentaires[i].patient = kPatient;
        commentaires[i].libelle = QStringLiteral("Note %1").arg(i);
    }
    testsupport::ajouteCommentaires(commentaires);
}

void BM_OpenFollowUpRequest(benchmark::State& state) {
    // The cast is unchecked: the services in place must be the scripted ones.
    auto& services = static_cast<platform::ui::ScriptedServices&>(platform::ui::services());
    for (auto _ : state) {
        // The scripted answer is given anew before each opening and closes the window as soon as
        // it is shown, so the time covers opening and unloading with no input between. Without an
        // answer there would be nobody to close a modal window.
        services.expectModal(QStringLiteral("FeuilleOrtho"), [](platform::ui::Form& f) { f.unload(); });
        ortho::OuvreNouvelleDemandeEntente(true);
    }
}

void BM_SaveFollowUpRequest(benchmark::State& state) {
    ortho::EtatDemandes& s = ortho::EtatDesDemandes;
    // Starts from a blank state, so that nothing left by the opening benchmark enters the save.
    s = ortho::EtatDemandes{};
    s.NouvelleDemandeEntente = true;
    s.DemandeModifiable = true;
    s.NumGroupeEntente = 1;
    // The group already holds requests 1 to 40, so the new one follows as 41 and has request 40 as
    // its previous one.
    s.NumDemandeEntente = 41;
    s.NumPatientDemande = testsupport::NumeroPatientTest(kPatient);
    // Both pages are fetched before the loop, which keeps that cost out of the time of a save.
    platform::ui::form<ortho::FeuilleOrthoVerso>();
    ortho::FeuilleOrtho& recto = platform::ui::form<ortho::FeuilleOrtho>();
    recto.Surveillance->setValue(1);
    for (auto _ : state) {
        // Set again before each save, so that every pass saves a new request whatever the
        // preceding save left in the flag.
        s.NouvelleDemandeEntente = true;
        // A failed save marks the benchmark as an error, so that a quick failure does not pass for
        // a quick save.
        if (!recto.Enregistre()) state.SkipWithError("not saved");
    }
    recto.unload();
}

// At least one second of passes each, for a mean that rests on more than a few openings.
BENCHMARK(BM_OpenFollowUpRequest)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaveFollowUpRequest)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);

    QElapsedTimer t;
    t.start();
    testsupport::CabinetNeuf cabinet;
    // The generation is timed and told apart; no benchmark includes it.
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    // FenetreBanc and not the plain test window, for the observer it holds.
    auto& fenetre = platform::ui::form<FenetreBanc>();
    common::FenetrePrincipale = &fenetre;
    testsupport::RendPatientCourant(kPatient);
    common::sessionModifiable().codePraticien = QStringLiteral("01");
    // The history is filled once before any measure, so the first save already replaces a full
    // list as the later ones do.
    common::RemplitAffichageHisto(testsupport::NumeroPatientTest(kPatient));

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Looked up by the function's name without its BM_ prefix: renaming a benchmark means changing
    // this text too.
    const double ouverture = reporter.ms("OpenFollowUpRequest");
    const double enregistrement = reporter.ms("SaveFollowUpRequest");
    benchmark::Shutdown();

    std::printf("\npractice of %d patients, %d requests, %d history comments for the patient\n", kPatients, kDemandes,
                kCommentaires);
    // A figure of zero or less prints no line. The bound is strict and tested before rounding:
    // 99.96 ms is printed as 100.0 and still met.
    if (ouverture > 0)
        std::printf("opening a follow-up request: %.1f ms (bound 100 ms: %s)\n", ouverture,
                    ouverture < 100 ? "met" : "MISSED");
    if (enregistrement > 0)
        std::printf("saving a follow-up request with its history: %.1f ms (bound 100 ms: %s)\n", enregistrement,
                    enregistrement < 100 ? "met" : "MISSED");
    // Cleared while the practice and the bench environment still exist; these are destroyed after
    // the return, the practice first.
    common::FenetrePrincipale = nullptr;
    platform::ui::setServices(nullptr);
    return 0;
}
