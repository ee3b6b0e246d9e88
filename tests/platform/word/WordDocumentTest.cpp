/*
 * Drives WordDocument the way a caller does, opening a template, selecting a bookmark, typing or
 * pasting, then saving, printing or showing, and checks the outcome mostly by rereading the
 * written file with SavedDocx. The fixture builds the template anew in a temporary folder and
 * installs scripted services, so message boxes and program starts can be expected and inspected.
 * Conversion to PDF and printing pass through process-wide hooks that a test fills and TearDown
 * empties. Text and pictures go to the current selection, so a selection comes first. Paths have
 * two forms: "C:\..." names for the document calls, native ones for looking at the disk.
 */
#include "platform/print/PrintCommand.h"
#include "platform/print/Sinks.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/ScriptedServices.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/DocxPackage.h"
#include "platform/word/OfficeService.h"
#include "platform/word/WordDocument.h"
#include "schema/DeliveredFiles.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/support/SuiviBoucle.h"
#include "tests/support/TempRoot.h"

#include <set>
#include <gtest/gtest.h>
#include <QDir>
#include <QLabel>
#include <QThread>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <thread>

using namespace platform::word;

namespace {

// Named .doc although the fixture writes Modele.docx: open() has to apply the docxName mapping to
// find it, so the tests that open this name exercise the mapping too.
const QString kTemplate = QStringLiteral("C:\\Molvex\\Fichiers\\Modele.doc");

// The smallest window the form registry can create; the print test needs a shown window in which
// the activity line can appear.
class FenetreEssai : public platform::ui::Form {
public:
    FenetreEssai() : Form(QStringLiteral("FenetreEssai"), QStringLiteral("Fenêtre"), 6000, 4000) {}
};

// GoogleTest builds a new fixture object for each test, so no test sees the files, typed text or
// recorded message boxes of another. The hooks reset in TearDown are not part of the object and
// would outlive it.
class WordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ADD_FAILURE marks the running test failed without ending it, so a complaint from the
        // scripted services does not cut short the clean-up that follows.
        services_.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        platform::ui::setServices(&services_);
        DocxBuilder b;
        // The pieces give text, then bookmark name, then bold. "Nom" is the bold one, which lets a
        // test prove that replaced text keeps its formatting.
        b.paragraph({{QStringLiteral("Patient : ")},
                     {QStringLiteral("xxxx"), QStringLiteral("Nom"), true},
                     {QStringLiteral(" ")},
                     {QStringLiteral("yyyy"), QStringLiteral("Prenom")}});
        // A bookmark around no text at all: filling it has no existing run to replace, unlike
        // "Nom" and "Prenom".
        b.paragraph({{QStringLiteral("Ici : ")}, {QString(), QStringLiteral("Vide")}});
        // One header row and one blank row, with "Début" in the blank row's first cell. Tests that
        // count rows or read table(0)[1][0] depend on this shape.
        b.table({2000, 3000, 2000}, {QStringLiteral("Date"), QStringLiteral("Acte"), QStringLiteral("Montant")}, 1,
                QStringLiteral("Début"));
        b.paragraph({{QString(), QStringLiteral("Photo")}});
        QString error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // missing template. TearDown still runs.
        ASSERT_TRUE(b.save(docxName(kTemplate), &error)) << error.toStdString();
    }
    void TearDown() override {
        // Checks the scripted expectations while the services are still installed; the global
        // pointer is cleared next, before services_ is destroyed with the fixture.
        services_.verify();
        platform::ui::setServices(nullptr);
        // Several tests install lambdas that capture their own local variables by reference. Left
        // in place, these hooks would refer to dead variables when a later test prints.
        WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        platform::print::setPrintCommandRunner({});
    }
    // Turns a path such as "c/Molvex/Word/Vue.docx" into the real file under the temporary root,
    // the same file the code knows as "C:\Molvex\Word\Vue.docx".
    QString native(const QString& rel) const { return root_.native(rel); }

    // Declared before services_, so it is built first and destroyed last: the folder outlasts the
    // services.
    testsupport::TempRoot root_;
    platform::ui::ScriptedServices services_;
};

}  // namespace

TEST(DocxName, DocNamesAreTheirDocxFiles) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Only a name ending in .doc gains an "x", whatever its case, and the rest is kept as typed:
    // "recufse.DOC" gives "recufse.DOCx", not "recufse.docx". A .docx name, another extension and
    // an empty name come back unchanged.
    const Case cases[] = {{"C:\\Molvex\\Fichiers\\FichePatient.doc", "C:\\Molvex\\Fichiers\\FichePatient.docx"},
                          {"recufse.DOC", "recufse.DOCx"},
                          {"Quest.docx", "Quest.docx"},
                          {"modele.dot", "modele.dot"},
                          {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(docxName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(WordTest, TypedTextReplacesBookmarksWhichKeepTheirFormattingAndStay) {
    WordDocument doc;
    ASSERT_TRUE(doc.open(kTemplate)) << doc.error().toStdString();
    EXPECT_TRUE(doc.bookmarkExists(QStringLiteral("nom")));  // bookmark names are case-blind
    EXPECT_FALSE(doc.bookmarkExists(QStringLiteral("Absent")));
    // The order is that of the document, not alphabetical: "Vide" in the second paragraph precedes
    // "Début" in the table. The names keep their own spelling even though lookup ignores case.
    EXPECT_EQ(doc.bookmarkNames(), (QStringList{QStringLiteral("Nom"), QStringLiteral("Prenom"), QStringLiteral("Vide"),
                                                QStringLiteral("Début"), QStringLiteral("Photo")}));
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Nom")));
    EXPECT_EQ(doc.selectionText(), QStringLiteral("xxxx"));
    ASSERT_TRUE(doc.typeText(QStringLiteral("DUPONT")));
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Prenom")));
    // A tab and a Windows line end in one text. The pair \r\n must count as a single break, so the
    // saved bookmark reads "Léa\tB\nC" below.
    ASSERT_TRUE(doc.typeText(QStringLiteral("Léa\tB\r\nC")));
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Vide")));
    // Characters that are markup in XML: unescaped, they would break document.xml or vanish from
    // the text read back.
    ASSERT_TRUE(doc.typeText(QStringLiteral("ici & là <ok>")));
    // Filled again, the bookmark holds the last text only.
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Nom")));
    // Second filling of the same bookmark. If typing had dropped the bookmark, the selection just
    // before would fail; if it had appended, the saved text would be "DUPONTMARTIN".
    ASSERT_TRUE(doc.typeText(QStringLiteral("MARTIN")));
    ASSERT_TRUE(doc.saveAs(QStringLiteral("C:\\Molvex\\Word\\FichePatient09032026103000.doc")));
    // path() gives the name really written, with .docx, and not the .doc name passed to saveAs.
    EXPECT_EQ(doc.path(), QStringLiteral("C:\\Molvex\\Word\\FichePatient09032026103000.docx"));

    SavedDocx saved(native(QStringLiteral("c/Molvex/Word/FichePatient09032026103000.docx")));
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.bookmarkText(QStringLiteral("Nom")), QStringLiteral("MARTIN"));
    // Typing has to put the bookmark back around the new text; doing so without removing the old
    // marks would leave two with one name.
    EXPECT_EQ(saved.bookmarkCount(QStringLiteral("Nom")), 1);
    // Read after two replacements, so the bold run property must survive the second one as well as
    // the first.
    EXPECT_TRUE(saved.firstRunIn(QStringLiteral("Nom")).child("w:rPr").child("w:b")) << "the bold of the replaced text";
    EXPECT_EQ(saved.bookmarkText(QStringLiteral("Prenom")), QStringLiteral("Léa\tB\nC"));
    EXPECT_EQ(saved.bookmarkText(QStringLiteral("Vide")), QStringLiteral("ici & là <ok>"));
    // The template itself is untouched.
    SavedDocx original(native(QStringLiteral("c/Molvex/Fichiers/Modele.docx")));
    EXPECT_EQ(original.bookmarkText(QStringLiteral("Nom")), QStringLiteral("xxxx"));
    // Closed, the document answers nothing more.
    doc.close();
    EXPECT_FALSE(doc.isOpen());
    EXPECT_FALSE(doc.selectBookmark(QStringLiteral("Nom")));
    EXPECT_EQ(doc.error(), QStringLiteral("Aucun document n'est ouvert."));
}

TEST_F(WordTest, MovingRightFillsTheTableCellByCellAndAddsRowsAtTheEnd) {
    WordDocument doc;
    ASSERT_TRUE(doc.open(kTemplate));
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Début")));
    // The template's single blank row takes r = 1. The move after "10,00" has no cell to go to and
    // adds a row for r = 2, and likewise after "20,00". The move after "30,00" adds one more that
    // stays blank, hence 1 header + 3 filled + 1 blank = 5 rows.
    for (int r = 1; r <= 3; ++r)
        for (const QString& cell : {QStringLiteral("0%1/03/2026").arg(r), QStringLiteral("Acte %1").arg(r),
                                    QStringLiteral("%1,00").arg(r * 10)}) {
            ASSERT_TRUE(doc.typeText(cell));
            ASSERT_TRUE(doc.moveRightCell());
        }
    // Back to the start: the bookmark still marks the first cell.
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Début")));
    EXPECT_EQ(doc.selectionText(), QStringLiteral("01/03/2026"));
    ASSERT_TRUE(doc.saveAs(QStringLiteral("C:\\Molvex\\Word\\ListingIMP.doc")));
    SavedDocx saved(native(QStringLiteral("c/Molvex/Word/ListingIMP.docx")));
    const auto rows = saved.table(0);
    // Fatal on purpose of the indexing below: rows[4] would read past the end of a shorter table.
    ASSERT_EQ(rows.size(), 5u);  // header, three rows, and the row the last move added
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("Date"), QStringLiteral("Acte"), QStringLiteral("Montant")}));
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("01/03/2026"), QStringLiteral("Acte 1"), QStringLiteral("10,00")}));
    EXPECT_EQ(rows[3], (QStringList{QStringLiteral("03/03/2026"), QStringLiteral("Acte 3"), QStringLiteral("30,00")}));
    EXPECT_EQ(rows[4], (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(saved.bookmarkCount(QStringLiteral("Début")), 1);  // added rows carry no copy of it
}

TEST_F(WordTest, AStraySelectionOrAMissingFileFailsWithAMessageAndLosesNothing) {
    // Plain text under a .docx name. It serves twice: as a document that cannot be opened and as a
    // picture that cannot be decoded.
    root_.writeFile(QStringLiteral("c/Molvex/Fichiers/Texte.docx"), "pas un document");
    // A file stands where saving needs a folder of that name, so writing Bloque\Sortie.docx fails
    // whatever the user's rights are.
    root_.writeFile(QStringLiteral("c/Molvex/Bloque"), "un fichier là où un dossier est attendu");
    struct Case {
        const char* name;
        std::function<bool(WordDocument&)> step;
        const char* inError;
    };
    // Each step must return false and leave the expected words in error(). The words matter where
    // a step selects first: a failed selection would also return false, but its message would not
    // speak of "tableau" or of an image.
    const Case cases[] = {
        {"missing bookmark", [](WordDocument& d) { return d.selectBookmark(QStringLiteral("Absent")); }, "Absent"},
        {"outside a table",
         [](WordDocument& d) { return d.selectBookmark(QStringLiteral("Nom")) && d.moveRightCell(); }, "tableau"},
        {"missing template",
         [](WordDocument& d) { return d.open(QStringLiteral("C:\\Molvex\\Fichiers\\recufse.doc")); },
         // named as the practice writes its paths, not by the workstation's own folder
         "Le document « C:\\Molvex\\Fichiers\\recufse.docx » est introuvable."},
        {"not a docx", [](WordDocument& d) { return d.open(QStringLiteral("C:\\Molvex\\Fichiers\\Texte.doc")); },
         "Le fichier « C:\\Molvex\\Fichiers\\Texte.docx » n'est pas un document Word"},
        {"unwritable target",
         [](WordDocument& d) { return d.saveAs(QStringLiteral("C:\\Molvex\\Bloque\\Sortie.doc")); },
         "Impossible d'enregistrer le document « C:\\Molvex\\Bloque\\Sortie.docx »."},
        {"unreadable picture",
         [](WordDocument& d) {
             return d.selectBookmark(QStringLiteral("Photo")) &&
                    d.pastePicture(QStringLiteral("C:\\Molvex\\Fichiers\\Texte.docx"));
         },
         "n'est pas une image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordDocument doc;
        ASSERT_TRUE(doc.open(kTemplate));
        // Typed but not yet saved when the step fails, so the change exists only in memory and a
        // step that reset or half replaced the document would lose it.
        ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Nom")) && doc.typeText(QStringLiteral("GARDÉ")));
        EXPECT_FALSE(c.step(doc));
        EXPECT_TRUE(doc.error().contains(QString::fromUtf8(c.inError))) << doc.error().toStdString();
        // The document as it was stays open and can be saved.
        ASSERT_TRUE(doc.saveAs(QStringLiteral("C:\\Molvex\\Word\\Reprise.doc")));
        // The same file is rewritten for each case, and the saveAs before it is fatal on failure,
        // so an earlier case's copy cannot pass for this one's.
        EXPECT_EQ(SavedDocx(native(QStringLiteral("c/Molvex/Word/Reprise.docx"))).bookmarkText(QStringLiteral("Nom")),
                  QStringLiteral("GARDÉ"));
    }
}

TEST_F(WordTest, PastedPicturesAreEmbeddedAtTheSelection) {
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // QImage::save does not create missing folders.
    QDir().mkpath(native(QStringLiteral("c/Molvex/Album")));
    ASSERT_TRUE(img.save(native(QStringLiteral("c/Molvex/Album/photo.png"))));
    ASSERT_TRUE(img.save(native(QStringLiteral("c/Molvex/Album/photo.bmp"))));
    WordDocument doc;
    ASSERT_TRUE(doc.open(kTemplate));
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Photo")));
    // The size is given in twips, 1440 to the inch, and the file stores EMU, 914400 to the inch,
    // so one twip is 635 EMU: 1440 × 635 = 914400 and 720 × 635 = 457200, the extent checked
    // below.
    ASSERT_TRUE(doc.pastePicture(QStringLiteral("C:\\Molvex\\Album\\photo.png"), 1440, 720))
        << doc.error().toStdString();
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Vide")));
    ASSERT_TRUE(doc.pastePicture(QStringLiteral("C:\\Molvex\\Album\\photo.bmp")));  // converted, at its own size
    ASSERT_TRUE(doc.saveAs(QStringLiteral("C:\\Molvex\\Word\\Photo.docx")));
    SavedDocx saved(native(QStringLiteral("c/Molvex/Word/Photo.docx")));
    ASSERT_TRUE(saved.parts.count(QStringLiteral("word/media/molvex1.png")));
    // Pictures are numbered in the order pasted, and the BMP is stored as PNG, so a single content
    // type covers both.
    ASSERT_TRUE(saved.parts.count(QStringLiteral("word/media/molvex2.png")));
    EXPECT_TRUE(QImage::fromData(saved.parts[QStringLiteral("word/media/molvex2.png")]).size() == QSize(200, 100));
    const QByteArray rels = saved.parts[QStringLiteral("word/_rels/document.xml.rels")];
    EXPECT_TRUE(rels.contains("Target=\"media/molvex1.png\""));
    EXPECT_TRUE(rels.contains("relationships/styles"));  // what was there stays
    // A part in a docx package needs a declared content type; a picture stored without one makes
    // the package invalid for a word processor.
    EXPECT_TRUE(saved.parts[QStringLiteral("[Content_Types].xml")].contains("Extension=\"png\""));
    const pugi::xml_node extent =
        saved.doc.select_node("//w:bookmarkStart[@w:name='Photo']/following-sibling::w:r//wp:extent").node();
    ASSERT_TRUE(extent);
    EXPECT_STREQ(extent.attribute("cx").value(), "914400");  // one inch
    EXPECT_STREQ(extent.attribute("cy").value(), "457200");
    const pugi::xml_node blip =
        saved.doc.select_node("//w:bookmarkStart[@w:name='Photo']/following-sibling::w:r//a:blip").node();
    // The drawing finds its image only through this id, which must be the one given to
    // media/molvex1.png in the relationships.
    EXPECT_STREQ(blip.attribute("r:embed").value(), "rIdMolvex1");
    // pugixml ignores namespaces, so the queries above would succeed even with an undeclared
    // prefix. A word processor would reject such XML, hence the separate check that the root
    // declares wp.
    EXPECT_TRUE(saved.doc.document_element().attribute("xmlns:wp"));
}

// The bookmark starts in the first paragraph, covers the whole of the second and ends inside the
// third, with text outside it on both sides.
TEST_F(WordTest, ABookmarkOverTwoParagraphsIsReplacedByOneText) {
    DocxPackage p;
    // Starts from the template's package so that its other parts remain; only the body is
    // replaced.
    ASSERT_TRUE(p.read(native(QStringLiteral("c/Molvex/Fichiers/Modele.docx")), nullptr));
    p.setPart(QStringLiteral("word/document.xml"),
              QByteArrayLiteral(
                  "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                  "<w:p><w:r><w:t xml:space=\"preserve\">Avant </w:t></w:r><w:bookmarkStart w:id=\"1\" "
                  "w:name=\"Bloc\"/><w:r><w:t>un</w:t></w:r></w:p>"
                  "<w:p><w:r><w:t>milieu</w:t></w:r></w:p>"
                  "<w:p><w:r><w:t>deux</w:t></w:r><w:bookmarkEnd w:id=\"1\"/><w:r><w:t xml:space=\"preserve\"> "
                  "après</w:t></w:r></w:p>"
                  "</w:body></w:document>"));
    ASSERT_TRUE(p.write(native(QStringLiteral("c/Molvex/Fichiers/Bloc.docx")), nullptr));
    WordDocument doc;
    ASSERT_TRUE(doc.open(QStringLiteral("C:\\Molvex\\Fichiers\\Bloc.docx")));
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Bloc")));
    // Paragraph ends inside a selection read as \r, one between each two paragraphs, with none
    // after "deux" because the bookmark stops inside that paragraph.
    EXPECT_EQ(doc.selectionText(), QStringLiteral("un\rmilieu\rdeux"));
    ASSERT_TRUE(doc.typeText(QStringLiteral("X")));
    ASSERT_TRUE(doc.saveAs(QStringLiteral("C:\\Molvex\\Word\\Bloc.docx")));
    SavedDocx saved(native(QStringLiteral("c/Molvex/Word/Bloc.docx")));
    // Three paragraphs become one: the text after the bookmark's end joins the paragraph where the
    // bookmark began, and the emptied ones go.
    ASSERT_EQ(saved.doc.select_nodes("//w:p").size(), 1u);
    EXPECT_EQ(saved.bookmarkText(QStringLiteral("Bloc")), QStringLiteral("X"));
    QString all;
    // Joins the text runs in document order, "Avant " + "X" + " après", which shows that neither
    // neighbour was lost or moved.
    for (auto t : saved.doc.select_nodes("//w:t")) all += QString::fromUtf8(t.node().text().get());
    EXPECT_EQ(all, QStringLiteral("Avant X après"));
}

TEST_F(WordTest, PrintConvertsThroughTheOfficeSuiteAndSaysWhenThereIsNone) {
    WordDocument doc;
    ASSERT_TRUE(doc.open(kTemplate));
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Nom")) && doc.typeText(QStringLiteral("À IMPRIMER")));
    QString convertedText;
    int printedCopies = 0;
    // Takes the place of the office suite. It reads the bookmark while the conversion runs, since
    // the file it is handed holds unsaved changes and need not outlive the print.
    WordDocument::setPdfConverter([&](const QString& docx, const QString& pdf, QString*) {
        convertedText = SavedDocx(docx).bookmarkText(QStringLiteral("Nom"));  // the document as it stands, unsaved
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    platform::print::setPdfFilePrinter([&](const QString& pdf, int copies, QString*) {
        // -1 stands for a PDF that does not exist at print time, so the expected 2 proves both
        // that the file was there and that the number of copies came through.
        printedCopies = QFileInfo::exists(pdf) ? copies : -1;
        return true;
    });
    EXPECT_TRUE(doc.printOut(2));
    EXPECT_EQ(convertedText, QStringLiteral("À IMPRIMER"));
    EXPECT_EQ(printedCopies, 2);

    // No office suite on the workstation (none on the PATH, none kept running): the user is told, nothing
    // is printed.
    WordDocument::setPdfConverter({});
    // With no converter hook the real suite is used, and one already running would convert without
    // looking at the PATH.
    stopOfficeService();
    printedCopies = 0;
    // The PATH belongs to the whole process. It is put back once the print has failed, and the
    // checks in between are EXPECTs, which do not leave the test before that line.
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    EXPECT_TRUE(WordDocument::officeProgram().isEmpty());
    services_.expectMsgBox(QStringLiteral("aucune suite bureautique n'est installée"));
    EXPECT_FALSE(doc.printOut());
    qputenv("PATH", path);
    // The box must name the document as well as the reason, by its .docx name.
    EXPECT_TRUE(services_.shownBoxes().back().text.contains(QStringLiteral("Modele.docx")));
    EXPECT_EQ(printedCopies, 0);

    // No printer, the document saved: the message says where it is kept.
    const QString saved = QStringLiteral("C:\\Molvex\\Word\\Lettre.docx");
    ASSERT_TRUE(doc.saveAs(saved));
    WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    // The conversion succeeds here and only the printer fails, so the printer's own error text has
    // to travel through printOut into the message box.
    platform::print::setPdfFilePrinter([](const QString&, int, QString* error) {
        *error = QStringLiteral("Aucune imprimante n'est installée sur ce poste.");
        return false;
    });
    services_.expectMsgBox(QStringLiteral("Aucune imprimante n'est installée sur ce poste."));
    EXPECT_FALSE(doc.printOut());
    EXPECT_TRUE(services_.shownBoxes().back().text.endsWith(QStringLiteral("Il est enregistré sous « ") + saved +
                                                            QStringLiteral(" ».")));
}

TEST_F(WordTest, APrintWaitsOffTheWindowsThreadWithTheWindowsTurningAndSaysWhatIsPrinting) {
    // The work off the window's thread as in production, and a conversion that takes its time.
    services_.runBackgroundWorkOnThreads(true);
    // Written by the thread that converts and read here only after printOut has returned, once
    // that work is done.
    QThread* converting = nullptr;
    WordDocument::setPdfConverter([&](const QString&, const QString& pdf, QString*) {
        converting = QThread::currentThread();
        // Long enough to watch the wait: the 20 ticks asked for below come to one per 60 ms over
        // these 1200 ms, out of reach if printOut blocked the window's thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    int printed = 0;
    platform::print::setPdfFilePrinter([&](const QString&, int, QString*) { return ++printed > 0; });
    platform::ui::FormRegistry registry;
    // The registry is a local variable, so the window is unloaded and this global pointer cleared
    // before the test ends.
    platform::ui::setForms(&registry);
    FenetreEssai& window = platform::ui::form<FenetreEssai>();
    window.show();
    // What a user sees while it prints, tick by tick.
    QStringList lines;
    bool hourglass = true, waitCounted = true;
    // Runs at each tick. The label is looked up afresh because it exists only while something
    // prints; a missing or hidden one records an empty line. The two flags are joined with &&, so
    // one bad tick leaves them false to the end.
    testsupport::SuiviBoucle loop([&] {
        auto* line = window.findChild<QLabel*>(QStringLiteral("LigneActivite"));
        lines << (line && line->isVisible() ? line->text() : QString());
        hourglass = hourglass && platform::ui::screenMousePointer() == platform::ui::vbHourglass;
        waitCounted = waitCounted && services_.openWaits() == 1;
    });
    WordDocument doc;
    ASSERT_TRUE(doc.open(kTemplate));
    EXPECT_TRUE(doc.printOut());
    loop.arrete();
    EXPECT_EQ(printed, 1);
    EXPECT_NE(converting, nullptr);
    // Compared only after the null check, since a converter that was not called would leave a null
    // pointer that also differs from this thread.
    EXPECT_NE(converting, QThread::currentThread());
    EXPECT_GE(loop.tics(), 20);
    EXPECT_TRUE(loop.tientLeRythme(100)) << loop.detail().toStdString();
    EXPECT_EQ(lines.value(0), QStringLiteral("Impression de « Modele.docx » en cours…"));
    // removeDuplicates returns how many entries it removed. If 25 ticks saw the same text, 24 go
    // and one stays; a flicker or a blank tick would leave a second text and lower the count.
    EXPECT_EQ(lines.removeDuplicates(), loop.tics() - 1);
    EXPECT_TRUE(hourglass);
    EXPECT_TRUE(waitCounted);
    // Done: the pointer, the line and the wait are gone.
    EXPECT_EQ(platform::ui::screenMousePointer(), platform::ui::vbDefault);
    EXPECT_TRUE(platform::ui::BusyStatus::current().isEmpty());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("LigneActivite")), nullptr);
    EXPECT_EQ(services_.openWaits(), 0);
    window.unload();
    platform::ui::setForms(nullptr);
}

TEST_F(WordTest, ShowOpensTheDocumentInTheWordProcessorOrNamesTheFileItCouldNotShow) {
    WordDocument doc;
    ASSERT_TRUE(doc.open(kTemplate));
    ASSERT_TRUE(doc.saveAs(QStringLiteral("C:\\Molvex\\Word\\Vue.doc")));
    ASSERT_TRUE(doc.show());
    ASSERT_EQ(services_.starts().size(), 1u);
    EXPECT_EQ(services_.starts()[0].program, QStringLiteral("soffice"));
    // The program receives the real path on disk, as "C:\..." means nothing to it.
    EXPECT_EQ(services_.starts()[0].arguments, QStringList{native(QStringLiteral("c/Molvex/Word/Vue.docx"))});
    // Changed since saved: the word processor gets a copy holding the change.
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Nom")) && doc.typeText(QStringLiteral("MODIFIÉ")));
    ASSERT_TRUE(doc.show());
    const QString copy = services_.starts()[1].arguments.value(0);
    // The saved file lacks the new text and must not be overwritten just for viewing, so the
    // change goes to a file of another name.
    EXPECT_NE(copy, native(QStringLiteral("c/Molvex/Word/Vue.docx")));
    EXPECT_EQ(SavedDocx(copy).bookmarkText(QStringLiteral("Nom")), QStringLiteral("MODIFIÉ"));
    services_.setStartHandler([](const auto&) { return false; });
    // The document is still unsaved, so this message names the copy; it also expects the copy to
    // have the same path as in the previous show.
    services_.expectMsgBox(QStringLiteral("Impossible d'afficher le document « ") + copy +
                           QStringLiteral(" » : le programme « soffice » n'a pas pu être lancé."));
    EXPECT_FALSE(doc.show());

    // Nothing can show it: the message names the file where it is kept, and nothing is started.
    ASSERT_TRUE(doc.saveAs(QStringLiteral("C:\\Molvex\\Word\\Vue.doc")));
    // Counted after the failed launch above, so the final comparison covers just the two refusals
    // that follow.
    const size_t started = services_.starts().size();
    services_.setDisplay(false);
    services_.expectMsgBox(QStringLiteral("Impossible d'afficher le document « C:\\Molvex\\Word\\Vue.docx » : ce "
                                          "poste n'a pas d'affichage graphique où l'ouvrir."));
    EXPECT_FALSE(doc.show());
    // Restored so that the next refusal comes from the word processor setting alone; the two
    // causes have different messages.
    services_.setDisplay(true);
    services_.setWordProcessor(QString());
    services_.expectMsgBox(QStringLiteral("« C:\\Molvex\\Word\\Vue.docx » : aucun programme de ce poste ne sait "
                                          "l'afficher"));
    EXPECT_FALSE(doc.show());
    EXPECT_EQ(services_.starts().size(), started);
}

// Taken by a printer whose queue is stopped: printed as far as the program goes, and the user is told
// that the document waits, the printer named.
TEST_F(WordTest, APrinterWhoseQueueIsStoppedTakesTheDocumentAndTheUserIsToldItWaits) {
    // Only the conversion is replaced. With no PDF printer hook set, printing goes on to the print
    // commands, whose answers are scripted next.
    WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    platform::print::setPrintCommandRunner([](const QString& program, const QStringList& args) {
        using platform::print::CommandAnswer;
        // lp accepts the job, and its request id "Accueil-4" carries the queue's name. Any other
        // command gets a status text saying that queue is disabled. Both exit with 0, so the
        // stopped queue shows only in the text.
        if (program == QLatin1String("lp")) return CommandAnswer{CommandAnswer::Outcome::Finished, 0,
                                                                 QStringLiteral("request id is Accueil-4 (1 file(s))")};
        return CommandAnswer{CommandAnswer::Outcome::Finished, 0,
                             QStringLiteral("printer Accueil disabled since Tue 02 Jan 2024 -\n\tPaused")};
    });
    WordDocument doc;
    ASSERT_TRUE(doc.open(kTemplate));
    services_.expectMsgBox(QStringLiteral("Le document « Modele.docx » est confié à l'imprimante.\nL'imprimante "
                                          "« Accueil » est arrêtée : le document attend qu'elle soit remise en marche."));
    // Still true: the queue has accepted the job, so the message informs the user and does not
    // report a failed print.
    EXPECT_TRUE(doc.printOut());
}

TEST_F(WordTest, TheOfficeSuiteTurnsAFilledDocumentIntoAPdf) {
    // Skipped, not failed, where no suite is installed, because no hook replaces the conversion in
    // this test.
    if (WordDocument::officeProgram().isEmpty())
        GTEST_SKIP() << "aucune suite bureautique (LibreOffice) n'est installée sur ce poste";
    WordDocument doc;
    ASSERT_TRUE(doc.open(kTemplate));
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Nom")) && doc.typeText(QStringLiteral("CONVERTI")));
    ASSERT_TRUE(doc.saveAs(QStringLiteral("C:\\Molvex\\Word\\Conv.docx")));
    QString error;
    const QString pdf = native(QStringLiteral("c/Molvex/Word/Conv.pdf"));
    // Called directly with native paths, so the document is saved first: the conversion works on
    // the file and not on the open document.
    ASSERT_TRUE(WordDocument::convertToPdf(native(QStringLiteral("c/Molvex/Word/Conv.docx")), pdf, &error))
        << error.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first five bytes of a PDF file; an empty file or an error page under that name would not
    // have them.
    EXPECT_TRUE(f.read(5) == "%PDF-");
}

TEST_F(WordTest, ThePracticesTemplatesHoldTheBookmarksThePatientSheetFills) {
    ASSERT_TRUE(schema::writePatientSheetTemplate(QStringLiteral("C:\\Molvex\\Fichiers\\FichePatient.docx")));
    WordDocument sheet;
    ASSERT_TRUE(sheet.open(QStringLiteral("C:\\Molvex\\Fichiers\\FichePatient.doc")));
    const QStringList expected = {"Prat",    "Cptid",   "Titre",   "Nom",     "Prenom",     "Adresse1", "Adresse2",
                                  "CPVille", "Tel",     "Prof",    "telbur",  "datenaiss",  "NomJF",    "Mut",
                                  "lienfam", "NumSEcu", "NomAssu", "Medecin", "Observation", "PLANBOUCHE"};
    // Compares names, spelling and order with the template the program itself writes, so a
    // bookmark added, renamed or moved there has to be changed here too.
    EXPECT_EQ(sheet.bookmarkNames(), expected);
    // Typing the name plus "!" gives each bookmark its own text, so a text landing in the wrong
    // place could not pass for the right one.
    for (const QString& b : expected) ASSERT_TRUE(sheet.selectBookmark(b) && sheet.typeText(b + QStringLiteral("!")));
    ASSERT_TRUE(sheet.saveAs(QStringLiteral("C:\\Molvex\\Word\\Fiche.doc")));
    SavedDocx saved(native(QStringLiteral("c/Molvex/Word/Fiche.docx")));
    EXPECT_EQ(saved.bookmarkText(QStringLiteral("Observation")), QStringLiteral("Observation!"));
    ASSERT_TRUE(schema::writeQuestionnaireTemplate(QStringLiteral("C:\\Molvex\\Documents\\QuestMed.docx")));
    WordDocument quest;
    ASSERT_TRUE(quest.open(QStringLiteral("C:\\Molvex\\Documents\\QuestMed.doc")));
    EXPECT_TRUE(quest.bookmarkNames().isEmpty());
}

TEST_F(WordTest, AnotherDocumentsBodyTakesTheBookmarksParagraphWithItsListsAndNewBookmarks) {
    // The other document: a laid-out table with list labels, its own "Début" and a "Nom" the template has.
    DocxBuilder autre;
    // The labels are list numbering and not text in the cells, so inserting this table also means
    // bringing its list definitions along.
    autre.layoutTable({{{.width = 3000, .label = QStringLiteral("Praticien : ")}, {.width = 3000}},
                       {{.width = 3000, .label = QStringLiteral(", le ")}, {.width = 3000}}},
                      QStringLiteral("Début"));
    // Same bookmark name as in the template but other text, so "zz" or "xxxx" in the result tells
    // which of the two survived.
    autre.paragraph({{QStringLiteral("zz"), QStringLiteral("Nom")}});
    const QString entete = QStringLiteral("C:\\Molvex\\Documents\\Entete1.docx");
    ASSERT_TRUE(autre.save(entete));

    WordDocument doc;
    ASSERT_TRUE(doc.open(kTemplate));
    EXPECT_FALSE(doc.insertDocumentAt(QStringLiteral("Absent"), entete));
    // Both refusals come before the real insertion, which then needs "Photo" still in place: a
    // failed attempt must not consume the bookmark.
    EXPECT_FALSE(doc.insertDocumentAt(QStringLiteral("Photo"), QStringLiteral("C:\\Molvex\\Documents\\Rien.docx")));
    EXPECT_FALSE(doc.error().isEmpty());
    ASSERT_TRUE(doc.insertDocumentAt(QStringLiteral("Photo"), entete)) << doc.error().toStdString();
    // The inserted body replaces the whole paragraph, bookmark included, so the same place cannot
    // be filled a second time.
    EXPECT_FALSE(doc.bookmarkExists(QStringLiteral("Photo")));
    // Its "Début" clashes with the template's: the template's stays the one; its "Nom" likewise.
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("Début")));
    ASSERT_TRUE(doc.typeText(QStringLiteral("10/01/2024")));
    ASSERT_TRUE(doc.saveAs(QStringLiteral("C:\\Molvex\\Documents\\Sortie.docx")));

    SavedDocx saved(native(QStringLiteral("c/Molvex/Documents/Sortie.docx")));
    EXPECT_EQ(saved.bookmarkCount(QStringLiteral("Début")), 1);
    EXPECT_EQ(saved.bookmarkCount(QStringLiteral("Nom")), 1);
    EXPECT_EQ(saved.bookmarkText(QStringLiteral("Nom")), QStringLiteral("xxxx"));
    EXPECT_EQ(saved.table(0)[1][0], QStringLiteral("10/01/2024"));  // the template's own table
    // "Photo" is the template's last paragraph, so the inserted table follows the template's own
    // and has index 1.
    EXPECT_EQ(saved.table(1).size(), 2u);                           // the other's, at the end
    // Its labels come with their list definitions, under numbers that the saved lists hold.
    const QByteArray lists = saved.parts[QStringLiteral("word/numbering.xml")];
    EXPECT_TRUE(lists.contains("Praticien : ")) << lists.toStdString();
    EXPECT_TRUE(lists.contains(", le "));
    // The numbering part has to be both related to the document and given a content type; with
    // either missing, a word processor would not use the labels.
    EXPECT_TRUE(saved.parts[QStringLiteral("word/_rels/document.xml.rels")].contains("numbering.xml"));
    EXPECT_TRUE(saved.parts[QStringLiteral("[Content_Types].xml")].contains("/word/numbering.xml"));
    for (const auto& n : saved.doc.select_nodes("//w:numId")) {
        const std::string id = n.node().attribute("w:val").value();
        // A paragraph refers to a list by an element such as <w:numId w:val="3"/>, and the
        // definition carries w:numId="3" as an attribute. The closing quote is part of the search
        // so that 1 does not match 12.
        EXPECT_TRUE(lists.contains(QByteArray("w:numId=\"") + id.c_str() + "\"")) << id;
    }
    // Bookmark ids stay unique.
    std::set<std::string> ids;
    // insert().second is false for an id already seen. A bookmark's end is matched to its start by
    // id alone, so two merged documents that kept their own numbers could close each other's
    // bookmarks.
    for (const auto& b : saved.doc.select_nodes("//w:bookmarkStart"))
        EXPECT_TRUE(ids.insert(b.node().attribute("w:id").value()).second);
}
