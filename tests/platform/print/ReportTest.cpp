/*
 * Lays out reports from a definition and rows of data, then checks the resulting pages, the
 * preview form, the direct print and the PDF. The fixture creates a database of 60 acts, reads
 * them into data_, and points the shared printer, services and form registry at its own members;
 * TearDown must undo this before those members are destroyed. Most tests use fixed font metrics,
 * so page breaks and positions can be worked out by hand from the section heights. The PDF test
 * goes back to installed fonts and compares the file with a fresh layout.
 */
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/print/Report.h"
#include "platform/print/ReportPreview.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

using namespace platform::print;
using platform::Variant;

namespace {

const FixedFontMetrics kMetricsReport;

// A report of acts: header, page header with the page number, one detail line per act grouped by
// patient with subtotals, page footer with the date, report footer with the total.
ReportDefinition actsReport(bool grouped) {
    ReportDefinition def;
    def.title = QStringLiteral("Journal des actes");
    // With this margin, the 600 report header and the 400 page header, the first detail line of
    // page 1 starts at 1100.
    def.topMargin = 100;
    def.bottomMargin = 100;
    FontSpec big{QStringLiteral("Arial"), 14, true};
    FontSpec normal{QStringLiteral("Arial"), 10};
    def.reportHeader.height = 600;
    def.reportHeader.controls = {
        reportLabel(QStringLiteral("Titre"), QStringLiteral("Journal des actes"), 0, 0, 8000, 400, big)};
    // %p and %P stand for the page number and the number of pages. The total can only be known
    // once the whole report is laid out.
    def.pageHeader.height = 400;
    def.pageHeader.controls = {
        reportLabel(QStringLiteral("Col1"), QStringLiteral("Patient"), 0, 0, 3000, 240, normal),
        reportLabel(QStringLiteral("Col2"), QStringLiteral("Montant"), 6000, 0, 2000, 240, normal, Align::Right),
        reportLabel(QStringLiteral("Page"), QStringLiteral("Page %p / %P"), 8500, 0, 2000, 240, normal, Align::Right),
        reportLine(QStringLiteral("Trait"), 0, 300, 10500, 0)};
    def.detail.height = 300;
    // The amount shares the right edge 6000 + 2000 = 8000 with its column title and the totals.
    // The flow test picks out the amounts by that edge, so moving this control means changing that
    // test.
    def.detail.controls = {reportField(QStringLiteral("Nom"), QStringLiteral("Nom"), 0, 0, 3000, 240, normal),
                           reportField(QStringLiteral("Montant"), QStringLiteral("Montant"), 6000, 0, 2000, 240, normal,
                                       Align::Right, QStringLiteral("#0.00"))};
    // %d is replaced by the date, which the fixture fixes through its services.
    def.pageFooter.height = 300;
    def.pageFooter.controls = {
        reportLabel(QStringLiteral("Date"), QStringLiteral("Imprimé le %d"), 0, 0, 4000, 240, normal)};
    def.reportFooter.height = 400;
    def.reportFooter.controls = {
        reportLabel(QStringLiteral("LblTotal"), QStringLiteral("Total"), 0, 0, 3000, 240, normal),
        reportFunction(QStringLiteral("Total"), Aggregate::Sum, QStringLiteral("Montant"), 6000, 0, 2000, 240, normal,
                       Align::Right, QStringLiteral("#,##0.00"))};
    if (grouped) {
        ReportGroup g;
        // A group ends where this field changes from one row to the next. The fixture's rows come
        // in patient order, so each name forms a single run.
        g.field = QStringLiteral("Nom");
        g.header.height = 300;
        g.header.controls = {reportField(QStringLiteral("NomGroupe"), QStringLiteral("Nom"), 0, 0, 3000, 240,
                                         {QStringLiteral("Arial"), 10, true})};
        g.footer.height = 300;
        // Count first, then sum: the group test reads these two texts by their position just
        // before the next group's header.
        g.footer.controls = {reportFunction(QStringLiteral("Nb"), Aggregate::Count, QStringLiteral("Montant"), 3000, 0,
                                            1000, 240, normal),
                             reportFunction(QStringLiteral("SousTotal"), Aggregate::Sum, QStringLiteral("Montant"),
                                            6000, 0, 2000, 240, normal, Align::Right, QStringLiteral("#0.00"))};
        def.groups.push_back(g);
    }
    return def;
}

// Sets up global state shared by all the tests below: the current services, form registry and
// printer sink and metrics, plus a database under a temporary root.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Failures reported by the services become test failures, even when they arise deep inside
        // a call.
        services_.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        // Fixed clock: the page footers must read 09/03/2026 on whatever day the tests run.
        services_.setNow(QDateTime(QDate(2026, 3, 9), QTime(10, 30)));
        platform::ui::setServices(&services_);
        platform::ui::setForms(&registry_);
        printer().setSink(&recording_);
        printer().setFontMetrics(&kMetricsReport);
        // 60 acts of three patients, in patient order, 10,50 to 69,50.
        platform::db::Database db(QStringLiteral("C:\\Molvex\\Fichiers\\Actes.mdb"),
                                  platform::db::Database::OpenMode::Create);
        db.execute(QStringLiteral("CREATE TABLE Actes (NumActe COUNTER, Nom TEXT(50), Montant DOUBLE)"));
        std::vector<platform::db::Params> rows;
        // 20 acts for ARNAUD, 25 for BERTIN and 15 for CLÉMENT. The amounts are 10.5 + i, so the
        // whole adds up to 60 * 10.5 + 1770 = 2400.
        for (int i = 0; i < 60; ++i)
            rows.push_back({Variant(i < 20 ? "ARNAUD" : i < 45 ? "BERTIN" : "CLÉMENT"), Variant(10.5 + i)});
        db.inWriteTransaction(
            [&] { db.executeMany(QStringLiteral("INSERT INTO Actes (Nom, Montant) VALUES (?, ?)"), rows); });
        // The condition keeps all 60 rows and is there to exercise the parameter. Ordering by the
        // counter gives back the insertion order, on which the grouping depends. The tests use
        // data_ after db has gone out of scope.
        data_ = reportData(db, QStringLiteral("select Nom, Montant from Actes where Montant >= ? order by NumActe"),
                           {Variant(0)});
    }
    // Verifies while the services are still installed, then clears the global pointers before the
    // members they point to are destroyed. Databases are released last, while the temporary root
    // still exists.
    void TearDown() override {
        services_.verify();
        printer().setSink(nullptr);
        printer().setFontMetrics(nullptr);
        platform::ui::setForms(nullptr);
        platform::ui::setServices(nullptr);
        platform::db::Database::releaseAll();
    }
    // The page's texts in the order they were recorded; lines, boxes and pictures are left out.
    static QStringList texts(const PrintPage& page) {
        QStringList out;
        for (const auto& it : page.items)
            if (it.kind == PrintItem::Text) out << it.text;
        return out;
    }
    // First text item equal to the whole string, or nullptr. The pointer is into the page, so the
    // document must stay alive while it is used.
    static const PrintItem* find(const PrintPage& page, const QString& text) {
        for (const auto& it : page.items)
            if (it.kind == PrintItem::Text && it.text == text) return &it;
        return nullptr;
    }

    // Declared first, therefore destroyed last, after the members that may still refer to files
    // under it.
    testsupport::TempRoot root_;
    platform::ui::ScriptedServices services_;
    platform::ui::FormRegistry registry_;
    RecordingSink recording_;
    ReportData data_;
};

}  // namespace

TEST_F(ReportTest, SectionsFlowOverPagesWithHeadersFootersAndTotals) {
    ASSERT_EQ(data_.rows.size(), 60u);
    // Between 1100 and the page footer at 15718 there are 14618 twips, enough for 48 lines of 300
    // with 218 left over.
    const PrintDocument doc = renderReport(actsReport(false), data_, &recording_, &kMetricsReport);
    // Printable height 16118; the page footer at 16118 - 100 - 300. Page 1: report header and page
    // header from 100 to 1100, then 48 detail lines; page 2: the other 12, then the report footer.
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(texts(doc.pages[0]).first(), QStringLiteral("Journal des actes"));
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const PrintPage& page = doc.pages[std::size_t(p)];
        const PrintItem* number = find(page, QStringLiteral("Page %1 / 2").arg(p + 1));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->x2, 10500);  // right-aligned in its control
        const PrintItem* foot = find(page, QStringLiteral("Imprimé le 09/03/2026"));
        ASSERT_NE(foot, nullptr);
        EXPECT_EQ(foot->y, 16118 - 100 - 300);
        for (const auto& it : page.items) EXPECT_LE(it.y2, 16118);  // nothing runs off the page
    }
    // Every act once, in order, the amounts with a decimal comma.
    QStringList amounts;
    // Only texts ending at x = 8000 are amounts; the column title that shares this edge is
    // excluded by name. The page number ends at 10500 and the names start from the left.
    for (const auto& page : doc.pages)
        for (const auto& it : page.items)
            if (it.kind == PrintItem::Text && it.x2 == 8000 && it.text != QStringLiteral("Montant")) amounts << it.text;
    // 60 acts plus the sum in the report footer, which ends at the same edge.
    ASSERT_EQ(amounts.size(), 61);
    EXPECT_EQ(amounts.first(), QStringLiteral("10,50"));
    EXPECT_EQ(amounts[59], QStringLiteral("69,50"));
    EXPECT_EQ(amounts.last(), QStringLiteral("2 400,00"));  // the report footer's sum
    EXPECT_TRUE(texts(doc.pages[1]).contains(QStringLiteral("Total")));
}

TEST_F(ReportTest, GroupsPrintHeadersAndSubtotalsWhereTheValueChanges) {
    // On page 1 ARNAUD's group takes 300 + 20 * 300 + 300 = 6600, from 1100 to 7700. BERTIN's
    // header and 25 lines reach 15500, leaving 218 before the page footer, too little for a 300
    // group footer.
    const PrintDocument doc = renderReport(actsReport(true), data_, &recording_, &kMetricsReport);
    QStringList all;
    for (const auto& page : doc.pages) all << texts(page);
    const int arnaud = all.indexOf(QStringLiteral("ARNAUD"));
    // The search starts past ARNAUD's header and his 20 lines of two texts each (name and amount).
    // It then meets the count and the subtotal before BERTIN's header.
    const int bertin = all.indexOf(QStringLiteral("BERTIN"), arnaud + 1 + 2 * 20);
    ASSERT_GE(arnaud, 0);
    ASSERT_GE(bertin, 0);
    // Before BERTIN's header: ARNAUD's count and subtotal (20 acts, 10,50 to 29,50).
    EXPECT_EQ(all[bertin - 2], QStringLiteral("20"));
    EXPECT_EQ(all[bertin - 1], QStringLiteral("400,00"));
    EXPECT_TRUE(all.contains(QStringLiteral("CLÉMENT")));
    EXPECT_EQ(all.count(QStringLiteral("CLÉMENT")), 1 + 15);  // header + its detail lines
    const int total = all.lastIndexOf(QStringLiteral("Total"));
    // 15 * 10.5 + (45 + ... + 59) = 157.5 + 780 = 937.5.
    EXPECT_EQ(all[total - 1], QStringLiteral("937,50"));  // CLÉMENT's subtotal comes before the report footer
    EXPECT_EQ(all[total + 1], QStringLiteral("2 400,00"));
}

TEST_F(ReportTest, LongTextsAreCutOrWrapAsTheirControlSays) {
    ReportDefinition def;
    FontSpec f{QStringLiteral("Arial"), 10};
    def.detail.height = 240;
    // A 550-wide control holds five characters of 100. Without canGrow, "AB CD EFGH" is cut to "AB
    // CD"; the second control has the same width and field but wraps at the space and adds a line
    // for "EFGH".
    ReportControl cut = reportField(QStringLiteral("Nom"), QStringLiteral("Nom"), 0, 0, 550, 240, f);
    ReportControl grow = reportField(QStringLiteral("Obs"), QStringLiteral("Nom"), 1000, 0, 550, 240, f);
    grow.canGrow = true;
    def.detail.controls = {cut, grow};
    ReportData data;
    data.columns = {QStringLiteral("Nom")};
    data.rows = {{Variant("AB CD EFGH")}, {Variant("X")}};
    const PrintDocument doc = renderReport(def, data, &recording_, &kMetricsReport);
    const QStringList t = texts(doc.pages.at(0));
    EXPECT_EQ(t, (QStringList{QStringLiteral("AB CD"), QStringLiteral("AB CD"), QStringLiteral("EFGH"),
                              QStringLiteral("X"), QStringLiteral("X")}));
    // The grown section pushes the next row down by two lines.
    EXPECT_EQ(find(doc.pages[0], QStringLiteral("X"))->y, 480);
}

TEST_F(ReportTest, ValuesFormatAsTheFrenchSettingsWriteThem) {
    struct Case {
        Variant v;
        const char* format;
        const char* text;
    };
    // 2.5 becomes 3, where rounding half to even would give 2. Text that reads as a number with a
    // decimal comma is formatted like one, other text passes through unchanged, null gives an
    // empty string, and an empty format leaves the value as it is.
    const Case cases[] = {
        {Variant(1234.5), "#0.00", "1234,50"},
        {Variant(1234.5), "#,##0.00", "1 234,50"},
        {Variant(2.5), "0", "3"},
        {Variant("12,5"), "##0.00", "12,50"},
        {Variant("abc"), "#0.00", "abc"},
        {Variant::null(), "#0.00", ""},
        {Variant("09/03/2026"), "", "09/03/2026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.v, QString::fromUtf8(c.format)), QString::fromUtf8(c.text)) << c.format;
}

TEST_F(ReportTest, PreviewShowsEachPageAndPrintsWithoutADialog) {
    ReportDefinition def = actsReport(true);
    // Registered before previewReport, which opens the form; this function then plays the user
    // while the form is modal. Setting a button's value to true acts as a click.
    services_.expectModal(QStringLiteral("ReportPreview"), [&](platform::ui::Form& f) {
        auto& w = static_cast<ReportPreview&>(f);
        EXPECT_EQ(w.lblPage->caption(), QStringLiteral("Page 1 / 2"));
        EXPECT_FALSE(w.cmdPrecedente->enabled());
        const QImage first = w.picPage->picture();
        EXPECT_FALSE(first.isNull());
        w.cmdSuivante->setValue(true);
        EXPECT_EQ(w.lblPage->caption(), QStringLiteral("Page 2 / 2"));
        EXPECT_FALSE(w.cmdSuivante->enabled());
        // The label could change without the page being redrawn, so the pictures are compared too.
        EXPECT_NE(w.picPage->picture(), first);
        // Goes through the shared printer into recording_, where the document is checked after the
        // form closes.
        w.cmdImprimer->setValue(true);
        w.cmdFermer->setValue(true);
    });
    previewReport(def, data_);
    ASSERT_EQ(recording_.documents.size(), 1u);
    EXPECT_EQ(recording_.documents[0].pages.size(), 2u);
    EXPECT_EQ(recording_.documents[0].title, QStringLiteral("Journal des actes"));
    EXPECT_EQ(registry_.forms().size(), 0);

    // Printing straight away gives the same pages.
    recording_.documents.clear();
    // The list was cleared just before, so the single document counted below comes from this call
    // and not from the preview.
    ASSERT_TRUE(printReport(def, data_));
    ASSERT_EQ(recording_.documents.size(), 1u);
    EXPECT_EQ(recording_.documents[0].pages.size(), 2u);
}

TEST_F(ReportTest, PdfHoldsTheReportsPagesAndTexts) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The PDF is read back with an external tool; on a machine without it the test is skipped, not
    // failed.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) n'est pas installé : lancez scripts/install-deps.sh.";
    ReportDefinition def = actsReport(true);
    // With the installed fonts this time: the PDF is what the user gets.
    printer().setFontMetrics(nullptr);
    QString error;
    ASSERT_TRUE(reportToPdf(def, data_, QStringLiteral("C:\\Molvex\\Impression\\Journal.pdf"), &error))
        << error.toStdString();
    // The report is written to a C: path, which lives under the temporary root; the external tool
    // needs the real path on disk.
    const QString pdf = root_.native(QStringLiteral("c/Molvex/Impression/Journal.pdf"));
    QProcess p;
    // The last "-" sends the text to standard output, and -layout keeps the columns in place.
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so the empty piece after the last one has to be
    // skipped.
    const QStringList pages = text.split(QChar(0x0C), Qt::SkipEmptyParts);
    // Computed rather than fixed at 2, since page breaks may shift with the installed fonts. It
    // uses the same printer metrics as the PDF.
    const int expected = int(renderReport(def, data_).pages.size());
    EXPECT_EQ(pages.size(), expected);
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Journal des actes")));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Page 1 / %1").arg(expected)));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("2 400,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("CLÉMENT")));
    EXPECT_TRUE(text.contains(QStringLiteral("Imprimé le 09/03/2026")));
}
