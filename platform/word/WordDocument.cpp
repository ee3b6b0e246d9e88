/*
 * Edits a .docx document in memory as an XML tree, then saves, prints or shows the result. open()
 * reads the package and parses its main part; selectBookmark() and moveRightCell() set a
 * selection, and typeText() and pastePicture() empty it through clearSelection() before writing at
 * the Insertion it gives back. The selection is made of handles into the tree, so code that
 * removes nodes must keep the selected ones alive or reset the selection. Side parts (relations,
 * content types, lists) are loaded when first needed and flagged when changed; current() gathers
 * them with the document into a copy of the package, which saveAs(), printOut() and show() write.
 * PDF conversions run on the document thread, through the converter set for the program or,
 * without one, the office suite.
 */
#include "platform/word/WordDocument.h"

#include "platform/fs/Paths.h"
#include "platform/print/PrintCommand.h"
#include "platform/print/Sinks.h"
#include "platform/ui/BusyStatus.h"
#include "platform/ui/Services.h"
#include "platform/ui/ShowFile.h"
#include "platform/word/DocumentThread.h"
#include "platform/word/DocxPackage.h"
#include "platform/word/OfficeService.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <cstring>
#include <pugixml.hpp>

namespace platform::word {

namespace {

const char* const kDocumentPart = "word/document.xml";
const char* const kRelsPart = "word/_rels/document.xml.rels";
const char* const kTypesPart = "[Content_Types].xml";
const char* const kNumberingPart = "word/numbering.xml";
// Whitespace alone in an element is kept when it is the sole child, so a <w:t> holding one space
// survives, while blanks between elements are dropped. The XML declaration is kept as a node too,
// which is why the root is reached with document_element() and not first_child().
const unsigned kParse = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_declaration;

// The XML library hands over its output in pieces, so write() appends and must not replace.
struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
};

QByteArray serialize(const pugi::xml_document& doc) {
    ByteWriter w;
    // Raw format adds no indentation or line breaks that would become part of the document.
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return w.out;
}

// False for a null node, so callers can test a missing child or parent directly. Names are
// compared with their prefix, as the XML library does not resolve namespaces: a document must use
// "w:" for its elements to be recognised.
bool is(const pugi::xml_node& n, const char* name) { return n && std::strcmp(n.name(), name) == 0; }

// The search begins with n itself, so a node that already has the name is its own answer; a null n
// gives null.
pugi::xml_node ancestor(pugi::xml_node n, const char* name) {
    for (; n; n = n.parent())
        if (is(n, name)) return n;
    return {};
}

// The next node of the document in reading order (children first).
pugi::xml_node nextInOrder(pugi::xml_node n) {
    // This walk does not stop at the end of the subtree it began in: it climbs and goes on to the
    // end of the document. A caller that wants one subtree must stop at nextAfter() of its root.
    if (n.first_child()) return n.first_child();
    while (n && !n.next_sibling()) n = n.parent();
    return n ? n.next_sibling() : pugi::xml_node();
}

// The next node after n's whole subtree.
pugi::xml_node nextAfter(pugi::xml_node n) {
    while (n && !n.next_sibling()) n = n.parent();
    return n ? n.next_sibling() : pugi::xml_node();
}

// The text of the nodes from `from` up to `to` (excluded), as the word processor gives a range's text.
QString textBetween(pugi::xml_node from, pugi::xml_node to) {
    // A paragraph adds its mark when the walk enters it, and not before some text has been
    // gathered: paragraphs "A" and "B" give "A\rB", with no mark at either end. The paragraph that
    // holds `from` is never entered, so it adds none.
    QString out;
    for (pugi::xml_node n = from; n && n != to; n = nextInOrder(n)) {
        if (is(n, "w:t"))
            out += QString::fromUtf8(n.text().get());
        else if (is(n, "w:tab"))
            out += QLatin1Char('\t');
        else if (is(n, "w:br") || is(n, "w:cr"))
            out += QLatin1Char('\n');
        else if (is(n, "w:p") && !out.isEmpty())
            out += QLatin1Char('\r');
    }
    return out;
}

// One converter for the whole program, built at first use; an empty one means the office suite
// does the work.
WordDocument::PdfConverter& converterSlot() {
    static WordDocument::PdfConverter c;
    return c;
}

QString fileLabel(const QString& windowsPath) {
    const QString native = platform::fs::nativePath(windowsPath);
    return QFileInfo(native).fileName();
}

}  // namespace

// "lettre.doc" becomes "lettre.docx" and "LETTRE.DOC" becomes "LETTRE.DOCx"; a name already in
// .docx does not end in ".doc" and stays as it is. open() and saveAs() both go through here, so an
// old name leads to the same file in both.
QString docxName(const QString& path) {
    return path.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive) ? path + QLatin1Char('x') : path;
}

// Where the next text or picture goes once the selection is cleared.
struct Insertion {
    // These are handles, not copies: they hold until the tree is changed around them, and rPr
    // points into State::rPrKeep_, which the next clearing empties. Use an Insertion at once.
    pugi::xml_node paragraph;
    pugi::xml_node before;  // null: at the end of the paragraph
    pugi::xml_node rPr;     // formatting to copy, may be null
};

// All that belongs to one open document. open() and close() replace it whole, so no selection,
// flag or counter passes from one document to the next.
struct WordDocument::State {
    DocxPackage package;
    pugi::xml_document doc, rels, types, numbering;
    bool relsLoaded = false, relsChanged = false, typesChanged = false, numberingChanged = false;
    QString path, error;
    bool open = false, modified = false;
    // `sel` says which handles count: start and end for Bookmark, cell for Cell, none for Start.
    // The others may be left from an earlier selection and must not be read.
    enum class Sel { Start, Bookmark, Cell } sel = Sel::Start;
    pugi::xml_node start, end, cell;
    // Last number tried for a picture's file name; it starts again from 0 at each open.
    int pictures = 0;

    // Returns false so that a method can record its message and give up in one statement.
    bool fail(const QString& message) {
        error = message;
        return false;
    }

    // The first match in reading order wins, and case is ignored: "NOM" finds "Nom".
    pugi::xml_node findBookmark(const QString& name) const {
        return doc.find_node([&](const pugi::xml_node& n) {
            return is(n, "w:bookmarkStart") &&
                   QString::fromUtf8(n.attribute("w:name").value()).compare(name, Qt::CaseInsensitive) == 0;
        });
    }

    // A bookmark's two ends share an id, and the end carries no name. The search goes forward from
    // the start, so an end placed before it is not found and the result is null.
    pugi::xml_node findBookmarkEnd(const pugi::xml_node& startNode) const {
        const char* id = startNode.attribute("w:id").value();
        for (pugi::xml_node n = nextInOrder(startNode); n; n = nextInOrder(n))
            if (is(n, "w:bookmarkEnd") && std::strcmp(n.attribute("w:id").value(), id) == 0) return n;
        return {};
    }

    // Empties a cell, keeping its properties, its first paragraph's properties and the bookmarks it held.
    Insertion clearCell(pugi::xml_node tc) {
        pugi::xml_node firstP = tc.child("w:p");
        // The first run's formatting is what the new text will take. The parent is checked because
        // a paragraph's properties hold an rPr as well, for the paragraph mark; that one serves
        // when the cell has no formatted run.
        pugi::xml_node rPr =
            tc.find_node([](const pugi::xml_node& n) { return is(n, "w:rPr") && is(n.parent(), "w:r"); });
        if (!rPr && firstP) rPr = firstP.child("w:pPr").child("w:rPr");
        // Copies are needed because the originals are destroyed below with the cell's content.
        pugi::xml_document keep;
        if (firstP && firstP.child("w:pPr")) keep.append_copy(firstP.child("w:pPr"));
        if (rPr) keep.append_copy(rPr).set_name("w:rPr");
        std::vector<pugi::xml_node> starts, ends;
        for (pugi::xml_node n = tc.first_child(); n; n = nextInOrder(n)) {
            if (n == nextAfter(tc)) break;
            if (is(n, "w:bookmarkStart"))
                starts.push_back(n);
            else if (is(n, "w:bookmarkEnd"))
                ends.push_back(n);
        }
        // Starts are put before ends whatever their order was, so that text written between them
        // falls inside the cell's bookmarks. A lone start or end is kept as well, since its other
        // half may lie outside the cell.
        pugi::xml_document marks;
        for (auto& s : starts) marks.append_copy(s);
        for (auto& e : ends) marks.append_copy(e);
        for (pugi::xml_node c = tc.first_child(); c;) {
            // The next sibling is read first: once removed, the node can no longer lead to it.
            pugi::xml_node next = c.next_sibling();
            if (!is(c, "w:tcPr")) tc.remove_child(c);
            c = next;
        }
        // The format requires a paragraph in a cell, even an empty one.
        pugi::xml_node p = tc.append_child("w:p");
        if (keep.child("w:pPr")) p.append_copy(keep.child("w:pPr"));
        pugi::xml_node before;
        for (pugi::xml_node m = marks.first_child(); m; m = m.next_sibling()) {
            pugi::xml_node made = p.append_copy(m);
            // The first end mark is the insertion point: the paragraph becomes properties, starts,
            // new run, ends. Without marks it stays null and the run goes last.
            if (is(made, "w:bookmarkEnd") && !before) before = made;
        }
        // A row copy of `keep` would die with this function: the caller copies rPr again.
        rPrKeep_.reset();
        if (keep.child("w:rPr")) rPrKeep_.append_copy(keep.child("w:rPr"));
        return {p, before, rPrKeep_.child("w:rPr")};
    }

    // Empties the range of a bookmark; false when its shape is not one this layer can edit.
    bool clearBookmark(pugi::xml_node s, pugi::xml_node e, Insertion* at) {
        pugi::xml_node rPr;
        // Formatting comes from the first formatted run inside the bookmark. For an empty
        // bookmark, or one with plain runs, the nearest formatted run before it among its siblings
        // serves, so the new text looks like what precedes it.
        for (pugi::xml_node n = nextInOrder(s); n && n != e; n = nextInOrder(n))
            if (is(n, "w:rPr") && is(n.parent(), "w:r")) {
                rPr = n;
                break;
            }
        if (!rPr)
            for (pugi::xml_node n = s.previous_sibling(); n; n = n.previous_sibling())
                if (is(n, "w:r") && n.child("w:rPr")) {
                    rPr = n.child("w:rPr");
                    break;
                }
        // Copied before anything is deleted, as the run it comes from may be in the range.
        rPrKeep_.reset();
        if (rPr) rPrKeep_.append_copy(rPr);
        pugi::xml_node parent = s.parent();
        // Both marks under one parent: what stands between them goes and the marks stay, so the
        // same bookmark can be filled again.
        if (parent == e.parent()) {
            for (pugi::xml_node n = s.next_sibling(); n && n != e;) {
                pugi::xml_node next = n.next_sibling();
                parent.remove_child(n);
                n = next;
            }
            if (is(parent, "w:p")) {
                *at = {parent, e, rPrKeep_.child("w:rPr")};
            } else {
                // The marks stand around whole paragraphs, where a run cannot be placed directly,
                // so a new paragraph is made between them to receive it.
                pugi::xml_node p = parent.insert_child_before("w:p", e);
                *at = {p, {}, rPrKeep_.child("w:rPr")};
            }
            return true;
        }
        pugi::xml_node ps = parent, pe = e.parent();
        // Marks in different parents are handled only when these are paragraphs side by side. A
        // bookmark from one table cell to another fails here, before any node has been removed, so
        // the document is left as it was.
        if (!is(ps, "w:p") || !is(pe, "w:p") || ps.parent() != pe.parent()) return false;
        // First the tail of the start paragraph, then the blocks between the two paragraphs, then
        // the head of the end paragraph. The middle loop can count on meeting `pe`, because the
        // end mark was found after the start in reading order.
        for (pugi::xml_node n = s.next_sibling(); n;) {
            pugi::xml_node next = n.next_sibling();
            ps.remove_child(n);
            n = next;
        }
        for (pugi::xml_node n = ps.next_sibling(); n && n != pe;) {
            pugi::xml_node next = n.next_sibling();
            ps.parent().remove_child(n);
            n = next;
        }
        for (pugi::xml_node n = pe.first_child(); n && n != e;) {
            pugi::xml_node next = n.next_sibling();
            pe.remove_child(n);
            n = next;
        }
        // The end paragraph's remainder joins the start paragraph.
        for (pugi::xml_node n = pe.first_child(); n;) {
            pugi::xml_node next = n.next_sibling();
            // Moving a node keeps its handle valid, so `e` now stands in the start paragraph and
            // can still be the insertion point. The joined paragraph keeps the start paragraph's
            // properties.
            if (!is(n, "w:pPr")) ps.append_move(n);
            n = next;
        }
        ps.parent().remove_child(pe);
        *at = {ps, e, rPrKeep_.child("w:rPr")};
        return true;
    }

    // Empties what is selected and tells where to write. The selection itself stays: a second
    // typeText() on the same bookmark or cell replaces the first text and does not add to it.
    bool clearSelection(Insertion* at) {
        switch (sel) {
            case Sel::Bookmark:
                if (!clearBookmark(start, end, at))
                    return fail(QStringLiteral("Le signet « %1 » s'étend sur plusieurs cellules ou sections : il ne "
                                               "peut pas être remplacé.")
                                    .arg(QString::fromUtf8(start.attribute("w:name").value())));
                return true;
            case Sel::Cell: *at = clearCell(cell); return true;
            case Sel::Start: {
                pugi::xml_node body = doc.document_element().child("w:body");
                pugi::xml_node p = body.child("w:p");
                // A body with no paragraph directly in it, such as one holding just a table, gets
                // one at its top.
                if (!p) p = body.prepend_child("w:p");
                // Nothing is deleted here. The insertion point is after the paragraph's
                // properties, which must stay its first child.
                pugi::xml_node before = p.child("w:pPr") ? p.child("w:pPr").next_sibling() : p.first_child();
                *at = {p, before, {}};
                return true;
            }
        }
        return false;
    }

    pugi::xml_node newRun(const Insertion& at) {
        pugi::xml_node p = at.paragraph;
        pugi::xml_node r = at.before ? p.insert_child_before("w:r", at.before) : p.append_child("w:r");
        // The formatting must be the run's first child, so it goes in before the caller adds any
        // text or picture.
        if (at.rPr) r.append_copy(at.rPr);
        return r;
    }

    void writeText(const Insertion& at, const QString& text) {
        // With no text no run is made: typing an empty string just empties the selection.
        if (text.isEmpty()) return;
        pugi::xml_node r = newRun(at);
        QString piece;
        // Closes the text gathered so far into one w:t; between two breaks in a row there is
        // nothing to write and no empty element is made.
        auto flush = [&] {
            if (piece.isEmpty()) return;
            pugi::xml_node t = r.append_child("w:t");
            // Without this attribute a word processor may drop the spaces at either end of the
            // text.
            t.append_attribute("xml:space") = "preserve";
            t.text().set(piece.toUtf8().constData());
            piece.clear();
        };
        // Tabs and line breaks are elements of their own in the format, not characters.
        // "a\r\nb\tc" becomes text a, break, text b, tab, text c, in a single run.
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('\t')) {
                flush();
                r.append_child("w:tab");
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x0B)) {
                flush();
                r.append_child("w:br");
                // A carriage return and line feed together count as one break, so the line feed is
                // skipped.
                if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            } else {
                piece += c;
            }
        }
        flush();
    }

    pugi::xml_node currentCell() const {
        if (sel == Sel::Cell) return cell;
        // The nearest cell around the bookmark's start, hence the inner one when tables are
        // nested.
        if (sel == Sel::Bookmark) return ancestor(start, "w:tc");
        return {};
    }

    pugi::xml_document& relations() {
        // Read once, at the first need. A document without this part, or with one that cannot be
        // parsed, gets an empty list of relations to add to.
        if (!relsLoaded) {
            relsLoaded = true;
            const QByteArray bytes = package.part(QString::fromLatin1(kRelsPart));
            if (bytes.isEmpty() || !rels.load_buffer(bytes.constData(), size_t(bytes.size()), kParse)) {
                rels.reset();
                pugi::xml_node root = rels.append_child("Relationships");
                root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
            }
        }
        return rels;
    }

    void ensureContentType(const char* extension, const char* type) {
        if (!types.document_element()) {
            const QByteArray bytes = package.part(QString::fromLatin1(kTypesPart));
            types.load_buffer(bytes.constData(), size_t(bytes.size()), kParse);
        }
        pugi::xml_node root = types.document_element();
        // An extension already declared is left alone, whatever type it has, so a second picture
        // of the same kind adds nothing and does not set the flag.
        for (pugi::xml_node d = root.child("Default"); d; d = d.next_sibling("Default"))
            if (QString::fromUtf8(d.attribute("Extension").value())
                    .compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
                return;
        // Put first so that the defaults stay ahead of the overrides for single parts.
        pugi::xml_node d = root.prepend_child("Default");
        d.append_attribute("Extension") = extension;
        d.append_attribute("ContentType") = type;
        typesChanged = true;
    }

    // The package as it stands now.
    DocxPackage current() {
        DocxPackage p = package;
        p.setPart(QString::fromLatin1(kDocumentPart), serialize(doc));
        if (relsChanged) p.setPart(QString::fromLatin1(kRelsPart), serialize(rels));
        if (typesChanged) p.setPart(QString::fromLatin1(kTypesPart), serialize(types));
        if (numberingChanged) p.setPart(QString::fromLatin1(kNumberingPart), serialize(numbering));
        return p;
    }

    // The list definitions, made (with their relation and content type) when the document has none.
    pugi::xml_node numberingRoot() {
        if (numbering.document_element()) return numbering.document_element();
        const QByteArray bytes = package.part(QString::fromLatin1(kNumberingPart));
        if (!bytes.isEmpty() && numbering.load_buffer(bytes.constData(), size_t(bytes.size()), kParse) &&
            numbering.document_element())
            return numbering.document_element();
        // A failed parse can leave a partial tree, so it is cleared before the new root is made.
        numbering.reset();
        pugi::xml_node root = numbering.append_child("w:numbering");
        root.append_attribute("xmlns:w") = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
        // A new part must be known in two places: a relation from the document, and a content type
        // of its own, because the general one for .xml files does not say that it holds lists.
        // This happens once, as the next call finds the root already in memory.
        pugi::xml_node rel = relations().document_element().append_child("Relationship");
        rel.append_attribute("Id") = "rIdMolvexNumbering";
        rel.append_attribute("Type") =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
        rel.append_attribute("Target") = "numbering.xml";
        relsChanged = true;
        if (!types.document_element()) {
            const QByteArray t = package.part(QString::fromLatin1(kTypesPart));
            types.load_buffer(t.constData(), size_t(t.size()), kParse);
        }
        pugi::xml_node o = types.document_element().append_child("Override");
        o.append_attribute("PartName") = "/word/numbering.xml";
        o.append_attribute("ContentType") = "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";
        typesChanged = true;
        numberingChanged = true;
        return root;
    }

    // Brings the lists that `copied` uses from the document `from` (its list definitions), under numbers
    // of this document's own, so that their labels show here as they showed there.
    void adoptLists(pugi::xml_node copied, const pugi::xml_node& fromRoot, std::map<std::string, std::string>& done) {
        if (!fromRoot) return;
        // `copied` already stands in this document, so the walk must stop at the end of its
        // subtree or it would renumber the lists of what follows.
        for (pugi::xml_node n = copied; n && n != nextAfter(copied); n = nextInOrder(n)) {
            if (!is(n, "w:numId") || !is(n.parent(), "w:numPr")) continue;
            const std::string id = n.attribute("w:val").value();
            // `done` is shared by the calls for one inserted document: paragraphs of one list
            // there get the same new number here and go on counting together.
            auto it = done.find(id);
            if (it == done.end()) {
                const pugi::xml_node num = fromRoot.find_child_by_attribute("w:num", "w:numId", id.c_str());
                const pugi::xml_node abs = num ? fromRoot.find_child_by_attribute(
                                                     "w:abstractNum", "w:abstractNumId",
                                                     num.child("w:abstractNumId").attribute("w:val").value())
                                               : pugi::xml_node();
                // A number with no definition there is left as it is; 0, which means "no list" in
                // the format, is such a case.
                if (!abs) continue;
                pugi::xml_node root = numberingRoot();
                // List numbers start at 1 because 0 means no list. With definitions 0 and 1 and
                // lists 1 to 3 here, the adopted definition becomes 2 and its list 4, and a
                // paragraph that said list 1 in the other document now says 4.
                int nextAbs = 0, nextNum = 1;
                for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
                    if (is(c, "w:abstractNum")) nextAbs = std::max(nextAbs, c.attribute("w:abstractNumId").as_int() + 1);
                    if (is(c, "w:num")) nextNum = std::max(nextNum, c.attribute("w:numId").as_int() + 1);
                }
                pugi::xml_node firstNum = root.child("w:num");
                // The format wants all definitions before the first w:num, so the copy goes in
                // front of it and not at the end.
                pugi::xml_node a = firstNum ? root.insert_copy_before(abs, firstNum) : root.append_copy(abs);
                a.attribute("w:abstractNumId").set_value(nextAbs);
                pugi::xml_node m = root.append_copy(num);
                m.attribute("w:numId").set_value(nextNum);
                // The copied list still names the other document's definition; it has to follow
                // the new number.
                m.child("w:abstractNumId").attribute("w:val").set_value(nextAbs);
                numberingChanged = true;
                it = done.emplace(id, std::to_string(nextNum)).first;
            }
            n.attribute("w:val").set_value(it->second.c_str());
        }
    }

    // Owns the formatting that an Insertion points to, from one clearing to the next.
    pugi::xml_document rPrKeep_;
};

WordDocument::WordDocument() : d_(std::make_unique<State>()) {}
WordDocument::~WordDocument() = default;

bool WordDocument::open(const QString& windowsPath) {
    // The new document is built aside and takes the place of the old one at the very end. When
    // reading fails, the document open before stays open with its changes, and just its error text
    // is replaced.
    auto fresh = std::make_unique<State>();
    fresh->path = docxName(windowsPath);
    const QString native = platform::fs::nativePath(fresh->path);
    QString error;
    if (!fresh->package.read(native, &error, fresh->path)) {
        d_->error = error;
        return false;
    }
    const QByteArray xml = fresh->package.part(QString::fromLatin1(kDocumentPart));
    // A body is required here because later methods take it for granted.
    if (xml.isEmpty() || !fresh->doc.load_buffer(xml.constData(), size_t(xml.size()), kParse) ||
        !fresh->doc.document_element().child("w:body")) {
        d_->error = QStringLiteral("Le fichier « %1 » n'est pas un document Word (.docx) lisible.").arg(fresh->path);
        return false;
    }
    fresh->open = true;
    d_ = std::move(fresh);
    return true;
}

bool WordDocument::isOpen() const { return d_->open; }
QString WordDocument::path() const { return d_->path; }
QString WordDocument::error() const { return d_->error; }

// The start mark is enough here, while selectBookmark() also needs the matching end.
bool WordDocument::bookmarkExists(const QString& name) const { return d_->open && d_->findBookmark(name); }

QStringList WordDocument::bookmarkNames() const {
    QStringList out;
    if (!d_->open) return out;
    // Names come in reading order, and a name used twice is listed twice.
    for (pugi::xml_node n = d_->doc.first_child(); n; n = nextInOrder(n))
        if (is(n, "w:bookmarkStart")) out << QString::fromUtf8(n.attribute("w:name").value());
    return out;
}

bool WordDocument::selectBookmark(const QString& name) {
    if (!d_->open) return d_->fail(QStringLiteral("Aucun document n'est ouvert."));
    const pugi::xml_node s = d_->findBookmark(name);
    // Both ends must be found before the selection is changed, so a failed call leaves the
    // previous one in force.
    const pugi::xml_node e = s ? d_->findBookmarkEnd(s) : pugi::xml_node();
    if (!s || !e)
        return d_->fail(
            QStringLiteral("Le signet « %1 » n'existe pas dans le document « %2 ».").arg(name, fileLabel(d_->path)));
    d_->sel = State::Sel::Bookmark;
    d_->start = s;
    d_->end = e;
    return true;
}

bool WordDocument::typeText(const QString& text) {
    if (!d_->open) return d_->fail(QStringLiteral("Aucun document n'est ouvert."));
    Insertion at;
    // clearSelection() has already set the error when it returns false.
    if (!d_->clearSelection(&at)) return false;
    d_->writeText(at, text);
    d_->modified = true;
    return true;
}

// Acts as the Tab key in a table: next cell of the row, then first cell of the next row, then a
// new row. From the last cell of a table of two rows, the selection lands in the first cell of a
// third.
bool WordDocument::moveRightCell() {
    if (!d_->open) return d_->fail(QStringLiteral("Aucun document n'est ouvert."));
    pugi::xml_node tc = d_->currentCell();
    if (!tc)
        return d_->fail(
            QStringLiteral("La sélection n'est pas dans un tableau du document « %1 ».").arg(fileLabel(d_->path)));
    pugi::xml_node next = tc.next_sibling("w:tc");
    if (!next) {
        pugi::xml_node tr = tc.parent();
        pugi::xml_node nextRow = tr.next_sibling("w:tr");
        if (!nextRow) {
            // After the last cell of the table: a new row, shaped as the last one, empty.
            nextRow = tr.parent().insert_copy_after(tr, tr);
            // The copied marks have the names and ids of the originals, so they are taken out of
            // the new row. They are gathered first, because removing a node during the walk would
            // cut its path, and removed before clearCell(), which would otherwise put them back.
            std::vector<pugi::xml_node> marks;
            for (pugi::xml_node n = nextRow.first_child(); n && n != nextAfter(nextRow); n = nextInOrder(n))
                if (is(n, "w:bookmarkStart") || is(n, "w:bookmarkEnd")) marks.push_back(n);
            for (auto& m : marks) m.parent().remove_child(m);
            for (pugi::xml_node c = nextRow.child("w:tc"); c; c = c.next_sibling("w:tc")) d_->clearCell(c);
            d_->modified = true;
        }
        next = nextRow.child("w:tc");
    }
    if (!next)
        return d_->fail(
            QStringLiteral("Le tableau du document « %1 » n'a pas de cellule suivante.").arg(fileLabel(d_->path)));
    d_->sel = State::Sel::Cell;
    d_->cell = next;
    return true;
}

bool WordDocument::pastePicture(const QString& windowsPath, double widthTwips, double heightTwips) {
    if (!d_->open) return d_->fail(QStringLiteral("Aucun document n'est ouvert."));
    QFile f(platform::fs::nativePath(windowsPath));
    if (!f.open(QIODevice::ReadOnly))
        return d_->fail(QStringLiteral("L'image « %1 » est introuvable.").arg(windowsPath));
    QByteArray bytes = f.readAll();
    // Decoding proves that the file is an image and gives its size and resolution. It comes before
    // the selection is cleared, so a bad file costs the document nothing.
    QImage image;
    if (!image.loadFromData(bytes))
        return d_->fail(QStringLiteral("Le fichier « %1 » n'est pas une image lisible.").arg(windowsPath));
    const char* ext = "png";
    const char* type = "image/png";
    // JPEG and PNG files are recognised by their first bytes, not by their names, and are embedded
    // as they are. Other formats the image library can read are turned into PNG.
    if (bytes.startsWith("\xFF\xD8")) {
        ext = "jpeg";
        type = "image/jpeg";
    } else if (!bytes.startsWith("\x89PNG")) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        bytes = buffer.data();
    }
    // The image gives dots per metre, rounded here to a whole number per inch: 11811 gives
    // 299.9994, so 300. An image with no resolution counts as 96.
    const double dpiX = image.dotsPerMeterX() > 0 ? std::round(image.dotsPerMeterX() * 0.0254) : 96;
    const double dpiY = image.dotsPerMeterY() > 0 ? std::round(image.dotsPerMeterY() * 0.0254) : 96;
    // A width or height of zero or less means the image's own, each taken separately: 600 pixels
    // at 300 dots per inch make 2880 twips, two inches.
    if (widthTwips <= 0) widthTwips = image.width() * 1440.0 / dpiX;
    if (heightTwips <= 0) heightTwips = image.height() * 1440.0 / dpiY;
    // The drawing is measured in EMU, 635 to a twip: one inch is 1440 twips, or 914400.
    const long long cx = qRound64(widthTwips * 635), cy = qRound64(heightTwips * 635);

    Insertion at;
    if (!d_->clearSelection(&at)) return false;
    // The counter knows nothing of pictures saved in the file before it was opened, so media names
    // already in the package are passed over: with molvex1.png there, a new PNG becomes
    // molvex2.png.
    int n = ++d_->pictures;
    while (d_->package.has(QStringLiteral("word/media/molvex%1.%2").arg(n).arg(QLatin1String(ext)))) n = ++d_->pictures;
    const QString media = QStringLiteral("media/molvex%1.%2").arg(n).arg(QLatin1String(ext));
    const QString rid = QStringLiteral("rIdMolvex%1").arg(n);
    d_->package.setPart(QStringLiteral("word/") + media, bytes);
    // The drawing does not name the image file; it gives this relation's id, whose target is
    // relative to the word folder.
    pugi::xml_node rel = d_->relations().document_element().append_child("Relationship");
    rel.append_attribute("Id") = rid.toUtf8().constData();
    rel.append_attribute("Type") = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
    rel.append_attribute("Target") = media.toUtf8().constData();
    d_->relsChanged = true;
    d_->ensureContentType(ext, type);
    // The fragment below uses these two prefixes without declaring them, so the root must. The
    // other two it needs are declared inside it.
    pugi::xml_node root = d_->doc.document_element();
    if (!root.attribute("xmlns:wp"))
        root.append_attribute("xmlns:wp") = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
    if (!root.attribute("xmlns:r"))
        root.append_attribute("xmlns:r") = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The size appears twice, for the frame in the line and for the picture itself, and both take
    // the same values. File name and id are filled in by one call, so neither is searched for
    // further markers.
    const QByteArray drawing =
        QStringLiteral(
            "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"%1\" cy=\"%2\"/>"
            "<wp:docPr id=\"%3\" name=\"Image %3\"/>"
            "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
            "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
            "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
            "<pic:nvPicPr><pic:cNvPr id=\"%3\" name=\"%4\"/><pic:cNvPicPr/></pic:nvPicPr>"
            "<pic:blipFill><a:blip r:embed=\"%5\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
            "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
            "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
            "</wp:inline></w:drawing>")
            .arg(cx)
            .arg(cy)
            .arg(5000 + n)
            .arg(media.section(QLatin1Char('/'), 1), rid)
            .toUtf8();
    pugi::xml_node run = d_->newRun(at);
    // The text is parsed straight into the run, after any formatting that newRun() has put there.
    run.append_buffer(drawing.constData(), size_t(drawing.size()));
    d_->modified = true;
    return true;
}

// Replaces the whole paragraph holding the bookmark by the paragraphs and tables of another
// document. Names in `withoutBookmarks` are treated as already taken here, so those bookmarks are
// left behind.
bool WordDocument::insertDocumentAt(const QString& name, const QString& windowsPath,
                                    const QStringList& withoutBookmarks) {
    if (!d_->open) return d_->fail(QStringLiteral("Aucun document n'est ouvert."));
    const pugi::xml_node s = d_->findBookmark(name);
    const pugi::xml_node p = ancestor(s, "w:p");
    // The paragraph must stand directly in the body, as the incoming blocks are placed beside it;
    // a bookmark in a table cell is refused with the same message.
    if (!s || !p || !is(p.parent(), "w:body"))
        return d_->fail(
            QStringLiteral("Le signet « %1 » n'existe pas dans le document « %2 ».").arg(name, fileLabel(d_->path)));
    WordDocument other;
    // Opened as a document of its own and before any change, so an unreadable file leaves this one
    // intact.
    if (!other.open(windowsPath)) return d_->fail(other.error());
    pugi::xml_node body = d_->doc.document_element().child("w:body");
    // Its bookmarks come along under ids of their own, but for those whose name this document already has.
    long nextId = 0;
    QSet<QString> names;
    for (const QString& n : withoutBookmarks) names.insert(n.toLower());
    for (pugi::xml_node n = body.first_child(); n; n = nextInOrder(n)) {
        // Ends are counted along with starts, so the first id given out is above every one in the
        // body.
        if (is(n, "w:bookmarkStart") || is(n, "w:bookmarkEnd"))
            nextId = std::max(nextId, n.attribute("w:id").as_int() + 1L);
        if (is(n, "w:bookmarkStart")) names.insert(QString::fromUtf8(n.attribute("w:name").value()).toLower());
    }
    // Kept across blocks, because a bookmark may start in one paragraph and end in another. With 7
    // as the highest id here, a bookmark whose name is taken maps to -1 and the next new one to 8.
    std::map<std::string, long> ids;  // the other document's id -> ours; -1: dropped
    pugi::xml_document otherLists;
    {
        const QByteArray bytes = other.d_->package.part(QString::fromLatin1(kNumberingPart));
        if (!bytes.isEmpty()) otherLists.load_buffer(bytes.constData(), size_t(bytes.size()), kParse);
    }
    std::map<std::string, std::string> lists;
    for (pugi::xml_node n = other.d_->doc.document_element().child("w:body").first_child(); n; n = n.next_sibling()) {
        // Other children of the body are passed over, among them its closing section settings: the
        // page layout here stays as it is.
        if (!is(n, "w:p") && !is(n, "w:tbl")) continue;
        // Each block goes just before the bookmark's paragraph, which keeps the blocks in their
        // order.
        pugi::xml_node copy = body.insert_copy_before(n, p);
        std::vector<pugi::xml_node> drop;
        for (pugi::xml_node c = copy.first_child(); c && c != nextAfter(copy); c = nextInOrder(c)) {
            if (is(c, "w:bookmarkStart")) {
                const QString name = QString::fromUtf8(c.attribute("w:name").value());
                const long id = names.contains(name.toLower()) ? -1 : nextId++;
                // Recorded at once, so a second bookmark of that name within the incoming document
                // is dropped as well.
                names.insert(name.toLower());
                ids[c.attribute("w:id").value()] = id;
                if (id < 0)
                    drop.push_back(c);
                else
                    c.attribute("w:id").set_value(id);
            } else if (is(c, "w:bookmarkEnd")) {
                const auto it = ids.find(c.attribute("w:id").value());
                // An end whose start was dropped, or was never met in the copied blocks, goes too,
                // so no half of a bookmark is left.
                if (it == ids.end() || it->second < 0)
                    drop.push_back(c);
                else
                    c.attribute("w:id").set_value(it->second);
            } else if (is(c, "w:drawing") || is(c, "w:pict") || is(c, "w:sectPr")) {
                // Pictures point to the other document's relations.
                drop.push_back(c);
            }
        }
        // Removed from last to first because one node of the list may lie inside another, such as
        // a bookmark in a drawing's text. Taking the outer one first would destroy the inner one
        // while the list still points to it.
        for (auto it = drop.rbegin(); it != drop.rend(); ++it) it->parent().remove_child(*it);
        // Done after the removals, so lists used just inside dropped parts are not brought over.
        d_->adoptLists(copy, otherLists.document_element(), lists);
    }
    body.remove_child(p);
    // The selected nodes may have been in the removed paragraph, so the handles are cleared with
    // it.
    d_->sel = State::Sel::Start;
    d_->start = d_->end = d_->cell = pugi::xml_node();
    d_->modified = true;
    return true;
}

QString WordDocument::selectionText() const {
    switch (d_->sel) {
        case State::Sel::Bookmark: return textBetween(d_->start, d_->end);
        // The cell's last node is followed by whatever comes after the cell, which is where the
        // text must stop.
        case State::Sel::Cell: return textBetween(d_->cell.first_child(), nextAfter(d_->cell));
        case State::Sel::Start: return {};
    }
    return {};
}

// A .doc name is saved as .docx, and path() then gives the new name. When writing fails, the path,
// the package and the unsaved state stay as they were.
bool WordDocument::saveAs(const QString& windowsPath) {
    if (!d_->open) return d_->fail(QStringLiteral("Aucun document n'est ouvert."));
    const QString target = docxName(windowsPath);
    QString error;
    DocxPackage p = d_->current();
    if (!p.write(platform::fs::nativePath(target), &error, target)) return d_->fail(error);
    // What was written becomes the base for later saves. The flags can then be lowered, since the
    // package already holds the changed parts.
    d_->package = std::move(p);
    d_->relsChanged = d_->typesChanged = d_->numberingChanged = false;
    d_->path = target;
    d_->modified = false;
    return true;
}

// Prints the document as it stands in memory, unsaved changes included, by way of a temporary
// .docx and its PDF. Neither the user's file nor the unsaved state is touched.
bool WordDocument::printOut(int copies) {
    if (!d_->open) return d_->fail(QStringLiteral("Aucun document n'est ouvert."));
    const QString label = fileLabel(d_->path);
    // Records the failure, shows it and returns false, so each way out after this point tells the
    // user once.
    auto refuse = [&](const QString& why) {
        d_->error = QStringLiteral("Le document « %1 » n'a pas été imprimé : %2").arg(label, why);
        // Where the user finds it to print it later, when it is saved as it stands.
        if (!d_->modified && platform::fs::fileExists(d_->path))
            d_->error += QStringLiteral("\nIl est enregistré sous « %1 ».").arg(d_->path);
        platform::ui::services().msgBox(d_->error, platform::ui::vbExclamation);
        return false;
    };
    // The folder and both files disappear when this function returns, so the work on them has to
    // be over by then.
    QTemporaryDir dir;
    if (!dir.isValid()) return refuse(QStringLiteral("le dossier temporaire n'a pas pu être créé."));
    const QString base = QFileInfo(platform::fs::nativePath(d_->path)).completeBaseName();
    const QString docx = dir.filePath(base + QStringLiteral(".docx"));
    const QString pdf = dir.filePath(base + QStringLiteral(".pdf"));
    QString error;
    if (!d_->current().write(docx, &error)) return refuse(error);
    // The conversion and the hand-over to the printer wait their turn in the program's one queue; the
    // windows keep drawing meanwhile, and say what is printing.
    bool printed = false;
    QString notice;
    {
        // The block ends the busy status before any message box is shown.
        platform::ui::BusyStatus busy(QStringLiteral("Impression de « %1 » en cours…").arg(label));
        platform::ui::waitInBackground([&] {
            runOnDocumentThread([&] {
                // One task for both steps; the printer is not reached when the conversion fails,
                // and `error` then holds the reason from whichever step stopped.
                printed = convertToPdf(docx, pdf, &error) && platform::print::printPdfFile(pdf, copies, &error, &notice);
            });
        });
    }
    if (!printed) return refuse(error);
    // Taken, but by a printer that will not print it yet.
    platform::print::tellHandOverNotice(label, notice);
    return true;
}

// A document saved as it stands is opened from its own file. One with changes, or whose file is
// gone, is shown from a copy; that is not a save, so its path and unsaved state do not change.
bool WordDocument::show() {
    if (!d_->open) return d_->fail(QStringLiteral("Aucun document n'est ouvert."));
    QString native = platform::fs::nativePath(d_->path);
    QString named = d_->path;  // the file the user is told of, as the practice names its files
    if (d_->modified || !QFileInfo::exists(native)) {
        // The word processor opens the file after we return: a copy that outlives this call.
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/molvex-documents");
        QDir().mkpath(folder);
        native = folder + QLatin1Char('/') + QFileInfo(native).completeBaseName() + QStringLiteral(".docx");
        // From here on a message must name the copy, since that is the file being opened.
        named = native;
        QString error;
        if (!d_->current().write(native, &error)) {
            d_->error = error;
            platform::ui::services().msgBox(error, platform::ui::vbExclamation);
            return false;
        }
    }
    QString why;
    if (platform::ui::showFile(native, platform::ui::ShowKind::Document, &why) == platform::ui::ShowOutcome::Shown)
        return true;
    d_->error = QStringLiteral("Impossible d'afficher le document « %1 » : %2.").arg(named, why);
    platform::ui::services().msgBox(d_->error, platform::ui::vbExclamation);
    return false;
}

// Changes not saved are dropped without a question, and the last error with them.
void WordDocument::close() { d_ = std::make_unique<State>(); }

// Holds for the whole program, not for one document; passing an empty converter brings the office
// suite back.
void WordDocument::setPdfConverter(PdfConverter converter) { converterSlot() = std::move(converter); }

QString WordDocument::officeProgram() { return officeSuiteProgram(); }

// Tells that a means of converting is present, not that a conversion will succeed: the suite is
// looked for but not started.
bool WordDocument::canConvertToPdf() { return bool(converterSlot()) || !officeSuiteProgram().isEmpty(); }

// Waits for the document thread, which is what lets the task write to the caller's variables.
// printOut() calls it from a task already on that thread.
bool WordDocument::convertToPdf(const QString& nativeDocx, const QString& nativePdf, QString* error) {
    bool converted = false;
    runOnDocumentThread([&] {
        // A copy is used, so the converter in use lives through the call even if another is set
        // meanwhile.
        const PdfConverter converter = converterSlot();
        converted = converter ? converter(nativeDocx, nativePdf, error)
                              : convertWithOfficeSuite(nativeDocx, nativePdf, error);
    });
    return converted;
}

}  // namespace platform::word
