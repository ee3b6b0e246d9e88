/*
 * Builds the XML of a word-processing document as text: calls append a paragraph, a table or a
 * page break to body_ in the order they are made, and what is appended is not changed afterwards.
 * These calls share nextId_, which numbers the bookmarks across the document, and labels_, where
 * layoutTable records list labels by position. documentXml joins the body with the page settings,
 * and save packs it with the styles, the lists made from labels_ and the parts that link them.
 * Table ruling is read when a table is made, page orientation when the XML is.
 */
#include "platform/word/DocxBuilder.h"

#include "platform/fs/Paths.h"
#include "platform/word/DocxPackage.h"

#include <algorithm>
#include <set>

namespace platform::word {

namespace {

// Escapes &, <, > and the double quote, so the result fits between tags as well as in the
// double-quoted attributes written here, such as bookmark names.
QString esc(const QString& s) { return s.toHtmlEscaped(); }

QString pPr(const DocxParagraphStyle& st) {
    // The children of w:pPr in the order the format requires: tabs, spacing, ind, jc.
    const char* jc = st.align == ParagraphAlign::Center  ? "center"
                     : st.align == ParagraphAlign::Right ? "right"
                                                         : "left";
    QString p = QStringLiteral("<w:pPr>");
    if (st.tabStop > 0) p += QStringLiteral("<w:tabs><w:tab w:val=\"left\" w:pos=\"%1\"/></w:tabs>").arg(st.tabStop);
    p += QStringLiteral("<w:spacing w:after=\"%1\"/>").arg(st.spaceAfter);
    // The left indent moves the whole paragraph in and the hanging value pulls its first line back
    // by as much: with 3200, the first line starts at the margin and the following ones at 3200.
    if (st.hanging > 0) p += QStringLiteral("<w:ind w:left=\"%1\" w:hanging=\"%1\"/>").arg(st.hanging);
    return p + QStringLiteral("<w:jc w:val=\"%1\"/></w:pPr>").arg(QLatin1String(jc));
}

}  // namespace

// size_ is the default in the styles part and the size of table cells; paragraphs take theirs from
// their DocxParagraphStyle, 11 unless set, whatever is given here.
DocxBuilder::DocxBuilder(const QString& fontName, double fontSize) : font_(fontName), size_(fontSize) {}

// Writes the text and formatting only: run.bookmark is not read here, so the callers put the
// bookmark's start and end around the result.
QString DocxBuilder::runXml(const DocxRun& run, double size) const {
    QString rPr = QStringLiteral("<w:rPr>");
    if (run.bold) rPr += QStringLiteral("<w:b/>");
    // The format counts sizes in half-points: 11 gives 22, 10.5 gives 21.
    rPr += QStringLiteral("<w:sz w:val=\"%1\"/></w:rPr>").arg(qRound(size * 2));
    // A tab is an element of its own between texts.
    QString body;
    // "a\tb" gives text, tab, text. A leading tab gives an empty first piece, so the run starts
    // with the tab element; an empty text gives a single empty piece, hence a run with properties
    // and no text.
    const QStringList pieces = run.text.split(QLatin1Char('\t'));
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0) body += QStringLiteral("<w:tab/>");
        // Without xml:space="preserve", spaces at the ends of a piece could be dropped, and words
        // of neighbouring runs would touch.
        if (!pieces[i].isEmpty()) body += QStringLiteral("<w:t xml:space=\"preserve\">%1</w:t>").arg(esc(pieces[i]));
    }
    // Both values go in through one arg call, which does not search inserted text again: a "%2"
    // typed in the document stays as it is. Chained calls elsewhere insert numbers first and free
    // text last for the same reason.
    return QStringLiteral("<w:r>%1%2</w:r>").arg(rPr, body);
}

void DocxBuilder::paragraph(const std::vector<DocxRun>& runs, const DocxParagraphStyle& style) {
    QString p = QStringLiteral("<w:p>") + pPr(style);
    for (const DocxRun& r : runs) {
        DocxRun run = r;
        // The style's bold is added to the run's own, so a run cannot opt out of a bold paragraph.
        run.bold = run.bold || style.bold;
        if (run.bookmark.isEmpty()) {
            // An empty run without a bookmark is left out; a paragraph with only such runs is
            // still written, as an empty line.
            if (!run.text.isEmpty()) p += runXml(run, style.fontSize);
            continue;
        }
        // The start and end marks are paired by this number, so it must be unique in the document;
        // the counter is shared with both kinds of table and never goes back.
        const int id = nextId_++;
        p += QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>").arg(id).arg(esc(run.bookmark));
        // Even empty, the bookmark holds a run: what is typed there takes its formatting, not the label's.
        p += runXml(run, style.fontSize);
        p += QStringLiteral("<w:bookmarkEnd w:id=\"%1\"/>").arg(id);
    }
    body_ += p + QStringLiteral("</w:p>");
}

void DocxBuilder::paragraph(const QString& text, const DocxParagraphStyle& style) {
    paragraph({{text, {}, false}}, style);
}

// The tab stop and the hanging indent are the same 3200 twips: the tab after the bold label brings
// the value there, and a value running over several lines continues under its own beginning.
void DocxBuilder::field(const QString& label, const QString& bookmark, const QString& placeholder) {
    DocxParagraphStyle st;
    st.spaceAfter = 60;
    st.tabStop = 3200;
    st.hanging = 3200;
    paragraph({{label + QLatin1Char('\t'), {}, true}, {placeholder, bookmark, false}}, st);
}

void DocxBuilder::question(const QString& text) {
    DocxParagraphStyle st;
    st.spaceAfter = 80;
    // On a portrait page, whose text is 9638 twips wide, the boxes start 1638 twips before the
    // right margin.
    st.tabStop = 8000;
    paragraph({{text + QStringLiteral("\tOui \u2610   Non \u2610"), {}, false}}, st);
}

// The number of columns comes from widths alone: missing headers or cells are left blank and
// surplus ones ignored, as are the entries of cells beyond `rows`. With no rows, firstCellBookmark
// is not written.
void DocxBuilder::table(const std::vector<int>& widths, const QStringList& headers, int rows,
                        const QString& firstCellBookmark, const std::vector<QStringList>& cells) {
    int total = 0;
    for (int w : widths) total += w;
    QString t = QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"%1\" w:type=\"dxa\"/><w:tblBorders>").arg(total);
    // Border widths are in eighths of a point, so 4 draws half a point. With the ruling off, the
    // six sides are still written, as "nil".
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        t += QStringLiteral("<w:%1 w:val=\"%2\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>")
                 .arg(QLatin1String(side), borders_ ? QStringLiteral("single") : QStringLiteral("nil"));
    t += QStringLiteral("</w:tblBorders><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>");
    for (int w : widths) t += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(w);
    t += QStringLiteral("</w:tblGrid>");
    // The inner text is inserted after the width, so a percent sign in a cell is not taken for a
    // place to fill.
    auto cell = [&](int w, const QString& inner) {
        return QStringLiteral(
                   "<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:spacing "
                   "w:after=\"0\"/></w:pPr>%2</w:p></w:tc>")
            .arg(w)
            .arg(inner);
    };
    if (!headers.isEmpty()) {
        // tblHeader makes the row repeat at the top of each page the table runs on to.
        t += QStringLiteral("<w:tr><w:trPr><w:tblHeader/></w:trPr>");
        for (std::size_t c = 0; c < widths.size(); ++c)
            t += cell(widths[c],
                      runXml({c < std::size_t(headers.size()) ? headers[int(c)] : QString(), {}, true}, size_));
        t += QStringLiteral("</w:tr>");
    }
    for (int r = 0; r < rows; ++r) {
        t += QStringLiteral("<w:tr>");
        for (std::size_t c = 0; c < widths.size(); ++c) {
            QString text;
            if (std::size_t(r) < cells.size() && int(c) < cells[std::size_t(r)].size())
                text = cells[std::size_t(r)][int(c)];
            // An empty cell gets no run here, unlike in layoutTable; if it is the first cell, its
            // bookmark encloses nothing and only marks the place.
            QString inner = text.isEmpty() ? QString() : runXml({text, {}, false}, size_);
            if (r == 0 && c == 0 && !firstCellBookmark.isEmpty()) {
                const int id = nextId_++;
                // The number fills both %1 first; the name and the content then go in together, so
                // neither is searched for places to fill.
                inner = QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>%3<w:bookmarkEnd w:id=\"%1\"/>")
                            .arg(id)
                            .arg(esc(firstCellBookmark), inner);
            }
            t += cell(widths[c], inner);
        }
        t += QStringLiteral("</w:tr>");
    }
    // The empty paragraph separates the table from what follows; two tables with nothing between
    // them would be shown as one.
    body_ += t + QStringLiteral("</w:tbl><w:p/>");
}

// Rows of 3000+6000 and 5000+4000 give the edges 0, 3000, 5000, 9000, hence grid columns of 3000,
// 2000 and 4000. The 6000 cell lies between edges 1 and 3 and spans two columns. Rows are not
// padded: one narrower than the total ends earlier.
void DocxBuilder::layoutTable(const std::vector<std::vector<DocxCell>>& rows, const QString& firstCellBookmark) {
    // The grid: every edge of every row's cells, so that each cell spans the grid columns it covers.
    std::set<int> edges{0};
    for (const auto& row : rows) {
        int x = 0;
        for (const DocxCell& c : row) edges.insert(x += c.width);
    }
    // The edge 0 put in beforehand keeps the grid from being empty, so back() is valid even
    // without rows.
    const std::vector<int> grid(edges.begin(), edges.end());
    const int total = grid.back();
    QString t = QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"%1\" w:type=\"dxa\"/><w:tblBorders>").arg(total);
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        t += QStringLiteral("<w:%1 w:val=\"nil\"/>").arg(QLatin1String(side));
    t += QStringLiteral(
        "</w:tblBorders><w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:left w:w=\"0\" "
        "w:type=\"dxa\"/><w:right w:w=\"0\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:tblGrid>");
    for (std::size_t i = 1; i < grid.size(); ++i)
        t += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(grid[i] - grid[i - 1]);
    t += QStringLiteral("</w:tblGrid>");
    bool first = true;
    for (const auto& row : rows) {
        // The tallest rowHeight in the row counts: 0, 400 and 300 give 400. One growing cell turns
        // "exact" into "atLeast" for the whole row; without a height, rowGrows has no effect.
        int hauteur = 0;
        bool grandit = false;
        for (const DocxCell& c : row) {
            hauteur = std::max(hauteur, c.rowHeight);
            grandit = grandit || c.rowGrows;
        }
        t += hauteur > 0 ? QStringLiteral("<w:tr><w:trPr><w:trHeight w:val=\"%1\" w:hRule=\"%2\"/></w:trPr>")
                               .arg(hauteur)
                               .arg(grandit ? QStringLiteral("atLeast") : QStringLiteral("exact"))
                         : QStringLiteral("<w:tr>");
        int x = 0;
        for (const DocxCell& c : row) {
            // Both searches land exactly on an edge, since the first pass recorded the same
            // running sums; x must advance here just as it did there.
            const auto from = std::lower_bound(grid.begin(), grid.end(), x);
            const auto to = std::lower_bound(grid.begin(), grid.end(), x + c.width);
            x += c.width;
            t += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/>").arg(c.width);
            if (to - from > 1) t += QStringLiteral("<w:gridSpan w:val=\"%1\"/>").arg(to - from);
            t += QStringLiteral("</w:tcPr>");
            // A paragraph of the cell: `marque` is the size of its mark in half-points, which is the height
            // of the paragraph left empty, and the label's size.
            const auto paragraphe = [&](bool avecLibelle, int marque, const QString& contenu) {
                // The children of w:pPr follow the format's order here too: numPr, spacing, ind,
                // jc, and rPr last.
                QString p = QStringLiteral("<w:p><w:pPr>");
                if (avecLibelle && !c.label.isEmpty()) {
                    // A label's list number is its position in labels_ plus 1, because numId 0
                    // means no list. A label already met, even in an earlier table, reuses its
                    // number, and save relies on this order, so entries must not be removed or
                    // moved.
                    qsizetype n = labels_.indexOf(c.label);
                    if (n < 0) {
                        labels_ << c.label;
                        n = labels_.size() - 1;
                    }
                    p += QStringLiteral("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"%1\"/></w:numPr>").arg(n + 1);
                }
                p += QStringLiteral("<w:spacing w:after=\"%1\"/>").arg(c.spaceAfter);
                // A labelled paragraph states its indent even when it is 0, so that the paragraph
                // and not the list decides it.
                if (c.indent > 0 || (avecLibelle && !c.label.isEmpty()))
                    p += QStringLiteral("<w:ind w:left=\"%1\" w:firstLine=\"0\"/>").arg(c.indent);
                // These run properties belong to the paragraph mark, from which the list label
                // takes its look: a bold cell has a bold label.
                p += QStringLiteral("<w:jc w:val=\"%1\"/><w:rPr>%2<w:sz w:val=\"%3\"/></w:rPr></w:pPr>")
                         .arg(c.align == ParagraphAlign::Center  ? QStringLiteral("center")
                              : c.align == ParagraphAlign::Right ? QStringLiteral("right")
                                                                 : QStringLiteral("left"),
                              c.bold ? QStringLiteral("<w:b/>") : QString())
                         .arg(marque);
                return p + contenu + QStringLiteral("</w:p>");
            };
            const auto signet = [&](const QString& nom, const QString& run) {
                if (nom.isEmpty()) return run;
                const int id = nextId_++;
                return QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>%3<w:bookmarkEnd w:id=\"%1\"/>")
                    .arg(id)
                    .arg(esc(nom), run);
            };
            const double taille = c.fontSize > 0 ? c.fontSize : size_;
            // With lines set, the cell's own text, label, bookmark, hidden and folds are not read;
            // its alignment, indent, spacing, bold and size apply to every line.
            if (!c.lines.empty()) {
                // One paragraph a line; a line left empty takes almost no height.
                for (const auto& ligne : c.lines) {
                    QString contenu;
                    for (const DocxRun& r : ligne) contenu += signet(r.bookmark, runXml({r.text, {}, r.bold || c.bold}, taille));
                    t += paragraphe(false, 2, contenu);
                }
                t += QStringLiteral("</w:tc>");
                first = false;
                continue;
            }
            // Even empty, the cell holds a run: what is typed there takes its formatting.
            QString run = runXml({c.text, {}, c.bold}, taille);
            // The text is escaped and cannot contain this tag, so the replacement touches only the
            // run's own properties.
            if (c.hidden) run.replace(QStringLiteral("<w:rPr>"), QStringLiteral("<w:rPr><w:vanish/>"));
            // In the first cell both bookmarks may be set; they then enclose the same run, the
            // table's inside the cell's, each with its own number.
            run = signet(c.bookmark, signet(first ? firstCellBookmark : QString(), run));
            first = false;
            // A cell that folds has a mark of 2 half-points, one point high; otherwise the mark
            // has the text's size, 22 for 11 points, and an empty cell keeps a full line.
            t += paragraphe(true, c.folds ? 2 : qRound(taille * 2), run) + QStringLiteral("</w:tc>");
        }
        t += QStringLiteral("</w:tr>");
    }
    // No paragraph is added after this table, unlike in table(): the next content follows
    // directly.
    body_ += t + QStringLiteral("</w:tbl>");
}

void DocxBuilder::pageBreak() { body_ += QStringLiteral("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"); }

// The document has a single section, so the orientation set last applies to all its pages. The
// margins of 1134 twips (2 cm) and the page sizes are repeated in textWidth() and must change
// together with it.
QByteArray DocxBuilder::documentXml() const {
    const QString xml = QStringLiteral(
                            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                            "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
                            "<w:body>%1<w:sectPr>%2"
                            "<w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" "
                            "w:header=\"567\" w:footer=\"567\" w:gutter=\"0\"/>"
                            "</w:sectPr></w:body></w:document>")
                            .arg(body_,
                                 landscape_ ? QStringLiteral("<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>")
                                            : QStringLiteral("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"));
    return xml.toUtf8();
}

// Changes nothing in the builder, so it may be called again after more content is added. A part
// added here needs its content type, and a relationship leading to it, or the reader will not find
// it.
bool DocxBuilder::save(const QString& windowsPath, QString* error) const {
    DocxPackage p;
    p.setPart(
        QStringLiteral("[Content_Types].xml"),
        QByteArrayLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/styles.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
            "<Override PartName=\"/word/numbering.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"
            "</Types>"));
    // The entry point: a reader finds the main document through this relationship, then the styles
    // and lists through the document's own.
    p.setPart(QStringLiteral("_rels/.rels"),
              QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" "
                                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                "officeDocument\" Target=\"word/document.xml\"/>"
                                "</Relationships>"));
    p.setPart(QStringLiteral("word/_rels/document.xml.rels"),
              QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" "
                                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                                "Target=\"styles.xml\"/>"
                                "<Relationship Id=\"rId2\" "
                                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                "numbering\" Target=\"numbering.xml\"/>"
                                "</Relationships>"));
    // The list labels of laid-out cells: one list each, whose only level shows the label and no number.
    QString numbering = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">");
    // Definitions come first and the lists that use them after, in two loops, as the format
    // requires. The label at position 0 is definition 0 and list 1. Without labels the part is
    // still written, empty, because the relationships name it.
    for (qsizetype i = 0; i < labels_.size(); ++i)
        numbering += QStringLiteral(
                         "<w:abstractNum w:abstractNumId=\"%1\"><w:multiLevelType w:val=\"singleLevel\"/>"
                         "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"none\"/>"
                         "<w:suff w:val=\"nothing\"/><w:lvlText w:val=\"%2\"/><w:lvlJc w:val=\"left\"/>"
                         "</w:lvl></w:abstractNum>")
                         .arg(i)
                         .arg(esc(QString(labels_[i]).replace(QLatin1Char('%'), QStringLiteral("%%"))));
    for (qsizetype i = 0; i < labels_.size(); ++i)
        numbering += QStringLiteral("<w:num w:numId=\"%1\"><w:abstractNumId w:val=\"%2\"/></w:num>").arg(i + 1).arg(i);
    p.setPart(QStringLiteral("word/numbering.xml"), (numbering + QStringLiteral("</w:numbering>")).toUtf8());
    // Runs carry no font of their own, so the font here applies to the whole document; the size
    // serves where a run or a mark sets none.
    p.setPart(
        QStringLiteral("word/styles.xml"),
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
            "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\"/>"
            "<w:sz w:val=\"%2\"/><w:lang w:val=\"fr-FR\"/></w:rPr></w:rPrDefault></w:docDefaults>"
            "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
            "</w:styles>")
            .arg(esc(font_))
            .arg(qRound(size_ * 2))
            .toUtf8());
    p.setPart(QStringLiteral("word/document.xml"), documentXml());
    // The file is written under the native path, while an error message names it by the Windows
    // path the user knows.
    return p.write(platform::fs::nativePath(windowsPath), error, windowsPath);
}

}  // namespace platform::word
