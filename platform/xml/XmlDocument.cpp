/*
 * Reads, queries, edits and writes XML trees held by pugixml, with QString at the interface and
 * UTF-8 inside. A document owns its tree through a shared pointer, and the nodes it hands out
 * carry that pointer with a raw pugixml node, so a node keeps its tree alive after the document
 * has loaded something else. Loads from a file, bytes or text end in one parse step, which also
 * records the encoding that a later save uses. XPath queries from documents and nodes go through
 * one helper, which turns pugixml's exceptions into an empty result and a per-thread message.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/fs/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <pugixml.hpp>
#include <sstream>

namespace platform::xml {

namespace {

// Holds the message of the last XPath query run on this thread. A query on a null node returns
// before reaching select, so it leaves an earlier message in place.
thread_local QString g_xpathError;

QString fromPugi(const char* s) { return QString::fromUtf8(s ? s : ""); }
QByteArray toPugi(const QString& s) { return s.toUtf8(); }

// Gathers pugixml's output, which arrives in several chunks, into one byte array.
struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
};

// Walks the subtree depth first and joins text and CDATA in document order, passing over comments
// and processing instructions: <a>x<b>y</b>z</a> gives "xyz".
void collectText(const pugi::xml_node& n, QString& out) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += fromPugi(c.value());
        else if (c.type() == pugi::node_element)
            collectText(c, out);
    }
}

// An empty set means no match or an incorrect expression; only g_xpathError tells them apart,
// which is why it is cleared before each run.
pugi::xpath_node_set select(const pugi::xml_node& from, const QString& xpath) {
    g_xpathError.clear();
    if (!from) return {};
    try {
        const QByteArray q = toPugi(xpath);
        return from.select_nodes(q.constData());
    } catch (const pugi::xpath_exception& e) {
        g_xpathError = QStringLiteral("Expression XPath incorrecte « %1 » : %2").arg(xpath, fromPugi(e.what()));
        return {};
    }
}

// Compares without case or outer spaces, so " ISO-8859-1 " gives Latin1. Any other name, and the
// empty one of a declaration without an encoding, gives Utf8.
Encoding encodingNamed(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("iso-8859-1") || n == QLatin1String("latin1") || n == QLatin1String("latin-1") ||
        n == QLatin1String("iso8859-1") || n == QLatin1String("windows-1252"))
        return Encoding::Latin1;
    return Encoding::Utf8;
}

}  // namespace

// ---- XmlNode ----

pugi::xml_node XmlNode::pugi() const { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node_)); }
bool XmlNode::isNull() const { return node_ == nullptr; }
QString XmlNode::name() const { return fromPugi(pugi().name()); }

QString XmlNode::text() const {
    if (isNull()) return {};
    const pugi::xml_node n = pugi();
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) return fromPugi(n.value()).trimmed();
    QString out;
    collectText(n, out);
    return out.trimmed();
}

// On an element the new text replaces the whole content, child elements included, while attributes
// stay. Handles to the removed children must not be used afterwards. Empty text leaves the element
// without children, and a node that is neither element, text nor CDATA is refused.
bool XmlNode::setText(const QString& text) {
    if (isNull()) return false;
    pugi::xml_node n = pugi();
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) return n.set_value(toPugi(text).constData());
    if (n.type() != pugi::node_element) return false;
    while (n.first_child()) n.remove_child(n.first_child());
    if (!text.isEmpty()) n.append_child(pugi::node_pcdata).set_value(toPugi(text).constData());
    return true;
}

QString XmlNode::xml() const {
    if (isNull()) return {};
    ByteWriter w;
    // Raw format adds no indentation or line breaks to the node's markup.
    pugi().print(w, "", pugi::format_raw, pugi::encoding_utf8);
    return QString::fromUtf8(w.out);
}

// A missing attribute and an empty one both come back as empty text.
QString XmlNode::attribute(const QString& name) const {
    return isNull() ? QString() : fromPugi(pugi().attribute(toPugi(name).constData()).value());
}

bool XmlNode::setAttribute(const QString& name, const QString& value) {
    if (isNull() || pugi().type() != pugi::node_element) return false;
    pugi::xml_node n = pugi();
    const QByteArray key = toPugi(name);
    pugi::xml_attribute a = n.attribute(key.constData());
    // A missing attribute is created, so the call serves for both adding and changing.
    if (!a) a = n.append_attribute(key.constData());
    return a.set_value(toPugi(value).constData());
}

// An XPath result can also be an attribute, for which node() is empty. Such results are skipped,
// so "@id" gives a null node; use attribute() to read a value.
XmlNode XmlNode::selectSingleNode(const QString& xpath) const {
    if (isNull()) return {};
    const auto set = select(pugi(), xpath);
    for (const auto& x : set)
        if (x.node()) return XmlNode(doc_, x.node().internal_object());
    return {};
}

QList<XmlNode> XmlNode::selectNodes(const QString& xpath) const {
    QList<XmlNode> out;
    if (isNull()) return out;
    const auto set = select(pugi(), xpath);
    for (const auto& x : set)
        if (x.node()) out << XmlNode(doc_, x.node().internal_object());
    return out;
}

QList<XmlNode> XmlNode::children() const {
    QList<XmlNode> out;
    if (isNull()) return out;
    for (pugi::xml_node c = pugi().first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) out << XmlNode(doc_, c.internal_object());
    return out;
}

XmlNode XmlNode::child(const QString& name) const {
    if (isNull()) return {};
    const pugi::xml_node c = pugi().child(toPugi(name).constData());
    return c ? XmlNode(doc_, c.internal_object()) : XmlNode();
}

// The root element's parent is the document node, not an element, so going up from the root gives
// a null node and ends an upward loop.
XmlNode XmlNode::parent() const {
    if (isNull()) return {};
    const pugi::xml_node p = pugi().parent();
    return p && p.type() == pugi::node_element ? XmlNode(doc_, p.internal_object()) : XmlNode();
}

// Copies the whole subtree, so the source may belong to another document and stays unchanged. The
// returned node belongs to this node's tree.
XmlNode XmlNode::appendCopy(const XmlNode& node) {
    if (isNull() || node.isNull()) return {};
    const pugi::xml_node c = pugi().append_copy(node.pugi());
    return c ? XmlNode(doc_, c.internal_object()) : XmlNode();
}

XmlNode XmlNode::appendElement(const QString& name, const QString& text) {
    if (isNull()) return {};
    pugi::xml_node c = pugi().append_child(toPugi(name).constData());
    if (!c) return {};
    XmlNode made(doc_, c.internal_object());
    if (!text.isEmpty()) made.setText(text);
    return made;
}

// This handle becomes null whatever the result. Other handles to the same node or to its
// descendants still point at freed nodes and must not be used.
bool XmlNode::remove() {
    if (isNull()) return false;
    pugi::xml_node n = pugi();
    const bool done = n.parent().remove_child(n);
    node_ = nullptr;
    doc_.reset();
    return done;
}

// ---- XmlDocument ----

XmlDocument::XmlDocument() : doc_(std::make_shared<pugi::xml_document>()) {}
// Moving takes the tree pointer away: the moved-from document has no tree until it is loaded,
// cleared or assigned again.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

QString XmlDocument::lastXPathError() { return g_xpathError; }

// Parses bytes into a fresh document: nodes handed out earlier keep the old one alive and unchanged.
bool XmlDocument::parse(const QByteArray& bytes, bool utf8Text) {
    doc_ = std::make_shared<pugi::xml_document>();
    encoding_ = Encoding::Utf8;
    error_.clear();
    // pugixml drops the declaration by default; parse_declaration keeps it so that its encoding
    // can be read below. With encoding_auto, pugixml works out the encoding from the bytes
    // themselves.
    const pugi::xml_parse_result r =
        doc_->load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_declaration,
                          utf8Text ? pugi::encoding_utf8 : pugi::encoding_auto);
    // pugixml can leave a partly built tree after an error, so it is reset and the document then
    // counts as empty. Its encoding stays Utf8.
    if (!r || !doc_->document_element()) {
        error_ = r ? QStringLiteral("Document XML vide.")
                   : QStringLiteral("Document XML illisible : %1 (position %2).")
                         .arg(fromPugi(r.description()))
                         .arg(r.offset);
        doc_->reset();
        return false;
    }
    const pugi::xml_node decl = doc_->first_child();
    if (decl.type() == pugi::node_declaration) encoding_ = encodingNamed(fromPugi(decl.attribute("encoding").value()));
    return true;
}

bool XmlDocument::loadBytes(const QByteArray& bytes) { return parse(bytes, false); }

// The text is already decoded: its UTF-8 bytes are parsed whatever its declaration says.
bool XmlDocument::loadXml(const QString& text) { return parse(text.toUtf8(), true); }

bool XmlDocument::load(const QString& windowsPath) {
    QFile f(platform::fs::nativePath(windowsPath));
    if (!f.open(QIODevice::ReadOnly)) {
        // Clearing comes first because it also wipes error_. The previous content is gone after a
        // failed load.
        clear();
        error_ = QStringLiteral("Fichier « %1 » introuvable ou illisible.").arg(windowsPath);
        return false;
    }
    return loadBytes(f.readAll());
}

bool XmlDocument::isEmpty() const { return !doc_->document_element(); }

void XmlDocument::clear() {
    doc_ = std::make_shared<pugi::xml_document>();
    encoding_ = Encoding::Utf8;
    error_.clear();
}

// A deep copy with the same save encoding: edits on either side don't reach the other. The error
// text is not copied.
XmlDocument XmlDocument::clone() const {
    XmlDocument copy;
    copy.doc_->reset(*doc_);
    copy.encoding_ = encoding_;
    return copy;
}

XmlNode XmlDocument::documentElement() const {
    const pugi::xml_node e = doc_->document_element();
    return e ? XmlNode(doc_, e.internal_object()) : XmlNode();
}

// The search starts at the document node above the root element, so a relative path must begin
// with the root's name: "a/b" finds b under root a.
XmlNode XmlDocument::selectSingleNode(const QString& xpath) const {
    return XmlNode(doc_, doc_->internal_object()).selectSingleNode(xpath);
}

QList<XmlNode> XmlDocument::selectNodes(const QString& xpath) const {
    return XmlNode(doc_, doc_->internal_object()).selectNodes(xpath);
}

QString XmlDocument::textOf(const QString& xpath) const { return selectSingleNode(xpath).text(); }

// When nothing matches, the null node makes setText return false; no element is created.
bool XmlDocument::setTextOf(const QString& xpath, const QString& text) {
    XmlNode n = selectSingleNode(xpath);
    return n.setText(text);
}

// Although const, this adds or updates the declaration in the shared tree. It is set on each call,
// so after xml() has written "UTF-8" there, saving a Latin1 document puts "ISO-8859-1" back.
QByteArray XmlDocument::toBytes(Encoding encoding) const {
    if (isEmpty()) return {};
    // The declaration names the encoding of the bytes written.
    pugi::xml_node decl = doc_->first_child();
    if (decl.type() != pugi::node_declaration) {
        decl = doc_->prepend_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
    }
    pugi::xml_attribute enc = decl.attribute("encoding");
    if (!enc) enc = decl.append_attribute("encoding");
    enc.set_value(encoding == Encoding::Latin1 ? "ISO-8859-1" : "UTF-8");
    ByteWriter w;
    doc_->save(w, "  ", pugi::format_default,
               encoding == Encoding::Latin1 ? pugi::encoding_latin1 : pugi::encoding_utf8);
    return w.out;
}

QString XmlDocument::xml() const {
    if (isEmpty()) return {};
    return QString::fromUtf8(toBytes(Encoding::Utf8));
}

bool XmlDocument::save(const QString& windowsPath) const {
    if (isEmpty()) return false;
    const QString native = platform::fs::nativePath(windowsPath);
    QDir().mkpath(QFileInfo(native).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves the existing file as it was. An earlier write error makes commit return false, which
    // is why write's own result isn't tested.
    QSaveFile f(native);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(toBytes(encoding_));
    return f.commit();
}

}  // namespace platform::xml
