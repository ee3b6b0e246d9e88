#pragma once
// Makes new .docx documents in code: the practice's templates (paragraphs holding bookmarks, tables
// whose first cell holds a bookmark) and test documents. The result opens in the office suite and in
// WordDocument. Fonts are named as the system names them ("Arial"); the office suite maps them.
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::word {

enum class ParagraphAlign { Left, Center, Right };

struct DocxRun {
    QString text;
    QString bookmark;  // when set, the run's text is the bookmark's content
    bool bold = false;
};

struct DocxParagraphStyle {
    double fontSize = 11;
    bool bold = false;
    ParagraphAlign align = ParagraphAlign::Left;
    int spaceAfter = 120;  // twips
    int tabStop = 0;       // a left tab stop, in twips from the margin (0: none)
    int hanging = 0;       // lines after the first start this far in (twips)
};

class DocxBuilder {
public:
    explicit DocxBuilder(const QString& fontName = QStringLiteral("Arial"), double fontSize = 11);

    void paragraph(const std::vector<DocxRun>& runs, const DocxParagraphStyle& style = {});
    void paragraph(const QString& text, const DocxParagraphStyle& style = {});
    // A labelled field: "label", a tab, then a bookmark holding `placeholder` (may be empty); the values
    // of successive fields line up.
    void field(const QString& label, const QString& bookmark, const QString& placeholder = QString());
    // A table: one header row (when headers are given), then `rows` rows of `widths.size()` cells;
    // `firstCellBookmark` is put in the first cell after the header. Widths in twips.
    void table(const std::vector<int>& widths, const QStringList& headers, int rows,
               const QString& firstCellBookmark = QString(), const std::vector<QStringList>& cells = {});
    // Whether the tables made from now on have their ruling (on by default); a letter's heading
    // table goes without.
    void setTableBorders(bool on) { borders_ = on; }
    // A question followed by its boxes ("Oui ☐  Non ☐"), lined up on the right.
    void question(const QString& text);
    void pageBreak();

    QByteArray documentXml() const;
    // Writes the document (Windows path text); false with *error when it cannot.
    bool save(const QString& windowsPath, QString* error = nullptr) const;

private:
    QString runXml(const DocxRun& run, double size) const;
    QString font_;
    double size_;
    QString body_;
    int nextId_ = 0;
    bool borders_ = true;
};

}  // namespace platform::word
