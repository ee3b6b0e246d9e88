/*
 * Runs short scripts against a Printer and checks what reaches a RecordingSink, so no real printer
 * is involved. The first test is a table: each case draws on a fresh printer, checks the live
 * position as it goes, ends the document, and then has the recorded items compared with expected
 * values. Those values are exact because fixed font metrics replace real fonts. The other two
 * tests use real fonts, so they check proportions and ranges instead: first text measurements,
 * then dark pixels in a page turned into an image. Positions and sizes are in twips, 1440 to the
 * inch.
 */
#include "platform/print/Printer.h"

#include <gtest/gtest.h>
#include <QImage>
#include <functional>

using namespace platform::print;

namespace {

// Fixed metrics: a 10-point character is 100 twips wide, a 10-point line 240 twips high.
const FixedFontMetrics kMetrics;

// One row of the table. draw has to call endDoc itself, since check sees only the documents the
// sink has received by then. Expectations on the current position belong in draw, while the
// printer is still in that state.
struct Case {
    const char* name;
    std::function<void(Printer&)> draw;
    std::function<void(const std::vector<PrintDocument>&, const Printer&)> check;
};

// Looks only in the first document. at() throws when a page or item is absent, so a missing item
// fails the case instead of reading past the end.
const PrintItem& item(const std::vector<PrintDocument>& docs, std::size_t page, std::size_t i) {
    return docs.at(0).pages.at(page).items.at(i);
}

}  // namespace

TEST(Printer, OperationsRecordWhatTheyDrawAndMoveThePosition) {
    const Case cases[] = {
        {"Print writes at CurrentX/CurrentY, then goes to the next line",
         [](Printer& p) {
             p.setCurrentX(100);
             p.setCurrentY(200);
             p.print(QStringLiteral("AB"));
             // X goes back to 0, not to the 100 where the text began; Y moves down by one line,
             // 200 + 240 = 440.
             EXPECT_EQ(p.currentX(), 0);
             EXPECT_EQ(p.currentY(), 440);
             p.endDoc();
         },
         [](const auto& docs, const Printer&) {
             const PrintItem& t = item(docs, 0, 0);
             EXPECT_EQ(t.kind, PrintItem::Text);
             EXPECT_EQ(t.text, QStringLiteral("AB"));
             EXPECT_EQ(t.x, 100);
             EXPECT_EQ(t.y, 200);
             // The item keeps its far corner, not its size: two characters make 100 + 2 * 100 =
             // 300.
             EXPECT_EQ(t.x2, 300);
             EXPECT_EQ(t.y2, 440);
         }},
        {"Print without a line feed leaves CurrentX after the text",
         [](Printer& p) {
             p.printSameLine(QStringLiteral("ABC"));
             // Three characters of 100 twips. Y stays put, so the next text continues on the same
             // line at x = 300.
             EXPECT_EQ(p.currentX(), 300);
             EXPECT_EQ(p.currentY(), 0);
             p.printSameLine(QStringLiteral("D"));
             p.endDoc();
         },
         [](const auto& docs, const Printer&) { EXPECT_EQ(item(docs, 0, 1).x, 300); }},
        {"A text of two lines prints line under line",
         [](Printer& p) {
             p.setCurrentX(50);
             // CR LF counts as one break. Only the first line starts at CurrentX = 50; the second
             // starts at 0, one line height (240) lower, and Y ends at 2 * 240 = 480.
             p.print(QStringLiteral("Un\r\nDeux"));
             EXPECT_EQ(p.currentY(), 480);
             p.endDoc();
         },
         [](const auto& docs, const Printer&) {
             EXPECT_EQ(item(docs, 0, 0).x, 50);
             EXPECT_EQ(item(docs, 0, 1).text, QStringLiteral("Deux"));
             EXPECT_EQ(item(docs, 0, 1).x, 0);
             EXPECT_EQ(item(docs, 0, 1).y, 240);
         }},
        {"The font in force is recorded with the text and sets its size",
         [](Printer& p) {
             p.setFontName(QStringLiteral("Courier New"));
             p.setFontSize(12);
             p.setFontBold(true);
             p.setForeColor(0x0000FF);
             // The fixed metrics scale with the point size: 4 characters * 100 * 12 / 10 = 480,
             // and a line is 240 * 12 / 10 = 288.
             EXPECT_EQ(p.textWidth(QStringLiteral("ABCD")), 480);
             EXPECT_EQ(p.textHeight(), 288);
             p.print(QStringLiteral("X"));
             p.endDoc();
         },
         [](const auto& docs, const Printer&) {
             const PrintItem& t = item(docs, 0, 0);
             EXPECT_EQ(t.font.name, QStringLiteral("Courier New"));
             EXPECT_TRUE(t.font.bold);
             EXPECT_EQ(t.color, 0x0000FF);
         }},
        {"Lines and boxes take ForeColor unless given one, and move the position",
         [](Printer& p) {
             p.setForeColor(0x00FF00);
             p.setDrawWidth(2);
             p.line(10, 20, 30, 40);
             // The position ends at the line's second point, not its first.
             EXPECT_EQ(p.currentX(), 30);
             EXPECT_EQ(p.currentY(), 40);
             // The colour given here must win over the ForeColor set above, which the line before
             // it has used.
             p.box(0, 0, 100, 100, 0xFF0000);
             p.filledBox(5, 5, 6, 6);
             p.endDoc();
         },
         [](const auto& docs, const Printer&) {
             EXPECT_EQ(item(docs, 0, 0).kind, PrintItem::Line);
             EXPECT_EQ(item(docs, 0, 0).color, 0x00FF00);
             EXPECT_EQ(item(docs, 0, 0).lineWidth, 2);
             EXPECT_EQ(item(docs, 0, 1).kind, PrintItem::Box);
             EXPECT_EQ(item(docs, 0, 1).color, 0xFF0000);
             EXPECT_EQ(item(docs, 0, 2).kind, PrintItem::FilledBox);
         }},
        {"A picture takes its own size at 96 dpi unless sized",
         [](Printer& p) {
             // The pixels are never filled in, as only the picture's size matters here. 96 by 48
             // pixels at 96 dpi is 1 by 0.5 inch, or 1440 by 720 twips.
             QImage img(96, 48, QImage::Format_RGB32);
             p.paintPicture(img, 100, 100);
             p.paintPicture(img, 0, 0, 500, 250);
             p.endDoc();
         },
         [](const auto& docs, const Printer&) {
             EXPECT_EQ(item(docs, 0, 0).x2, 100 + 1440);
             EXPECT_EQ(item(docs, 0, 0).y2, 100 + 720);
             EXPECT_EQ(item(docs, 0, 1).x2, 500);
         }},
        {"NewPage starts a page at the top; a last empty page is not printed",
         [](Printer& p) {
             p.print(QStringLiteral("un"));
             p.newPage();
             EXPECT_EQ(p.page(), 2);
             EXPECT_EQ(p.currentY(), 0);
             p.print(QStringLiteral("deux"));
             // This opens a third page on which nothing is drawn; endDoc must drop it, leaving
             // two.
             p.newPage();
             p.endDoc();
         },
         [](const auto& docs, const Printer&) {
             ASSERT_EQ(docs.size(), 1u);
             EXPECT_EQ(docs[0].pages.size(), 2u);
             EXPECT_EQ(item(docs, 1, 0).text, QStringLiteral("deux"));
         }},
        {"EndDoc with nothing drawn sends nothing; KillDoc drops the document",
         [](Printer& p) {
             // Having nothing to send still counts as success.
             EXPECT_TRUE(p.endDoc());
             p.print(QStringLiteral("perdu"));
             p.killDoc();
             EXPECT_FALSE(p.hasDocument());
             // After killDoc there is no document left, so this call must send nothing either. The
             // empty list checked below covers both endDoc calls.
             p.endDoc();
         },
         [](const auto& docs, const Printer&) { EXPECT_TRUE(docs.empty()); }},
        {"Orientation and copies apply to the next document; the page turns",
         [](Printer& p) {
             // Read before the page turns, to compare with the height afterwards: turning swaps
             // the two measures exactly.
             const double portraitWidth = p.scaleWidth();
             p.setOrientation(vbPRORLandscape);
             p.setCopies(3);
             p.setDocumentName(QStringLiteral("Feuille"));
             EXPECT_GT(p.scaleWidth(), p.scaleHeight());
             EXPECT_EQ(p.scaleHeight(), portraitWidth);
             p.print(QStringLiteral("x"));
             p.endDoc();
         },
         [](const auto& docs, const Printer&) {
             EXPECT_EQ(docs[0].orientation, vbPRORLandscape);
             EXPECT_EQ(docs[0].copies, 3);
             EXPECT_EQ(docs[0].title, QStringLiteral("Feuille"));
             EXPECT_GT(docs[0].geometry.paperWidth, docs[0].geometry.paperHeight);
         }},
    };
    // A new sink and printer for each case keep fonts, colours and position from leaking into the
    // next. The sink is declared first so that it outlives the printer pointing to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        Printer p(&sink, &kMetrics);
        c.draw(p);
        c.check(sink.documents, p);
    }
}

// Results depend on the fonts installed on the machine, hence comparisons between widths and
// tolerances rather than exact figures.
TEST(Printer, InstalledFontsStandForTheSystemsFontNames) {
    const QtFontMetrics m;
    FontSpec courier{QStringLiteral("Courier New"), 10};
    // Courier New is a fixed-pitch font: its stand-in must be one too.
    EXPECT_NEAR(m.textWidth(courier, QStringLiteral("iiii")), m.textWidth(courier, QStringLiteral("MMMM")), 1);
    FontSpec arial{QStringLiteral("Arial"), 10};
    EXPECT_LT(m.textWidth(arial, QStringLiteral("iiii")), m.textWidth(arial, QStringLiteral("MMMM")));
    // Ten points: a line a little over 200 twips; twice the size, twice the width.
    EXPECT_GT(m.textHeight(arial), 200);
    // A point is 20 twips, so 10 points are 200 twips; the upper bound leaves room for line
    // spacing.
    EXPECT_LT(m.textHeight(arial), 300);
    FontSpec big = arial;
    big.size = 20;
    EXPECT_NEAR(m.textWidth(big, QStringLiteral("Molvex")), 2 * m.textWidth(arial, QStringLiteral("Molvex")), 20);
    // value(0) gives an empty string if the list is empty, so the check fails without an
    // out-of-range access.
    EXPECT_EQ(Printer::fonts().value(0), QStringLiteral("Arial"));
}

TEST(Printer, PagesRenderAsPicturesWithWhatWasDrawn) {
    RecordingSink sink;
    Printer p(&sink);
    p.filledBox(0, 0, 1440, 1440, 0x000000);
    // A 36-point text an inch lower: about half an inch high, whatever the scale of the picture.
    p.setFontSize(36);
    p.setCurrentX(0);
    p.setCurrentY(2880);
    p.print(QStringLiteral("MMMM"));
    p.endDoc();
    // Two resolutions, because text sized in pixels instead of inches could pass at one and not at
    // the other.
    for (double dpi : {72.0, 144.0}) {
        const QImage page = pageImage(sink.documents.at(0), 0, dpi);
        // Start values for an empty search: with no dark pixel the height comes out negative and
        // fails the lower bound.
        int top = page.height(), bottom = -1;
        // Scans from 2 to 3.5 inches down the sheet. With the 0.25-inch margin the black box ends
        // at 1.25 inches and the text starts at 2.25, so only the text is measured.
        for (int y = int(dpi * 2); y < int(dpi * 3.5); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const double inches = (bottom - top + 1) / dpi;
        EXPECT_GT(inches, 0.3) << dpi;  // capitals of 36 points: a little over a third of an inch
        EXPECT_LT(inches, 0.6) << dpi;
    }
    const QImage img = pageImage(sink.documents.at(0), 0, 72);
    // A4 at 72 dpi, the box one inch square inside the 360-twip margin.
    EXPECT_EQ(img.width(), 596);
    // The margin is 18 pixels (360 / 1440 * 72), so the box covers pixels 18 to 90: 40 is inside,
    // 5 is in the margin and 100 is past the box.
    EXPECT_EQ(QColor(img.pixel(40, 40)), QColor(Qt::black));
    EXPECT_EQ(QColor(img.pixel(5, 5)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(100, 100)), QColor(Qt::white));
}
