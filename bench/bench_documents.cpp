// The letter header: the 37 cells of "Fichiers\ModèleWord.doc" (25 letterhead lines, the patient, the
// practitioner, the practice's town, the date) read, filled and stored as "Documents\ModèleWord1.doc",
// in a new word processor of the main window, under 100 ms.
#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "common/Bases.h"
#include "common/FenetrePrincipale.h"
#include "common/Globals.h"
#include "documents/EnTeteLettre.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ui/FormRegistry.h"
#include "platform/word/WordDocument.h"
#include "schema/DeliveredFiles.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using common::CheminDonnees;
using common::CheminFichiers;
using common::CheminProgramme;
using platform::db::Database;

namespace {

constexpr long long kPatient = 7;

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    CheminProgramme = QStringLiteral("C:\\Molvex");
    CheminDonnees = QStringLiteral("C:\\Molvex");
    CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    testsupport::LignePatient patient;
    patient.cptid = kPatient;
    patient.titre = QStringLiteral("M.");
    patient.nom = QStringLiteral("DUPONT");
    patient.adresse = QStringLiteral("3 rue des Lilas");
    patient.codePostal = QStringLiteral("69003");
    patient.ville = QStringLiteral("Lyon");
    testsupport::ajoutePatient(patient);
    Database db(common::Bases::ParamImpression());
    db.execute(QStringLiteral("delete from Parametres"));
    for (int n = 1; n <= 25; ++n)
        db.execute(QStringLiteral("insert into Parametres (CodePrat, NumLigne, LgPerso) values (1, ?, ?)"),
                   {n, QStringLiteral("Ligne d'en-tête %1").arg(n)});
    const QString master = platform::word::docxName(CheminProgramme + QStringLiteral("\\Fichiers\\ModèleWord.doc"));
    if (!platform::fs::fileExists(master)) schema::writeLetterHeadingTemplate(master);
}

void BM_LetterHeader37Cells(benchmark::State& state) {
    const QString copie = platform::word::docxName(CheminProgramme + QStringLiteral("\\Documents\\ModèleWord1.doc"));
    for (auto _ : state) {
        platform::fs::removeFile(copie);
        documents::RafraichitEnTeteLettre();
        if (!platform::fs::fileExists(copie)) {
            state.SkipWithError("header not stored");
            break;
        }
    }
}

BENCHMARK(BM_LetterHeader37Cells)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    genere();
    banc::FenetreHisto& fenetre = platform::ui::form<banc::FenetreHisto>();
    common::FenetrePrincipale = &fenetre;
    fenetre.NumPatientEnCours->setText(QString::number(kPatient));
    fenetre.PratEnCours->setText(QStringLiteral("01"));

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double entete = reporter.ms("LetterHeader37Cells");
    benchmark::Shutdown();

    std::printf("\nletter header of 37 cells read, filled and stored\n");
    if (entete > 0) std::printf("37-cell header: %.2f ms (bound 100 ms: %s)\n", entete, entete < 100 ? "met" : "MISSED");
    std::fflush(stdout);
    fenetre.QuitteApplicationWord();
    common::FenetrePrincipale = nullptr;
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    return 0;
}
