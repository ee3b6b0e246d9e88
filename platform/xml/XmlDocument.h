#pragma once
// XML documents with the semantics the practice code relies on (the claims requests and replies, the
// card images): load a file or a text, select the first node matching an XPath expression or every
// node matching it, read and write a node's text, copy a node from another document, save.
//
// - `text()` of an element is the text of all its descendants joined, trimmed of surrounding white
//   space; `setText()` replaces everything inside the element by that one text.
// - A node that was not found is a null XmlNode: its text is empty, setting its text does nothing and
//   returns false, selecting under it finds nothing. Callers test isNull() where the absence matters.
// - An XPath expression that does not compile finds nothing (and is reported by lastXPathError()).
// - Saving writes the XML declaration with the encoding that the bytes really have: the encoding the
//   document declared when it was loaded (ISO-8859-1 or UTF-8), UTF-8 for a document without one.
//   toBytes() gives the document in a chosen encoding with a matching declaration (the claims library
//   takes ISO-8859-1 text). Characters that ISO-8859-1 cannot hold become "?".
// - Paths are Windows path texts (platform::fs). Load failures leave an empty document and say why in
//   parseError(); they never throw.
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace platform::xml {

enum class Encoding { Utf8, Latin1 };

class XmlDocument;

class XmlNode {
public:
    XmlNode() = default;
    bool isNull() const;
    explicit operator bool() const { return !isNull(); }

    QString name() const;
    QString text() const;
    bool setText(const QString& text);
    // The node and what it holds as XML text (MSXML's `xml` of a node).
    QString xml() const;
    QString attribute(const QString& name) const;
    bool setAttribute(const QString& name, const QString& value);

    XmlNode selectSingleNode(const QString& xpath) const;
    QList<XmlNode> selectNodes(const QString& xpath) const;
    // Children elements (in document order) and the first child element of that name.
    QList<XmlNode> children() const;
    XmlNode child(const QString& name) const;
    XmlNode parent() const;

    // Appends a deep copy of `node` (of this or another document) as the last child; returns the copy.
    XmlNode appendCopy(const XmlNode& node);
    // Appends a new element, with a text when given; returns it.
    XmlNode appendElement(const QString& name, const QString& text = QString());
    // Removes this node from its document; the handle becomes null.
    bool remove();

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<pugi::xml_document> doc, void* node) : doc_(std::move(doc)), node_(node) {}
    pugi::xml_node pugi() const;
    std::shared_ptr<pugi::xml_document> doc_;  // keeps the document alive while a node is held
    void* node_ = nullptr;                     // pugi::xml_node_struct*
};

class XmlDocument {
public:
    XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    // Loads a file (Windows path text) or bytes (their declaration or byte-order mark says the
    // encoding; none means UTF-8) or a text. Returns false, leaving the document empty, on failure.
    bool load(const QString& windowsPath);
    bool loadBytes(const QByteArray& bytes);
    bool loadXml(const QString& text);
    QString parseError() const { return error_; }
    bool isEmpty() const;
    void clear();

    // A deep copy (requests are built on a fresh copy of a template).
    XmlDocument clone() const;

    XmlNode documentElement() const;
    XmlNode selectSingleNode(const QString& xpath) const;
    QList<XmlNode> selectNodes(const QString& xpath) const;
    // The text of the first node matching `xpath`; empty when none.
    QString textOf(const QString& xpath) const;
    // Sets the text of the first node matching `xpath`; false when none matches.
    bool setTextOf(const QString& xpath, const QString& text);

    // The whole document as a text, declaration included.
    QString xml() const;
    // The document's bytes in that encoding, with a declaration naming it.
    QByteArray toBytes(Encoding encoding) const;
    Encoding declaredEncoding() const { return encoding_; }
    // Saves in the declared encoding (see above), replacing the file; false when it cannot be written.
    bool save(const QString& windowsPath) const;

    static QString lastXPathError();

private:
    bool parse(const QByteArray& bytes, bool utf8Text);
    std::shared_ptr<pugi::xml_document> doc_;
    Encoding encoding_ = Encoding::Utf8;
    QString error_;
};

}  // namespace platform::xml
