// The start of Molvex up to the display of its main window, on a practice of 20,000 patients and
// 500,000 acts: the folder settings (the Chemin row of C:\CheminMolvex.mdb), the version check (the
// two Version.MDB of an ordinary workstation), the schema upgrade and the widening of text columns
// over every database, and the loading of the practice, the current practitioner and the current
// patient through their record classes. Bound: 300 ms.
//
// Every database handle is closed before each run, so that each run opens its files as a fresh
// start of the program does. When MOLVEX_TEST_SERVEUR names a server (tests/support/Serveur.h), the
// practice's shared databases are a database of the benchmark's own on it.
#include "common/enregistrements/clsCabinet.h"
#include "common/enregistrements/clsDataAccess.h"
#include "common/enregistrements/clsPraticien.h"
#include "common/enregistrements/clsTabPat.h"
#include "common/programme/Globals.h"
#include "mainwindow/Chemins.h"
#include "mainwindow/ElargitColonnes.h"
#include "mainwindow/MajStructureBases.h"
#include "mainwindow/Version.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Scenario.h"
#include "tests/support/Serveur.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using common::clsCabinet;
using common::clsDataAccess;
using common::clsPraticien;
using common::clsTabPat;
using common::EtatChemins;

using platform::db::Database;

namespace {

constexpr int kPatients = 20000;
constexpr int kActs = 500000;
constexpr double kBoundMs = 300.0;

const schema::Folders kFolders{QStringLiteral("C:\\Molvex"), QStringLiteral("C:\\MolvexDonnees")};
QString data(const char* file) { return kFolders.dataRoot + QStringLiteral("\\Fichiers\\") + QString::fromUtf8(file); }

// The practice, made once: an ordinary workstation (its program folder is not the data root) with
// the update settings filled, so that the version check reads both versions.
void generate() {
    schema::PracticeSetup setup;
    setup.folders = kFolders;
    schema::createPractice(setup);
    // The update settings and the practice's last patient and practitioner: settings rows of their own.
    Database(data("ParametresFTP.mdb"))
        .execute(QStringLiteral("INSERT INTO Parametres (NomFichierVersion) VALUES ('version.txt')"));
    testsupport::enScenario([&] {
        Database(data("Param.mdb"))
            .execute(QStringLiteral("UPDATE Cabinet SET retienpatient = '12345', retienpratencours = '1'"));
    });

    // The row writers write to the data folder of the workstation, which the start reads again for itself.
    const QString fichiers = EtatChemins.CheminFichiers;
    EtatChemins.CheminFichiers = kFolders.dataRoot + QStringLiteral("\\Fichiers");
    static const char* noms[] = {"Martin",  "Bernard", "Dubois", "Thomas", "Robert",
                                 "Richard", "Petit",   "Durand", "Leroy",  "Moreau"};
    static const char* prenoms[] = {"Jean", "Marie", "Pierre", "Anne", "Luc", "Zoé", "Élise", "Paul", "Léa", "Hugo"};
    std::vector<testsupport::LignePatient> patients(kPatients);
    for (int i = 1; i <= kPatients; ++i) {
        testsupport::LignePatient& p = patients[i - 1];
        p.nom = QString::fromUtf8(noms[i % 10]) + QString::number(i);
        p.prenom = QString::fromUtf8(prenoms[i % 10]);
        p.titre = i % 2 ? "M." : "Mme";
        p.adresse = QStringLiteral("%1 rue de la Paix").arg(i % 200);
        p.codePostal = QStringLiteral("75%1").arg(i % 1000, 3, 10, QChar('0'));
        p.ville = "Paris";
        p.dateNais = "15/01/1980";
        p.derniereVisite = "20050115";
        p.montantHis = -12.5;
        p.tauxCam = 70.0;
        p.numeroSS = "1800175123456";
        p.prat = "01";
    }
    testsupport::ajoutePatients(patients);

    std::vector<testsupport::Acte> actes(kActs);
    for (int i = 0; i < kActs; ++i) {
        testsupport::Acte& a = actes[i];
        a.date = QStringLiteral("2005%1%2").arg(1 + i % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0'));
        a.heure = QStringLiteral("101500");
        a.libelle = QStringLiteral("Composite 2 faces");
        a.coefficient = QStringLiteral("12");
        a.francs = QStringLiteral("78,71");
        a.montant = QStringLiteral("12,00");
        a.patient = 1 + i % kPatients;
        a.dent = QStringLiteral("36");
        a.soin = QStringLiteral("SC12");
        a.valide = i % 3 != 0;
        a.solde = QStringLiteral("0");
    }
    testsupport::ajouteActes(actes);
    EtatChemins.CheminFichiers = fichiers;
}

// What the start leaves for the window; read back after each run as a check.
struct Demarrage {
    QString pratEnCours, numPatient, praticien, patient;
};

Demarrage demarre() {
    Demarrage d;
    if (!mainwindow::ChargeChemins()) throw std::runtime_error("pas de dossiers");
    if (!mainwindow::VerifVersionMajMolvex()) throw std::runtime_error("version refusée");
    mainwindow::MajStructureBases();
    mainwindow::ElargitColonnesTexte();

    auto donnees = std::make_shared<clsDataAccess>();
    donnees->OpenConnectionAccess(EtatChemins.CheminFichiers + QStringLiteral("\\Param.mdb"), {}, {}, {}, {});
    clsCabinet cabinet;
    cabinet.DataObject(donnees);
    cabinet.SQLSelect();
    bool ok = false;
    const int prat = cabinet.retienpratencours().toInt(&ok);
    d.pratEnCours = QStringLiteral("%1").arg(ok ? prat : 1, 2, 10, QChar('0'));
    const int patient = cabinet.retienpatient().toInt(&ok);
    d.numPatient = QString::number(ok ? patient : 1);

    clsPraticien praticien;
    praticien.DataObject(donnees);
    if (praticien.SQLSelect(d.pratEnCours)) d.praticien = praticien.CodePrat();

    auto donneesPatients = std::make_shared<clsDataAccess>();
    donneesPatients->OpenConnectionAccess(EtatChemins.CheminFichiers + QStringLiteral("\\Patient.mdb"), {}, {}, {}, {});
    clsTabPat tabPat;
    tabPat.DataObject(donneesPatients);
    if (tabPat.SQLSelect(d.numPatient.toInt())) d.patient = tabPat.Nom();
    return d;
}

double g_meanMs = 0;

void BM_Demarrage(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Database::releaseAll();
        state.ResumeTiming();
        const Demarrage d = demarre();
        if (d.pratEnCours != QLatin1String("01") || d.praticien != QLatin1String("01") ||
            d.patient != QLatin1String("Richard12345")) {
            const std::string lu = (d.pratEnCours + u' ' + d.praticien + u' ' + d.patient).toStdString();
            state.SkipWithError(("start-up read the wrong practitioner or patient: " + lu).c_str());
            break;
        }
    }
}
BENCHMARK(BM_Demarrage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.benchmark_name().find("BM_Demarrage") != std::string::npos && !r.error_occurred)
                g_meanMs = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // A practice kept between runs is one of files: the server's database goes at the end.
    std::unique_ptr<testsupport::BaseServeur> serveur;
    if (testsupport::surServeur()) {
        serveur = std::make_unique<testsupport::BaseServeur>();
        serveur->sert(kFolders.dataRoot + QStringLiteral("\\Fichiers"));
    }
    std::printf("engine: %s\n", serveur ? qPrintable(QStringLiteral("server (") + serveur->connexion().shown() + u')')
                                        : "files");
    const bool kept = !serveur && !qEnvironmentVariableIsEmpty("MOLVEX_BENCH_ROOT");
    qputenv("MOLVEX_ROOT", kept ? qgetenv("MOLVEX_BENCH_ROOT") : dir.path().toUtf8());
    QElapsedTimer t;
    t.start();
    if (!kept || !platform::fs::fileExists(data("Actes.mdb"))) generate();
    if (serveur) platform::db::analyseServerDatabase(serveur->connexion());  // as a practice moved there
    std::printf("practice of %d patients and %d acts ready in %.1f s\n", kPatients, kActs, t.elapsed() / 1000.0);
    Database::releaseAll();

    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_meanMs > 0)
        std::printf("\nstart before the main window shows: %.1f ms (bound %.0f ms: %s)\n", g_meanMs, kBoundMs,
                    g_meanMs < kBoundMs ? "met" : "MISSED");
    return 0;
}
