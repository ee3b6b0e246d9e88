// The patient listings on a practice of 50,000 patients and 500,000 acts, and the contacts directory
// on 5,000 contacts, through the windows' own routines, offscreen, under a stand-in main window:
// - the whole-list search with its grid filled, the act search over a year, the birthdays window:
//   each under 1 s;
// - the contacts listing's set-up with its grid under 300 ms; a keystroke in the telephone
//   directory's filter under 50 ms.
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "contacts/FrmRepTel.h"
#include "contacts/ListingContact.h"
#include "mainwindow/ControlesHisto.h"
#include "patient/FenetresListings.h"
#include "patient/ListingClient.h"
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
#include <QElapsedTimer>

#include <cstdio>

using common::EtatChemins;
using common::FenetrePrincipale;
using platform::Variant;
using platform::db::Database;

namespace {

constexpr int kPatients = 50000;
constexpr int kActes = 500000;
constexpr int kContacts = 5000;

// Stands in for the main window by being at once a form, the main window's interface and the
// holder of the history controls. Only the three boxes given to build are set up here, so code
// that needs another control of that set cannot run under this window.
class FenetreListings : public platform::ui::Form,
                        public common::FenetrePrincipaleInterface,
                        public mainwindow::ControlesHisto {
public:
    FenetreListings() : Form(QStringLiteral("Histo"), QStringLiteral("Histo"), 6000, 3000) {
        build({{NumPatientEnCours, "NumPatientEnCours", "", 0, 0, 600, 285},
               {PratEnCours, "PratEnCours", "01", 700, 0, 600, 285},
               {txtNomPatient, "txtNomPatient", "", 1400, 0, 1500, 285}});
        // This comes after build, since the patient and practitioner boxes it ties to the session
        // must exist first.
        testsupport::RelieSession(NumPatientEnCours, PratEnCours);
    }
};

const char* const kNoms[] = {"DUPONT", "DURAND", "MARTIN",   "BERNARD", "THOMAS", "PETIT",  "ROBERT",
                             "RICHARD", "DUBOIS", "MOREAU",  "LAURENT", "SIMON",  "MICHEL", "LEFEBVRE",
                             "LEROY",   "ROUX",   "DAVID",   "BERTRAND", "MOREL", "FOURNIER"};

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    // The array holds pointers, so the division gives the number of names, 20, and follows the
    // list if names are added.
    const int nNoms = int(sizeof kNoms / sizeof *kNoms);
    std::vector<testsupport::LignePatient> patients(kPatients);
    for (int i = 0; i < kPatients; ++i) {
        testsupport::LignePatient& p = patients[size_t(i)];
        // The name and the quotient together make each surname unique: i = 45 gives "PETIT 2".
        // Each of the 20 names comes back 2,500 times, which gives a search by name many near
        // matches.
        p.nom = QStringLiteral("%1 %2").arg(QString::fromUtf8(kNoms[i % nNoms])).arg(i / nNoms);
        p.prenom = QStringLiteral("Jean");
        // Every day of the year a birthday; the 10th of March holds about 137 of them.
        const QDate n = QDate(1980, 1, 1).addDays(i % 365);
        // Day and month come from the date above and the year is chosen apart, between 1940 and
        // 1999. For i = 69 this gives 10/03/1949, a birthday on the day to which main sets the
        // clock.
        p.dateNais = n.toString(QStringLiteral("dd/MM/")) + QString::number(1940 + i % 60);
        p.adresse = QStringLiteral("%1 rue de la Paix").arg(i % 200);
        // Three padded digits after 75 give codes from 75000 to 75019.
        p.codePostal = QStringLiteral("75%1").arg(i % 20, 3, 10, QLatin1Char('0'));
        p.ville = QStringLiteral("PARIS");
        p.derniereVisite = QStringLiteral("2025%1%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10,
                                                                                                   QLatin1Char('0'));
    }
    testsupport::ajoutePatients(patients);
    std::vector<testsupport::Acte> actes(kActes);
    for (int i = 0; i < kActes; ++i) {
        testsupport::Acte& a = actes[size_t(i)];
        // The LL avoids overflowing an int, and the multiplier shares no factor with 50,000, so
        // the 500,000 acts fall ten to a patient.
        a.patient = 1 + (i * 7919LL) % kPatients;
        // Ten years of acts: a year holds a tenth of them.
        a.date = QDate(2016, 1, 1).addDays(i % 3650).toString(QStringLiteral("yyyyMMdd"));
        a.prat = QStringLiteral("%1").arg(1 + i % 3, 2, 10, QLatin1Char('0'));
    }
    testsupport::ajouteActes(actes);
    // The values of each row must keep the order of the columns in the insert statement below,
    // since they are bound by position.
    std::vector<std::vector<Variant>> contacts;
    for (int i = 0; i < kContacts; ++i)
        contacts.push_back({QStringLiteral("%1 %2").arg(QString::fromUtf8(kNoms[i % nNoms])).arg(i / nNoms),
                            QStringLiteral("Paul"), QStringLiteral("PARIS"), QStringLiteral("75001"),
                            QStringLiteral("1 rue"), QStringLiteral("0102030405")});
    testsupport::ecritLignes(
        EtatChemins.CheminFichiers + QStringLiteral("\\Contacts.mdb"),
        QStringLiteral("insert into Contacts (Nom, Prenom, Ville, Code_Postal, Adresse1, Telephone) "
                       "values (?, ?, ?, ?, ?, ?)"),
        contacts);
}

int g_lignes = 0, g_actes = 0, g_anniversaires = 0, g_contacts = 0;

// Goes through the button's click, so the search and the filling of the grid are both timed. The
// row count is read after the loop, less the header row.
void BM_WholeListSearchWithGrid(benchmark::State& state) {
    auto& w = platform::ui::form<patient::ListingClient>();
    w.Option1->setValue(1);
    for (auto _ : state) w.btn_cliqcrite->click();
    g_lignes = w.FactImpayé->rows() - 1;
}

void BM_ActSearchOverAYear(benchmark::State& state) {
    auto& w = platform::ui::form<patient::ListingClient>();
    // The generated dates cover 3,650 days from 1 January 2016 and so end on 28 December 2025.
    // Starting from this date leaves 362 days with acts, or nearly 50,000 acts to go through.
    w.DateDer->setText(QStringLiteral("01/01/2025"));
    w.ListPraticien->setText(QString());
    for (auto _ : state) w.btn_valides->click();
    g_actes = w.FactImpayé->rows() - 1;
}

// The window is obtained and unloaded inside the loop, so each iteration pays for loading it
// again. The count has to be read before unload, while the grid is still filled.
void BM_Birthdays(benchmark::State& state) {
    for (auto _ : state) {
        auto& w = platform::ui::form<patient::ListingPatientsAnniv>();
        g_anniversaires = w.ListingPatient->rows() - 1;
        w.unload();
    }
}

// The window is obtained once, outside the loop; what is timed is the set-up repeated on a window
// that already exists.
void BM_ContactsSetUpWithGrid(benchmark::State& state) {
    auto& w = platform::ui::form<contacts::ListingContact>();
    for (auto _ : state) w.MiseEnPlace();
    g_contacts = w.FactImpayé->rows() - 1;
}

void BM_DirectoryFilterKeystroke(benchmark::State& state) {
    auto& w = platform::ui::form<contacts::FrmRepTel>();
    // The steps imitate typing "dur" and then clearing the box. Each text differs from the one
    // before, so every setText in the cycle is a real change. The time reported is an average over
    // the four, from the narrow filter to the empty one.
    const QString frappes[] = {QStringLiteral("d"), QStringLiteral("du"), QStringLiteral("dur"), QString()};
    int k = 0;
    for (auto _ : state) w.TxtNomContact->setText(frappes[k++ % 4]);
}

BENCHMARK(BM_WholeListSearchWithGrid)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ActSearchOverAYear)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Birthdays)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ContactsSetUpWithGrid)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DirectoryFilterKeystroke)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    // Fixed on 10 March, a day for which the generator makes exactly 137 birthdays, so the
    // birthdays window has rows to show whatever the real date.
    banc.services.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    QElapsedTimer t;
    t.start();
    genere();
    std::printf("practice generated in %.1f s (%d patients, %d acts, %d contacts)\n", t.elapsed() / 1000.0, kPatients,
                kActes, kContacts);
    FenetreListings& fenetre = platform::ui::form<FenetreListings>();
    FenetrePrincipale = &fenetre;

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double liste = reporter.ms("WholeList"), actes = reporter.ms("ActSearch"),
                 anniv = reporter.ms("Birthdays"), contacts = reporter.ms("ContactsSetUp"),
                 frappe = reporter.ms("DirectoryFilter");
    benchmark::Shutdown();
    auto ligne = [](const char* quoi, double ms, double borne) {
        std::printf("%s: %.2f ms (bound %.0f ms) %s\n", quoi, ms, borne, ms < borne ? "OK" : "TOO SLOW");
    };
    std::printf("\n");
    // The temporary strings behind qPrintable live until the end of the whole statement, so the
    // pointer stays valid during the call. Storing it in a variable first would leave it dangling.
    ligne(qPrintable(QStringLiteral("whole-list search, grid filled (%1 rows)").arg(g_lignes)), liste, 1000);
    ligne(qPrintable(QStringLiteral("act search over a year (%1 patients)").arg(g_actes)), actes, 1000);
    ligne(qPrintable(QStringLiteral("birthdays window (%1 patients)").arg(g_anniversaires)), anniv, 1000);
    ligne(qPrintable(QStringLiteral("contacts set-up, grid filled (%1 rows)").arg(g_contacts)), contacts, 300);
    ligne("directory filter keystroke", frappe, 50);
    std::fflush(stdout);
    // The closing order matters: the global pointer is cleared before the forms are ended, so it
    // never points at a destroyed window.
    FenetrePrincipale = nullptr;
    platform::ui::forms().endProgram();
    // No event loop runs in this program, so deletions postponed with deleteLater would stay
    // pending. They are carried out here for all objects, before the databases are released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Database::releaseAll();
    return 0;
}
