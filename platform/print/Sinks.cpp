/*
 * Renders recorded print documents through Qt and delivers them as PDF files, screen images or
 * print jobs. renderPage is the shared drawing step: it works in twips from the corner of the
 * printable area, and its callers set the painter up for that. The system printer sink writes a
 * temporary PDF, hands it over in the background and, if it is refused, keeps a copy when a folder
 * is set. The replacement PDF printer and that folder are settings shared by the whole program.
 */
#include "platform/print/Sinks.h"

#include "platform/core/Trace.h"
#include "platform/fs/Paths.h"
#include "platform/fs/WholeFile.h"
#include "platform/print/FontMetrics.h"
#include "platform/print/PrintCommand.h"

#include "platform/ui/BusyStatus.h"
#include "platform/ui/Services.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

namespace platform::print {

namespace {

// Red is in the lowest byte, then green, then blue: 255 is pure red and 16711680 pure blue.
QColor colorOf(int n) { return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF); }

QPageLayout layoutFor(const PrintDocument& d) {
    // Twips to millimetres: 12240 by 15840 twips become 215.9 by 279.4 mm. The same sheet lying
    // down gives the same size with Landscape.
    const double mm = 25.4 / 1440;
    const double w = d.geometry.paperWidth, h = d.geometry.paperHeight;
    // Page sizes are given upright; a sheet wider than high is that size turned a quarter.
    const QPageSize size(QSizeF(std::min(w, h) * mm, std::max(w, h) * mm), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    const double m = d.geometry.margin * mm;
    return QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(m, m, m, m),
                       QPageLayout::Millimeter);
}

// Empty until setPdfFilePrinter fills it; printPdfFile then uses it instead of the real hand-over.
PdfFilePrinter& pdfPrinterSlot() {
    static PdfFilePrinter p;
    return p;
}

QString& keptFolderSlot() {
    static QString folder;
    return folder;
}

// Keeps the refused document's PDF in the kept folder under a name of its own; the Windows path of the
// copy, or nothing when there is no such folder or the copy failed (traced).
QString keepRefused(const QString& pdf, const QString& name) {
    const QString folder = keptFolderSlot();
    if (folder.isEmpty()) return {};
    const QString stamp = platform::ui::services().now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target;
    // Looks for a free name, so that a second refusal within the same second gets "_2" and does
    // not overwrite the first copy.
    for (int n = 1;; ++n) {
        target = folder + QLatin1Char('\\') + name + QLatin1Char(' ') + stamp +
                 (n > 1 ? QStringLiteral("_%1").arg(n) : QString()) + QStringLiteral(".pdf");
        if (!platform::fs::fileExists(target)) break;
    }
    QFile source(pdf);
    QDir().mkpath(platform::fs::nativePath(folder));
    if (!source.open(QIODevice::ReadOnly) || !platform::fs::writeWholeFile(target, source.readAll())) {
        platform::trace(QStringLiteral("Impression : le document refusé n'a pas pu être gardé sous « %1 ».").arg(target));
        return {};
    }
    return target;
}

}  // namespace

PageGeometry Sink::geometry(int orientation) const {
    const PageGeometry a4;
    return orientation == vbPRORLandscape ? a4.rotated() : a4;
}

// The painter must already count in twips from the printable area's corner. Its state is saved and
// restored, so fonts and pens do not leak to the caller.
void renderPage(QPainter& painter, const PrintPage& page) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PrintItem& it : page.items) {
        switch (it.kind) {
            case PrintItem::Text: {
                // Sized in the painter's unit, the twip (20 to the point), so that the text keeps its size
                // whatever the device's resolution and the scale drawn at (PDF, printer, preview).
                QFont f = qtFont(it.font);
                // A 10 point font becomes 200 units high. The floor of 1 is there because Qt
                // rejects a pixel size of 0.
                f.setPixelSize(std::max(1, qRound(it.font.size * 20)));
                f.setHintingPreference(QFont::PreferNoHinting);
                painter.setFont(f);
                painter.setPen(colorOf(it.color));
                const QFontMetricsF fm(f);
                // Items record the top of the text but Qt draws from the baseline, hence the added
                // ascent.
                painter.drawText(QPointF(it.x, it.y + fm.ascent()), it.text);
                break;
            }
            case PrintItem::Line:
            case PrintItem::Box: {
                QPen pen(colorOf(it.color));
                // Line widths are in pixels of 15 twips, so a width of 2 is drawn 30 twips thick.
                pen.setWidthF(it.lineWidth * 15.0);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                if (it.kind == PrintItem::Line)
                    painter.drawLine(QPointF(it.x, it.y), QPointF(it.x2, it.y2));
                else
                    painter.drawRect(QRectF(QPointF(it.x, it.y), QPointF(it.x2, it.y2)).normalized());
                break;
            }
            case PrintItem::FilledBox:
                // Corners may come in any order; normalized gives a rectangle with positive width
                // and height.
                painter.fillRect(QRectF(QPointF(it.x, it.y), QPointF(it.x2, it.y2)).normalized(), colorOf(it.color));
                break;
            case PrintItem::Picture:
                painter.drawImage(QRectF(QPointF(it.x, it.y), QPointF(it.x2, it.y2)).normalized(), it.picture);
                break;
        }
    }
    painter.restore();
}

// Draws one page on a white sheet, margins included. At 150 dpi a sheet 12240 twips wide is 1275
// pixels wide.
QImage pageImage(const PrintDocument& d, int pageIndex, double dpi) {
    const double scale = dpi / 1440.0;
    QImage image(int(std::ceil(d.geometry.paperWidth * scale)), int(std::ceil(d.geometry.paperHeight * scale)),
                 QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // A new QImage holds undefined pixels. Filling it before the index check makes a page that
    // does not exist come out as a blank sheet.
    image.fill(Qt::white);
    if (pageIndex < 0 || pageIndex >= int(d.pages.size())) return image;
    QPainter p(&image);
    // Scaled first, so that the margin in the next step is given in twips.
    p.scale(scale, scale);
    p.translate(d.geometry.margin, d.geometry.margin);
    renderPage(p, d.pages[std::size_t(pageIndex)]);
    return image;
}

bool writePdf(const PrintDocument& d, const QString& windowsPath, QString* error) {
    const QString native = platform::fs::nativePath(windowsPath);
    QDir().mkpath(QFileInfo(native).absolutePath());
    QPdfWriter writer(native);
    // At 1440 dots per inch one painter unit is one twip, so renderPage needs no scaling. The
    // margins in the page layout place the origin, which pageImage does by hand.
    writer.setResolution(1440);
    writer.setTitle(d.title);
    writer.setCreator(QStringLiteral("Molvex"));
    writer.setPageLayout(layoutFor(d));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error) *error = QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(windowsPath);
        return false;
    }
    for (std::size_t i = 0; i < d.pages.size(); ++i) {
        // begin has already opened the first page, so a new one is asked for only between pages.
        if (i > 0) writer.newPage();
        renderPage(painter, d.pages[i]);
    }
    painter.end();
    return true;
}

bool PdfSink::output(const PrintDocument& document) {
    // Cleared first, so that an earlier failure is not reported for this document.
    error_.clear();
    return writePdf(document, path_, &error_);
}

PageGeometry SystemPrinterSink::geometry(int orientation) const {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Without a default printer the base class's page is used, so layout still works.
    if (info.isNull()) return Sink::geometry(orientation);
    const QPageSize size = info.defaultPageSize();
    const QSizeF paper = size.size(QPageSize::Inch) * 1440;
    // The margin of 360 twips is a quarter of an inch on each side.
    PageGeometry g{paper.width(), paper.height(), 360};
    return orientation == vbPRORLandscape ? g.rotated() : g;
}

bool SystemPrinterSink::output(const PrintDocument& d) {
    error_.clear();
    const QString label = d.title.isEmpty() ? QStringLiteral("Molvex") : d.title;
    // The folder and the PDF in it are deleted when this function returns, so whatever needs the
    // file must be done with it by then.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        error_ = QStringLiteral("Le dossier temporaire de l'impression n'a pas pu être créé.");
        return false;
    }
    // The file's name is the job's name in the printer's queue.
    QString name = label;
    // Keeps letters of any script, digits, underscores, spaces, points, apostrophes and hyphens:
    // "Facture 12/3" becomes "Facture 12_3". The slash would otherwise be read as a folder.
    static const QRegularExpression notInAName(QStringLiteral("[^\\w .'-]"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    name.replace(notInAName, QStringLiteral("_"));
    const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
    if (!writePdf(d, pdf, &error_)) return false;
    bool printed = false;
    QString notice;
    {
        platform::ui::BusyStatus busy(QStringLiteral("Impression de « %1 » en cours…").arg(label));
        // The lambda writes to local variables that are read just after, so this call must not
        // return before the lambda has finished.
        platform::ui::waitInBackground([&] { printed = printPdfFile(pdf, d.copies, &error_, &notice); });
    }
    if (printed) {
        tellHandOverNotice(label, notice);
        return true;
    }
    // The copy has to be made here, while the temporary folder still exists; its path is added to
    // the error shown to the user.
    if (const QString kept = keepRefused(pdf, name); !kept.isEmpty())
        error_ += QStringLiteral("\nIl est enregistré sous « %1 ».").arg(kept);
    return false;
}

// A replacement printer, when set, takes the whole job and leaves notice untouched. Otherwise the
// hand-over's message goes to notice on success and to error on failure.
bool printPdfFile(const QString& nativePdf, int copies, QString* error, QString* notice) {
    if (const PdfFilePrinter& p = pdfPrinterSlot()) return p(nativePdf, copies, error);
    const PrintHandOver h = handPdfToPrinter(nativePdf, copies);
    if (!h.handedOver && error) *error = h.message;
    if (h.handedOver && notice) *notice = h.message;
    return h.handedOver;
}

void setPdfFilePrinter(PdfFilePrinter printer) { pdfPrinterSlot() = std::move(printer); }

// An empty folder name turns the keeping of refused documents off.
void setKeptPrintsFolder(const QString& windowsFolder) { keptFolderSlot() = windowsFolder; }
QString keptPrintsFolder() { return keptFolderSlot(); }

}  // namespace platform::print
