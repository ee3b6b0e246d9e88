// The orthodontic record and letters on a practice of 5,000 patients, each with a filled annex record:
// - the annex record window opened filled (every column read, both grids filled) under 50 ms;
// - a letterhead letter (the master filled, saved, the body opened with its letterhead, saved under a
//   dated name) under 300 ms;
// - a kind folder of 2,000 documents listed in the document listing under 50 ms.
#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "appointments/ModelesCarnet.h"
#include "bench/PratiqueBanc.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "documents/ListingGED.h"
#include "ortho/CourriersOrtho.h"
#include "ortho/FichePatientAnnexe.h"
#include "ortho/OuvreFiches.h"
#include "ortho/clsFichePatientAnnexe.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/Cabinet.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using platform::Variant;

namespace {

constexpr int kPatients = 5000;
constexpr int kDocuments = 2000;
// Must lie between 1 and kPatients, or the patient made current in main would have no annex
// record.
constexpr long long kPatient = 7;

// Lays down what the three benchmarks read: the letterhead master for the letter, a full annex row
// for each patient, and one patient's folder of letters for the listing.
void genere() {
    banc::ajoutePatientsNumerotes(kPatients, Variant::null());
    // The letterhead master, as the installer delivers it with the appointment book's letters.
    appointments::carnet::EcritModelesCarnet(common::EtatChemins.CheminProgramme, common::EtatChemins.CheminFichiers);
    // The two lists grow together, one mark for each column name. NumPatient comes first and holds
    // the only question mark, so a row needs a single bound value.
    QStringList noms{QStringLiteral("NumPatient")}, marques{QStringLiteral("?")};
    // The columns come from the record's own definition, so a column added there is filled here
    // with no change.
    for (const auto& c : ortho::clsFichePatientAnnexe::definition().colonnes) {
        const QString nom = QString::fromUtf8(c.nom);
        // Already first in the list; naming a column twice would make the insert fail.
        if (nom == QLatin1String("NumPatient")) continue;
        noms << nom;
        // Each column gets its own name cut to nine characters as its text: one called
        // Observations would hold 'Observati'. No column is left empty, which is what makes the
        // window open filled.
        marques << QStringLiteral("'") + nom.left(9) + QStringLiteral("'");
    }
    std::vector<std::vector<Variant>> lignes;
    // The rows differ by the patient's number alone; the other values are literals in the
    // statement.
    for (long long p = 1; p <= kPatients; ++p) lignes.push_back({Variant(p)});
    testsupport::ecritLignes(common::Bases::FichePatientOrtho(),
                             QStringLiteral("insert into FichePatientAnnexe (") + noms.join(QStringLiteral(", ")) +
                                 QStringLiteral(") values (") + marques.join(QStringLiteral(", ")) + QStringLiteral(")"),
                             lignes);
    // The patient's folder with its marker, and his letters.
    const QString patient = common::EtatChemins.CheminDonnees + QStringLiteral("\\Word\\") + QString::number(kPatient);
    // Made before any file is written, since opening a QFile for writing creates the file but not
    // its folder.
    platform::fs::makeFolder(patient + QStringLiteral("\\Courrier"));
    // Opening creates the empty marker, and the temporary QFile closes it at the end of the
    // statement.
    QFile(platform::fs::nativePath(patient + QStringLiteral("\\Existe.txt"))).open(QIODevice::WriteOnly);
    const QString natif = platform::fs::nativePath(patient + QStringLiteral("\\Courrier"));
    for (int i = 0; i < kDocuments; ++i) {
        // Names run from Lettre00000.docx to Lettre01999.docx. The files are empty: the listing is
        // measured on the number of entries, not on their content.
        QFile f(natif + QStringLiteral("/Lettre%1.docx").arg(i, 5, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
    }
}

void BM_OpenFilledAnnexRecord(benchmark::State& state) {
    auto& services = static_cast<platform::ui::ScriptedServices&>(platform::ui::services());
    for (auto _ : state) {
        // The flag is read while the window is still open, before the unload. A window that comes
        // up as a new record found no row, and its time would be that of an empty form.
        services.expectModal(QStringLiteral("FichePatientAnnexe"), [&state](platform::ui::Form& f) {
            if (static_cast<ortho::FichePatientAnnexe&>(f).NouvelleFiche) state.SkipWithError("no row");
            f.unload();
        });
        ortho::OuvreFichePatientAnnexe();
    }
}

void BM_LetterheadLetter(benchmark::State& state) {
    auto& services = static_cast<platform::ui::ScriptedServices&>(platform::ui::services());
    // The library may call this function several times to settle the number of passes, and the
    // list of starts goes on growing; only those added since this point are counted.
    const size_t avant = services.starts().size();
    for (auto _ : state) ortho::EditeConsentement(false);
    // Each letter was made and shown.
    if (services.starts().size() - avant != state.iterations()) state.SkipWithError("a letter was not made");
}

void BM_ListKindFolder(benchmark::State& state) {
    // Checked at each pass against the number of files genere() wrote. The marker lies one folder
    // higher, outside the listed letters.
    for (auto _ : state)
        if (documents::ListeDocumentsPatient(QString::number(kPatient), 4).size() != kDocuments)
            state.SkipWithError("not listed");
}

BENCHMARK(BM_OpenFilledAnnexRecord)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LetterheadLetter)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ListKindFolder)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints nothing for a figure of zero or less. The bound is strict: exactly 50 ms is a miss.
void imprime(const char* quoi, double ms, double borne) {
    if (ms > 0) std::printf("%s: %.1f ms (bound %.0f ms: %s)\n", quoi, ms, borne, ms < borne ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);

    QElapsedTimer t;
    t.start();
    testsupport::CabinetNeuf cabinet;
    // Needs the new practice just above, whose databases and folders it fills.
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    auto& fenetre = platform::ui::form<testsupport::FenetrePrincipaleTest>();
    common::FenetrePrincipale = &fenetre;
    // The record and the letter are opened without naming a patient, so they rest on this one
    // being current; BM_ListKindFolder passes the same number itself.
    testsupport::RendPatientCourant(kPatient);
    common::sessionModifiable().codePraticien = QStringLiteral("01");

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The three names are those of the functions without BM_ and must follow them if they change.
    const double annexe = reporter.ms("OpenFilledAnnexRecord");
    const double lettre = reporter.ms("LetterheadLetter");
    const double liste = reporter.ms("ListKindFolder");
    benchmark::Shutdown();

    std::printf("\npractice of %d patients with annex records, %d documents in one kind folder\n", kPatients, kDocuments);
    // The bounds are given here by hand and repeat those announced at the head of the file; change
    // both together.
    imprime("annex record window opened filled", annexe, 50);
    imprime("letterhead letter filled and saved", lettre, 300);
    imprime("kind folder of 2,000 documents listed", liste, 50);
    // The main window's pointer and the services are withdrawn before the practice and the
    // environment are destroyed on return.
    common::FenetrePrincipale = nullptr;
    platform::ui::setServices(nullptr);
    return 0;
}
