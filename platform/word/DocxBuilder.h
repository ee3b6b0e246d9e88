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

// One cell of a laid-out table (a letter set in cells): its width, what it shows as shipped, and how
// what is typed over it will look (the cell's paragraph and first run keep their properties).
struct DocxCell {
    int width = 0;  // twips
    QString text{};
    ParagraphAlign align = ParagraphAlign::Left;
    int indent = 0;  // left indent of its text, twips
    bool bold = false;
    double fontSize = 0;  // 0: the document's size
    bool hidden = false;  // its text is kept in the document but not shown
    QString label{};      // shown before its text, whatever is typed there (a list label)
    int spaceAfter = 0;   // twips
    bool folds = false;   // left empty, it takes almost no height (a letterhead's unused lines)
    QString bookmark{};   // when set, the cell's text is this bookmark's content
    // When set, the cell's paragraphs in place of its one text: each a line of texts and bookmarks at
    // the cell's size; a line left empty takes almost no height.
    std::vector<std::vector<DocxRun>> lines{};
    int rowHeight = 0;    // when set (twips), its row is exactly this high, whatever its cells hold
    bool rowGrows = false;  // with rowHeight: the row is at least that high and grows with what it holds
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
    // A table without ruling nor cell margins whose rows each have cells of their own widths (each row
    // as wide as the widest); `firstCellBookmark` is put in the first cell. A row some cell of which sets
    // a height is exactly that high (the table then places its lines at fixed heights on the page), or at
    // least that high when a cell of it grows (the rows below then move down with what it holds).
    void layoutTable(const std::vector<std::vector<DocxCell>>& rows, const QString& firstCellBookmark = QString());
    // Whether the tables made from now on have their ruling (on by default); a letter's heading
    // table goes without.
    void setTableBorders(bool on) { borders_ = on; }
    // Whether the page is turned to landscape (A4 portrait by default): a listing of many columns.
    void setLandscape(bool on) { landscape_ = on; }
    // The width of the page's text in twips (between its margins).
    int textWidth() const { return landscape_ ? 16838 - 2 * 1134 : 11906 - 2 * 1134; }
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
    bool landscape_ = false;
    QStringList labels_;  // the list labels of laid-out cells, numbered from 1 in the numbering part
};

}  // namespace platform::word
