// The current patient's history printed from the main window's menus, whole or from a day, with or
// without amounts, through the report (recorded printer) and the word processor (the .docx read back).
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/documents/ImpressionHistorique.h"
#include "mainwindow/DateEditionHisto.h"
#include "platform/fs/Paths.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/ui/MousePointer.h"
#include "platform/word/WordDocument.h"
#include "tests/mainwindow/actions/ActionsFixture.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/support/Captures.h"
#include "tests/support/PageImprimee.h"

#include <QDir>
#include <QFile>
#include <ostream>

// Google Test finds PrintTo through the namespace of its argument, so the function must sit in the
// one QString belongs to, which these macros open when Qt is built with a namespace. Failed
// comparisons then show the text itself.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace actionstest;
using namespace platform::ui;

namespace {

// Keeps only the text items, in page order and drawing order. The tests join them with '#', so a
// check on a joined piece also proves that its cells follow one another.
QStringList textes(const platform::print::PrintDocument& d) {
    QStringList t;
    for (const auto& page : d.pages)
        for (const auto& item : page.items)
            if (item.kind == platform::print::PrintItem::Text) t << item.text;
    return t;
}

// Reads back the lines prepared for printing in the workstation's own ImprimeHisto.mdb, each as
// five fields joined by '|'. The query asks for no order, so checks by position rely on the order
// in which the lines were staged.
QStringList staging() {
    QStringList r;
    Database db(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ImprimeHisto.mdb"));
    db.forEachRow(QStringLiteral("select DateActe, Libellé, MontantEuros, Solde, retienlettress from ImprimeHisto"), {},
                  [&](const platform::db::Row& l) {
                      r << l.text(0) + QLatin1Char('|') + l.text(1) + QLatin1Char('|') + l.text(2) + QLatin1Char('|') +
                               l.text(3) + QLatin1Char('|') + l.text(4);
                  });
    return r;
}

// Runs both print routes without a printer or an office suite: the report goes to a recording
// sink, and the word processor's PDF steps are replaced by two small functions. The patient has
// one line of each kind, enough to check order, amounts and sheet letter.
class ImpressionHisto : public Actions {
protected:
    platform::print::RecordingSink sink;
    QStringList imprimes;
    void SetUp() override {
        // The practice has to exist before its patient is updated and its lines are added.
        Actions::SetUp();
        platform::print::printer().setSink(&sink);
        // Stands in for the conversion: it writes a tiny file with a PDF header and reports
        // success only if that worked, so the print that follows has a real file to be given.
        platform::word::WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        // Notes the path instead of printing. It captures this test object, so it must be removed
        // before the object goes away.
        platform::print::setPdfFilePrinter([this](const QString& pdf, int, QString*) {
            imprimes << pdf;
            return true;
        });
        // The title, street and town are what the letterhead checks expect to find at the top of
        // the page.
        executeSql(QStringLiteral("Patient.mdb"),
                   QStringLiteral("update TabPat set Titre = 'M.', Adresse1 = '3 rue Haute', CodePostal = '69001', "
                                  "Ville = 'Lyon' where Cptid = ?"),
                   {patient});
        // A history of the four kinds: an act on sheet B, a comment, a prescription, a payment.
        Acte a = acte(QStringLiteral("20,00"), QStringLiteral("20240110"));
        a.valide = true;
        a.lettre = QStringLiteral("B");
        a.heure = QStringLiteral("100000");
        ajouteActe(a);
        // Same day as the act but an hour earlier, and added after it: the comment comes out first
        // only if the print sorts by time.
        ajouteCommentaire(patient, QStringLiteral("20240110"), QStringLiteral("090000"), QStringLiteral("Douleur"));
        ajoutePrescription(patient, QStringLiteral("20240315"), QStringLiteral("090000"),
                           QStringLiteral("Paracétamol"));
        ajoutePaiement(patient, QStringLiteral("20"), 1, QStringLiteral("20240201"));
    }
    // The sink and the functions are held globally, while the sink and the list belong to this
    // test. They are unhooked before the test object is destroyed, and PratWord is put back so
    // that the next test starts on the report route.
    void TearDown() override {
        platform::print::printer().setSink(nullptr);
        platform::word::WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        common::EtatPraticien.PratWord = false;
        Actions::TearDown();
    }
    // The answer is queued before the click because the question opens during it. The last box
    // shown must still be that question, so an error box coming after it fails the check.
    void edition(mainwindow::HistoBase& h, int reponse) {
        services.expectMsgBox(QStringLiteral("Voulez vous imprimer les montants ?"), reponse);
        h.edition->click();
        EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Impression"));
    }
};

}  // namespace

TEST_F(ImpressionHisto, EditionPrintsTheWholeHistoryByDateThroughTheReportWithOrWithoutAmounts) {
    mainwindow::HistoBase& h = ouvre();
    ASSERT_TRUE(h.edition->enabled());
    edition(h, vbYes);
    ASSERT_EQ(sink.documents.size(), 1u);
    const QString t = textes(sink.documents[0]).join(QLatin1Char('#'));
    // The letterhead comes before the title, and the headings follow in column order. The report
    // has no balance heading here: the amount is the last column.
    EXPECT_TRUE(
        t.startsWith(QStringLiteral("M.  DURAND  Paul#3 rue Haute#69001  Lyon#HISTORIQUE PATIENT#Date#Libellé#"
                                    "Code Secu#Coefficient#N° Dent#N° Praticien#Montant#")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("10/01/2024#   Douleur#")));
    // A line's empty cells draw no text: the act has no tooth, so its coefficient 1 is followed
    // directly by the practitioner 01. The next line's date right after 20,00 shows that neither
    // balance nor sheet letter is printed.
    EXPECT_TRUE(t.contains(QStringLiteral("#10/01/2024#   Détartrage    #SC#1#01#20,00#01/02/2024#   Chèque")));
    const QString dossier = testsupport::dossierCaptures(QStringLiteral("historique"));
    // The page image is saved only when a capture folder is given; the test result does not depend
    // on it.
    if (!dossier.isEmpty())
        platform::print::pageImage(sink.documents[0], 0, 100).save(dossier + QStringLiteral("/rapport.png"));
    const QStringList s = staging();
    ASSERT_EQ(s.size(), 4);
    // The staged dates keep the form yyyymmdd, which sorts as text; the page shows them as
    // dd/mm/yyyy.
    EXPECT_EQ(s[0].section(QLatin1Char('|'), 0, 1), QStringLiteral("20240110|   Douleur"));
    EXPECT_EQ(s[3].section(QLatin1Char('|'), 0, 1), QStringLiteral("20240315|   Paracétamol"));
    edition(h, vbNo);
    ASSERT_EQ(sink.documents.size(), 2u);
    const QString sans = textes(sink.documents[1]).join(QLatin1Char('#'));
    // Answering No removes the whole column, heading included, and not just its figures.
    EXPECT_FALSE(sans.contains(QStringLiteral("Montant"))) << sans.toStdString();
    EXPECT_TRUE(sans.contains(QStringLiteral("N° Praticien")));
}

TEST_F(ImpressionHisto, TheWordRouteFillsNineCellsARowAndKeepsTheTypeDocumentOpenForEditing) {
    common::EtatPraticien.PratWord = true;
    mainwindow::HistoBase& h = ouvre();
    // Set again once the window is open, so that the clicks below take the word processor's route
    // whatever opening the window did to the setting.
    common::EtatPraticien.PratWord = true;
    h.menuImpressionHisto->click();  // the type document open for editing in the main window's word processor
    common::ApplicationWord* edite = common::FenetrePrincipale->ApplicationWordEnCours();
    ASSERT_NE(edite, nullptr);
    edition(h, vbNo);
    edition(h, vbYes);
    // The user's document must survive both prints: same word processor object, and still a single
    // open document in it.
    EXPECT_EQ(common::FenetrePrincipale->ApplicationWordEnCours(), edite);
    EXPECT_EQ(edite->NombreDocuments(), 1) << "the print closes only what it opened";
    EXPECT_EQ(imprimes.size(), 2);
    const QString word = common::EtatChemins.CheminProgramme + QStringLiteral("\\Word");
    // The name is built from day, month, year and time. Both prints fall on the same moment, so
    // the second gets "_2" instead of overwriting the first.
    EXPECT_EQ(QDir(platform::fs::nativePath(word)).entryList({QStringLiteral("edit*")}, QDir::Files),
              (QStringList{"edit15032024090000.docx", "edit15032024090000_2.docx"}));
    // Walks the saved table from the bookmark, cell by cell to the right. It stops at 36 cells,
    // four lines of nine, or earlier when there is no further cell.
    const auto cellules = [&](const QString& nom) {
        platform::word::WordDocument d;
        EXPECT_TRUE(d.open(word + QLatin1Char('\\') + nom));
        EXPECT_TRUE(d.selectBookmark(QStringLiteral("Début")));
        QStringList c{d.selectionText()};
        while (c.size() < 36 && d.moveRightCell()) c << d.selectionText();
        return c;
    };
    const QStringList sans = cellules(QStringLiteral("edit15032024090000.doc"));
    // The nine cells are date, label, code, coefficient, teeth, practitioner, amount, balance and
    // sheet letter. Without amounts the seventh and eighth stay blank, but the cells are still
    // there, so the letter keeps its place.
    EXPECT_EQ(sans.mid(0, 9), (QStringList{"10/01/2024", "   Douleur", "", "", "", "1", "", "", ""}));
    EXPECT_EQ(sans.mid(9, 9), (QStringList{"10/01/2024", "   Détartrage    ", "SC", "1", "", "01", "", "", "B"}));
    const QStringList avec = cellules(QStringLiteral("edit15032024090000_2.doc"));
    // With amounts, the act of 20,00 is the first line that counts, so its balance is -20,00.
    EXPECT_EQ(avec.mid(9, 9),
              (QStringList{"10/01/2024", "   Détartrage    ", "SC", "1", "", "01", "20,00", "-20,00", "B"}));
}

// The history as the office suite prints it (the shipped type document): the days, the amounts, the
// balances and the headings each whole on its line.
TEST_F(ImpressionHisto, ThePrintedHistoryKeepsItsDaysAmountsAndHeadingsWhole) {
    common::EtatPraticien.PratWord = true;
    mainwindow::HistoBase& h = ouvre();
    common::EtatPraticien.PratWord = true;
    edition(h, vbYes);
    const QString word = common::EtatChemins.CheminProgramme + QStringLiteral("\\Word");
    const QStringList edits = QDir(platform::fs::nativePath(word)).entryList({QStringLiteral("edit*")}, QDir::Files);
    ASSERT_EQ(edits.size(), 1);
    QString pourquoi;
    const auto texte = testsupport::TexteImprime(platform::fs::nativePath(word + QLatin1Char('\\') + edits[0]),
                                                 QStringLiteral("historique"), QStringLiteral("historique-imprime"),
                                                 &pourquoi);
    // No text comes back when the document could not be printed on this machine; the test is then
    // skipped with the reason instead of failing.
    if (!texte) GTEST_SKIP() << pourquoi.toStdString();
    const QStringList lignes = texte->split(QLatin1Char('\n'));
    // Each value is looked for inside single lines of the printed text, so a date or heading
    // broken over two lines by a narrow column is not found.
    for (const char* entier : {"Libellé", "Coef.", "Dent", "Prat.", "Montant", "Solde", "Lettre", "10/01/2024",
                               "01/02/2024", "15/03/2024", "20,00", "-20,00", "DURAND"})
        EXPECT_FALSE(lignes.filter(QString::fromUtf8(entier)).isEmpty()) << entier << "\n" << texte->toStdString();
}

// A history document whose "Début" was lost in an edit: refused before the letterhead is placed, told
// in the two boxes, nothing filed in the Word folder and nothing printed.
TEST_F(ImpressionHisto, AHistoryDocumentThatLostItsLineBookmarkIsRefusedAndNothingIsFiledOrPrinted) {
    common::EtatPraticien.PratWord = true;
    // The type document is damaged on disk, under its real .docx name, before anything opens it.
    ASSERT_TRUE(SavedDocx::removeBookmark(
        platform::fs::nativePath(platform::word::docxName(common::EtatChemins.CheminProgramme +
                                                          QStringLiteral("\\Documents\\ImprimeHistorique.doc"))),
        QStringLiteral("Début")));
    mainwindow::HistoBase& h = ouvre();
    common::EtatPraticien.PratWord = true;
    // The boxes are queued in the order they must appear: the question, the general error, then
    // the missing bookmark. The edition() helper does not fit here, as it wants the question to be
    // the last box.
    services.expectMsgBox(QStringLiteral("Voulez vous imprimer les montants ?"), vbYes);
    services.expectMsgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"));
    services.expectMsgBox(QStringLiteral("Le signet « Début » n'existe pas dans le document « ImprimeHistorique.docx »"));
    h.edition->click();
    EXPECT_TRUE(services.verify());
    EXPECT_TRUE(imprimes.isEmpty());
    // No file starting with "edit" may remain: the refusal has to come before a copy is filed.
    EXPECT_TRUE(QDir(platform::fs::nativePath(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word")))
                    .entryList({QStringLiteral("edit*")}, QDir::Files)
                    .isEmpty());
    // The pointer must be back to normal after a failed print too, or the user would be left with
    // a busy cursor.
    EXPECT_EQ(screenMousePointer(), vbDefault);
}

// The staged line number and sheet letter belong to the word processor's route; the report route
// stages the lines without them.
TEST_F(ImpressionHisto, OnlyTheWordRouteStagesTheLineNumberAndTheSheetLetter) {
    // Writes a null as "-", which tells a field that was never filled from one holding an empty
    // text; staging() does not make that difference.
    const auto numerosEtLettres = [] {
        QStringList r;
        Database db(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ImprimeHisto.mdb"));
        db.forEachRow(QStringLiteral("select NumLigneHisto, retienlettress from ImprimeHisto"), {},
                      [&](const platform::db::Row& l) {
                          r << (l.value(0).isNull() ? QStringLiteral("-") : l.text(0)) + QLatin1Char('|') +
                                   (l.value(1).isNull() ? QStringLiteral("-") : l.text(1));
                      });
        return r;
    };
    mainwindow::HistoBase& h = ouvre();
    edition(h, vbYes);
    // All four lines are staged, each with both fields null, although the act does have sheet
    // letter B.
    EXPECT_EQ(numerosEtLettres(), QStringList(4, QStringLiteral("-|-")));
    common::EtatPraticien.PratWord = true;
    edition(h, vbYes);
    const QStringList word = numerosEtLettres();
    ASSERT_EQ(word.size(), 4);
    EXPECT_TRUE(word.contains(QStringLiteral("1|B"))) << word.join(' ').toStdString();
    // Every line must carry a number on this route; the letter may still be missing, as only the
    // act was given one.
    for (const QString& l : word) EXPECT_FALSE(l.startsWith(QLatin1Char('-'))) << l.toStdString();
}

TEST_F(ImpressionHisto, FromADayTheLinesOfThatDayOnWithTheDayInTheTitleAndABadDayRefused) {
    mainwindow::HistoBase& h = ouvre();
    ASSERT_TRUE(h.menuEditionDate->enabled());
    // The callback is queued before the menu click and plays the user while the dialog is open;
    // the click returns only once the dialog is closed.
    services.expectModal(QStringLiteral("DateEditionHisto"), [&](Form& f) {
        auto& d = static_cast<mainwindow::DateEditionHisto&>(f);
        EXPECT_EQ(d.caption(), QStringLiteral("Dâte de début d'édition de l'Historique"));
        // One date is incomplete, the other complete but not in the calendar. Both are refused
        // with a message and leave the dialog open, so the loop can go on to the next entry in the
        // same form.
        for (const char* faux : {"15/03/____", "31/02/2024"}) {
            d.DDebutPer->setText(QString::fromUtf8(faux));
            services.expectMsgBox(QStringLiteral("Erreur de saisie de la Date !"));
            d.btn_ok->click();
            EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Erreur"));
        }
        d.DDebutPer->setText(QStringLiteral("01/02/20__"));
        // Leaving the field completes the year, 01/02/20__ becoming 01/02/2024. The handler is
        // called directly, with no need to move the focus.
        d.DDebutPer_LostFocus();
        EXPECT_EQ(d.DDebutPer->text(), QStringLiteral("01/02/2024"));
        services.expectMsgBox(QStringLiteral("Voulez vous imprimer les montants ?"), vbNo);
        // 13 is the Enter key, which must confirm the day just as the OK button does.
        int entree = 13;
        emit d.DDebutPer->keyPress(entree);
    });
    h.menuEditionDate->click();
    // One document in all: the two refused dates printed nothing.
    ASSERT_EQ(sink.documents.size(), 1u);
    const QString t = textes(sink.documents[0]).join(QLatin1Char('#'));
    EXPECT_TRUE(t.contains(QStringLiteral("HISTORIQUE PATIENT DU 01/02/2024"))) << t.toStdString();
    EXPECT_EQ(staging().size(), 2) << "the payment of 01/02 (the day included) and the prescription";
    // Cancel and the close box print nothing, the staging untouched.
    services.expectModal(QStringLiteral("DateEditionHisto"),
                         [](Form& f) { static_cast<mainwindow::DateEditionHisto&>(f).btn_anul->click(); });
    h.menuEditionDate->click();
    services.expectModal(QStringLiteral("DateEditionHisto"), [](Form& f) { f.close(); });
    h.menuEditionDate->click();
    EXPECT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(staging().size(), 2);
}
