#pragma once
// Where a printed document goes. EndDoc hands the whole document to the printer object's sink:
//   - PdfSink writes it to a PDF file (preview, documents kept on disk);
//   - SystemPrinterSink sends it to the workstation's default printer without a dialog: the document,
//     its pages in their orientation, written to a PDF file and handed to the print system with its
//     copies (printPdfFile), as a document of the word processor is; a refusal is its error(), and a
//     queue that took it but is stopped is told to the user (tellHandOverNotice). A document refused
//     is kept in the program's folder for it (setKeptPrintsFolder), as the word processor's documents
//     are kept where they were saved: the refusal ends with where it is;
//   - RecordingSink keeps the documents for tests to read.
// The two drawing sinks share one renderer (renderPage), which the preview window uses too.
#include "platform/print/PrintDocument.h"

#include <QString>
#include <functional>
#include <vector>

class QPainter;

namespace platform::print {

class Sink {
public:
    virtual ~Sink() = default;
    // The printable area of a page in that orientation.
    virtual PageGeometry geometry(int orientation) const;
    // Outputs the document; false when it could not (the reason in error()).
    virtual bool output(const PrintDocument& document) = 0;
    QString error() const { return error_; }

protected:
    QString error_;
};

class RecordingSink : public Sink {
public:
    bool output(const PrintDocument& document) override {
        documents.push_back(document);
        return true;
    }
    std::vector<PrintDocument> documents;
};

class PdfSink : public Sink {
public:
    explicit PdfSink(const QString& windowsPath) : path_(windowsPath) {}
    bool output(const PrintDocument& document) override;
    QString path() const { return path_; }

private:
    QString path_;
};

class SystemPrinterSink : public Sink {
public:
    PageGeometry geometry(int orientation) const override;
    bool output(const PrintDocument& document) override;
};

// Draws one page; the painter's unit is the twip and its origin the printable area's top-left.
void renderPage(QPainter& painter, const PrintPage& page);
// One page as a picture, `dpi` dots per inch, the whole sheet (margins included), on white.
QImage pageImage(const PrintDocument& document, int pageIndex, double dpi);
// Writes a document to a PDF file (a Windows path text); false with *error when it cannot.
bool writePdf(const PrintDocument& document, const QString& windowsPath, QString* error = nullptr);

// Sends a PDF file to the default printer (the system's print command, "lp", by argument list:
// platform/print/PrintCommand.h) and waits for it to take the job. Replaceable for tests. False with
// *error when it fails: what it means for the user in French (no printer chosen, printer stopped, print
// service stopped, refused...), the command's own answer in the program's trace. Taken by a printer
// whose queue is stopped, it is true with *notice saying that the document waits.
using PdfFilePrinter = std::function<bool(const QString& nativePdf, int copies, QString* error)>;
bool printPdfFile(const QString& nativePdf, int copies, QString* error = nullptr, QString* notice = nullptr);
void setPdfFilePrinter(PdfFilePrinter printer);  // an empty function restores the default

// The folder (a Windows path text) where the default printer's sink keeps, whole, the PDF of a document the
// print system refused, under its title and the time ("Feuille de soins 20260310-090000.pdf", "_2"... for
// a name taken), its refusal then ending "\nIl est enregistré sous « <path> »."; empty (the start): not
// kept. A copy that cannot be made leaves the refusal as it was, traced.
void setKeptPrintsFolder(const QString& windowsFolder);
QString keptPrintsFolder();

}  // namespace platform::print
