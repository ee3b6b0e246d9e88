// The letter header: the 37 cells of "Fichiers\ModèleWord.doc" (25 letterhead lines, the patient, the
// practitioner, the practice's town, the date) read, filled and stored as "Documents\ModèleWord1.doc",
// in a new word processor of the main window, under 100 ms.
// That one-page letter converted to PDF as a print converts it: through the program's warm office suite
// service under 0.5 s, and under 0.15 of the time the suite started cold for it takes (where the suite
// and its Python bindings are installed; said skipped elsewhere).
#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "documents/EnTeteLettre.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ui/FormRegistry.h"
#include "platform/word/OfficeService.h"
#include "platform/word/WordDocument.h"
#include "schema/DeliveredFiles.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using common::EtatChemins;
using platform::db::Database;

namespace {

constexpr long long kPatient = 7;

// Makes the smallest practice a letter header needs: the paths, one patient, the letterhead lines
// and the template. The paths are set before anything is looked up under them.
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
    testsupport::ajoutePatient(patient);
    Database db(common::Bases::ParamImpression());
    // The lines a new practice may come with are deleted first, so practitioner 1 has exactly the
    // 25 numbered lines inserted below.
    testsupport::enScenario([&] { db.execute(QStringLiteral("delete from Parametres")); });
    for (int n = 1; n <= 25; ++n)
        db.execute(QStringLiteral("insert into Parametres (CodePrat, NumLigne, LgPerso) values (1, ?, ?)"),
                   {n, QStringLiteral("Ligne d'en-tête %1").arg(n)});
    const QString master =
        platform::word::docxName(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleWord.doc"));
    // The template is written only when the practice does not already have one.
    if (!platform::fs::fileExists(master)) schema::writeLetterHeadingTemplate(master);
}

void BM_LetterHeader37Cells(benchmark::State& state) {
    const QString copie =
        platform::word::docxName(EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleWord1.doc"));
    for (auto _ : state) {
        // The copy of the previous iteration is removed first; the existence test after the call
        // then proves that this iteration stored its own.
        platform::fs::removeFile(copie);
        documents::RafraichitEnTeteLettre();
        if (!platform::fs::fileExists(copie)) {
            // SkipWithError only marks the run as failed and does not leave the loop, hence the
            // break.
            state.SkipWithError("header not stored");
            break;
        }
    }
}

BENCHMARK(BM_LetterHeader37Cells)->Unit(benchmark::kMillisecond)->MinTime(1.0);

QString lettre() {
    const QString copie =
        platform::word::docxName(EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleWord1.doc"));
    // The letter left by the header benchmark is used again; it is made here only when missing, as
    // when a filter runs a conversion alone.
    if (!platform::fs::fileExists(copie)) documents::RafraichitEnTeteLettre();
    return platform::fs::nativePath(copie);
}

void saute(benchmark::State& state, const QString& pourquoi) {
    static std::string texte;  // the library keeps the pointer
    texte = pourquoi.toStdString();
    state.SkipWithError(texte.c_str());
}

// The service's start (the suite and its first documents), measured once before the warm runs.
double g_demarrageMs = -1;

void BM_LetterToPdfWarm(benchmark::State& state) {
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("lettre.pdf"));
    QString erreur;
    // A negative value means not measured yet. The library may call this function several times to
    // settle the number of iterations, and only the first call pays for and records the start.
    if (g_demarrageMs < 0) {
        QElapsedTimer t;
        t.start();
        if (!platform::word::convertWithOfficeSuite(lettre(), pdf, &erreur)) {
            saute(state, erreur);
            return;
        }
        g_demarrageMs = double(t.elapsed());
    }
    // A conversion that succeeded does not prove that the service is up; without this test the
    // loop could time something other than the warm service.
    if (!platform::word::officeServiceStatus().running) {
        state.SkipWithError("the office suite service did not start (python3-uno missing?): the trace says why");
        return;
    }
    // Every iteration converts the same letter to the same PDF name, in a directory that is
    // deleted when the function returns.
    for (auto _ : state)
        if (!platform::word::convertWithOfficeSuite(lettre(), pdf, &erreur)) {
            saute(state, erreur);
            break;
        }
}

void BM_LetterToPdfCold(benchmark::State& state) {
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("lettre.pdf"));
    QString erreur;
    // Each iteration goes through the cold conversion, so the start of the suite is counted every
    // time, unlike in the warm benchmark.
    for (auto _ : state)
        if (!platform::word::convertWithColdOfficeSuite(lettre(), pdf, &erreur)) {
            saute(state, erreur);
            break;
        }
}

// The suite works in a process of its own, whose effort does not show in this program's CPU time;
// real time is therefore what governs and what is reported. The cold case is held to two
// iterations, each one paying for a full start.
BENCHMARK(BM_LetterToPdfWarm)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_LetterToPdfCold)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Why the conversions cannot be measured here; empty when they can.
QString sansSuite() {
    if (platform::word::officeSuiteProgram().isEmpty())
        return QStringLiteral("no office suite (LibreOffice) on this workstation");
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    // The practice must exist before the main window is created and before its patient field names
    // the row just added.
    genere();
    banc::FenetreHisto& fenetre = platform::ui::form<banc::FenetreHisto>();
    common::FenetrePrincipale = &fenetre;
    fenetre.NumPatientEnCours->setText(QString::number(kPatient));
    fenetre.PratEnCours->setText(QStringLiteral("01"));

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    const QString pourquoi = sansSuite();
    // Without a suite the pattern restricts the run to the header benchmark, and it takes the
    // place of any filter given on the command line.
    if (pourquoi.isEmpty())
        benchmark::RunSpecifiedBenchmarks(&reporter);
    else
        benchmark::RunSpecifiedBenchmarks(&reporter, "LetterHeader");
    const double entete = reporter.ms("LetterHeader37Cells");
    const double chaud = reporter.ms("LetterToPdfWarm"), froid = reporter.ms("LetterToPdfCold");
    benchmark::Shutdown();

    std::printf("\nletter header of 37 cells read, filled and stored\n");
    if (entete > 0) std::printf("37-cell header: %.2f ms (bound 100 ms: %s)\n", entete, entete < 100 ? "met" : "MISSED");
    std::printf("\nthat one-page letter converted to PDF for printing\n");
    // Either the reason for skipping is printed, or the figures when both conversions were
    // measured; if one of them failed or was filtered out, neither is shown.
    if (!pourquoi.isEmpty()) {
        std::printf("conversions skipped: %s\n", qPrintable(pourquoi));
    } else if (chaud > 0 && froid > 0) {
        if (g_demarrageMs >= 0) std::printf("service start (suite started, first letter converted): %.0f ms\n", g_demarrageMs);
        std::printf("warm service: %.0f ms (bound 500 ms: %s)\n", chaud, chaud < 500 ? "met" : "MISSED");
        std::printf("cold suite: %.0f ms\n", froid);
        // For example 300 ms warm against 4,000 ms cold gives 0.075, under the bound.
        std::printf("warm/cold: %.3f (bound 0.15: %s)\n", chaud / froid, chaud / froid < 0.15 ? "met" : "MISSED");
    }
    std::fflush(stdout);
    // The word processor is closed through the window, so this comes before the pointer is cleared
    // and the forms are ended.
    fenetre.QuitteApplicationWord();
    common::FenetrePrincipale = nullptr;
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    return 0;
}
