#pragma once
// The word processor as the practice code drives it, on .docx files: open a template, find and select
// a bookmark, type over the selection, move one table cell to the right (adding a row after the last
// cell of the table), paste a picture at the selection, save under another name, print, show, close.
// The templates are the practice's own .docx files; a ".doc" name given by the practice code is the
// ".docx" file of that name (docxName, the one rule).
//
// Selection and typing, as in the original word processor:
//   - selectBookmark selects the bookmark's content; typeText replaces it. The bookmark then holds the
//     new text, so that it can be found and filled again.
//   - moveRightCell selects the whole next cell of the table holding the selection: the next cell of
//     the row, else the first cell of the next row, else a new row added after the last one (a copy of
//     that row, emptied, without its bookmarks). typeText then replaces the cell's content.
//   - Texts keep the formatting of what they replace. A tab is a tab; a line break ("\r", "\n" or both)
//     is a line break inside the paragraph.
//   - pastePicture puts a picture file (PNG, JPEG or anything the picture loader reads) in place of
//     the selection, at its own size or at the size given in twips.
// Failures (missing file, missing bookmark, selection outside a table, unreadable picture, file not
// writable) return false and say why in error(), in French; nothing is lost: the document stays as it
// was before the failed operation.
//
// Print converts the document to PDF through the program's office suite service (platform/word/
// OfficeService.h: kept warm, restarted once when lost, else started cold for the document) and sends
// the PDF to the default printer (platform/print). Both steps wait their turn on the program's document
// thread (platform/word/DocumentThread.h); the window's thread waits for them with the windows drawing,
// the hourglass and a line saying what is printing (user input held back until the print is handed
// over), and print returns once the printer has taken the job or refused it; a printer whose queue is
// stopped takes it and the user is told that it waits. Show opens the document in a window of the word
// processor, else of the desktop's program for it (platform/ui/ShowFile.h), through the services. Both
// work on the document as it stands (a temporary copy when it has changes not saved). Without an office
// suite, when the suite or the printer refuses the document, or when nothing can show it (no display, no
// program), they tell the user in a message box that names the file, and return false.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform::word {

// The one rule for document names: a name ending in ".doc" (any case) is the ".docx" file of that name.
QString docxName(const QString& path);

class WordDocument {
public:
    WordDocument();
    ~WordDocument();
    WordDocument(const WordDocument&) = delete;
    WordDocument& operator=(const WordDocument&) = delete;

    // Opens a document (Windows path text). The selection is at the start of the document.
    bool open(const QString& windowsPath);
    bool isOpen() const;
    QString path() const;  // the Windows path text of the file, as docxName gives it
    QString error() const;

    bool bookmarkExists(const QString& name) const;
    QStringList bookmarkNames() const;
    bool selectBookmark(const QString& name);
    bool typeText(const QString& text);
    bool moveRightCell();
    bool pastePicture(const QString& windowsPath, double widthTwips = -1, double heightTwips = -1);
    // Puts the body of another document (its paragraphs and tables, without its pictures or page
    // settings) in place of the paragraph that holds the bookmark `name`, which is gone afterwards. Its
    // bookmarks come along, but for those whose name this document already has and those named in
    // `withoutBookmarks`. The selection goes back to the start of the document.
    bool insertDocumentAt(const QString& name, const QString& windowsPath, const QStringList& withoutBookmarks = {});
    // The text of the selection (a bookmark's or a cell's), for checks.
    QString selectionText() const;

    bool saveAs(const QString& windowsPath);
    bool printOut(int copies = 1);
    bool show();
    void close();

    // Converts a .docx file to a PDF file (native paths), on the document thread. Replaceable for tests
    // (the replacement runs on the document thread too); the default is the office suite service. False
    // with *error (French) when it cannot.
    using PdfConverter = std::function<bool(const QString& docx, const QString& pdf, QString* error)>;
    static void setPdfConverter(PdfConverter converter);  // empty: the office suite
    static bool convertToPdf(const QString& nativeDocx, const QString& nativePdf, QString* error);
    // The office suite's program (officeSuiteProgram), or empty when none is installed.
    static QString officeProgram();
    // Whether a document can become a PDF here: a converter set in its place, or the office suite.
    static bool canConvertToPdf();

private:
    struct State;
    std::unique_ptr<State> d_;
};

}  // namespace platform::word
