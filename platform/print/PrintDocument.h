#pragma once
// What the printer object records: a document of pages, each a list of drawing items placed in twips
// from the top-left corner of the printable area. Sinks (Sinks.h) turn a document into a PDF, a
// printout or a record for tests. Colours are the system's colour numbers (0x00BBGGRR).
#include <QImage>
#include <QString>
#include <vector>

namespace platform::print {

// Orientation values of the printer object.
enum Orientation : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };

struct FontSpec {
    QString name = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

struct PrintItem {
    enum Kind { Text, Line, Box, FilledBox, Picture };
    Kind kind = Text;
    double x = 0, y = 0;    // Text: the top-left of the text; the others: the first corner
    double x2 = 0, y2 = 0;  // the other corner (Text: x + width, y + height as measured)
    QString text;
    FontSpec font;
    int color = 0;      // 0x00BBGGRR: the text or line colour, the fill of a filled box
    int lineWidth = 1;  // in pixels of the original screen (DrawWidth): 15 twips each
    QImage picture;
};

struct PrintPage {
    std::vector<PrintItem> items;
};

// The printable area of a page, in twips, and where it lies on the sheet.
struct PageGeometry {
    double paperWidth = 11906;  // A4
    double paperHeight = 16838;
    double margin = 360;  // the unprintable edge of the sheet, on every side
    double width() const { return paperWidth - 2 * margin; }
    double height() const { return paperHeight - 2 * margin; }
    PageGeometry rotated() const { return {paperHeight, paperWidth, margin}; }
};

struct PrintDocument {
    QString title;
    int orientation = vbPRORPortrait;
    int copies = 1;
    PageGeometry geometry;  // as oriented
    std::vector<PrintPage> pages;
};

}  // namespace platform::print
