// The document layers at the sizes the practice meets:
// - a 2,000-row, 5-column word-processor table typed cell by cell (select the bookmark, type,
//   move one cell right: the table grows row by row) and saved: under 1 s;
// - a 100-page report (5,500 acts read from the database, header, page header with "Page n / N",
//   detail, page footer, report footer with the total) laid out and written to PDF: under 2 s.
#include "platform/db/Database.h"
#include "platform/print/Report.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace platform::print;
using platform::Variant;

namespace {

constexpr int kRows = 2000;
constexpr int kCols = 5;
constexpr int kActs = 5500;
// The times kept are those of the fastest iteration. Zero means that nothing was measured yet, and
// main relies on this when it gives its verdict.
double g_tableMs = 0, g_reportMs = 0, g_queryMs = 0;
int g_pages = 0;

// The template must have kCols columns, because the benchmark types kCols cells before counting a
// new row. It must also carry the bookmark "Début", from which the typing starts.
void makeTemplate() {
    platform::word::DocxBuilder b;
    b.paragraph(QStringLiteral("Listing des FSE"));
    b.table({1800, 1800, 1800, 1800, 1800},
            {QStringLiteral("N°"), QStringLiteral("Lot"), QStringLiteral("Date"), QStringLiteral("Nom"),
             QStringLiteral("Montant")},
            1, QStringLiteral("Début"));
    b.save(QStringLiteral("C:\\Molvex\\Fichiers\\LISTINGFSE.docx"));
}

void BM_WordTableCellByCell(benchmark::State& state) {
    for (auto _ : state) {
        // A timer of its own covers opening, typing and saving, because main prints the best
        // iteration while the library reports an average.
        QElapsedTimer t;
        t.start();
        platform::word::WordDocument doc;
        doc.open(QStringLiteral("C:\\Molvex\\Fichiers\\LISTINGFSE.doc"));
        doc.selectBookmark(QStringLiteral("Début"));
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                doc.typeText(QStringLiteral("%1-%2").arg(r).arg(c));
                // Moving right from the last cell of a row leads to the next row, so this one call
                // also makes the table grow. The 2,000 x 5 loop goes through it 10,000 times.
                doc.moveRightCell();
            }
        const bool saved = doc.saveAs(QStringLiteral("C:\\Molvex\\Word\\ListingIMP.doc"));
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // The first iteration finds zero and is taken as it is; a plain minimum would stay at zero
        // for ever.
        g_tableMs = g_tableMs == 0 ? ms : std::min(g_tableMs, ms);
        if (!saved) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_WordTableCellByCell)->Unit(benchmark::kMillisecond)->Iterations(3);

// Builds the layout by hand. The field names must be those of the columns selected in
// BM_ReportToPdf, and the total in the report footer sums the same Montant column.
ReportDefinition journal() {
    ReportDefinition def;
    def.title = QStringLiteral("Journal des actes");
    FontSpec f{QStringLiteral("Arial"), 9};
    def.reportHeader.height = 600;
    def.reportHeader.controls = {reportLabel(QStringLiteral("Titre"), QStringLiteral("Journal des actes"), 0, 0, 8000,
                                             400, {QStringLiteral("Arial"), 14, true})};
    def.pageHeader.height = 360;
    // %p is the page number and %P the page count, so this text cannot be completed until the last
    // page is laid out.
    def.pageHeader.controls = {
        reportLabel(QStringLiteral("Page"), QStringLiteral("Page %p / %P"), 8000, 0, 3000, 240, f, Align::Right),
        reportLine(QStringLiteral("Trait"), 0, 300, 11000, 0)};
    // The columns are laid side by side without overlap: 0 to 1200, 1300 to 3800, 3900 to 7900 and
    // 8000 to 9500. The report footer's total has the same left edge, width and alignment as
    // Montant, so it falls under the amounts.
    def.detail.height = 300;
    def.detail.controls = {reportField(QStringLiteral("DateActe"), QStringLiteral("DateActe"), 0, 0, 1200, 240, f),
                           reportField(QStringLiteral("Nom"), QStringLiteral("Nom"), 1300, 0, 2500, 240, f),
                           reportField(QStringLiteral("Libelle"), QStringLiteral("Libelle"), 3900, 0, 4000, 240, f),
                           reportField(QStringLiteral("Montant"), QStringLiteral("Montant"), 8000, 0, 1500, 240, f,
                                       Align::Right, QStringLiteral("#0.00"))};
    def.pageFooter.height = 300;
    def.pageFooter.controls = {
        reportLabel(QStringLiteral("Date"), QStringLiteral("Imprimé le %d à %t"), 0, 0, 4000, 240, f)};
    def.reportFooter.height = 400;
    def.reportFooter.controls = {reportFunction(QStringLiteral("Total"), Aggregate::Sum, QStringLiteral("Montant"),
                                                8000, 0, 1500, 240, f, Align::Right, QStringLiteral("#,##0.00"))};
    return def;
}

void BM_ReportToPdf(benchmark::State& state) {
    const ReportDefinition def = journal();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The database is opened after the timer starts, so the query time includes opening it as
        // well as reading the rows.
        platform::db::Database db(QStringLiteral("C:\\Molvex\\Fichiers\\Actes.mdb"));
        const ReportData data =
            reportData(db, QStringLiteral("select DateActe, Nom, Libelle, Montant from Actes order by NumActe"));
        const double query = double(t.nsecsElapsed()) / 1e6;
        PdfSink sink(QStringLiteral("C:\\Molvex\\Impression\\Journal.pdf"));
        const PrintDocument doc = renderReport(def, data, &sink);
        const bool ok = sink.output(doc);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // Both times are taken from the same iteration, so the query time printed is really a part
        // of the total printed. Two separate minimums could come from different runs.
        if (g_reportMs == 0 || ms < g_reportMs) g_reportMs = ms, g_queryMs = query;
        // Main also requires at least 100 pages, so a change of section heights or of kActs that
        // shortens the report shows as MISSED even if it is fast.
        g_pages = int(doc.pages.size());
        if (!ok) state.SkipWithError("PDF failed");
    }
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The table is this benchmark's own, made without a practice for the report layer: the practice's row
// writers do not apply, and its rows are written in the database layer's SQL.
void makeActs() {
    // Creates the database, which BM_ReportToPdf later opens without the Create mode; this must
    // therefore run before the benchmarks.
    platform::db::Database db(QStringLiteral("C:\\Molvex\\Fichiers\\Actes.mdb"),
                              platform::db::Database::OpenMode::Create);
    db.execute(QStringLiteral(
        "CREATE TABLE Actes (NumActe COUNTER, DateActe TEXT(10), Nom TEXT(50), Libelle TEXT(100), Montant DOUBLE)"));
    std::vector<platform::db::Params> rows;
    // Dates are stored as text in dd/MM/yyyy, which would not sort by time from one month to
    // another. The report orders by the counter NumActe instead.
    for (int i = 0; i < kActs; ++i)
        rows.push_back({Variant(QStringLiteral("%1/03/2026").arg(1 + i % 28, 2, 10, QLatin1Char('0'))),
                        Variant(QStringLiteral("PATIENT %1").arg(i % 700)),
                        Variant(QStringLiteral("Détartrage et polissage")), Variant(28.92 + i % 50)});
    // All 5,500 rows go in under one write transaction.
    db.inWriteTransaction([&] {
        db.executeMany(QStringLiteral("INSERT INTO Actes (DateActe, Nom, Libelle, Montant) VALUES (?, ?, ?, ?)"), rows);
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is constructed, so it has to be set before that. A
    // value already given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // MOLVEX_BENCH_ROOT keeps what the benchmark wrote (the PDF, the saved table) for a look.
    QTemporaryDir dir;
    // The root is set before the template and the database are written. The temporary folder is
    // deleted with dir at the end of main, after the last use of the files.
    if (qEnvironmentVariableIsEmpty("MOLVEX_BENCH_ROOT"))
        qputenv("MOLVEX_ROOT", dir.path().toUtf8());
    else
        qputenv("MOLVEX_ROOT", qgetenv("MOLVEX_BENCH_ROOT"));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication app(argc, argv);
    makeTemplate();
    makeActs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The test for a time above zero keeps a benchmark left out by a command-line filter from
    // being announced as met.
    std::printf("\n%d x %d table typed cell by cell and saved: %.0f ms (bound 1000 ms: %s)\n", kRows, kCols, g_tableMs,
                g_tableMs > 0 && g_tableMs < 1000 ? "met" : "MISSED");
    std::printf("%d-page report to PDF: %.0f ms, of which the query %.0f ms (bound 2000 ms: %s)\n", g_pages, g_reportMs,
                g_queryMs, g_reportMs > 0 && g_reportMs < 2000 && g_pages >= 100 ? "met" : "MISSED");
    return 0;
}
