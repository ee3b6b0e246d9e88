/*
 * Records drawing calls as items of a document and hands the whole to a sink when endDoc is
 * called. The first call that draws opens the document, and the text methods place their items at
 * a current position in twips that they move along. Font, colour and line width are read when an
 * item is made, so a change affects later items only. Ending, taking or killing the document
 * brings the position back to the top left.
 */
#include "platform/print/Printer.h"

#include <cmath>

namespace platform::print {

Printer::Printer() : Printer(nullptr, nullptr) {}

// Both pointers are borrowed, never deleted here, so they must stay valid while the printer uses
// them. A null sink stays null and is resolved at each use by sink().
Printer::Printer(Sink* sink, const FontMetrics* metrics)
    : sink_(sink), metrics_(metrics ? metrics : &defaultFontMetrics()) {}

Printer::~Printer() = default;

void Printer::setSink(Sink* sink) { sink_ = sink; }

Sink& Printer::sink() const {
    static SystemPrinterSink systemPrinter;
    return sink_ ? *sink_ : systemPrinter;
}

// Null brings back the installed fonts' metrics, so metrics_ is never null and the text methods
// use it without a test.
void Printer::setFontMetrics(const FontMetrics* metrics) { metrics_ = metrics ? metrics : &defaultFontMetrics(); }

namespace {
QStringList& forcedFonts() {
    static QStringList names;
    return names;
}
}  // namespace

void Printer::setFonts(const QStringList& names) { forcedFonts() = names; }

// A list given to setFonts replaces the built-in names entirely; giving an empty list brings them
// back.
QStringList Printer::fonts() {
    if (!forcedFonts().isEmpty()) return forcedFonts();
    // Names the font table of the windows maps to installed families, in the printer's own
    // (alphabetical) order; the stored print settings refer to them by position.
    static const QStringList names = {
        QStringLiteral("Arial"),   QStringLiteral("Arial Narrow"),    QStringLiteral("Courier New"),
        QStringLiteral("Georgia"), QStringLiteral("Lucida Console"),  QStringLiteral("MS Sans Serif"),
        QStringLiteral("Tahoma"),  QStringLiteral("Times New Roman"), QStringLiteral("Verdana"),
    };
    return names;
}

// An open document keeps the geometry it was opened with, even if the sink changes; before that
// the sink is asked. Default A4 upright gives 11906 - 2 x 360 = 11186 twips.
double Printer::scaleWidth() const { return doc_ ? doc_->geometry.width() : sink().geometry(orientation_).width(); }

double Printer::scaleHeight() const { return doc_ ? doc_->geometry.height() : sink().geometry(orientation_).height(); }

int Printer::page() const { return doc_ ? int(doc_->pages.size()) : 1; }

double Printer::textWidth(const QString& text) const {
    double widest = 0;
    for (const QString& l : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics_->textWidth(font_, QString(l).remove(QLatin1Char('\r'))));
    return widest;
}

// Counts line breaks plus one: with fixed metrics at size 10, "a\nb" is 2 x 240 = 480 twips high.
// An empty text still has the height of one line.
double Printer::textHeight(const QString& text) const {
    return metrics_->textHeight(font_) * (1 + text.count(QLatin1Char('\n')));
}

PrintPage& Printer::currentPage() {
    // The settings are copied once, at the first drawing. An open document has at least one page
    // from here on, which is what makes back() valid everywhere else.
    if (!doc_) {
        doc_ = std::make_unique<PrintDocument>();
        doc_->title = title_;
        doc_->orientation = orientation_;
        doc_->copies = copies_;
        doc_->geometry = sink().geometry(orientation_);
        doc_->pages.emplace_back();
    }
    return doc_->pages.back();
}

// The reference returned points into the page's vector and holds only until the next item is
// added.
PrintItem& Printer::add(PrintItem item) {
    PrintPage& p = currentPage();
    p.items.push_back(std::move(item));
    return p.items.back();
}

// Leaves the position at the end of the last line, so the next call continues there. With fixed
// metrics at size 10, "ab\nc" from (0, 0) puts "ab" at (0, 0) and "c" at (0, 240), and ends at
// (100, 240). A line after a break starts at the left edge, not at the starting column.
void Printer::printSameLine(const QString& text) {
    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    const double h = metrics_->textHeight(font_);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            x_ = 0;
            y_ += h;
        }
        const QString& l = lines[i];
        const double w = metrics_->textWidth(font_, l);
        if (!l.isEmpty()) {
            PrintItem it;
            it.kind = PrintItem::Text;
            it.x = x_;
            it.y = y_;
            it.x2 = x_ + w;
            it.y2 = y_ + h;
            it.text = l;
            it.font = font_;
            it.color = foreColor_;
            add(std::move(it));
        } else {
            currentPage();  // an empty Print still starts the document
        }
        x_ += w;
    }
}

// The final move comes on top of the breaks in the text: "a\n" goes down two lines, an empty text
// one.
void Printer::print(const QString& text) {
    printSameLine(text);
    x_ = 0;
    y_ += metrics_->textHeight(font_);
}

void Printer::line(double x1, double y1, double x2, double y2, int color) {
    PrintItem it;
    it.kind = PrintItem::Line;
    it.x = x1, it.y = y1, it.x2 = x2, it.y2 = y2;
    // Any negative colour means the current text colour; 0 cannot serve for that because it is
    // black.
    it.color = color < 0 ? foreColor_ : color;
    it.lineWidth = drawWidth_;
    add(std::move(it));
    x_ = x2;
    y_ = y2;
}

void Printer::box(double x1, double y1, double x2, double y2, int color) {
    line(x1, y1, x2, y2, color);
    // line() has just opened the document if needed and added its item last, so the last item is
    // the one to turn into a box. The position ends at the second corner, as for a line.
    doc_->pages.back().items.back().kind = PrintItem::Box;
}

void Printer::filledBox(double x1, double y1, double x2, double y2, int color) {
    line(x1, y1, x2, y2, color);
    doc_->pages.back().items.back().kind = PrintItem::FilledBox;
}

void Printer::paintPicture(const QImage& picture, double x, double y, double width, double height) {
    PrintItem it;
    it.kind = PrintItem::Picture;
    it.x = x, it.y = y;
    // Without a size, the picture's own size at its resolution (96 dpi when it has none).
    // Resolutions are stored per metre: 3780 is 96 dots per inch.
    const double dpiX = picture.dotsPerMeterX() > 0 ? std::round(picture.dotsPerMeterX() * 0.0254) : 96;
    const double dpiY = picture.dotsPerMeterY() > 0 ? std::round(picture.dotsPerMeterY() * 0.0254) : 96;
    // A picture 300 pixels wide at 3780 per metre gives 96.012, rounded to 96, hence 300 x 1440 /
    // 96 = 4500 twips. Width and height fall back separately, so giving one does not scale the
    // other. The current position does not move.
    it.x2 = x + (width > 0 ? width : picture.width() * 1440.0 / dpiX);
    it.y2 = y + (height > 0 ? height : picture.height() * 1440.0 / dpiY);
    it.picture = picture;
    add(std::move(it));
}

void Printer::newPage() {
    // Opens the document first, so a page break before any drawing leaves an empty first page and
    // goes on to the second.
    currentPage();
    doc_->pages.emplace_back();
    x_ = 0;
    y_ = 0;
}

// Hands the document to the caller and leaves the printer ready for a new one. With nothing open
// the result has no pages; otherwise at least one page remains, even if empty.
PrintDocument Printer::takeDocument() {
    PrintDocument d;
    if (doc_) {
        d = std::move(*doc_);
        doc_.reset();
        // A page break with nothing after it prints no blank page.
        while (d.pages.size() > 1 && d.pages.back().items.empty()) d.pages.pop_back();
    }
    x_ = 0;
    y_ = 0;
    return d;
}

bool Printer::endDoc() {
    if (!doc_) return true;
    // The document is taken out before the sink runs, so the printer is empty again even when the
    // output fails. With nothing open the sink is not called and the answer is true.
    PrintDocument d = takeDocument();
    return sink().output(d);
}

void Printer::setDocumentTitle(const QString& t) {
    // Acts on the open document only; one opened later takes its title from title_.
    if (doc_) doc_->title = t;
}

// Drops what was drawn without calling the sink.
void Printer::killDoc() {
    doc_.reset();
    x_ = 0;
    y_ = 0;
}

Printer& printer() {
    static Printer p;
    return p;
}

}  // namespace platform::print
