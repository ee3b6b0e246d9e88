/*
 * Exercises an XML document type through its public calls: parsing, XPath selection, edits, copies
 * between documents, saving and failed loads. The tests start from one small card reply, parsed
 * afresh by a helper so that an edit in one test cannot reach another. Those that touch files
 * first create a temporary root, under which a Windows-style path such as C:\Xml\CV.xml becomes a
 * native file that the test can also open directly.
 */
#include "platform/xml/XmlDocument.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QFile>
#include <functional>

using platform::xml::Encoding;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Both StBenefZone blocks carry the same NomPatro, and only the second has a StDroitAMC, so
// position and predicate can each be tested. The blanks inside Libelle are there for the trimming
// check.
const char* kReply =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
    "<Reponse><Code>0</Code><Libelle>  Lecture effectuée </Libelle>"
    "<CarteVitale><NumImmat>185057512345678</NumImmat>"
    "<StBenefZone><NomPatro>DUPONT</NomPatro><Prenom>Jean</Prenom></StBenefZone>"
    "<StBenefZone><NomPatro>DUPONT</NomPatro><Prenom>Léa</Prenom><StDroitAMC><DateFin>20271231</DateFin></StDroitAMC></"
    "StBenefZone>"
    "</CarteVitale></Reponse>";

XmlDocument reply() {
    XmlDocument d;
    // The é is the only character here outside ASCII, so replacing it alone makes the bytes agree
    // with the declared encoding; another accented letter added to the text would need its own
    // replacement. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(d.loadBytes(QByteArray(kReply).replace("é", "\xE9")));  // the bytes as ISO-8859-1
    return d;
}

}  // namespace

TEST(XmlDocument, SelectionAndTextFollowTheSystemsSemantics) {
    const XmlDocument d = reply();
    struct Case {
        const char* xpath;
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"//Code", "0", true},
        {"//Libelle", "Lecture effectuée", true},  // trimmed, decoded from ISO-8859-1
        {"//Prenom", "Jean", true},                // the first in document order
        {"//StBenefZone[2]/Prenom", "Léa", true},
        {"//StBenefZone[StDroitAMC]/StDroitAMC/DateFin", "20271231", true},
        {"//StBenefZone[1]", "DUPONTJean", true},  // an element's text is all its descendants'
        {"//Absent", "", false},
        {"//[bad", "", false},  // an expression that does not compile finds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xpath);
        const XmlNode n = d.selectSingleNode(QString::fromUtf8(c.xpath));
        // A missing node and an empty element both give an empty text, so only isNull tells them
        // apart.
        EXPECT_EQ(!n.isNull(), c.found);
        EXPECT_EQ(n.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(d.textOf(QString::fromUtf8(c.xpath)), QString::fromUtf8(c.text));
    }
    // The last expression evaluated is the malformed one that ends the table, so this reads the
    // error it left. Keep that case last.
    EXPECT_FALSE(XmlDocument::lastXPathError().isEmpty());
    EXPECT_EQ(d.selectNodes(QStringLiteral("//StBenefZone")).size(), 2);
}

TEST(XmlDocument, SettingTextReplacesTheContentAndANullNodeChangesNothing) {
    XmlDocument d = reply();
    // The first block holds two child elements, NomPatro and Prenom; setting its text removes
    // both, which the count of zero below confirms.
    EXPECT_TRUE(d.setTextOf(QStringLiteral("//StBenefZone[1]"), QStringLiteral("vide")));
    EXPECT_EQ(d.selectNodes(QStringLiteral("//StBenefZone[1]/*")).size(), 0);
    EXPECT_EQ(d.textOf(QStringLiteral("//StBenefZone[1]")), QStringLiteral("vide"));
    EXPECT_FALSE(d.setTextOf(QStringLiteral("//Absent"), QStringLiteral("x")));
    XmlNode none;
    EXPECT_FALSE(none.setText(QStringLiteral("x")));
    EXPECT_TRUE(none.selectSingleNode(QStringLiteral("//Code")).isNull());
    EXPECT_TRUE(none.selectNodes(QStringLiteral("*")).isEmpty());
    EXPECT_EQ(none.xml(), QString());
}

TEST(XmlDocument, NodesCopyAcrossDocumentsAndClonesAreIndependent) {
    const XmlDocument card = reply();
    XmlDocument request;
    ASSERT_TRUE(request.loadXml(QStringLiteral("<Requete><StVitale/></Requete>")));
    XmlNode target = request.selectSingleNode(QStringLiteral("//StVitale"));
    // The source node belongs to a document that is const here. Finding Prenom below StVitale
    // afterwards shows that the whole subtree came over, not just the top element.
    target.appendCopy(card.selectSingleNode(QStringLiteral("//StBenefZone[2]")));
    target.appendCopy(card.selectSingleNode(QStringLiteral("//NumImmat")));
    EXPECT_EQ(request.textOf(QStringLiteral("//StVitale/StBenefZone/Prenom")), QStringLiteral("Léa"));
    EXPECT_EQ(target.children().size(), 2);
    XmlDocument copy = request.clone();
    copy.setTextOf(QStringLiteral("//NumImmat"), QStringLiteral("1"));
    EXPECT_EQ(request.textOf(QStringLiteral("//NumImmat")), QStringLiteral("185057512345678"));
    // The card still has the block that was appended elsewhere, so it was copied and not moved. A
    // node's xml starts at its own tag, with no declaration before it.
    EXPECT_TRUE(card.selectSingleNode(QStringLiteral("//StBenefZone[2]/StDroitAMC"))
                    .xml()
                    .startsWith(QStringLiteral("<StDroitAMC>")));
}

TEST(XmlDocument, SavesInTheEncodingItDeclares) {
    testsupport::TempRoot root;
    XmlDocument d = reply();
    ASSERT_TRUE(d.save(QStringLiteral("C:\\Xml\\CV.xml")));
    QFile f(root.native(QStringLiteral("c/Xml/CV.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // The literal is cut after E9 because a hexadecimal escape takes in every hex digit that
    // follows: written in one piece, the "a" of Léa would be read as part of the escape.
    EXPECT_TRUE(
        bytes.contains("L\xE9"
                       "a"));  // é as one ISO-8859-1 byte
    XmlDocument back;
    ASSERT_TRUE(back.load(QStringLiteral("C:\\xml\\cv.XML")));  // names are case-blind
    EXPECT_EQ(back.textOf(QStringLiteral("//StBenefZone[2]/Prenom")), QStringLiteral("Léa"));

    // Without a declaration: UTF-8, and the declaration says so.
    XmlDocument plain;
    ASSERT_TRUE(plain.loadXml(QStringLiteral("<A>é €</A>")));
    EXPECT_TRUE(plain.toBytes(Encoding::Utf8).contains("encoding=\"UTF-8\""));
    EXPECT_TRUE(plain.toBytes(Encoding::Utf8).contains("é €"));
    // ISO-8859-1 cannot hold the euro sign.
    const QByteArray latin = plain.toBytes(Encoding::Latin1);
    // The encoding passed to toBytes decides the declaration, whatever the text was loaded with.
    EXPECT_TRUE(latin.contains("encoding=\"ISO-8859-1\""));
    // The euro sign becomes a question mark and the é stays one byte. The space ends the escape,
    // so this literal needs no cut.
    EXPECT_TRUE(latin.contains("\xE9 ?"));
}

TEST(XmlDocument, UnreadableInputLeavesAnEmptyDocumentAndSaysWhy) {
    testsupport::TempRoot root;
    XmlDocument d = reply();
    struct Case {
        const char* name;
        std::function<bool(XmlDocument&)> load;
    };
    const Case cases[] = {
        {"truncated", [](XmlDocument& x) { return x.loadBytes("<Reponse><Code>0</Code"); }},
        {"not xml", [](XmlDocument& x) { return x.loadXml(QStringLiteral("Problème")); }},
        {"empty", [](XmlDocument& x) { return x.loadBytes(QByteArray(10, ' ')); }},
        {"missing file", [](XmlDocument& x) { return x.load(QStringLiteral("C:\\Xml\\absent.xml")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled again before each load, so that finding it empty afterwards proves the failed
        // load dropped the earlier content instead of keeping it.
        d = reply();
        EXPECT_FALSE(c.load(d));
        EXPECT_TRUE(d.isEmpty());
        EXPECT_FALSE(d.parseError().isEmpty());
        EXPECT_EQ(d.textOf(QStringLiteral("//Code")), QString());
        // An empty document refuses to be saved.
        EXPECT_FALSE(d.save(QStringLiteral("C:\\Xml\\vide.xml")));
    }
}
