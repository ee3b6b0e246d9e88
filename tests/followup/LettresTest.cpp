// Reminder letters (word processor and report), the unpaid-fees list and the reminder levels.
#include "common/donnees/DossiersPatient.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "followup/GestionRelances.h"
#include "followup/LettresRelance.h"
#include "platform/fs/Paths.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/word/DocxPackage.h"
#include "platform/word/WordDocument.h"
#include "tests/followup/ImpayesFixture.h"
#include "tests/support/Scenario.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace Bases = common::Bases;
using common::EtatPraticien;
using followup::CreeNiveauRelance;
using followup::DefinitImpressionLettres;
using followup::GestionRelances;
using followup::Impaye2;

using namespace impayestest;
using platform::ui::form;
using platform::word::WordDocument;

namespace {

// The texts of the table cells of a saved document, in order.
QStringList cellules(const QString& windowsPath) {
    // Callers pass .doc and .docx names alike; docxName gives the name the file has on disk and
    // nativePath maps the Windows path to the host. The read is checked with EXPECT, not ASSERT,
    // because ASSERT cannot be used in a function that returns a value, so an unreadable file
    // marks the test failed and the function carries on.
    platform::word::DocxPackage paquet;
    EXPECT_TRUE(paquet.read(platform::fs::nativePath(platform::word::docxName(windowsPath)), nullptr))
        << windowsPath.toStdString();
    const QString xml = QString::fromUtf8(paquet.part(QStringLiteral("word/document.xml")));
    QStringList v;
    // The lazy group ends a cell at the first closing tag, which is right as long as no table is
    // nested in a cell. The dot must match line breaks too, since a cell's markup may span lines.
    const QRegularExpression tc(QStringLiteral("<w:tc>(.*?)</w:tc>"), QRegularExpression::DotMatchesEverythingOption);
    // Attributes such as xml:space are allowed on the text tag. Longer tag names that also begin
    // with w:t, such as w:tcPr, drop out because the text must be followed directly by the closing
    // w:t tag.
    const QRegularExpression t(QStringLiteral("<w:t[^>]*>([^<]*)</w:t>"));
    for (auto it = tc.globalMatch(xml); it.hasNext();) {
        QString texte;
        const QString cell = it.next().captured(1);
        for (auto jt = t.globalMatch(cell); jt.hasNext();) texte += jt.next().captured(1);
        // Only the apostrophe entity is turned back into its character; an ampersand or angle
        // bracket in a cell would still show as its entity.
        texte.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        // An empty cell adds an empty string, so an index in the list is the cell's position in
        // the document. The tests rely on this when they check cell 27 or 28.
        v << texte;
    }
    return v;
}

// Returns raw markup, so a search finds a phrase only if it sits unbroken in one text run. It also
// lets a test pin a whole text node by including the angle brackets, as in ">40,5<".
QString texteDocument(const QString& windowsPath) {
    platform::word::DocxPackage paquet;
    paquet.read(platform::fs::nativePath(platform::word::docxName(windowsPath)), nullptr);
    return QString::fromUtf8(paquet.part(QStringLiteral("word/document.xml")));
}

// Every text a printed document holds, page after page.
QStringList textes(const platform::print::PrintDocument& d) {
    // Empty items are dropped, so tests that join the list with '|' can check that two texts
    // follow each other directly.
    QStringList v;
    for (const auto& p : d.pages)
        for (const auto& i : p.items)
            if (!i.text.isEmpty()) v << i.text;
    return v;
}

// Runs each test with the word processor on and nothing sent to a real printer. Word letters go
// through the printing hook, which notes their paths in imprimes, while report letters and lists
// go to sink. Tests switch PratWord off to take the report route.
class LettresTest : public ImpayesTest {
protected:
    QStringList imprimes;
    platform::print::RecordingSink sink;
    void SetUp() override {
        ImpayesTest::SetUp();
        EtatPraticien.PratWord = true;
        // Returning true tells the letter code that the document was printed, which is what lets
        // it file the copy and record the reminder. Tests for failures install a hook that returns
        // false.
        DefinitImpressionLettres([this](WordDocument& d, QString*) {
            imprimes << d.path();
            return true;
        });
        platform::print::printer().setSink(&sink);
    }
    void TearDown() override {
        // The hook captures this fixture and the printer holds a pointer to its sink, so both are
        // detached here, before the fixture is destroyed.
        DefinitImpressionLettres({});
        platform::print::printer().setSink(nullptr);
        EtatPraticien.PratWord = false;
        ImpayesTest::TearDown();
    }
    // Stores the setting for practitioner 01 that makes a sent reminder leave a comment in the
    // patient's record. Tests that don't call it expect no comment at all.
    void option(bool on) {
        Database(Bases::PreferencesKORSA())
            .execute(QStringLiteral(
                         "insert into ImpressionLigneCommentaire2 (CodePraticien, ValeurBoolean) values ('01', ?)"),
                     {on});
    }
    // One string per comment, its fields joined with '|', so a test compares patient, label, date
    // and practitioner in a single value. The query sets no order, so rows come as the database
    // returns them.
    QStringList commentaires() {
        QStringList v;
        Database(Bases::Commentaires())
            .forEachRow(QStringLiteral("select NumPatient, Libellé, DateCommentaire, NumPraticien from Commentaires"),
                        {}, [&](const platform::db::Row& r) {
                            v << QStringList{r.text(0), r.text(1), r.text(2), r.text(3)}.join(u'|');
                        });
        return v;
    }
    QString dateRelance(long p) {
        return Database(Bases::RelancesKorsa())
            .scalar(QStringLiteral("select DateRelance from Relances where NumPatient = ?"), {p})
            .toText();
    }
    QString dossierRelance(long p) { return QStringLiteral("C:\\Molvex\\Word\\%1\\Relance\\").arg(p); }
    // The level letter as the printer got it (printed before it is filed).
    static QString lettreNiveau(long n) { return platform::word::docxName(followup::CheminNiveauRelance(n)); }
};

}  // namespace

// Covers a full word processor run with patients at different levels: what is printed, what is
// filed, what is stored and what the grid shows afterwards.
TEST_F(LettresTest, TwoMarkedPatientsGetTheirLettersFiledPrintedAndRecorded) {
    const long a = patient(QStringLiteral("ALBERT"), -1234.5);
    const long b = patient(QStringLiteral("BERNARD"), -20.0);
    patient(QStringLiteral("CLAUDE"), -5.0);  // not marked
    // BERNARD already stands at level 1, so this run must send him level 2 and replace the
    // February date, while ALBERT starts at level 1.
    relance(b, 1, QStringLiteral("20240201"));
    option(true);
    // Level 1 comes with the practice; level 2 is made in the levels window.
    EXPECT_EQ(CreeNiveauRelance(), 2);
    Impaye2& w = cherche();
    clique(w, 1);
    clique(w, 2);
    w.btn_imp_Click();

    // The copy's name holds the level sent and the time of sending as day, month, year, hour,
    // minute, second: 15032024100000 is 15/03/2024 at 10:00:00. The test can spell it out because
    // the services' clock is set.
    const QString copieA = dossierRelance(a) + QStringLiteral("Num1_15032024100000.docx");
    const QString copieB = dossierRelance(b) + QStringLiteral("Num2_15032024100000.docx");
    // The hook sees the level's own file, not the patient's copy, because printing comes before
    // filing.
    EXPECT_EQ(imprimes, (QStringList{lettreNiveau(1), lettreNiveau(2)}));
    EXPECT_TRUE(platform::fs::fileExists(copieA));
    EXPECT_TRUE(platform::fs::fileExists(copieB));
    EXPECT_EQ(numRelance(a), 1);
    EXPECT_EQ(numRelance(b), 2);
    EXPECT_EQ(dateRelance(a), "20240315");
    EXPECT_EQ(commentaires(), (QStringList{QStringLiteral("%1|Création Relance n°1|20240315|1").arg(a),
                                           QStringLiteral("%1|Création Relance n°2|20240315|1").arg(b)}));
    // CLAUDE was not marked, so his count stays at 0 and his date stays the empty mask.
    EXPECT_EQ(colonne(w, 8), (QStringList{"1", "2", "0"}));
    EXPECT_EQ(colonne(w, 9), (QStringList{"15/03/2024", "15/03/2024", "__/__/____"}));
    EXPECT_TRUE(w.ligneMarquee(1));

    // The header document holds the last patient's 29 cells.
    QStringList attendu(15);
    attendu[1] = QStringLiteral("Cabinet Dentaire");
    attendu[2] = QStringLiteral("12 rue des Lilas");
    // Fourteen values follow the fifteen above, which makes 29. The closing "1" is BERNARD's count
    // before this letter, though the letter sent is level 2.
    attendu << QStringList{"M. Jean BERNARD", "BERNARD", "Jean",       "3 place Bellecour", "",
                           "69002 Lyon",      "Lyon",    "Docteur",    "DUPONT",            "Anne",
                           "Lyon",            "15/03/2024", "20,00",   "1"};
    // The header document is shared and refilled for each patient, so after the run it holds
    // BERNARD's values, he being the last one sent.
    EXPECT_EQ(cellules(QStringLiteral("C:\\Molvex\\Documents\\ModèleRelance1.doc")).mid(0, 29), attendu);
    // Each letter carries its own patient's header: amount "##,##0.00", count before the letter.
    const QStringList lettreA = cellules(copieA);
    ASSERT_GE(lettreA.size(), 29);
    EXPECT_EQ(lettreA[16], "ALBERT");
    // A balance of -1234.5 means the patient owes that sum; the letter shows it without the sign,
    // with grouped thousands and two decimals.
    EXPECT_EQ(lettreA[27], "1 234,50");
    EXPECT_EQ(lettreA[28], "0");
    EXPECT_TRUE(texteDocument(copieA).contains(QStringLiteral("Madame, Monsieur")));
}

// Checks the layout of the level 1 letter that comes with the practice, rather than the run that
// sends it: cell order, line grouping, absence of borders and labels that survive refilling.
TEST_F(LettresTest, TheShippedLevelReadsAsALetterWithoutRuling) {
    const long a = patient(QStringLiteral("ALBERT"), -1234.5);
    CreeNiveauRelance();
    Impaye2& w = cherche();
    clique(w, 1);
    w.btn_imp_Click();
    const QString copie = dossierRelance(a) + QStringLiteral("Num1_15032024100000.docx");
    ASSERT_EQ(imprimes, QStringList{lettreNiveau(1)});
    ASSERT_TRUE(platform::fs::fileExists(copie));
    // The 29 values in the order they are taken in, then the cell that closes the amount.
    const QStringList c = cellules(copie);
    // Thirty rather than 29, because the euro sign has a cell of its own at index 29, right after
    // the hidden count.
    ASSERT_GE(c.size(), 30);
    // The patient on a letter's lines: title, first name and name on one, post code and town on another.
    EXPECT_EQ(c.mid(15, 7),
              (QStringList{"M. Jean ALBERT", "ALBERT", "Jean", "3 place Bellecour", "", "69002 Lyon", "Lyon"}));
    EXPECT_EQ(c.mid(25, 5), (QStringList{"Lyon", "15/03/2024", "1 234,50", "0", " €"}));
    const QString xml = texteDocument(copie);
    EXPECT_FALSE(xml.contains(QStringLiteral("w:val=\"single\""))) << "no ruled grid";
    EXPECT_TRUE(xml.contains(QStringLiteral("Madame, Monsieur,")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Le praticien,")));
    // The labels that stay whatever is typed: "Montant dû : " before the amount, ", le " before the date.
    platform::word::DocxPackage paquet;
    ASSERT_TRUE(paquet.read(platform::fs::nativePath(platform::word::docxName(copie)), nullptr));
    // The labels are stored as list numbering text, apart from the cell contents, so refilling a
    // cell leaves its label alone. That is why they are looked up in numbering.xml and not in the
    // document's text.
    const QString listes = QString::fromUtf8(paquet.part(QStringLiteral("word/numbering.xml")));
    for (const char* libelle : {"Montant dû : ", ", le ", "Praticien : "})
        EXPECT_TRUE(listes.contains(QStringLiteral("w:lvlText w:val=\"%1\"").arg(QString::fromUtf8(libelle))))
            << libelle;
    // The reminder count is kept, not shown.
    const QRegularExpression compte(QStringLiteral("<w:tc>(?:(?!</w:tc>).)*<w:vanish/>(?:(?!</w:tc>).)*>0</w:t>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    // The pattern refuses to step over a closing cell tag, so the hidden mark and the 0 must
    // belong to the same cell. Without that, a hidden mark in one cell and a 0 in a later one
    // would match.
    EXPECT_TRUE(compte.match(xml).hasMatch());
    const QString sortie = qEnvironmentVariable("MOLVEX_SCREENS");
    if (!sortie.isEmpty())
        QFile::copy(platform::fs::nativePath(platform::word::docxName(copie)),
                    sortie + QStringLiteral("/Relance1.docx"));
}

// The grid was filled with -45.5 and the stored balance then becomes -30. The letter must print
// 30, which shows that the amount is read again at printing time and not taken from the grid.
TEST_F(LettresTest, ReportLettersPrintTheBalanceStoredWhenTheyArePrinted) {
    const long a = patient(QStringLiteral("ALBERT"), -45.5);
    EtatPraticien.PratWord = false;
    Impaye2& w = cherche();
    clique(w, 1);
    // A payment recorded since the list was drawn.
    testsupport::enScenario([&] {
        // The balance is stored as text with a decimal comma, hence the quoted '-30,00'. The
        // report shows it without sign or trailing zeros.
        Database(Bases::Patient())
            .execute(QStringLiteral("update TabPat set MontantHis = '-30,00' where Cptid = ?"), {a});
    });
    w.btn_imp_Click();
    ASSERT_EQ(sink.documents.size(), 1u);
    const QString lettre = textes(sink.documents[0]).join(u'|');
    EXPECT_TRUE(lettre.contains(QStringLiteral("Solde restant dû à ce jour :  30 €"))) << lettre.toStdString();
}

// Three marked patients, of whom only the first can be served. A failure that concerns one patient
// must bring up a message naming him and let the run go on to the next.
TEST_F(LettresTest, APatientWhoseLetterCannotBeMadeIsToldAndNotRecorded) {
    const long a = patient(QStringLiteral("ALBERT"), -30.0);
    const long b = patient(QStringLiteral("BERNARD"), -20.0);
    const long c = patient(QStringLiteral("CLAUDE"), -10.0);
    // BERNARD's next level is 3, while the practice has only level 1 and the level 2 made on the
    // next line.
    relance(b, 2);  // level 3 is missing
    CreeNiveauRelance();
    // CLAUDE's reminder folder cannot be made: a file stands in its place.
    platform::fs::makeFolder(QStringLiteral("C:\\Molvex\\Word\\%1").arg(c));
    // An ordinary file named Relance blocks the creation of a folder with the same name, which
    // makes filing fail for CLAUDE alone.
    QFile f(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Word\\%1\\Relance").arg(c)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile ex(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Word\\%1\\Existe.txt").arg(c)));
    ASSERT_TRUE(ex.open(QIODevice::WriteOnly));
    ex.close();
    Impaye2& w = cherche();
    for (int r = 1; r <= 3; ++r) clique(w, r);
    // The missing level is named with the menu where levels are made.
    services->expectMsgBox(
        QStringLiteral("Patient : BERNARD Jean ne peut pas être relancé car le fichier relance n° 3 n'existe pas !\n"
                       "Créez-le par Divers > Gestion Lettres de Relance."));
    services->expectMsgBox(QStringLiteral("Patient : CLAUDE Jean n'a pas été relancé"));
    w.btn_imp_Click();
    // Only ALBERT's letter reaches the printer; the other two are stopped before that point.
    EXPECT_EQ(imprimes.size(), 1);
    EXPECT_EQ(numRelance(a), 1);
    EXPECT_EQ(numRelance(b), 2);
    EXPECT_EQ(lignesRelances(c), 0);
    EXPECT_TRUE(commentaires().isEmpty()) << "no option, no comment";
    // The grid follows the records: only ALBERT moved, so the next run sends BERNARD level 3 again.
    EXPECT_EQ(colonne(w, 8), (QStringList{"1", "2", "0"}));
    EXPECT_EQ(colonne(w, 9), (QStringList{"15/03/2024", "__/__/____", "__/__/____"}));
}

// A letter the printer did not take: the user is told it was not printed and that nothing was kept (no
// copy to look for, no reminder recorded); the next patient's letter goes out.
TEST_F(LettresTest, ALetterThatWasNotPrintedLeavesNoCopyAndNoRecordAndSaysSo) {
    const long a = patient(QStringLiteral("ALBERT"), -30.0);
    const long b = patient(QStringLiteral("BERNARD"), -20.0);
    CreeNiveauRelance();
    // Replaces the fixture's hook. The list doubles as a first-call flag: the first letter adds an
    // empty string and fails, so the second finds the list filled and succeeds.
    DefinitImpressionLettres([&](WordDocument& d, QString* erreur) {
        if (imprimes.isEmpty()) {
            imprimes << QString();
            *erreur = QStringLiteral("Le document « Relance1.docx » n'a pas été imprimé : aucune imprimante.");
            return false;
        }
        imprimes << d.path();
        return true;
    });
    Impaye2& w = cherche();
    clique(w, 1);
    clique(w, 2);
    // The message has two parts: a sentence naming the patient and saying that nothing was kept,
    // then, on a new line, the reason given by the hook.
    services->expectMsgBox(QStringLiteral("Patient : ALBERT Jean : la lettre de relance n'a pas été imprimée ; rien "
                                          "n'a été enregistré (ni copie, ni relance).\nLe document « Relance1.docx » "
                                          "n'a pas été imprimé : aucune imprimante."));
    w.btn_imp_Click();
    // Verifying here ties a missing message to this run, before the checks on files and records.
    EXPECT_TRUE(services->verify());
    EXPECT_TRUE(platform::fs::listFolder(dossierRelance(a)).isEmpty());
    EXPECT_EQ(lignesRelances(a), 0);
    EXPECT_EQ(platform::fs::listFolder(dossierRelance(b)), QStringList{"Num1_15032024100000.docx"});
    EXPECT_EQ(numRelance(b), 1);
}

// The level to send comes from the stored count plus one, not from the grid. With the grid at 2
// and the table at 0, level 1 goes out; trusting the grid would ask for level 3, which was never
// made.
TEST_F(LettresTest, ACountResetBehindTheGridSendsTheFirstLevelAgain) {
    const long a = patient(QStringLiteral("ALBERT"), -30.0);
    relance(a, 2, QStringLiteral("20240201"));
    CreeNiveauRelance();
    Impaye2& w = cherche();
    clique(w, 1);
    // A payment resets the count while the grid still shows 2.
    testsupport::enScenario(
        [&] { Database(Bases::RelancesKorsa()).execute(QStringLiteral("update Relances set NumRelance = 0")); });
    w.btn_imp_Click();
    EXPECT_EQ(imprimes, QStringList{lettreNiveau(1)});
    EXPECT_TRUE(platform::fs::fileExists(dossierRelance(a) + QStringLiteral("Num1_15032024100000.docx")));
    EXPECT_EQ(numRelance(a), 1);
    // The grid is brought back in line with the table as well: the stale 2 becomes 1.
    EXPECT_EQ(colonne(w, 8), QStringList{"1"});
}

// Some failures concern the whole run and not one patient: no printing possible, or no header
// template. Two patients are marked, so a check made per patient would bring up the message twice.
TEST_F(LettresTest, AFailureForAllEndsTheRunWithOneMessageAndNothingRecorded) {
    const long a = patient(QStringLiteral("ALBERT"), -30.0);
    patient(QStringLiteral("BERNARD"), -20.0);
    CreeNiveauRelance();
    Impaye2& w = cherche();
    clique(w, 1);
    clique(w, 2);
    // No printing on this workstation.
    DefinitImpressionLettres([this](WordDocument& d, QString*) { return imprimes << d.path(), true; },
                             [] { return QStringLiteral("Aucune imprimante"); });
    // The text comes from the second function given to DefinitImpressionLettres, which states why
    // printing is impossible. It stops the run before the printing hook is called.
    services->expectMsgBox(QStringLiteral("Aucune imprimante"));
    w.btn_imp_Click();
    // No header template.
    DefinitImpressionLettres([this](WordDocument& d, QString*) { return imprimes << d.path(), true; });
    // The hook was installed again without that second function, so printing is possible once more
    // and the missing template is the only obstacle left.
    platform::fs::removeFile(platform::word::docxName(followup::CheminModeleEnTeteRelance()));
    services->expectMsgBox(QStringLiteral("L'en-tête des lettres de relance n'a pas pu être préparé"));
    w.btn_imp_Click();
    // Neither run got as far as printing, so the list is still empty after both.
    EXPECT_TRUE(imprimes.isEmpty());
    EXPECT_EQ(lignesRelances(a), 0);
    EXPECT_EQ(colonne(w, 8), (QStringList{"0", "0"}));
}

TEST_F(LettresTest, APrintFailureLeavesThePatientUnrecordedAndNoCopy) {
    const long a = patient(QStringLiteral("ALBERT"), -30.0);
    CreeNiveauRelance();
    Impaye2& w = cherche();
    clique(w, 1);
    // The lambda uses the comma operator to fill in the reason and return false in one statement.
    DefinitImpressionLettres(
        [](WordDocument&, QString* e) { return *e = QStringLiteral("imprimante hors ligne"), false; });
    services->expectMsgBox(QStringLiteral("imprimante hors ligne"));
    w.btn_imp_Click();
    EXPECT_EQ(lignesRelances(a), 0);
    EXPECT_TRUE(platform::fs::listFolder(dossierRelance(a)).isEmpty());
}

// With the word processor off, each marked patient gets a report letter through the printer's
// sink, and no reminder is recorded. BERNARD, in row 2, is left unmarked so that a letter sent by
// grid position instead of by mark would show.
TEST_F(LettresTest, ReportLettersWhenTheWordProcessorIsOff) {
    patient(QStringLiteral("ALBERT"), -45.5);
    const long b = patient(QStringLiteral("BERNARD"), -20.0);
    patient(QStringLiteral("CLAUDE"), -10.0);
    relance(b, 1);
    EtatPraticien.PratWord = false;
    Impaye2& w = cherche();
    clique(w, 1);
    clique(w, 3);
    // This text is typed but not saved; the letter must carry what the box holds at that moment.
    w.txtRelance->setText(QStringLiteral("Texte non enregistré"));
    w.btn_imp_Click();
    ASSERT_EQ(sink.documents.size(), 2u);
    const QString premiere = textes(sink.documents[0]).join(u'|');
    // The leading empty letterhead line is dropped.
    EXPECT_TRUE(premiere.startsWith(QStringLiteral("Cabinet Dentaire"))) << premiere.toStdString();
    for (const char* t : {"M.  ALBERT  Jean", "3 place Bellecour", "69002  Lyon", "A Lyon, le 15/03/2024",
                          "Solde restant dû à ce jour :  45,5 €", "Docteur  Anne  DUPONT", "Texte non enregistré"})
        EXPECT_TRUE(premiere.contains(QString::fromUtf8(t))) << t << "\n" << premiere.toStdString();
    EXPECT_TRUE(textes(sink.documents[1]).join(u'|').contains(QStringLiteral("CLAUDE")));
    EXPECT_EQ(numRelance(b), 1);
    // The single row is the one set up for BERNARD. ALBERT and CLAUDE got letters but no reminder
    // row, and no count moved.
    EXPECT_EQ(long(Database(Bases::RelancesKorsa()).scalar(QStringLiteral("select count(*) from Relances")).toLong()),
              1);
}

// Prints the unpaid list by the report route, limited to one insurer. The rows are first staged in
// a table of the workstation's database, then printed from there.
TEST_F(LettresTest, ListThroughTheReportStagesOnThisWorkstation) {
    patient(QStringLiteral("ALBERT"), -30.0, QStringLiteral("20240110"), QStringLiteral("MGEN"));
    patient(QStringLiteral("BERNARD"), -10.5, QStringLiteral("20240110"), QStringLiteral("MGEN"));
    EtatPraticien.PratWord = false;
    Impaye2& w = fenetre();
    w.DateDeb->setText(QStringLiteral("01/01/2000"));
    w.Option1->setValue(1);
    w.ListeCaMut->setText(QStringLiteral("MGEN"));
    w.btn_applicrit_Click();
    clique(w, 2);  // marks do not matter
    w.btn_imprliste_Click();
    ASSERT_EQ(sink.documents.size(), 1u);
    const QStringList t = textes(sink.documents[0]);
    const QString tout = t.join(u'|');
    EXPECT_TRUE(tout.contains(QStringLiteral("LISTING DES IMPAYES|CONCERNANT LA MUTUELLE : MGEN")))
        << tout.toStdString();
    EXPECT_LT(t.indexOf(QStringLiteral("  ALBERT  Jean")), t.indexOf(QStringLiteral("  BERNARD  Jean")));
    // indexOf gives -1 for a missing text, which would satisfy the order check above; this makes
    // sure that ALBERT is really there.
    EXPECT_GE(t.indexOf(QStringLiteral("  ALBERT  Jean")), 0);
    // The sum of the two balances, 30 and 10.5, without sign and with two decimals.
    EXPECT_TRUE(tout.contains(QStringLiteral("TOTAL DES IMPAYES : 40,50 Euros.")));
    EXPECT_EQ(Database(common::BasesPoste::ImpressionMolvex())
                  .scalar(QStringLiteral("select count(*) from ImprimeListingImp"))
                  .toLong(),
              2);
}

// Prints the unpaid list as a word processor document, once with the total box filled and once
// after it has been emptied.
TEST_F(LettresTest, ListThroughTheWordProcessor) {
    const long a = patient(QStringLiteral("ALBERT"), -30.0);
    relance(a, 2, QStringLiteral("20240201"));
    patient(QStringLiteral("BERNARD"), -10.5, QStringLiteral("20231231"));
    Impaye2& w = cherche();
    // The practitioner is picked and the box then cleared; the list must still name Docteur DUPONT
    // Anne.
    w.NumPraticien->setText(QStringLiteral("01"));
    w.NumPraticien_Click();
    w.NumPraticien->setText(QString());
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    w.btn_imprliste_Click();
    const QString doc = QStringLiteral("C:\\Molvex\\Word\\ListingIMP15032024100000.docx");
    EXPECT_EQ(imprimes.size(), 1);
    const QStringList c = cellules(doc);
    // Seven heading cells and two rows of seven make 21.
    ASSERT_GE(c.size(), 21);
    // Starts at cell 7 to skip the headings. BERNARD's number was not kept when he was created, so
    // c[14] is compared with itself and only holds the place.
    EXPECT_EQ(c.mid(7, 14), (QStringList{QString::number(a), "ALBERT", "Jean", "-30", "2", "01/02/2024", "10/01/2024",
                                         c[14], "BERNARD", "Jean", "-10,5", "0", "__/__/____", "31/12/2023"}));
    const QString xml = texteDocument(doc);
    EXPECT_TRUE(xml.contains(QStringLiteral("Docteur DUPONT Anne")));
    // The angle brackets pin the whole cell: 40,5 is the total as the window's box holds it,
    // whereas the sum of the rows used further down is written 40,50.
    EXPECT_TRUE(xml.contains(QStringLiteral(">40,5<")));
    // Once a return to the window emptied the total box, the list prints the rows' sum.
    w.Form_Activate();
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    // The file name holds the time to the second, so moving the clock on by one second gives the
    // second list a file of its own.
    services->setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 1)));
    w.btn_imprliste_Click();
    EXPECT_TRUE(texteDocument(QStringLiteral("C:\\Molvex\\Word\\ListingIMP15032024100001.docx"))
                    .contains(QStringLiteral(">40,50<")));
}

// Follows the levels window from a new practice up to twelve levels: the caption announces the
// next number, the list shows the existing ones, and making a level also fills the header
// document.
TEST_F(LettresTest, LevelsWindowListsCreatesAndFillsTheHeader) {
    const long p = patient(QStringLiteral("ALBERT"), -30.0);
    testsupport::RendPatientCourant(p);
    GestionRelances& g = form<GestionRelances>();
    // A new practice has its first level.
    EXPECT_EQ(g.NouvelleRelance->caption(), "Nouvelle Lettre de Relance (Relance n° 2) :");
    ASSERT_EQ(g.ListeNumRelance->listCount(), 1);
    EXPECT_EQ(g.ListeNumRelance->list(0), "1");
    EXPECT_TRUE(platform::fs::fileExists(QStringLiteral("C:\\Molvex\\Relances\\Relance1.docx")));
    g.NouvelleRelance_Click();
    EXPECT_EQ(g.NouvelleRelance->caption(), "Nouvelle Lettre de Relance (Relance n° 3) :");
    EXPECT_EQ(g.NumRelance->text(), "3");
    ASSERT_EQ(g.ListeNumRelance->listCount(), 2);
    EXPECT_EQ(g.ListeNumRelance->list(1), "2");
    EXPECT_TRUE(platform::fs::fileExists(QStringLiteral("C:\\Molvex\\Relances\\Relance2.docx")));
    const QStringList h = cellules(QStringLiteral("C:\\Molvex\\Documents\\ModèleRelance1.doc"));
    ASSERT_GE(h.size(), 29);
    EXPECT_EQ(h[16], "ALBERT");
    // The header takes the current patient's name, but the amount and count are sample figures: he
    // owes 30, not 500, and has had no reminder.
    EXPECT_EQ(h[27], "500");
    EXPECT_EQ(h[28], "1");
    // Levels 1 and 2 exist already, so ten more make twelve, enough to reach two-digit numbers.
    for (int k = 3; k <= 12; ++k) CreeNiveauRelance();
    g.unload();
    GestionRelances& g2 = form<GestionRelances>();
    QStringList liste;
    for (int i = 0; i < g2.ListeNumRelance->listCount(); ++i) liste << g2.ListeNumRelance->list(i);
    // The list sorts numbers as text, so 10, 11 and 12 come before 2. The next number in the
    // caption is still worked out as 13.
    EXPECT_EQ(liste.mid(0, 5), (QStringList{"1", "10", "11", "12", "2"}));
    EXPECT_EQ(g2.NouvelleRelance->caption(), "Nouvelle Lettre de Relance (Relance n° 13) :");
}

// Two refusals: without the word processor both buttons only show the licence message, and with it
// a missing blank model must leave the list of levels as it was.
TEST_F(LettresTest, LevelsNeedTheWordProcessorAndAFailedCopyLeavesNoRow) {
    EtatPraticien.PratWord = false;
    GestionRelances& g = form<GestionRelances>();
    const QString msg = QStringLiteral("Les Relances ne fonctionnent que si vous possèdez une licence de Word");
    services->expectMsgBox(msg);
    g.NouvelleRelance_Click();
    services->expectMsgBox(msg);
    g.ListeNumRelance_Click();
    // The next level is still 2, so the refused click used up no number.
    EXPECT_EQ(followup::LitNiveauxRelance().prochain, 2);
    EXPECT_FALSE(platform::fs::fileExists(platform::word::docxName(followup::CheminEnTeteRelance())));
    // No blank model: no row, no number used up.
    EtatPraticien.PratWord = true;
    platform::fs::removeFile(platform::word::docxName(followup::CheminModeleLettreRelance()));
    services->expectMsgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"));
    // A second box follows the general error and names the model that could not be copied.
    services->expectMsgBox(QStringLiteral("ModeleLettreRelance"));
    g.NouvelleRelance_Click();
    EXPECT_EQ(followup::LitNiveauxRelance().liste, QStringList{"1"});
    EXPECT_EQ(g.NouvelleRelance->caption(), "Nouvelle Lettre de Relance (Relance n° 2) :");
}

TEST_F(LettresTest, ALevelKeptInAProgramFolderIsTakenOver) {
    ASSERT_TRUE(platform::fs::copyFile(platform::word::docxName(followup::CheminModeleLettreRelance()),
                                       QStringLiteral("C:\\Molvex\\Documents\\Relance4.docx")));
    // Asking for the path is what moves the level: when the file is found in the program's
    // Documents folder, it is copied to Relances. This call must therefore come before the check
    // that the copy exists.
    EXPECT_EQ(followup::CheminNiveauRelance(4), QStringLiteral("C:\\Molvex\\Relances\\Relance4.doc"));
    EXPECT_TRUE(platform::fs::fileExists(QStringLiteral("C:\\Molvex\\Relances\\Relance4.docx")));
    // Level 5 exists in neither folder, and an empty path is how callers learn that a level is
    // missing.
    EXPECT_EQ(followup::CheminNiveauRelance(5), QString());
}

// Pictures of the window, the letters and the lists as a user sees them, when MOLVEX_SCREENS names a
// folder (the documents are copied there to be looked at in the office suite).
TEST_F(LettresTest, PicturesForReview) {
    const QString dossier = qEnvironmentVariable("MOLVEX_SCREENS");
    // Skipped before anything is created, so an ordinary run leaves no folder and no pictures
    // behind.
    if (dossier.isEmpty()) GTEST_SKIP() << "MOLVEX_SCREENS not set";
    QDir().mkpath(dossier);
    const long a = patient(QStringLiteral("ALBERT"), -1234.5, QStringLiteral("20240110"), QStringLiteral("MGEN"));
    patient(QStringLiteral("BERNARD"), -20.0, QStringLiteral("20231231"), QStringLiteral("CPAM"));
    // The apostrophe puts a name with a quote through the search, the letters and the lists.
    patient(QStringLiteral("D'ARC"), -45.5, QStringLiteral("20240212"), QStringLiteral("MGEN"),
            QStringLiteral("Jeanne"));
    relance(a, 1, QStringLiteral("20240201"));
    CreeNiveauRelance();
    CreeNiveauRelance();
    // As a user: the window opens, then the search runs.
    Impaye2& w = fenetre();
    w.show();
    // The window must be active and its pending events handled before it is grabbed, or the
    // picture could show it half drawn.
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    w.DateDeb->setText(QStringLiteral("01/01/2000"));
    w.Option1->setValue(1);
    w.btn_applicrit_Click();
    w.txtRelance->setText(
        QStringLiteral("Sans règlement de votre part sous quinze jours, nous serons contraints de "
                       "transmettre votre dossier."));
    clique(w, 1);
    clique(w, 3);
    w.ListingImpaye->setRow(2);
    w.grab().save(dossier + QStringLiteral("/Impaye2_marques.png"));
    w.btn_imp_Click();
    w.grab().save(dossier + QStringLiteral("/Impaye2_apres_lettres.png"));
    // QFile::copy does not overwrite, so a picture set from an earlier run has to be removed
    // first.
    auto copie = [&](const QString& de, const QString& nom) {
        QFile::remove(dossier + QLatin1Char('/') + nom);
        QFile::copy(platform::fs::nativePath(platform::word::docxName(de)), dossier + QLatin1Char('/') + nom);
    };
    copie(QStringLiteral("C:\\Molvex\\Documents\\ModèleRelance1.doc"), QStringLiteral("ModeleRelance1.docx"));
    copie(QStringLiteral("C:\\Molvex\\Word\\%1\\Relance\\Num2_15032024100000.docx").arg(a),
          QStringLiteral("LettreRelance_ALBERT.docx"));
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    w.btn_imprliste_Click();
    copie(QStringLiteral("C:\\Molvex\\Word\\ListingIMP15032024100000.docx"), QStringLiteral("ListingIMP.docx"));
    EtatPraticien.PratWord = false;
    // The marks stay after the first run, so the report route prints the same two patients again.
    w.btn_imp_Click();
    w.btn_imprliste_Click();
    // Two report letters, then the list, hence index 0 for ALBERT's letter and 2 for the list. The
    // word processor documents went to the hook and don't count here.
    ASSERT_EQ(sink.documents.size(), 3u);
    platform::print::pageImage(sink.documents[0], 0, 60).save(dossier + QStringLiteral("/LettreEtat_ALBERT.png"));
    platform::print::pageImage(sink.documents[2], 0, 60).save(dossier + QStringLiteral("/ListeEtat.png"));
}
