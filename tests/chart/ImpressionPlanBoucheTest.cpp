// The chart's print: the question, the staging row, the filled sheet with the chart's picture, the
// practitioner without word processor, and the guide.
#include "tests/chart/ChartFixture.h"

#include "chart/ImpressionPlanBouche.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/word/DocxPackage.h"
#include "platform/word/WordDocument.h"
#include "tests/support/Scenario.h"

#include <QDir>
#include <QFile>

using common::EtatChemins;
using common::EtatPraticien;

namespace charttest {
namespace {

using namespace platform::ui;
using platform::word::WordDocument;

// Runs the whole print without an office program or a printer: both outside steps are replaced by
// hooks, and the tests then read back what the print left in the staging table and in the Word
// folder.
class ChartPrint : public Chart {
protected:
    int copies = 0;
    void SetUp() override {
        Chart::SetUp();
        // Stands in for the PDF conversion by writing a bare PDF heading. It reports success only
        // if bytes were written, since write() gives -1 on failure.
        WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        // Adds up the copies asked for, not the calls: one call for two copies and two calls for
        // one copy both give 2.
        platform::print::setPdfFilePrinter([this](const QString&, int n, QString*) {
            copies += n;
            return true;
        });
        Database db(base("Patient.mdb"));
        testsupport::enScenario([&] {
            // The title, postcode and town set here are what the bookmarks Titre and CPVille are
            // compared with in the first test.
            db.execute(QStringLiteral("update TabPat set Titre = 'M.', Adresse1 = '3 rue des Lilas', CodePostal = "
                                      "'69003', Ville = 'LYON', AdrPar = NULL where Cptid = ?"),
                       {patient});
        });
    }
    // The hooks and PratWord outlive a test, and the printer hook points to this fixture, so all
    // three are put back before the base fixture is taken down.
    void TearDown() override {
        WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        EtatPraticien.PratWord = false;
        Chart::TearDown();
    }
    // Tells whether the print got past its question: one row after Yes, with or without the word
    // processor, none after No.
    static long long lignesStaging() {
        Database db(common::BasesImpression::ImpressionPatients());
        return db.scalar(QStringLiteral("select count(*) from Patient")).toLong();
    }
    // Gives bare file names, so callers put the folder back in front; a folder that does not exist
    // gives an empty list.
    static QStringList fichesEnregistrees() {
        return QDir(platform::fs::nativePath(EtatChemins.CheminProgramme + QStringLiteral("\\Word")))
            .entryList({QStringLiteral("FichePatient*")}, QDir::Files);
    }
};

TEST_F(ChartPrint, YesFillsTheSheetWithTheClipboardPictureSavesItAndClosesTheChart) {
    EtatPraticien.PratWord = true;
    // The size matters more than the colour: 400 by 300 is how the picture is recognised inside
    // the saved sheet.
    QImage capture(400, 300, QImage::Format_RGB32);
    capture.fill(Qt::red);
    services->setClipboardImage(capture);
    chart().Ouvre();
    // Both boxes are announced before the click, because the whole print, questions included, runs
    // inside that call.
    services->expectMsgBox(QStringLiteral("Avez vous appuyez sur la touche Imprime Ecran ?"), vbYes);
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    chart().menuImprimer_Click();
    EXPECT_EQ(registre().findByName(QStringLiteral("PlanBouche")), nullptr);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(lignesStaging(), 1);

    // The digits read as day, month, year and time, 15 03 2024 and 10 00 00, so this exact name
    // holds only while the print sees a fixed clock.
    ASSERT_EQ(fichesEnregistrees(), QStringList{QStringLiteral("FichePatient15032024100000.docx")});
    const QString fiche = EtatChemins.CheminProgramme + QStringLiteral("\\Word\\FichePatient15032024100000.docx");
    WordDocument doc;
    ASSERT_TRUE(doc.open(fiche)) << doc.error().toStdString();
    // Blanks count here. Two fields are joined by two blanks, as in "69003  LYON", and a bookmark
    // whose fields are empty keeps the blanks alone.
    const struct {
        const char* signet;
        const char* texte;
    } attendus[] = {{"Nom", "DURAND  "}, {"Prenom", "Paul"}, {"Titre", "M. "},   {"CPVille", "69003  LYON"},
                    {"lienfam", "  "},   {"NomAssu", "  "},  {"Observation", ""}};
    for (const auto& a : attendus) {
        // Asserted apart from the text, since an empty Observation would otherwise look the same
        // as a missing bookmark.
        ASSERT_TRUE(doc.selectBookmark(QString::fromUtf8(a.signet))) << a.signet;
        EXPECT_EQ(doc.selectionText(), QString::fromUtf8(a.texte)) << a.signet;
    }
    platform::word::DocxPackage paquet;
    QString erreur;
    ASSERT_TRUE(paquet.read(platform::fs::nativePath(fiche), &erreur));
    bool image = false;
    // Comparing sizes still works if the picture was encoded again on its way into the sheet. A
    // part that cannot be decoded gives a null image of size 0 by 0, which does not match.
    for (const QString& n : paquet.names())
        if (n.startsWith(QStringLiteral("word/media/")) && QImage::fromData(paquet.part(n)).size() == capture.size())
            image = true;
    EXPECT_TRUE(image);
}

TEST_F(ChartPrint, NoChangesNothingAndShowsThePerformedActsAgain) {
    EtatPraticien.PratWord = true;
    chart().Ouvre();
    // Leaves the view of performed acts first, so that the caption "ACTES" at the end proves that
    // answering No switched back to it.
    chart().AfficheInitialisation();
    // Part of the message is enough: this is the same question that the first test gives in full.
    services->expectMsgBox(QStringLiteral("Avez vous appuyez"), vbNo);
    chart().menuImprimer_Click();
    EXPECT_EQ(lignesStaging(), 0);
    EXPECT_TRUE(fichesEnregistrees().isEmpty());
    EXPECT_EQ(copies, 0);
    ASSERT_NE(registre().findByName(QStringLiteral("PlanBouche")), nullptr);
    EXPECT_EQ(chart().Label3->caption(), "ACTES");
}

TEST_F(ChartPrint, WithoutTheWordProcessorTheRowIsStagedAndTheUserToldNoSheetWasPrinted) {
    EtatPraticien.PratWord = false;
    chart().Ouvre();
    services->expectMsgBox(QStringLiteral("Avez vous appuyez"), vbYes);
    services->expectMsgBox(QStringLiteral("La fiche patient n'a pas été imprimée"));
    chart().menuImprimer_Click();
    // The row is staged before the word processor comes into play, so it is there even though no
    // sheet is saved, and the chart closes all the same.
    EXPECT_EQ(lignesStaging(), 1);
    EXPECT_TRUE(fichesEnregistrees().isEmpty());
    EXPECT_EQ(registre().findByName(QStringLiteral("PlanBouche")), nullptr);
}

TEST_F(ChartPrint, WithoutAClipboardPictureTheChartItselfIsPutInTheSheet) {
    EtatPraticien.PratWord = true;
    chart().Ouvre();
    services->expectMsgBox(QStringLiteral("Avez vous appuyez"), vbYes);
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    chart().menuImprimer_Click();
    platform::word::DocxPackage paquet;
    QString erreur;
    ASSERT_EQ(fichesEnregistrees().size(), 1);
    ASSERT_TRUE(paquet.read(platform::fs::nativePath(EtatChemins.CheminProgramme + QStringLiteral("\\Word\\") +
                                                     fichesEnregistrees().first()),
                            &erreur));
    int images = 0;
    // Each matching name adds 1, so the check below demands exactly one picture in the whole
    // sheet, not merely one among others.
    for (const QString& n : paquet.names()) images += n.startsWith(QStringLiteral("word/media/"));
    EXPECT_EQ(images, 1);
}

// The chart's "&Aide Contextuelle": its guide at the bookmark "debut" in the word processor, the help
// contents in the desktop's browser otherwise, and the chart's guide again where the desktop has no browser
// for them; a guide that is missing is told.
TEST_F(ChartPrint, TheHelpOpensTheChartsGuideOrTheHelpContents) {
    chart().Ouvre();
    EtatPraticien.PratWord = true;
    chart().menuaide_Click();
    // The list of started programs grows through the test and is not emptied, so each step checks
    // the new size and then the newest entry.
    ASSERT_EQ(services->starts().size(), 1u);
    EXPECT_EQ(services->starts()[0].program, "soffice");
    EXPECT_TRUE(services->starts()[0].arguments.value(0).endsWith(QStringLiteral("Fichiers/DocUtilisateurPlanBouche.docx")));
    WordDocument guide;
    ASSERT_TRUE(guide.open(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\DocUtilisateurPlanBouche.doc")));
    EXPECT_EQ(guide.bookmarkNames().value(0), "debut");
    EtatPraticien.PratWord = false;
    // A program registered for text/html is what makes the desktop count as having a browser;
    // std::nullopt further down takes it away again.
    services->setDesktopProgram(QStringLiteral("text/html"),
                                platform::ui::DesktopProgram{"Navigateur", "/usr/share/applications/nav.desktop", false});
    chart().menuaide_Click();
    ASSERT_EQ(services->starts().size(), 2u);
    EXPECT_EQ(services->starts()[1].program, "gio");
    // The page is gio's third argument, and value(2) gives an empty string, hence a failed check
    // and no crash, if there are fewer.
    EXPECT_TRUE(services->starts()[1].arguments.value(2).endsWith(QStringLiteral("Aide/Molvex.html")));
    services->setDesktopProgram(QStringLiteral("text/html"), std::nullopt);
    chart().menuaide_Click();
    ASSERT_EQ(services->starts().size(), 3u);
    EXPECT_EQ(services->starts()[2].program, "soffice");
    EXPECT_TRUE(services->starts()[2].arguments.value(0).endsWith(QStringLiteral("Fichiers/DocUtilisateurPlanBouche.docx")));
    EtatPraticien.PratWord = true;
    // Comes last because the earlier steps need the guide on disk.
    ASSERT_TRUE(platform::fs::removeFile(EtatChemins.CheminProgramme +
                                         QStringLiteral("\\Fichiers\\DocUtilisateurPlanBouche.docx")));
    services->expectMsgBox(QStringLiteral("DocUtilisateurPlanBouche.docx » est introuvable."));
    chart().menuaide_Click();
    // Still three: the message replaces the start of a program.
    EXPECT_EQ(services->starts().size(), 3u);
}

}  // namespace
}  // namespace charttest
