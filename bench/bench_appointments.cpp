// The appointment book on a year of appointments: 40 a day on each of 6 chairs, 6 days a week, for
// one practitioner, and 50,000 patients. A week's Trace (layout, load of the week, painting of the
// blocks) under 50 ms; the patient lookup "dup" filling its grid under 50 ms; an add (the overlap
// checks and the write in their transaction) under 10 ms.
// The window runs offscreen through the same routines as the program.
#include "appointments/Creneaux.h"
#include "appointments/dialogues/FrmAjouter.h"
#include "appointments/FrmEntree.h"
#include "appointments/ImagesBlocs.h"
#include "appointments/RecherchePatient.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"

#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

namespace carnet = appointments::carnet;
using appointments::FrmAjouter;
using appointments::FrmEntree;

using common::EtatChemins;

using platform::Variant;
using platform::db::Database;

namespace {

constexpr int kParJour = 40;
constexpr int kFauteuils = 6;
double g_traceMs = 0;
double g_selectionMs = 0;
double g_fauteuilsMs = 0;
double g_rechercheMs = 0;
double g_ajoutMs = 0, g_ajoutCpuMs = 0;
int g_lignes = 0;
int g_trouves = 0;
constexpr int kPatients = 50000;
FrmEntree* g_fenetre = nullptr;

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    carnet::EcritImagesBlocs(QStringLiteral("C:\\Molvex"));
    std::vector<testsupport::LigneRendezVous> lignes;
    const QDate debut(2003, 1, 6);
    for (int j = 0; j < 364; ++j) {
        const QDate d = debut.addDays(j);
        if (d.dayOfWeek() == 7) continue;
        const QString date = d.toString(QStringLiteral("dd/MM/yyyy"));
        const QString inv = d.toString(QStringLiteral("yyyyMMdd"));
        for (int f = 0; f < kFauteuils; ++f)
            for (int k = 0; k < kParJour; ++k) {
                const int m = 8 * 60 + k * 15;  // 08:00 to 17:45
                const QTime a(m / 60, m % 60), b((m + 15) / 60, (m + 15) % 60);
                testsupport::LigneRendezVous r;
                r.nom = QStringLiteral("NOM%1").arg(k);
                if (k % 3) r.description = QStringLiteral("contrôle");
                r.patient = k + 1;
                r.date = date;
                r.debut = a.toString(QStringLiteral("hh:mm:ss"));
                r.fin = b.toString(QStringLiteral("hh:mm:ss"));
                r.present = k % 5 == 0;
                r.fauteuil = f;
                r.dateInv = inv;
                lignes.push_back(r);
            }
    }
    g_lignes = int(lignes.size());
    Database db(common::Bases::CarnetRDV());
    // The configurations are the benchmark's own, not the one a new practice ships.
    testsupport::enScenario([&] { db.execute(QStringLiteral("delete from Config where NumPraticien <> 0")); });
    db.close();
    // Two chairs of the practitioner with their own configuration, for the chair day view.
    std::vector<testsupport::LigneConfigCarnet> configs(2);
    for (int f : {1, 2}) {
        configs[f - 1].nom = QStringLiteral("Fauteuil %1").arg(f);
        configs[f - 1].fauteuil = f;
    }
    testsupport::ajouteConfigsCarnet(configs);
    testsupport::ajouteRendezVous(lignes);

    // 50,000 patients; one name in 25 starts with DUP.
    static const char* const kNoms[] = {"MARTIN", "BERNARD", "THOMAS",   "PETIT",   "ROBERT",   "RICHARD",  "DURAND",
                                        "DUBOIS", "MOREAU",  "LAURENT",  "SIMON",   "MICHEL",   "LEFEBVRE", "LEROY",
                                        "ROUX",   "DAVID",   "BERTRAND", "MOREL",   "FOURNIER", "GIRARD",   "BONNET",
                                        "DUPONT", "LAMBERT", "FONTAINE", "ROUSSEAU"};
    std::vector<testsupport::LignePatient> patients(kPatients);
    for (int i = 0; i < kPatients; ++i) {
        patients[i].nom = QString::fromLatin1(kNoms[i % 25]) + QString::number(i / 25);
        patients[i].prenom = QStringLiteral("Prénom");
        patients[i].dateNais = QStringLiteral("01/01/1970");
        patients[i].montantHis = Variant::null();
    }
    testsupport::ajoutePatients(patients);
}

void BM_TraceSemaine(benchmark::State& state) {
    int semaine = 0;
    for (auto _ : state) {
        g_fenetre->setJourEnCours(QDate(2003, 3, 5).addDays(7 * (semaine++ % 40)));
        g_fenetre->Trace();
    }
}

BENCHMARK(BM_TraceSemaine)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One processed selection: bounds, times, the appointment under it read, status bar.
void BM_Selection(benchmark::State& state) {
    g_fenetre->setJourEnCours(QDate(2003, 3, 5));
    g_fenetre->Trace();
    g_fenetre->GrilleRDV->setCol(3);
    int k = 0;
    for (auto _ : state) g_fenetre->GrilleRDV->setRow(5 + (k++ % 2));
}

BENCHMARK(BM_Selection)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The chair day view: two chairs' grids built and loaded.
void BM_VueFauteuils(benchmark::State& state) {
    g_fenetre->setJourEnCours(QDate(2003, 3, 5));
    for (auto _ : state) g_fenetre->AffichageParJour(0);
}

BENCHMARK(BM_VueFauteuils)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The lookup of the add dialog: "dup" and Enter, its grid filled.
void BM_RecherchePatient(benchmark::State& state) {
    FrmAjouter& a = platform::ui::form<FrmAjouter>();
    a.TxtPatient->setText(QStringLiteral("dup"));
    for (auto _ : state) carnet::RecherchePatient(a.Grille1, *a.TxtPatient);
    g_trouves = a.Grille1->rows() - 1;
}

BENCHMARK(BM_RecherchePatient)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// "&Ajouter": the overlap checks and the write, in their transaction, on the year's busy chair 0
// (each iteration books another free evening slot of a Sunday).
void BM_Ajout(benchmark::State& state) {
    int k = 0;
    for (auto _ : state) {
        carnet::RendezVous r;
        r.Nom = QStringLiteral("AJOUT");
        r.Date1 = QDate(2003, 1, 12).addDays(7 * (k % 52));
        const int m = 18 * 60 + 5 * (k / 52 % 60);
        r.HeureDebut = QTime(m / 60, m % 60);
        r.HeureFin = r.HeureDebut.addSecs(300);
        r.NumPraticien = QStringLiteral("01");
        if (carnet::AjouteRDV(r).resultat != carnet::AjoutRDV::Ajoute) state.SkipWithError("créneau occupé");
        ++k;
    }
}

BENCHMARK(BM_Ajout)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    // The benchmark's own windows, closed before the application.
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    platform::ui::ScriptedServices& services = banc.services;
    services.setNow(QDateTime(QDate(2003, 3, 5), QTime(10, 1)));

    QElapsedTimer t;
    t.start();
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    FrmEntree& f = platform::ui::form<FrmEntree>();
    f.resize(1024, 768);
    f.show();
    g_fenetre = &f;

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_traceMs = reporter.ms("TraceSemaine");
    g_selectionMs = reporter.ms("BM_Selection");
    g_fauteuilsMs = reporter.ms("VueFauteuils");
    g_rechercheMs = reporter.ms("RecherchePatient");
    g_ajoutMs = reporter.ms("BM_Ajout");
    g_ajoutCpuMs = reporter.msCpu("BM_Ajout");
    benchmark::Shutdown();

    std::printf("\n%d appointments (%d a day, %d chairs, 6 days a week, one year)\n", g_lignes, kParJour, kFauteuils);
    if (g_traceMs > 0)
        std::printf("week Trace (layout, load, painting): %.1f ms (bound 50 ms: %s)\n", g_traceMs,
                    g_traceMs < 50 ? "met" : "MISSED");
    if (g_selectionMs > 0)
        std::printf("processed selection: %.2f ms (bound 5 ms: %s)\n", g_selectionMs,
                    g_selectionMs < 5 ? "met" : "MISSED");
    if (g_fauteuilsMs > 0)
        std::printf("chair day view: %.1f ms (bound 50 ms: %s)\n", g_fauteuilsMs,
                    g_fauteuilsMs < 50 ? "met" : "MISSED");
    if (g_rechercheMs > 0)
        std::printf("patient lookup \"dup\" among %d patients, %d found, grid filled: %.1f ms (bound 50 ms: %s)\n",
                    kPatients, g_trouves, g_rechercheMs, g_rechercheMs < 50 ? "met" : "MISSED");
    if (g_ajoutMs > 0)
        std::printf(
            "add (overlap checks and write in one transaction): %.2f ms (bound 10 ms: %s); %.2f ms of it "
            "computing, the rest waiting for the disk to confirm the commit\n",
            g_ajoutMs, g_ajoutMs < 10 ? "met" : "MISSED", g_ajoutCpuMs);
    std::fflush(stdout);
    f.hide();
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    return 0;
}
