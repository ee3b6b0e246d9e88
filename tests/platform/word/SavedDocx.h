#pragma once
// Reads a saved .docx on its own (libzip and pugixml, not the layer under test): its parts, the text
// of a bookmark, the cells of a table.
#include <zip.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <map>
#include <pugixml.hpp>
#include <vector>

class SavedDocx {
public:
    explicit SavedDocx(const QString& nativePath) {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(nativePath).constData(), ZIP_RDONLY, &err);
        if (!z) return;
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(z, zip_uint64_t(i), 0, &st);
            QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
            zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
            parts[QString::fromUtf8(st.name)] = bytes;
        }
        zip_discard(z);
        const QByteArray& xml = parts[QStringLiteral("word/document.xml")];
        ok = doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
    }

    bool ok = false;
    std::map<QString, QByteArray> parts;
    pugi::xml_document doc;

    int bookmarkCount(const QString& name) const {
        return int(doc.select_nodes(("//w:bookmarkStart[@w:name='" + name.toStdString() + "']").c_str()).size());
    }
    // The text from a bookmark's start to its end.
    QString bookmarkText(const QString& name) const {
        const pugi::xml_node s =
            doc.select_node(("//w:bookmarkStart[@w:name='" + name.toStdString() + "']").c_str()).node();
        if (!s) return QStringLiteral("<absent>");
        const std::string id = s.attribute("w:id").value();
        QString out;
        for (pugi::xml_node n = next(s); n; n = next(n)) {
            if (std::string(n.name()) == "w:bookmarkEnd" && id == n.attribute("w:id").value()) return out;
            if (std::string(n.name()) == "w:t") out += QString::fromUtf8(n.text().get());
            if (std::string(n.name()) == "w:tab") out += QLatin1Char('\t');
            if (std::string(n.name()) == "w:br") out += QLatin1Char('\n');
        }
        return QStringLiteral("<sans fin>");
    }
    // The run properties of the first run inside a bookmark.
    pugi::xml_node firstRunIn(const QString& name) const {
        const pugi::xml_node s =
            doc.select_node(("//w:bookmarkStart[@w:name='" + name.toStdString() + "']").c_str()).node();
        for (pugi::xml_node n = next(s); n && std::string(n.name()) != "w:bookmarkEnd"; n = next(n))
            if (std::string(n.name()) == "w:r") return n;
        return {};
    }
    // The cells' texts of the table `index` (from 0), row by row.
    std::vector<QStringList> table(int index) const {
        std::vector<QStringList> rows;
        const auto tables = doc.select_nodes("//w:tbl");
        if (index >= int(tables.size())) return rows;
        for (pugi::xml_node tr : tables[size_t(index)].node().children("w:tr")) {
            QStringList cells;
            for (pugi::xml_node tc : tr.children("w:tc")) {
                QString text;
                for (auto t : tc.select_nodes(".//w:t")) text += QString::fromUtf8(t.node().text().get());
                cells << text;
            }
            rows.push_back(cells);
        }
        return rows;
    }

    // The paragraphs that show `label` before their text (a list whose only level is that label): a
    // letterhead's ", le " before the date should stand once, not again on a row added under it.
    int labelledParagraphs(const QString& label) const {
        const auto it = parts.find(QStringLiteral("word/numbering.xml"));
        if (it == parts.end()) return 0;
        pugi::xml_document numbering;
        numbering.load_buffer(it->second.constData(), size_t(it->second.size()));
        std::vector<std::string> abstracts, nums;
        for (pugi::xml_node a : numbering.document_element().children("w:abstractNum"))
            if (QString::fromUtf8(a.child("w:lvl").child("w:lvlText").attribute("w:val").value()) == label)
                abstracts.push_back(a.attribute("w:abstractNumId").value());
        for (pugi::xml_node n : numbering.document_element().children("w:num"))
            for (const std::string& a : abstracts)
                if (a == n.child("w:abstractNumId").attribute("w:val").value()) nums.push_back(n.attribute("w:numId").value());
        int count = 0;
        for (auto p : doc.select_nodes("//w:p/w:pPr/w:numPr/w:numId"))
            for (const std::string& n : nums)
                if (n == p.node().attribute("w:val").value()) ++count;
        return count;
    }

    // Takes a bookmark out of a .docx file, its text kept, as an edit in the word processor loses one.
    static bool removeBookmark(const QString& nativePath, const QString& name) {
        SavedDocx d(nativePath);
        if (!d.ok) return false;
        const pugi::xml_node s =
            d.doc.select_node(("//w:bookmarkStart[@w:name='" + name.toStdString() + "']").c_str()).node();
        if (!s) return false;
        const std::string id = s.attribute("w:id").value();
        for (pugi::xml_node n = next(s); n; n = next(n))
            if (std::string(n.name()) == "w:bookmarkEnd" && id == n.attribute("w:id").value()) {
                n.parent().remove_child(n);
                break;
            }
        s.parent().remove_child(s);
        return d.write(nativePath);
    }

    // Adds a second bookmark of a name the document holds, around a paragraph of its own at the end of the
    // body, as a paste from another letter brings one in.
    static bool addBookmarkAgain(const QString& nativePath, const QString& name) {
        SavedDocx d(nativePath);
        if (!d.ok || d.bookmarkCount(name) == 0) return false;
        pugi::xml_node body = d.doc.select_node("//w:body").node();
        pugi::xml_node p = body.last_child() && std::string(body.last_child().name()) == "w:sectPr"
                               ? body.insert_child_before("w:p", body.last_child())
                               : body.append_child("w:p");
        pugi::xml_node start = p.append_child("w:bookmarkStart");
        start.append_attribute("w:id") = "90417";
        start.append_attribute("w:name") = name.toStdString().c_str();
        p.append_child("w:r").append_child("w:t").text() = "copie";
        p.append_child("w:bookmarkEnd").append_attribute("w:id") = "90417";
        return d.write(nativePath);
    }

private:
    // Writes the document part back into the file.
    bool write(const QString& nativePath) const {
        struct Writer : pugi::xml_writer {
            QByteArray out;
            void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
        } w;
        doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(nativePath).constData(), 0, &err);
        if (!z) return false;
        zip_source_t* src = zip_source_buffer(z, w.out.constData(), zip_uint64_t(w.out.size()), 0);
        if (!src || zip_file_add(z, "word/document.xml", src, ZIP_FL_OVERWRITE) < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            return false;
        }
        return zip_close(z) == 0;
    }

    static pugi::xml_node next(pugi::xml_node n) {
        if (n.first_child()) return n.first_child();
        while (n && !n.next_sibling()) n = n.parent();
        return n ? n.next_sibling() : pugi::xml_node();
    }
};
