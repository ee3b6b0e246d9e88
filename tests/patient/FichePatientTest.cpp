// The patient sheet (F8 in the patient record), printed as a user prints it: the .docx kept in the
// Word folder holds each bookmark's text, the staging table holds exactly the printed patient, and a
// patient gone or a print that cannot be done says so without the success message.
#include "patient/Ident_Pat.h"
#include "platform/print/Sinks.h"
#include "platform/word/OfficeService.h"
#include "platform/word/WordDocument.h"
#include "tests/mainwindow/DemarrageFixture.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/support/SuiviBoucle.h"
#include "common/programme/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using common::EtatChemins;
using common::EtatTypeCabinet;
using mainwindow::HistoBase;
using patient::Ident_Pat;

using namespace platform::ui;
using demarragetest::execute;
using demarragetest::fichiers;
using platform::Variant;
using platform::db::Database;
using platform::word::WordDocument;

namespace {

class FicheImprimee : public demarragetest::DemarrageMolvex {
protected:
    HistoBase* h = nullptr;
    // Sum of the copy counts handed to the printer, not the number of calls: a single print asking
    // for two copies would also give 2.
    int copies = 0;

    void SetUp() override {
        DemarrageMolvex::SetUp();
        h = demarre();
        // A fatal failure here leaves SetUp at once and the test body is not run, so the tests use
        // h without checking it again.
        ASSERT_NE(h, nullptr);
        // The office suite and the printer of the workstation, as a test sees them.
        WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
            // The result is true only when bytes were really written, since write gives -1 on
            // failure. The file is closed when f goes out of scope, before the caller gets the
            // result.
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        // The function keeps this fixture's address to add to copies, so it must not stay
        // installed once the test has ended.
        platform::print::setPdfFilePrinter([this](const QString&, int n, QString*) {
            copies += n;
            return true;
        });
    }
    void TearDown() override {
        // Both functions are held outside the fixture and would outlive it. An empty function
        // takes them out, whether or not the test had already removed the converter itself.
        WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        DemarrageMolvex::TearDown();
    }
    void ouvreFiche(const QString& numero, std::function<void(Ident_Pat&)> script) {
        // The handler is registered before the window is opened, because OuvreFichePatient shows
        // it as a modal window and the script has to run while it is up. Number and script are
        // copied into the handler, and the cast relies on the name Ident_Pat belonging to that
        // class.
        services.expectModal(QStringLiteral("Ident_Pat"), [=](Form& f) {
            auto& fiche = static_cast<Ident_Pat&>(f);
            // Puts the record on the wanted patient, whoever is current in the main window. The
            // closing click comes after the script, so a script passed here must not close the
            // record itself.
            fiche.AfficheDonneesPatient(testsupport::LitNumeroPatientTest(numero));
            script(fiche);
            fiche.btn_sortie->click();
        });
        h->OuvreFichePatient();
    }
    QStringList staged() {
        Database db(QStringLiteral("C:\\Molvex\\Impression\\ImpressionPatients.mdb"));
        QStringList l;
        // A row becomes number, blank, name, as in "12 MARTIN". The query gives no order, so a
        // test expecting several rows would have to sort them first.
        db.forEachRow(QStringLiteral("select Cptid, Nom from Patient"), {}, [&](const platform::db::Row& r) {
            l << r.value(0).toText() + QLatin1Char(' ') + r.value(1).toText();
        });
        return l;
    }
    QStringList feuilles() const {
        // QDir sorts by name unless told otherwise, and the dot comes before the underscore:
        // "X.docx" is listed ahead of "X_2.docx", the order the first test compares with.
        return QDir(root.native(QStringLiteral("c/Molvex/Word")))
            .entryList({QStringLiteral("FichePatient*")}, QDir::Files);
    }
};

}  // namespace

TEST_F(FicheImprimee, F8FillsEveryBookmarkKeepsTheSheetAndStagesOnlyThatPatient) {
    const long long autre =
        demarragetest::ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Paul"), QStringLiteral("01/02/1970"));
    const long long lea =
        demarragetest::ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"), QStringLiteral("15/06/1980"));
    // Fills the columns the creation helper does not take. The text stored in AdrPar is the one
    // expected further down in the Observation bookmark.
    execute(QStringLiteral("Patient.mdb"),
            QStringLiteral(
                "update TabPat set Titre = 'Mme', CodePostal = '75011', Ville = 'PARIS', NumeroSS = '280067512345612', "
                "AdrPar = 'Allergie à la pénicilline' where cptid = ?"),
            {Variant(lea)});
    ouvreFiche(QString::number(autre), [&](Ident_Pat& f) {
        EXPECT_TRUE(f.btn_imprime->enabled());
        // The box is announced before the click because it comes up during the click. It is
        // announced again for the second print.
        services.expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
        f.btn_imprime->click();
        f.AfficheDonneesPatient(testsupport::NumeroPatientTest(lea));
        services.expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
        f.MInprimer->action()->trigger();  // F8
    });
    EXPECT_EQ(copies, 2);
    // Paul was printed first from the same window, so a staging table that kept earlier rows would
    // give two entries here instead of Léa's alone.
    EXPECT_EQ(staged(), QStringList{QString::number(lea) + QStringLiteral(" MARTIN")});
    // Both prints fell in the same second: each keeps its sheet, the second under the next free name.
    ASSERT_EQ(feuilles(), (QStringList{QStringLiteral("FichePatient10032026090000.docx"),
                                       QStringLiteral("FichePatient10032026090000_2.docx")}));
    // The second name is the second print, Léa's, which is why all the expected texts below are
    // hers.
    SavedDocx d(root.native(QStringLiteral("c/Molvex/Word/FichePatient10032026090000_2.docx")));
    ASSERT_TRUE(d.ok);
    Database param(fichiers(QStringLiteral("Param.mdb")));
    // Built from the practitioner's own row rather than written out, so the test does not depend
    // on the names the new practice starts with. Title, first name and name are parted by two
    // blanks.
    QString prat;
    param.forEachRow(QStringLiteral("select Titre, Prenom, Nom from Praticien where codeprat = '01'"), {},
                     [&](const platform::db::Row& r) {
                         prat = r.value(0).toText() + QStringLiteral("  ") + r.value(1).toText() +
                                QStringLiteral("  ") + r.value(2).toText();
                     });
    // The blanks belong to the expected text: one after the title, two after the name, two between
    // postal code and town. Léa has no family head and no insured person, so those two bookmarks
    // hold just the two blanks that would part name and first name.
    const std::pair<const char*, QString> attendus[] = {
        {"Prat", prat},
        {"Cptid", QString::number(lea)},
        {"Titre", QStringLiteral("Mme ")},
        {"Nom", QStringLiteral("MARTIN  ")},
        {"Prenom", QStringLiteral("Léa")},
        {"CPVille", QStringLiteral("75011  PARIS")},
        {"datenaiss", QStringLiteral("15/06/1980")},
        {"NumSEcu", QStringLiteral("280067512345612")},
        {"lienfam", QStringLiteral("  ")},
        {"NomAssu", QStringLiteral("  ")},
        {"Observation", QStringLiteral("Allergie à la pénicilline")},
    };
    // A mismatch does not stop the loop, and the bookmark's name is added to the message, so one
    // run shows all the wrong bookmarks.
    for (const auto& [signet, texte] : attendus) EXPECT_EQ(d.bookmarkText(QString::fromUtf8(signet)), texte) << signet;
}

TEST_F(FicheImprimee, APatientGoneOrAPrintThatCannotBeDoneGivesNoSuccess) {
    const long long paul =
        demarragetest::ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Paul"), QStringLiteral("01/02/1970"));
    const long long lea =
        demarragetest::ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"), QStringLiteral("15/06/1980"));
    ouvreFiche(QString::number(paul), [&](Ident_Pat& f) {
        services.expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
        f.btn_imprime->click();
        // Another workstation deleted Léa while her record is shown: nothing printed, Paul stays staged.
        f.AfficheDonneesPatient(testsupport::NumeroPatientTest(lea));
        // Deleted straight in the database, so the window goes on showing Léa. The print has to
        // look the patient up again to notice, before it touches the staging table.
        execute(QStringLiteral("Patient.mdb"), QStringLiteral("delete from TabPat where cptid = ?"), {Variant(lea)});
        services.expectMsgBox(QStringLiteral("Le patient n° %1 n'existe plus : il a été supprimé sur un autre poste.").arg(lea));
        f.btn_imprime->click();
        // No office suite (none kept running either): the print says so, and no success.
        f.AfficheDonneesPatient(testsupport::NumeroPatientTest(paul));
        WordDocument::setPdfConverter({});
        platform::word::stopOfficeService();
        // PATH belongs to the whole process. It is kept and put back before the script ends, or
        // later tests would look for the office suite in an empty folder.
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir vide;
        qputenv("PATH", vide.path().toUtf8());
        services.expectMsgBox(QStringLiteral("aucune suite bureautique n'est installée"));
        f.btn_imprime->click();
        qputenv("PATH", path);
    });
    // Paul's first print is the one copy; neither of the two refused prints reached the printer.
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(staged(), QStringList{QString::number(paul) + QStringLiteral(" DURAND")});
    // Counts the success text over all the boxes shown, so a success box following one of the two
    // refusals would be found too. The accent is matched as the program writes it.
    int succes = 0;
    for (const auto& b : services.shownBoxes()) succes += b.text.contains(QStringLiteral("succés")) ? 1 : 0;
    EXPECT_EQ(succes, 1);
}

TEST_F(FicheImprimee, TheSheetConvertsToAReadablePdfWhereAnOfficeSuiteIsInstalled) {
    if (WordDocument::officeProgram().isEmpty())
        GTEST_SKIP() << "Aucune suite bureautique sur ce poste : la fiche n'est pas convertie en PDF.";
    WordDocument::setPdfConverter({});
    const long long lea =
        demarragetest::ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"), QStringLiteral("15/06/1980"));
    ouvreFiche(QString::number(lea), [&](Ident_Pat& f) {
        services.expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
        f.btn_imprime->click();
    });
    const QString docx = root.native(QStringLiteral("c/Molvex/Word/FichePatient10032026090000.docx"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fiche.pdf"));
    QString erreur;
    // Converts the kept sheet once more, to a path the test knows. The assertion stops the test on
    // failure, with the converter's own message.
    ASSERT_TRUE(WordDocument::convertToPdf(docx, pdf, &erreur)) << erreur.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // Set MOLVEX_CAPTURES to a folder to keep the PDF and look at it.
    const QString captures = qEnvironmentVariable("MOLVEX_CAPTURES");
    if (!captures.isEmpty()) {
        QDir().mkpath(captures);
        // QFile::copy does not overwrite an existing file, so the PDF of an earlier run has to go
        // first. Removing a file that is not there does no harm.
        QFile::remove(captures + QStringLiteral("/fiche-patient.pdf"));
        QFile::copy(pdf, captures + QStringLiteral("/fiche-patient.pdf"));
    }
}

TEST_F(FicheImprimee, ThePrintLeavesTheWindowsTurningWhileTheOfficeSuiteConverts) {
    if (WordDocument::officeProgram().isEmpty())
        GTEST_SKIP() << "Aucune suite bureautique sur ce poste : la fiche n'est pas convertie en PDF.";
    WordDocument::setPdfConverter({});
    services.runBackgroundWorkOnThreads(true);  // as in production: the conversion off the window's thread
    const long long lea =
        demarragetest::ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"), QStringLiteral("15/06/1980"));
    ouvreFiche(QString::number(lea), [&](Ident_Pat& f) {
        services.expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
        QCoreApplication::processEvents();  // the windows drawn, as the user sees them before the click
        // Filled from the watcher while the click is being handled. Reading the busy line after
        // the click would be too late, as it is empty again once the print is over.
        QString ligne;
        testsupport::SuiviBoucle boucle([&] { ligne = BusyStatus::current(); });
        f.btn_imprime->click();
        boucle.arrete();
        // With fewer ticks the rhythm check that follows would have next to nothing to judge.
        EXPECT_GE(boucle.tics(), 3);
        EXPECT_TRUE(boucle.tientLeRythme(100)) << boucle.detail().toStdString();
        EXPECT_TRUE(ligne.startsWith(QStringLiteral("Impression de « FichePatient"))) << ligne.toStdString();
    });
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(BusyStatus::current().isEmpty());
}

TEST_F(FicheImprimee, TheQuestionnairePrintsThroughTheWordProcessorOrHandsOverToTheTextProgram) {
    const long long lea =
        demarragetest::ajoutePatient(QStringLiteral("DE LA TOUR"), QStringLiteral("Léa"), QStringLiteral("15/06/1980"));
    // The record starts with OUI. After the hand-over it must start with NON with the text behind
    // it untouched, which is checked at the end.
    root.writeFile(QStringLiteral("c/Molvex/RecTText"), QByteArray("OUIDernier texte                  "));
    execute(QStringLiteral("Param.mdb"), QStringLiteral("update Praticien set Word = ? where codeprat = '01'"),
            {Variant(true)});
    h->ChangePatientEnCours(
        testsupport::NumeroPatientTest(lea));  // the examination is the main window's current patient's
    ouvreFiche(QString::number(lea), [&](Ident_Pat& f) {
        EXPECT_TRUE(f.btn_question->enabled());
        // The handler is called directly because it decides on the mouse button, which a plain
        // click would not carry.
        f.btn_question_MouseDown(vbLeftButton);
        EXPECT_EQ(copies, 1);
        // Without the word processor: the text program's records, then the program itself.
        execute(QStringLiteral("Param.mdb"), QStringLiteral("update Praticien set Word = ? where codeprat = '01'"),
                {Variant(false)});
        // The window has stayed open since the setting changed, so the practitioner's Word choice
        // must be read at the click and not when the record opens.
        f.btn_question_MouseDown(vbLeftButton);
        // A mixed practice: the right button opens the orthodontic clinical examination.
        EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("3");
        services.expectModal(QStringLiteral("ExamClinique"), [](platform::ui::Form& e) { e.unload(); });
        f.btn_question_MouseDown(vbRightButton);
        // An orthodontic practice: any button opens it.
        EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
        services.expectModal(QStringLiteral("ExamClinique"), [](platform::ui::Form& e) { e.unload(); });
        f.btn_question_MouseDown(vbLeftButton);
        // The practice type is global and would outlast the record, so it is set to "1" before the
        // script goes on.
        EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
        // The album: the name with its blanks is one argument.
        f.Photopat_DblClick();
    });
    EXPECT_TRUE(QFile::exists(root.native(QStringLiteral("c/Molvex/Word/Quest10032026090000.docx"))));
    QFile ttexte(root.native(QStringLiteral("c/Molvex/Fichiers/TTexte")));
    ASSERT_TRUE(ttexte.open(QIODevice::ReadOnly));
    // The length is given explicitly: built from the literal alone, the array would stop at its
    // zero byte and hold one byte instead of two.
    EXPECT_EQ(ttexte.read(2), QByteArray("\x01\x00", 2));
    QFile rec(root.native(QStringLiteral("c/Molvex/RecTText")));
    ASSERT_TRUE(rec.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rec.readAll().startsWith("NONDernier texte"));
    const auto& starts = services.starts();
    // Guards the size() - 2 index below. The last two starts are the text program and then the
    // album.
    ASSERT_GE(starts.size(), 2u);
    EXPECT_TRUE(starts[starts.size() - 2].program.endsWith(QStringLiteral("TTexte.exe")));
    EXPECT_EQ(starts[starts.size() - 2].arguments, QStringList{QStringLiteral("6")});
    EXPECT_TRUE(starts.back().program.endsWith(QStringLiteral("Album.exe")));
    // Three arguments in all. A name split at its blanks would give five: the number, DE, LA, TOUR
    // and the path.
    EXPECT_EQ(starts.back().arguments,
              (QStringList{QString::number(lea), QStringLiteral("DE LA TOUR"), EtatChemins.CheminAlbum}));
}
