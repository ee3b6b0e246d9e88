// Opening a quote over a Devis table of 200,000 lines (2,000 patients, one quote of 100 lines each):
// the number dialog's list, then the quote window's refresh of its 100 lines, under 50 ms; and the
// query plans of the line reads, which must search the index (NumPatient, NumDevis, NumLigneDevis).
// A "Devis CNSD" quote of 300 lines through the word processor: header, staging, document filled and
// filed in the patient's folder (the print recorded), under 1 s.
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "mainwindow/ControlesHisto.h"
#include "platform/db/Database.h"
#include "platform/print/Sinks.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/word/WordDocument.h"
#include "quotes/Devis.h"
#include "quotes/DocumentsDevis.h"
#include "quotes/Fdevis.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"

#include "bench/Banc.h"
#include "bench/Mesures.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <cstdio>

using common::EtatChemins;
using quotes::Fdevis;

using platform::db::Database;

namespace {

// These two counts give the table its 200,000 lines (2,000 x 100). BM_QuoteOpens also checks its
// grid against kLignes, so a change here carries through to that check.
constexpr int kPatients = 2000;
constexpr int kLignes = 100;

// The main window cut down to two controls, the current patient's number and the current
// practitioner. It implements FenetrePrincipaleInterface so that main can put it in
// common::FenetrePrincipale, and BM_QuoteOpens changes patient by writing to NumPatientEnCours.
class FenetreHisto : public platform::ui::Form,
                     public common::FenetrePrincipaleInterface,
                     public mainwindow::ControlesHisto {
public:
    FenetreHisto() : Form(QStringLiteral("Histo"), QStringLiteral("Histo"), 9000, 3000) {
        build({{NumPatientEnCours, "NumPatientEnCours", "", 0, 0, 600, 285},
               {PratEnCours, "PratEnCours", "01", 700, 0, 600, 285}});
        testsupport::RelieSession(NumPatientEnCours, PratEnCours);
    }
};

// The practice comes first, since the rows go into its databases, then the folders. Lines and
// patients are each gathered in a vector and handed over in one call instead of row by row.
void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    std::vector<testsupport::LigneDevis> lignes;
    lignes.reserve(size_t(kPatients) * kLignes);
    for (int p = 1; p <= kPatients; ++p)
        for (int l = 2; l < 2 + kLignes; ++l) {
            testsupport::LigneDevis d;
            d.patient = p;
            d.ligne = l;
            d.code = QStringLiteral("HBLD");
            d.nature2 = l % 10 == 0 ? QStringLiteral("Sous Total") : QStringLiteral("Couronne céramo-métallique");
            d.nature = QStringLiteral("");
            d.lc = QStringLiteral("SPR");
            d.coeff = QStringLiteral("50");
            d.element = QStringLiteral("1");
            d.honoraire = 120.0;
            d.basess = 107.5;
            d.restacharg = QStringLiteral("44,75");
            d.date = QStringLiteral("20240315");
            lignes.push_back(d);
        }
    testsupport::ajouteLignesDevis(lignes);
    // The patients of the quotes: a quote opens for the main window's current patient.
    std::vector<testsupport::LignePatient> patients(kPatients);
    for (int p = 1; p <= kPatients; ++p) {
        // cptid must equal the p used in the quote lines, hence the shift by one: patients[0] is
        // patient 1.
        patients[size_t(p - 1)].cptid = p;
        patients[size_t(p - 1)].nom = QStringLiteral("PATIENT%1").arg(p);
    }
    testsupport::ajoutePatients(patients);
}

// Set by main once the registry is in place and before the benchmarks run; BM_QuoteOpens uses it
// without a null check.
FenetreHisto* g_histo = nullptr;

// One run is a whole opening: patient chosen, quote numbers read, first number put in the window,
// grid refreshed. The window itself is obtained once, outside the loop, so its creation is not
// timed.
void BM_QuoteOpens(benchmark::State& state) {
    int i = 0;
    Fdevis& f = platform::ui::form<Fdevis>();
    for (auto _ : state) {
        // 7919 shares no factor with 2,000, so 2,000 runs in a row open 2,000 different patients,
        // far apart in the table: 1, then 1920 (7919 % 2000 = 1919), then 1839. A new patient each
        // time keeps a run from rereading the lines of the one before.
        const int patient = 1 + (i++ * 7919) % kPatients;
        g_histo->NumPatientEnCours->setText(QString::number(patient));
        const quotes::NumerosDevis n = quotes::LitNumerosDevis(patient);
        // first() needs a list that is not empty; it holds here because genere gives lines to each
        // patient from 1 to kPatients.
        f.txtNumDevis->setText(n.liste.first());
        f.Rafraichit(true);
        benchmark::DoNotOptimize(f.ActesDevis->rows());
    }
    // The grid counts one row more than the quote has lines, so 101 is expected. The check comes
    // after the loop and covers the last patient opened.
    if (f.ActesDevis->rows() != kLignes + 1) state.SkipWithError("not every line");
}
BENCHMARK(BM_QuoteOpens)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The session, the two output hooks and the request are prepared before the loop, so a run times
// FaitDocumentDevis alone. Each run files the same quote again.
void BM_CnsdQuoteOf300LinesFiled(benchmark::State& state) {
    // Derived from CheminProgramme, so genere must have run: it gives C:\Molvex\Impression.
    common::EtatChemins.CheminImpression = EtatChemins.CheminProgramme + QStringLiteral("\\Impression");
    common::sessionModifiable().patient =
        common::PatientCourant{common::LitPatientLu(testsupport::NumeroPatientTest(1))};
    common::sessionModifiable().codePraticien = QStringLiteral("01");
    // Replaces the conversion to PDF: it writes a bare header to the path asked for and reports
    // failure if the file can't be opened or written. The document is still filled and a file
    // still lands in the folder, but no converter's time is counted.
    platform::word::WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    // Reports success without printing, so no printer is needed.
    platform::print::setPdfFilePrinter([](const QString&, int, QString*) { return true; });
    quotes::DemandeImpressionDevis d;
    d.numPatient = testsupport::NumeroPatientTest(1);
    d.codePraticien = QStringLiteral("01");
    d.numDevis = QStringLiteral("01");
    d.entete.commglobal = QStringLiteral("Devis de trois cents lignes");
    d.entete.XFixe = d.entete.materiaux[0] = true;
    // 300 lines numbered 2 to 301, each with its own label; amounts are text with a decimal comma,
    // unlike the numeric honoraire and basess in genere.
    for (int i = 0; i < 300; ++i)
        d.grille.push_back({QStringLiteral("HBLD"), QStringLiteral("Couronne céramo-métallique %1").arg(i),
                            QStringLiteral("SPR"), QStringLiteral("50"), QStringLiteral("1"), QStringLiteral("120"),
                            QStringLiteral("107,5"), QStringLiteral("44,75"), QString::number(i + 2)});
    for (auto _ : state)
        if (!quotes::FaitDocumentDevis(d, quotes::ModeleDevis::CNSD, quotes::SortieDevis::Imprime).fait)
            state.SkipWithError("not filed");
    // The hooks are global and outlive this function, so both are emptied once the runs are done.
    platform::word::WordDocument::setPdfConverter({});
    platform::print::setPdfFilePrinter({});
}
BENCHMARK(BM_CnsdQuoteOf300LinesFiled)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The plan of a read (the Jet text as the quotes run it), as SQLite gives it ("SEARCH Devis USING INDEX ...").
QString plan(const QString& jet) {
    // The query goes through the Jet translation with this database's schema, so that the plan is
    // that of the translated text and not of a hand-written equivalent.
    Database db(common::Bases::Devis());
    const auto tr = platform::db::translateJet(jet, platform::db::LikeStyle::Dao, &db.schemaLookup());
    sqlite3_stmt* s = nullptr;
    QStringList lignes;
    const QByteArray sql = ("EXPLAIN QUERY PLAN " + tr.sql).toUtf8();
    // The ? parameters stay unbound, as the query is explained and not run. If the prepare fails,
    // s stays null, sqlite3_finalize accepts it, and the empty result makes main print NO INDEX.
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            lignes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
    sqlite3_finalize(s);
    return lignes.join(QStringLiteral("; "));
}

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::FormRegistry registre;
    platform::ui::setForms(&registre);
    // Data before windows: the practice is filled before the main window is made and before the
    // first quote is opened.
    genere();
    banc.donneesChargees();
    g_histo = &platform::ui::form<FenetreHisto>();
    common::FenetrePrincipale = g_histo;

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Figures are fetched by a part of the benchmark's name, so renaming a BM_ function means
    // changing the text here too.
    const double ouverture = reporter.ms("QuoteOpens");
    const double cnsd = reporter.ms("CnsdQuoteOf300LinesFiled");
    benchmark::Shutdown();

    std::printf("\nDevis table of %d lines (%d patients, one quote of %d lines each)\n", kPatients * kLignes, kPatients,
                kLignes);
    if (ouverture > 0)
        std::printf("quote opened (number list, then the refresh of its %d lines): %.2f ms (bound 50 ms: %s)\n",
                    kLignes, ouverture, ouverture < 50 ? "met" : "MISSED");
    if (cnsd > 0)
        std::printf("\"Devis CNSD\" quote of 300 lines staged, filled and filed: %.2f ms (bound 1000 ms: %s)\n", cnsd,
                    cnsd < 1000 ? "met" : "MISSED");
    // The plans are the files' (SQLite's own); the server plans its reads itself.
    if (!banc.surServeur()) {
        const QString numeros =
            plan(QStringLiteral("select distinct NumDevis from Devis where NumPatient = ? order by NumDevis"));
        const QString lignes = plan(QStringLiteral(
            "select NumLigneDevis, Code from Devis where NumPatient = ? and NumDevis = ? order by NumLigneDevis"));
        // The search for the word INDEX accepts both USING INDEX and USING COVERING INDEX in
        // SQLite's text.
        std::printf("plan of the quote numbers: %s (%s)\n", qPrintable(numeros),
                    numeros.contains(QStringLiteral("INDEX")) ? "index used" : "NO INDEX");
        std::printf("plan of the quote lines: %s (%s)\n", qPrintable(lignes),
                    lignes.contains(QStringLiteral("INDEX")) ? "index used" : "NO INDEX");
    }
    std::fflush(stdout);
    // The global pointer is cleared before the windows are closed. No event loop is running, so
    // the deferred deletions must be sent by hand, while the registry still exists.
    common::FenetrePrincipale = nullptr;
    registre.endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setForms(nullptr);
    return 0;
}
