// The patient record on a practice of 50,000 patients:
// - the patient list's search by the first letters of a name fills its grid under 50 ms;
// - the patient button fills the record (its value lists, the patient's row and links, the visited
//   list) under 100 ms.
// Both run through the windows' own routines, offscreen, under a stand-in main window.
#include "tests/support/Cabinet.h"
#include "common/programme/FenetrePrincipale.h"
#include "mainwindow/ControlesHisto.h"
#include "common/programme/Globals.h"
#include "patient/FrmListing.h"
#include "patient/Ident_Pat.h"
#include "patient/Liens.h"
#include "patient/Patient.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"

#include "bench/Banc.h"
#include "bench/Mesures.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

using common::EtatChemins;
using common::FenetrePrincipale;
using patient::FrmListing;
using patient::Ident_Pat;

using platform::Variant;
using platform::db::Database;

namespace {

// Besides sizing the generated practice, this is the modulus that keeps the numbers drawn by
// BM_PatientButtonFillsTheRecord between 1 and 50,000.
constexpr int kPatients = 50000;

// Plays the main window for the routines under measure, which reach it through the global
// FenetrePrincipale. build must come first, because RelieSession is then handed two of the
// controls it lists. PratEnCours starts at "01", one of the practitioner codes that genere spreads
// over the patients.
class FenetreStandIn : public platform::ui::Form, public common::FenetrePrincipaleInterface, public mainwindow::ControlesHisto {
public:
    FenetreStandIn() : Form(QStringLiteral("Histo"), QStringLiteral("Histo"), 6000, 3000) {
        build({{NumPatientEnCours, "NumPatientEnCours", "", 0, 0, 600, 285},
               {PratEnCours, "PratEnCours", "01", 700, 0, 600, 285},
               {txtNomPatient, "txtNomPatient", "", 1400, 0, 1500, 285},
               {txtSolde, "txtSolde", "", 3000, 0, 1200, 285}});
        testsupport::RelieSession(NumPatientEnCours, PratEnCours);
    }
};

// The 100 surnames settle how much each search prefix finds, as each name goes to 500 of the
// 50,000 patients. "dup" begins 2 names (1,000 patients), "mar" 4 (2,000), "le" and "ro" 9 each
// (4,500). Changing the list changes the load of the search benchmarks.
const char* const kNoms[] = {
    "DUPONT",    "DURAND",    "MARTIN",  "BERNARD",  "THOMAS",   "PETIT",    "ROBERT",   "RICHARD",  "DUBOIS",
    "MOREAU",    "LAURENT",   "SIMON",   "MICHEL",   "LEFEBVRE", "LEROY",    "ROUX",     "DAVID",    "BERTRAND",
    "MOREL",     "FOURNIER",  "GIRARD",  "BONNET",   "DUPUIS",   "LAMBERT",  "FONTAINE", "ROUSSEAU", "VINCENT",
    "MULLER",    "LEFEVRE",   "FAURE",   "ANDRE",    "MERCIER",  "BLANC",    "GUERIN",   "BOYER",    "GARNIER",
    "CHEVALIER", "FRANCOIS",  "LEGRAND", "GAUTHIER", "GARCIA",   "PERRIN",   "ROBIN",    "CLEMENT",  "MORIN",
    "NICOLAS",   "HENRY",     "ROUSSEL", "MATHIEU",  "GAUTIER",  "MASSON",   "MARCHAND", "DUVAL",    "DENIS",
    "DUMONT",    "MARIE",     "LEMAIRE", "NOEL",     "MEYER",    "DUFOUR",   "MEUNIER",  "BRUN",     "BLANCHARD",
    "GIRAUD",    "JOLY",      "RIVIERE", "LUCAS",    "BRUNET",   "GAILLARD", "BARBIER",  "ARNAUD",   "MARTINEZ",
    "GERARD",    "ROCHE",     "RENARD",  "SCHMITT",  "ROY",      "LEROUX",   "COLIN",    "VIDAL",    "CARON",
    "PICARD",    "ROGER",     "FABRE",   "AUBERT",   "LEMOINE",  "RENAUD",   "DUMAS",    "LACROIX",  "OLIVIER",
    "PHILIPPE",  "BOURGEOIS", "PIERRE",  "BENOIT",   "REY",      "LECLERC",  "PAYET",    "ROLLAND",  "LECLERCQ",
    "GUILLAUME"};
const char* const kPrenoms[] = {"Marie", "Jean", "Pierre", "Léa", "Paul", "Anne", "Luc", "Zoë", "Hugo", "Emma"};
const char* const kVilles[] = {"PARIS", "LYON", "MARSEILLE", "TOULOUSE", "NICE", "NANTES", "LILLE", "RENNES"};
const char* const kCams[] = {"&CPAM PARIS", "&CPAM LYON", "&MSA", "&RSI"};

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    std::vector<testsupport::LignePatient> patients(kPatients);
    const int nNoms = int(sizeof kNoms / sizeof *kNoms);
    // All values derive from i, so each run builds the same practice and figures can be compared
    // between runs. The surname takes a number after the first round of the list: i = 0 gives
    // "DUPONT", i = 100 "DUPONT 1", i = 49,999 "GUILLAUME 499". No two patients therefore share a
    // full surname.
    for (int i = 0; i < kPatients; ++i) {
        const int v = i % 8;
        testsupport::LignePatient& p = patients[i];
        p.nom = QStringLiteral("%1%2")
                    .arg(QString::fromUtf8(kNoms[i % nNoms]))
                    .arg(i / nNoms == 0 ? QString() : QStringLiteral(" ") + QString::number(i / nNoms));
        // As 10 divides the 100 surnames, a surname always meets the same first name: each DUPONT
        // is a Marie.
        p.prenom = QString::fromUtf8(kPrenoms[i % 10]);
        // Days stop at 28 so that each day and month pair is a real date; years run from 1940 to
        // 1999. For i = 0 the text is "01/01/1940".
        p.dateNais = QStringLiteral("%1/%2/19%3")
                         .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                         .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                         .arg(40 + i % 60);
        p.montantHis = platform::Variant::null();
        p.ville = QString::fromUtf8(kVilles[v]);
        p.codePostal = QStringLiteral("%1000").arg(10 + v * 7);
        p.titre = i % 2 ? "M." : "Mme";
        p.cam = QString::fromUtf8(kCams[i % 4]);
        // Stored as year, month and day without separators, unlike the birth date: i = 0 gives
        // "20260101".
        p.derniereVisite = QStringLiteral("2026%1%2")
                               .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                               .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        // Gives "01", "02" or "03", the same three codes that receive a colour row below; a code
        // added here needs its row there.
        p.prat = QStringLiteral("%1").arg(1 + i % 3, 2, 10, QLatin1Char('0'));
    }
    testsupport::ajoutePatients(patients);
    std::vector<testsupport::LigneCouleurPraticien> couleurs;
    for (int p = 1; p <= 3; ++p) couleurs.push_back({QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')), 255 * p});
    testsupport::ajouteCouleursPraticien(couleurs);
}

// The benchmark functions return nothing, so the row count goes through a global to the report
// that main prints once the run is over.
double g_rechercheMs = 0, g_ficheMs = 0;
int g_lignesGrille = 0;

// Setting the text is the whole timed action: the search and the filling of the grid follow from
// it, and the row count is read straight after. Cycling through four prefixes means that two
// passes in a row never set the same text, and the mean covers both short and long results. The
// count kept is that of the last pass.
void BM_SearchByFirstLetters(benchmark::State& state) {
    auto& l = platform::ui::form<FrmListing>();
    const QString prefixes[] = {QStringLiteral("dup"), QStringLiteral("mar"), QStringLiteral("le"),
                                QStringLiteral("ro")};
    int k = 0;
    for (auto _ : state) {
        l.TxtPatient->setText(prefixes[k++ % 4]);
        g_lignesGrille = l.Grille1->rows() - 1;
    }
}

// Each pass shows another patient, so that the figure does not rest on one record read again and
// again. The multiplication scatters the numbers and the modulus holds them in range: from 1 the
// next is 7,920, then 18,481. The patient is made current before the lists and the record are
// filled.
void BM_PatientButtonFillsTheRecord(benchmark::State& state) {
    auto& f = platform::ui::form<Ident_Pat>();
    long long n = 1;
    for (auto _ : state) {
        n = 1 + (n * 7919) % kPatients;
        testsupport::RendPatientCourant(n);
        f.Visuplein->setVisible(false);
        f.RemplitListes();
        f.AfficheDonneesPatient(testsupport::NumeroPatientTest(n));
        patient::AjoutePatientVisualise(testsupport::NumeroPatientTest(n), QDate(2026, 3, 10));
    }
    // Checked once, after the timed loop: an empty caption means that the last pass displayed
    // nobody, and the time would then measure nothing useful.
    if (f.IdPat->caption().isEmpty()) state.SkipWithError("no patient shown");
}

// The parts of the patient button, for reading the figure above.
void BM_ValueListsOnly(benchmark::State& state) {
    // DoNotOptimize keeps the compiler from dropping a call whose result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(patient::LitListesFiche());
}
void BM_SearchQueryOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(patient::RecherchePatients(QStringLiteral("ro"), std::nullopt));
}
BENCHMARK(BM_ValueListsOnly)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SearchQueryOnly)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SearchByFirstLetters)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PatientButtonFillsTheRecord)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

// The order matters: the clock is set before the data is generated, and the main window exists and
// is published in FenetrePrincipale before a benchmark runs.
int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::ScriptedServices& services = banc.services;
    services.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));

    QElapsedTimer t;
    t.start();
    genere();
    banc.donneesChargees();
    std::printf("practice generated in %.1f s (%d patients)\n", t.elapsed() / 1000.0, kPatients);

    FenetreStandIn& fenetre = platform::ui::form<FenetreStandIn>();
    FenetrePrincipale = &fenetre;

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_rechercheMs = reporter.ms("Search");
    g_ficheMs = reporter.ms("PatientButton");
    benchmark::Shutdown();

    // A missed bound changes only the printed word; the program returns 0 either way.
    std::printf("\nsearch by first letters, grid filled (%d rows last): %.2f ms (bound 50 ms) %s\n", g_lignesGrille,
                g_rechercheMs, g_rechercheMs < 50 ? "OK" : "TOO SLOW");
    std::printf("patient button, record filled: %.2f ms (bound 100 ms) %s\n", g_ficheMs,
                g_ficheMs < 100 ? "OK" : "TOO SLOW");
    std::fflush(stdout);
    // Cleared before the forms are ended, so that the global never points to a window already
    // gone.
    FenetrePrincipale = nullptr;
    platform::ui::forms().endProgram();
    // No event loop runs here, so Qt's deferred deletions are carried out by hand, before the
    // services and the databases are let go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setServices(nullptr);
    Database::releaseAll();
    return 0;
}
