// Prescription lines on a drug file of 20,000 drugs (20 families) and a patient holding 2,000
// history lines (1,600 acts, 400 prescription lines):
// - the drug picker's list of the whole file (and of one family by prefix) under 50 ms;
// - OK of the prescription line window (checks, the line and its history row written, the history
//   redrawn) under 50 ms.
// The windows run offscreen over a bare window carrying the main window's history members.
#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "common/programme/ModesLignes.h"
#include "mainwindow/HistoDisplay.h"
#include "platform/db/Database.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "platform/ui/Services.h"
#include "prescriptions/FNOMMED.h"
#include "prescriptions/LgMedic.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>

#include <cstdio>

using common::EtatChemins;
using common::EtatPraticien;
using common::EtatTypeCabinet;
using common::FenetrePrincipale;
using prescriptions::FNOMMED;
using prescriptions::LgMedic;

using platform::db::Database;

namespace {

// Must stay at 4,242 or more, because BM_OkWithHistoryRedraw picks drug 4242 and dereferences the
// result.
constexpr int kMedicaments = 20000;
constexpr int kFamilles = 20;
// The only patient generated; the acts and the prescription lines are all his, so the history
// under measure holds them all.
constexpr long long kPatient = 7;

// The history window whose redraw is the main window's: the history shown again.
using FenetreHistoRedessin = banc::FenetreHisto;

// Gives year, month and day without separators, from 2010 to 2023, thus always before the clock's
// 15 March 2024. i = 0 gives "20100101" and i = 1,599 "20130404". The three cycles repeat together
// after 84 values, so many history lines share a date. Days stop at 28 to stay valid in each
// month.
QString date(int i) {
    return QStringLiteral("20%1%2%3")
        .arg(10 + i % 14)
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}

// Fills the practice with fixed values derived from the loop counters, so that each run measures
// the same data. Rows are gathered in vectors and handed over table by table.
void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    testsupport::LignePatient patient;
    patient.cptid = kPatient;
    patient.nom = QStringLiteral("PATIENT");
    patient.dateNais = QStringLiteral("01/01/1970");
    testsupport::ajoutePatient(patient);
    std::vector<testsupport::LigneFamilleMedicament> familles;
    for (int k = 1; k <= kFamilles; ++k)
        familles.push_back({k, QStringLiteral("Famille %1").arg(k, 2, 10, QLatin1Char('0'))});
    testsupport::ajouteFamillesMedicament(familles);
    // Upper case, lower case and an accented initial are mixed so that the picker's sorting and
    // prefix search work on uneven names.
    const char* debuts[] = {"PARA", "AMOX", "IBU", "Éry", "CODE", "Doli", "spasf", "ZYR"};
    std::vector<testsupport::LigneMedicament> medicaments;
    std::vector<testsupport::LignePosologie> posologies;
    for (int i = 1; i <= kMedicaments; ++i) {
        testsupport::LigneMedicament m;
        m.numero = i;
        // The number keeps the names distinct while the beginnings repeat every 8 drugs: drug 8 is
        // "PARA 8 mg", the name the prescription lines use, and drug 4242 is "IBU 4242 mg".
        m.nomLong = QStringLiteral("%1 %2 mg").arg(QString::fromUtf8(debuts[i % 8])).arg(i);
        // Two of the four family slots are filled, with numbers from 1 to 20, and 0 stands in the
        // others. Drug 19 gets families 20 and 3. The two can coincide: drug 140 gets family 1
        // twice.
        m.familles = {1 + i % kFamilles, 1 + (i / 7) % kFamilles, 0, 0};
        medicaments.push_back(m);
        testsupport::LignePosologie p;
        // The posology carries its drug's number, which pairs the two rows; each drug has exactly
        // one.
        p.numero = i;
        p.posologie = QStringLiteral("1 cp 3 fois par jour");
        p.contreIndications[0] = QStringLiteral("Grossesse");
        p.indication = QStringLiteral("Douleur");
        p.conditionnement = QStringLiteral("Boîte de 16");
        p.contenance = QStringLiteral("500 mg");
        posologies.push_back(p);
    }
    testsupport::ajouteMedicaments(medicaments);
    testsupport::ajoutePosologies(posologies);
    // With the 400 prescription lines below, this makes the 2,000 lines of history that the
    // measures start from.
    std::vector<testsupport::Acte> actes(1600);
    for (int i = 0; i < 1600; ++i) {
        actes[i].patient = kPatient;
        actes[i].date = date(i);
        actes[i].libelle = QStringLiteral("Soin");
        actes[i].montant = QStringLiteral("20");
        actes[i].dent = QStringLiteral("11");
    }
    testsupport::ajouteActes(actes);
    std::vector<testsupport::LignePrescription> prescriptions(400);
    // Line i takes the same date as act i, so acts and prescriptions are interleaved in the
    // history by date.
    for (int i = 0; i < 400; ++i)
        prescriptions[i] = {kPatient, date(i), QStringLiteral("110000"), QStringLiteral("PARA 8 mg")};
    testsupport::ajoutePrescriptions(prescriptions);
}

// Written after the timed loops and read by main, which prints them beside the times.
int g_lignesListe = 0, g_lignesFamille = 0, g_lignesHisto = 0;

// The empty text given to prepare asks for no prefix, hence the whole file. Preparation stays
// outside the loop, so only the loading of the list is timed.
void BM_PickerListOfTheWholeFile(benchmark::State& state) {
    LgMedic& w = platform::ui::form<LgMedic>();
    FNOMMED& p = platform::ui::form<FNOMMED>();
    p.prepare(w, QString());
    for (auto _ : state) p.ChargeListe();
    g_lignesListe = p.ListeMedicament->rows() - 1;
}

// The library may call this function several times while it looks for a number of passes, so it
// must leave the window as it found it. Setting the family opens the picker, so each change of
// text needs its own expectModal beforehand, the one that restores all families included.
void BM_PickerListOfAFamilyByPrefix(benchmark::State& state) {
    LgMedic& w = platform::ui::form<LgMedic>();
    // Choosing the family opens the picker, which the benchmark closes at once.
    auto& services = static_cast<platform::ui::ScriptedServices&>(platform::ui::services());
    const auto ferme = [](platform::ui::Form& f) { f.unload(); };
    services.expectModal(QStringLiteral("FNOMMED"), ferme);
    w.ListeFamilles->setText(QStringLiteral("Famille 03"));
    // Taken only now, because the handler above has just unloaded the picker that the choice of
    // family opened.
    FNOMMED& p = platform::ui::form<FNOMMED>();
    // The prefix is in lower case where the file has "Éry". In the generated data, drugs with this
    // beginning have odd numbers and those with family 3 in the first slot even ones, so the
    // matches come from the second slot, such as drug 19.
    p.prepare(w, QStringLiteral("éry"));
    for (auto _ : state) p.ChargeListe();
    g_lignesFamille = p.ListeMedicament->rows() - 1;
    services.expectModal(QStringLiteral("FNOMMED"), ferme);
    w.ListeFamilles->setText(prescriptions::ToutesLesFamilles);
}

// Each pass writes one more line, so the history grows during the measure and later passes redraw
// more than the first. The patient must be current and his history table filled before the first
// OK.
void BM_OkWithHistoryRedraw(benchmark::State& state) {
    testsupport::RendPatientCourant(kPatient);
    common::RemplitAffichageHisto();
    const auto d = prescriptions::LitMedicamentChoisi(4242);
    for (auto _ : state) {
        // Filling in the window is the user's part, not that of OK, so the clock stops until the
        // click.
        state.PauseTiming();
        LgMedic& w = platform::ui::form<LgMedic>();
        w.lmcp->setText(QStringLiteral("01"));
        w.LmDate->setText(QStringLiteral("15/03/2024"));
        w.RecoitMedicament(*d);
        w.LmQuantite->setText(QStringLiteral("1"));
        state.ResumeTiming();
        w.cmdOKMedic_Click();
    }
    // Counted at the end of this benchmark; lines written later by BM_LineWrittenAlone are not in
    // it.
    g_lignesHisto = int(common::LitAffichageHisto().size());
}

// The two halves of OK, apart: the line and its history row written; the history redrawn.
void BM_LineWrittenAlone(benchmark::State& state) {
    // The values go by position, so their order must follow the fields of SaisiePrescription.
    const prescriptions::SaisiePrescription s{QStringLiteral("15/03/2024"),
                                              QStringLiteral("01"),
                                              QStringLiteral("PARA 8 mg"),
                                              QStringLiteral("1"),
                                              QString(),
                                              QString(),
                                              QString(),
                                              QString(),
                                              QString()};
    for (auto _ : state)
        prescriptions::EnregistreNouvelleLignePrescription(s, testsupport::NumeroPatientTest(kPatient),
                                                           QStringLiteral("093000"));
}

// Sets up nothing itself: the current patient and the filled history are those left by
// BM_OkWithHistoryRedraw, which has to run before it.
void BM_HistoryRedrawAlone(benchmark::State& state) {
    for (auto _ : state) mainwindow::AfficheHisto();
}

// Benchmarks run in the order they are registered, and the last two count on what the third has
// prepared.
BENCHMARK(BM_PickerListOfTheWholeFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PickerListOfAFamilyByPrefix)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_OkWithHistoryRedraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LineWrittenAlone)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_HistoryRedrawAlone)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    // Matches the date "15/03/2024" and the time "093000" that the benchmarks enter.
    banc.services.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    // Declared after banc and installed before the first call to form, so that this registry holds
    // the windows used below.
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);

    QElapsedTimer t;
    t.start();
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    FenetreHistoRedessin& fenetre = platform::ui::form<FenetreHistoRedessin>();
    FenetrePrincipale = &fenetre;
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
    EtatPraticien.NbLignesHistoPrat = 13;

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double listeMs = reporter.ms("PickerListOfTheWholeFile");
    const double familleMs = reporter.ms("PickerListOfAFamilyByPrefix");
    const double okMs = reporter.ms("OkWithHistoryRedraw");
    const double ecritureMs = reporter.ms("LineWrittenAlone");
    const double redessinMs = reporter.ms("HistoryRedrawAlone");
    benchmark::Shutdown();

    std::printf("\ndrug file of %d drugs in %d families; patient history of %d lines (at the end)\n", kMedicaments,
                kFamilles, g_lignesHisto);
    // A figure that is not above zero prints no line, so a run limited to some benchmarks reports
    // on those alone.
    if (listeMs > 0)
        std::printf("picker list of the whole file (%d drugs): %.1f ms (bound 50 ms: %s)\n", g_lignesListe, listeMs,
                    listeMs < 50 ? "met" : "MISSED");
    if (familleMs > 0)
        std::printf("picker list of one family by prefix (%d drugs): %.1f ms (bound 50 ms: %s)\n", g_lignesFamille,
                    familleMs, familleMs < 50 ? "met" : "MISSED");
    if (okMs > 0)
        std::printf("OK of the line + history redraw: %.1f ms (bound 50 ms: %s)\n", okMs, okMs < 50 ? "met" : "MISSED");
    // The split means something only with both halves measured.
    if (ecritureMs > 0 && redessinMs > 0)
        std::printf("  of which: the line and its history row written %.1f ms, the history redrawn %.1f ms\n",
                    ecritureMs, redessinMs);
    // The window pointer is cleared first, the forms are ended while their registry is still
    // installed, and the registry is withdrawn before it goes out of scope.
    FenetrePrincipale = nullptr;
    registre.endProgram();
    platform::ui::setForms(nullptr);
    return 0;
}
