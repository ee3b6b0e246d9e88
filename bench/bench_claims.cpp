// The paper care sheet on a practice of 20,000 patients and 500,000 acts, the patient holding 2,000
// history lines (1,200 acts of which 20 not yet on a sheet, 300 comments, 100 prescriptions, 400
// payments) in a family of six:
// - the care-sheet button to a filled sheet (the family check and the collection) under 50 ms;
// - its complete-history redraw, a figure of its own.
// The members' acts are all on sheets, so that the family check reads them all and shows no box.
#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "claims/feuilles/FssN.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "mainwindow/HistoDisplay.h"
#include "patient/Ident_Pat.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <cstdio>

using claims::FssN;
using common::EtatChemins;
using common::EtatTypeCabinet;
using common::FenetrePrincipale;

using platform::Variant;
using platform::db::Database;

namespace {

// The size of the practice around the measured patient. The fixed index ranges in genere() take up
// the first 7,200 acts, so kActes has to stay above that.
constexpr int kPatients = 20000;
constexpr int kActes = 500000;
constexpr long long kPatient = 7;
constexpr long long kPatientDuplicata = 9;                   // 5,000 history lines, all on sheets
constexpr long long kFamille[] = {101, 102, 103, 104, 105};  // the five other members

// Spreads acts over patients 1 to 20,000 while keeping the measured patient's history at its exact
// size. Act 20,006 would fall on 1 + 6 = 7 and goes to patient 8 instead.
long long autrePatient(int i) {
    const long long p = 1 + i % kPatients;
    return p == kPatient ? kPatient + 1 : p;
}
// Turns an index into a yyyymmdd date between 2010 and 2023, with days up to 28 so that any month
// accepts them. For i = 13 the year is 23, the month 2 and the day 14: 20230214. The payments,
// notes and prescriptions use it as well.
QString date(int i) {
    return QStringLiteral("20%1%2%3")
        .arg(10 + i % 14)
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}

// Fills the practice from index ranges, so that the number of lines each benchmark must find is
// known in advance. The ranges, the sheet marks and the checks for 20 lines belong together:
// changing one means changing the others.
void genere() {
    banc::ajoutePatientsNumerotes(kPatients, Variant::null());
    std::vector<testsupport::LigneLienFamille> famille;
    // The five members are linked to the measured patient, which makes the family of six that the
    // family check goes through.
    for (long long m : kFamille) famille.push_back({m, kPatient});
    testsupport::ajouteLiensFamille(famille);
    std::vector<testsupport::LigneSoinParPrat> soins;
    // The eight codes SC0 to SC7 are the ones the acts use through i % 8 below, so no act refers
    // to an absent treatment.
    for (int c = 0; c < 8; ++c) {
        testsupport::LigneSoinParPrat s;
        s.code = QStringLiteral("SC%1").arg(c);
        s.libelle = QStringLiteral("Soin");
        s.famille = c;
        soins.push_back(s);
    }
    testsupport::ajouteSoinsParPrat(soins);
    std::vector<testsupport::Acte> actes(kActes);
    for (int i = 0; i < kActes; ++i) {
        long long patient = i < 1200 ? kPatient : autrePatient(i);
        // Acts 1,200 to 2,199 go to the five members, 200 to each: act 1,400 gives (1,400 - 1,200)
        // / 200 = 1, hence patient 102. The members also receive later acts through autrePatient.
        if (i >= 1200 && i < 1200 + 5 * 200) patient = kFamille[(i - 1200) / 200];
        // Acts 2,200 to 7,199 are the duplicate patient's 5,000. The next line moves any other act
        // that falls on patient 9 to patient 10, for instance act 20,008, so the count stays
        // exact.
        if (i >= 2200 && i < 7200) patient = kPatientDuplicata;
        if (patient == kPatientDuplicata && !(i >= 2200 && i < 7200)) patient = kPatientDuplicata + 1;
        // The measured patient's first 20 acts stay off a sheet, and they are the 20 lines the
        // care sheet must show. The test on members goes by patient number rather than index, so
        // the acts they get later in the loop are on sheets too. Among the remaining patients one
        // act in three is on a sheet.
        const bool surFeuille = patient == kPatient            ? i >= 20
                                : patient == kPatientDuplicata ? true
                                                               : (patient >= 101 && patient <= 105) || i % 3 == 0;
        // The duplicate's patient: 5,000 acts over 26 letters, 20 of them under "C" in the last years.
        QString lettre = surFeuille ? QStringLiteral("A") : QString();
        QString jour = date(i);
        if (patient == kPatientDuplicata) {
            const int k = i - 2200;
            // The first 20 acts take "C" and the rest run from D to Z: k = 23 gives D, k = 24
            // gives E. None of the rest can fall on "C", so that letter keeps exactly 20 acts.
            lettre = k < 20 ? QStringLiteral("C") : QString(QChar('D' + k % 23));
            // 101 + k padded to four digits is a month and day in January: k = 0 gives 20260101
            // and k = 19 gives 20260120, later than any date from date().
            if (k < 20) jour = QStringLiteral("2026%1").arg(101 + k, 4, 10, QLatin1Char('0'));
        }
        testsupport::Acte& a = actes[i];
        a.patient = patient;
        a.date = jour;
        a.libelle = QStringLiteral("Soin");
        a.coefficient = QStringLiteral("2");
        // The amount is text with a decimal comma and two padded digits: i = 105 gives 10 + 15 and
        // 05, so "25,05".
        a.montant = QStringLiteral("%1,%2").arg(10 + i % 90).arg(i % 100, 2, 10, QLatin1Char('0'));
        a.dent = QString::number(11 + i % 8);
        a.soin = QStringLiteral("SC%1").arg(i % 8);
        // The validation mark and the letter are set together: an act off a sheet has neither.
        a.valide = surFeuille;
        a.lettre = lettre;
    }
    testsupport::ajouteActes(actes);
    banc::ajouteChequesDuPatient(kPatient, 400, QStringLiteral("20,00"), date);
    banc::ajouteNotesEtPrescriptions(kPatient, date);
}

int g_lignesHisto = 0, g_lignesFeuille = 0;

// Runs the two steps of the button in order, the family check and then the collection. The filled
// lines are counted after the loop, outside the measured time.
void BM_CareSheetButtonToFilledSheet(benchmark::State& state) {
    for (auto _ : state) {
        patient::SignaleActesFamille();
        claims::CollecteActesFeuilleSoins();
    }
    auto& f = platform::ui::form<FssN>();
    // Reset on entry because the library may call this function several times while it looks for
    // an iteration count.
    g_lignesFeuille = 0;
    for (int i = 0; i < FssN::NbLignes; ++i) g_lignesFeuille += !f.txtNumLigneActe(i)->text().isEmpty();
    if (g_lignesFeuille != 20) state.SkipWithError("sheet not filled");
}

void BM_CareSheetHistoryRedraw(benchmark::State& state) {
    for (auto _ : state) mainwindow::AfficheHistoComplet();
}

int g_lignesDuplicata = 0, g_histoDuplicata = 0;

// Leaves patient 9 current and the form filled with the duplicate's 20 lines, and
// BM_PrintValidatedSheet prints that content.
void BM_DuplicateCollection(benchmark::State& state) {
    // The duplicate's patient is made current first (not timed).
    testsupport::RendPatientCourant(kPatientDuplicata);
    common::RemplitAffichageHisto();
    g_histoDuplicata = int(common::LitAffichageHisto().size());
    auto& f = platform::ui::form<FssN>();
    // The letter is asked for in lower case while the acts carry "C". The check for 20 lines below
    // therefore also requires the two to match.
    for (auto _ : state) f.RemplitDuplicata(QStringLiteral("c"));
    g_lignesDuplicata = 0;
    for (int i = 0; i < FssN::NbLignes; ++i) g_lignesDuplicata += !f.txtNumLigneActe(i)->text().isEmpty();
    if (g_lignesDuplicata != 20) state.SkipWithError("duplicate not filled");
}

int g_pagesImprimees = 0;

void BM_PrintValidatedSheet(benchmark::State& state) {
    // The 20 lines of the duplicate, as a validated sheet; every print reads the settings again.
    auto& f = platform::ui::form<FssN>();
    f.SSNValidation->setCaption(QStringLiteral("VALIDATION"));
    platform::print::PdfSink pdf(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\feuille.pdf"));
    // The printer is handed the address of a local sink, so it is detached after the loop, before
    // the sink is destroyed.
    platform::print::printer().setSink(&pdf);
    for (auto _ : state) {
        f.cmdImprimer_Click();
        ++g_pagesImprimees;
    }
    platform::print::printer().setSink(nullptr);
}

// The order of registration matters, since it is the order of the runs. The first two need the
// patient main made current, the third replaces him and does not put him back, and the fourth
// prints what the third left on the form. Filtering out the third leaves the print without its
// lines.
BENCHMARK(BM_CareSheetButtonToFilledSheet)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CareSheetHistoryRedraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DuplicateCollection)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PrintValidatedSheet)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);

    QElapsedTimer t;
    // The time printed below covers creating the empty practice as well as filling it.
    t.start();
    testsupport::CabinetNeuf cabinet;
    genere();
    banc.donneesChargees();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    auto& fenetre = platform::ui::form<testsupport::FenetrePrincipaleTest>();
    // The benchmarks read the patient, the practitioner and the practice type through these
    // globals, so they are set before the history is loaded.
    FenetrePrincipale = &fenetre;
    fenetre.NumPatientEnCours->setText(QString::number(kPatient));
    fenetre.PratEnCours->setText(QStringLiteral("01"));
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
    common::RemplitAffichageHisto();
    // Counted now because the duplicate benchmark later reloads the history for another patient.
    g_lignesHisto = int(common::LitAffichageHisto().size());

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each text is a part of a benchmark function's name and has to follow it when it is renamed.
    const double feuille = reporter.ms("FilledSheet"), redessin = reporter.ms("HistoryRedraw"),
                 duplicata = reporter.ms("DuplicateCollection"), impression = reporter.ms("PrintValidatedSheet");
    benchmark::Shutdown();

    std::printf("\nhistory of %d lines, family of 6, practice of %d patients and %d acts; sheet of %d lines\n",
                g_lignesHisto, kPatients, kActes, g_lignesFeuille);
    // Figures that are not positive are left out. The redraw has no bound, and a missed bound
    // changes the text but not the exit status.
    if (feuille > 0)
        std::printf("care-sheet button to a filled sheet (family check + collection): %.1f ms (bound 50 ms: %s)\n",
                    feuille, feuille < 50 ? "met" : "MISSED");
    if (redessin > 0) std::printf("complete-history redraw: %.1f ms\n", redessin);
    if (duplicata > 0)
        std::printf("duplicate collection over %d history lines (%d lines): %.1f ms (bound 50 ms: %s)\n",
                    g_histoDuplicata, g_lignesDuplicata, duplicata, duplicata < 50 ? "met" : "MISSED");
    if (impression > 0)
        std::printf(
            "\"Imprime\" on a validated 20-line sheet to a PDF file, settings read again: %.1f ms (bound 100 ms: "
            "%s)\n",
            impression, impression < 100 ? "met" : "MISSED");
    FenetrePrincipale = nullptr;
    platform::ui::setServices(nullptr);
    return 0;
}
