#pragma once
// The printer object as the practice code drives it: texts, lines and boxes placed in twips at
// CurrentX/CurrentY of the printable area, in the current font, page after page, then EndDoc. What is
// drawn is recorded (PrintDocument) and handed at EndDoc to the sink: the default printer unless
// another is set (a PDF file, or a recording sink in tests). Layout (TextWidth, TextHeight, where Print
// leaves CurrentX and CurrentY) uses the metrics given, the installed fonts by default.
//
// As the original object: Print writes the text with its top at CurrentY, then goes to the start of
// the next line (CurrentX 0, CurrentY one text height lower); printing without going to the next line
// (the original "Print x;") leaves CurrentX after the text. Orientation and copies take effect for the
// next document. EndDoc with nothing drawn sends nothing; KillDoc drops what was drawn.
#include "platform/print/FontMetrics.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/Sinks.h"

#include <QStringList>
#include <memory>

namespace platform::print {

class Printer {
public:
    Printer();
    // Draws for `sink` (not owned; nullptr: the default printer) with `metrics` (not owned; nullptr:
    // the installed fonts).
    explicit Printer(Sink* sink, const FontMetrics* metrics = nullptr);
    ~Printer();

    void setSink(Sink* sink);
    Sink& sink() const;
    void setFontMetrics(const FontMetrics* metrics);
    const FontMetrics& fontMetrics() const { return *metrics_; }

    // Position, in twips from the top-left of the printable area.
    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }

    // Font of what is printed next.
    const FontSpec& font() const { return font_; }
    void setFont(const FontSpec& f) { font_ = f; }
    QString fontName() const { return font_.name; }
    void setFontName(const QString& n) { font_.name = n; }
    double fontSize() const { return font_.size; }
    void setFontSize(double s) { font_.size = s; }
    bool fontBold() const { return font_.bold; }
    void setFontBold(bool b) { font_.bold = b; }
    bool fontItalic() const { return font_.italic; }
    void setFontItalic(bool b) { font_.italic = b; }
    bool fontUnderline() const { return font_.underline; }
    void setFontUnderline(bool b) { font_.underline = b; }
    // The printer's fonts, by position (the stored print settings name fonts by their position).
    static QStringList fonts();
    // Tests: the printer reports these fonts in their place (an empty list: its own again).
    static void setFonts(const QStringList& names);
    static int fontCount() { return int(fonts().size()); }

    int foreColor() const { return foreColor_; }
    void setForeColor(int c) { foreColor_ = c; }
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }

    int orientation() const { return orientation_; }
    void setOrientation(int o) { orientation_ = (o == vbPRORLandscape) ? vbPRORLandscape : vbPRORPortrait; }
    int copies() const { return copies_; }
    void setCopies(int c) { copies_ = c < 1 ? 1 : c; }
    QString documentName() const { return title_; }
    void setDocumentName(const QString& t) { title_ = t; }
    // The title of the document being drawn alone (its print job's and its PDF's name), the printer's
    // name for the next ones left as it is.
    void setDocumentTitle(const QString& t);

    // The printable area of the page, in twips, in the orientation of the document (being) drawn.
    double scaleWidth() const;
    double scaleHeight() const;
    // The number of the page being drawn (1 for the first).
    int page() const;

    double textWidth(const QString& text) const;
    double textHeight(const QString& text = QStringLiteral("X")) const;

    // Print: the text at CurrentX, CurrentY (see above). Line breaks in the text print line by line.
    void print(const QString& text = QString());
    void printSameLine(const QString& text);  // "Print text;"
    // Line from (x1, y1) to (x2, y2); color -1 is ForeColor. CurrentX/Y move to (x2, y2).
    void line(double x1, double y1, double x2, double y2, int color = -1);
    void box(double x1, double y1, double x2, double y2, int color = -1);        // "Line ..., B"
    void filledBox(double x1, double y1, double x2, double y2, int color = -1);  // "Line ..., BF"
    void paintPicture(const QImage& picture, double x, double y, double width = -1, double height = -1);

    void newPage();
    // Ends the document and sends it to the sink; false when the sink failed (its error()).
    bool endDoc();
    // Ends the document and gives it, without sending it.
    PrintDocument takeDocument();
    void killDoc();
    bool hasDocument() const { return doc_ != nullptr; }

private:
    PrintPage& currentPage();
    PrintItem& add(PrintItem item);

    Sink* sink_ = nullptr;
    const FontMetrics* metrics_;
    std::unique_ptr<PrintDocument> doc_;
    FontSpec font_;
    QString title_;
    double x_ = 0, y_ = 0;
    int foreColor_ = 0, drawWidth_ = 1, orientation_ = vbPRORPortrait, copies_ = 1;
};

// The program's printer (the default printer; tests set another sink).
Printer& printer();

}  // namespace platform::print
