// The fee note printed and previewed as a user does it from the window: the report route (recorded
// printer), the word-processor route (the saved .docx read back), the history comment, the failures,
// and the history letterhead command of the "Di&vers" menu.
#include "HonorairesFixture.h"

#include "platform/fs/Paths.h"
#include "platform/print/ReportPreview.h"
#include "platform/ui/MousePointer.h"
#include "schema/Practice.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/support/Captures.h"
#include "tests/support/PageImprimee.h"
#include "tests/support/Construction.h"
#include "tests/support/Modele.h"
#include "common/programme/Globals.h"
#include "common/programme/FenetrePrincipale.h"

#include <QDir>
#include <QProcess>
#include <QWindow>
#include <set>

using namespace honorairestest;
using namespace platform::ui;

namespace {

// The texts of the cells from "Début" on, `n` of them, of a saved document.
QStringList cellules(const QString& chemin, int n) {
    // Reading starts in the cell of the bookmark and moves on cell by cell. If the table ends
    // early the list is shorter than n, so a missing row shows as a difference in size. An
    // unreadable document gives a single marker text, which no expected list contains.
    platform::word::WordDocument d;
    if (!d.open(chemin) || !d.selectBookmark(QStringLiteral("Début"))) return {QStringLiteral("<illisible>")};
    QStringList c{d.selectionText()};
    while (c.size() < n && d.moveRightCell()) c << d.selectionText();
    return c;
}
// The same marker stands for a document that does not open and for a bookmark that is not in it.
QString signet(const QString& chemin, const QString& nom) {
    platform::word::WordDocument d;
    if (!d.open(chemin) || !d.selectBookmark(nom)) return QStringLiteral("<absent>");
    return d.selectionText();
}
// The files of a folder (native names).
QStringList fichiersDe(const QString& dossierWindows) {
    // Sorted by name, so the lists can be compared directly. A folder that does not exist gives an
    // empty list.
    return QDir(platform::fs::nativePath(dossierWindows)).entryList(QDir::Files, QDir::Name);
}

// Saves a picture of the first page when a capture folder is set; without one, or with a document
// of no pages, it does nothing, and no test depends on it.
void photoPdf(const platform::print::PrintDocument& d, const QString& nom) {
    const QString dossier = testsupport::dossierCaptures(QStringLiteral("honoraires"));
    if (dossier.isEmpty() || d.pages.empty()) return;
    platform::print::pageImage(d, 0, 100).save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

// The three acts give the amounts met below: 20,50 + 30 = 50,5 for care sheet A, 450 for the
// prosthesis of sheet C, and 500,5 together.
class DocumentsHonoraires : public Honoraires {
protected:
    void SetUp() override {
        Honoraires::SetUp();
        // The letterhead rows already there are removed first, so that the five lines below are
        // the whole letterhead.
        executeSql(QStringLiteral("ParamImpression.mdb"), QStringLiteral("delete from Parametres"));
        // Incremented before use, so the lines are numbered 1 to 5, of which 1, 2 and 4 are empty.
        // The letterhead rows carry the practitioner's code as '1', whereas the practitioner's own
        // row has '01'.
        int n = 0;
        for (const char* l : {"", "", "  Docteur Jean DUPONT  ", "", "1 place Bellecour"})
            executeSql(QStringLiteral("ParamImpression.mdb"),
                       QStringLiteral("insert into Parametres (codeprat, NumLigne, LgPerso) values ('1', ?, ?)"),
                       {++n, QString::fromUtf8(l)});
        executeSql(QStringLiteral("Param.mdb"),
                   QStringLiteral("update Praticien set Titre = 'Dr', Nom = 'DUPONT', Prenom = 'Jean' where "
                                  "codeprat = '01'"));
        executeSql(QStringLiteral("Param.mdb"), QStringLiteral("update Cabinet set ville = 'Lyon'"));
        // The second address line is left empty on purpose: the report skips it, while the
        // letterhead model keeps an empty cell for it.
        executeSql(QStringLiteral("Patient.mdb"),
                   QStringLiteral("update TabPat set Titre = 'M.', Adresse1 = '3 rue Haute', Adresse2 = '', "
                                  "CodePostal = '69001', Ville = 'Lyon' where Cptid = ?"),
                   {patient});
        // The two care acts share letter A, so a click on either marks both. The prosthesis has
        // letter C and needs its own click.
        acteHono(QStringLiteral("20240110"), QStringLiteral("20,50"), QStringLiteral("SC"), QStringLiteral("1"),
                 QStringLiteral("A"));
        acteHono(QStringLiteral("20240112"), QStringLiteral("30"), QStringLiteral("SC"), QStringLiteral("1"),
                 QStringLiteral("A"));
        acteHono(QStringLiteral("20240201"), QStringLiteral("450"), QStringLiteral("SPR"), QStringLiteral("8"),
                 QStringLiteral("C"), QStringLiteral("CCM"));
    }
    // Adds a row and does not touch one already there; a test that changes the preference midway
    // updates the row itself.
    void preference(bool oui) {
        executeSql(
            QStringLiteral("PreferencesKORSA.mdb"),
            QStringLiteral("insert into LigneCommNoteHonnoraire (CodePraticien, ValeurBoolean) values ('01', ?)"),
            {oui ? 1 : 0});
    }
    long long commentaires() {
        return compte(QStringLiteral("Commentaires.mdb"), QStringLiteral("select count(*) from Commentaires"));
    }
};

}  // namespace

// The note goes through staging, printer and history in one click, so the test looks at each of
// these places in turn, then prints a second note to see what the first one left.
TEST_F(DocumentsHonoraires, TheReportPrintsTheMarkedCareActsThenTheCommentGoesIntoTheHistoryAndTheWindowCloses) {
    preference(true);
    mainwindow::HistoBase& h = ouvre();
    noteValidee(h, [&](NoHono2& f) {
        clique(f.ListSoins, 2);  // sheet A: both care acts
        f.DetailNotHon->setValue(1);
        f.CommHono->setText(QStringLiteral("Merci de votre confiance"));
        f.btn_imp->click();
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_EQ(sink.documents.size(), 1u);
    // The texts are joined with '#', so an expected piece that spans several of them checks their
    // order and that nothing stands between them. The empty letterhead lines leave no trace, and
    // the spaces around the doctor's name are gone.
    const QStringList t = textes(sink.documents[0]);
    photoPdf(sink.documents[0], QStringLiteral("note-rapport"));
    for (const char* attendu :
         {"NOTE D 'HONORAIRES#Docteur Jean DUPONT#1 place Bellecour#M.  DURAND  Paul#3 rue Haute#69001  Lyon#",
          "Actes effectués du 10/01/2024 au 12/01/2024 sur M.  DURAND  Paul#N° Dent#Montant#SOINS :#",
          "Détartrage et polissage  SC1#16#30#Détartrage et polissage  SC1#16#20,5#Total Soins :#50,5 €#",
          "HONORAIRES :#50,5 €#Dr  Jean  DUPONT#A Lyon, le 15/03/2024#Merci de votre confiance"})
        EXPECT_TRUE(t.join(QLatin1Char('#')).contains(QString::fromUtf8(attendu)))
            << attendu << "\n"
            << t.join(QLatin1Char('#')).toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("PROTHESE :")));
    // The staging table holds the rows the report showed, the latest act first: 12/01 (30) before
    // 10/01 (20,5). The prosthesis was not marked and has neither a row nor a part in the total.
    EXPECT_EQ(imphonoraire(),
              (QStringList{"SOINS :|||", "Détartrage et polissage  SC1|16||30", "Détartrage et polissage  SC1|16||20,5",
                           "||Total Soins :|50,5 €", "|||", "||HONORAIRES :|50,5 €"}));
    // One comment and its history row, with its own key and the same time; shown in the history.
    Database com(fichiers(QStringLiteral("Commentaires.mdb")));
    const auto c =
        com.openRecordset(QStringLiteral("select NumCommentaire, Libellé, Heure, DateCommentaire, NumPraticien "
                                         "from Commentaires"));
    ASSERT_TRUE(c.hasCurrentRow());
    // The stored label ends with a space, and the comparison includes it.
    EXPECT_EQ(c.field(1).toText(), QStringLiteral("Impression Note Honoraires "));
    EXPECT_EQ(c.field(3).toText(), QStringLiteral("20240315"));
    EXPECT_EQ(c.field(4).toLong(), 1);
    Database histo(common::CheminActesEffectues());
    // The history row is found by the key of the comment, so a row written under another number
    // would give an empty time and fail here.
    EXPECT_EQ(
        histo
            .scalar(QStringLiteral("select Heure from AffichageHisto where typeligne = '2' and NumLigneHisto = ?"),
                    {c.field(0).toText()})
            .toText(),
        c.field(2).toText());
    EXPECT_TRUE(colonne(h, 1).join(QLatin1Char('#')).contains(QStringLiteral("Impression Note Honoraires")));
    EXPECT_EQ(screenMousePointer(), vbDefault);
    // Without the preference, no comment; the next note again lists the validated acts.
    executeSql(QStringLiteral("PreferencesKORSA.mdb"),
               QStringLiteral("update LigneCommNoteHonnoraire set ValeurBoolean = 0"));
    noteValidee(h, [&](NoHono2& f) {
        // The heading row and the two care acts: printing a note does not take its acts off the
        // list.
        EXPECT_EQ(f.ListSoins->rows(), 3);
        clique(f.ListProthese, 1);
        f.chkFacture->setValue(1);
        f.btn_imp->click();
    });
    // Still the one comment of the first note, although this second one was printed.
    EXPECT_EQ(commentaires(), 1);
    ASSERT_EQ(sink.documents.size(), 2u);
    const QString t2 = textes(sink.documents[1]).join(QLatin1Char('#'));
    EXPECT_TRUE(t2.contains(QStringLiteral("FACTURE"))) << t2.toStdString();
    // Without the detail the heading is followed at once by the total of its section.
    EXPECT_TRUE(t2.contains(QStringLiteral("PROTHESE :#Total Prothèse :#450 €"))) << t2.toStdString();
    EXPECT_FALSE(t2.contains(QStringLiteral("N° Dent"))) << "not detailed: no column headings";
}

TEST_F(DocumentsHonoraires, TheReportPreviewShowsThePeriodWritesOnlyTheStagingAndTheGridsComeBackUnmarked) {
    preference(true);
    mainwindow::HistoBase& h = ouvre();
    // Answering No leads to the period dialog, and the note window opens after it. The end of the
    // period is left as proposed, which is today, 15/03/2024.
    services.expectMsgBox(QStringLiteral("Uniquement les actes validés ?"), vbNo);
    services.expectModal(QStringLiteral("DatNotHo"), [&](Form& f) {
        auto& d = static_cast<DatNotHo&>(f);
        d.DDebutPer->setText(QStringLiteral("01/01/2024"));
        d.BTN_OK->click();
    });
    services.expectModal(QStringLiteral("NoHono2"), [&](Form& f) {
        auto& n = static_cast<NoHono2&>(f);
        // The period dialog gone, the note stands over the main window, its parent for the window system.
        EXPECT_EQ(n.owner(), &h);
        // Checked before the next line, which goes through this pointer.
        ASSERT_NE(n.windowHandle(), nullptr);
        EXPECT_EQ(n.windowHandle()->transientParent(), h.windowHandle());
        clique(n.ListSoins, 1);
        // The preview is modal: this script runs inside the click on BTN_VISU below, and that
        // click returns once the preview is unloaded.
        services.expectModal(QStringLiteral("ReportPreview"), [&](Form& p) {
            // The wait pointer must be gone while the preview is still on screen, not just after
            // it closes.
            EXPECT_EQ(screenMousePointer(), vbDefault);
            const auto& doc = static_cast<platform::print::ReportPreview&>(p).document();
            const QString t = textes(doc).join(QLatin1Char('#'));
            // The period shown is the one chosen in the dialog, not the span of the marked acts,
            // which would be 10/01 to 12/01.
            EXPECT_TRUE(t.contains(QStringLiteral("Actes effectués du 01/01/2024 au 15/03/2024 sur M.  DURAND  Paul")))
                << t.toStdString();
            photoPdf(doc, QStringLiteral("note-apercu"));
            p.unload();
        });
        n.BTN_VISU->click();
        EXPECT_TRUE(n.isVisible());
        EXPECT_TRUE(marquees(n.ListSoins).isEmpty()) << "the grids are rebuilt when the preview closes";
        n.btn_sort->click();
    });
    h.Btn_nOTEhONO->click();
    EXPECT_TRUE(sink.documents.empty());
    EXPECT_EQ(commentaires(), 0);
    // The preview does fill the staging table, with both acts of sheet A in the total: row 1 was
    // clicked and its letter brought the other along. No comment is written even though the
    // preference asks for one.
    EXPECT_EQ(imphonoraire(), (QStringList{"SOINS :|||", "||Total Soins :|50,5 €", "|||", "||HONORAIRES :|50,5 €"}));
}

// Both refusals must come before the first write. The staging table, the printer and the comments
// are looked at together for that reason.
TEST_F(DocumentsHonoraires, NothingMarkedOrAnAmountThatIsNoNumberIsToldAndNothingIsPrinted) {
    preference(true);
    // A marker row left in the staging table: had the refused note begun to stage, this row would
    // have been cleared or joined by others.
    executeSql(QStringLiteral("ImpressionMolvex.mdb"),
               QStringLiteral("insert into ImpHonoraire (NumLigne, Libellé) values (0, 'avant')"));
    mainwindow::HistoBase& h = ouvre();
    noteValidee(h, [&](NoHono2& f) {
        services.expectMsgBox(QStringLiteral("Aucun acte n'est choisi"));
        f.btn_imp->click();
        clique(f.ListProthese, 1);
        // Column 5 holds the amount. It is changed after the row was marked, so the refusal shows
        // that the amount is read from the grid when the note is printed.
        f.ListProthese->setTextMatrix(1, 5, QStringLiteral("4x0"));
        services.expectMsgBox(QStringLiteral("Le montant « 4x0 »"));
        f.btn_imp->click();
        EXPECT_TRUE(f.isVisible());
        // The mark survives the refusal, so the user can correct the amount without choosing the
        // acts again.
        EXPECT_EQ(marquees(f.ListProthese), (QList<int>{1}));
        f.btn_sort->click();
    });
    EXPECT_TRUE(sink.documents.empty());
    EXPECT_EQ(commentaires(), 0);
    EXPECT_EQ(imphonoraire(), (QStringList{"avant|||"}));
}

// Act amounts stored past what an amount holds (another program's rows): each is listed as stored, counts
// in no total, and a note that takes it is refused naming it; nothing is printed, staged or written.
TEST_F(DocumentsHonoraires, AnAmountPastTheCurrencysRangeIsToldAndNothingIsPrinted) {
    preference(true);
    // A currency amount is a 64-bit count of ten-thousandths, so it ends at 922337203685477,5807.
    // The last value goes past that by less than one unit, and the others test exponents, a
    // decimal comma and the negative side.
    const char* montants[] = {"1e15", "9,3e14", "1e300", "-1e15", "922337203685478"};
    // Raised before each use, so the acts get the letters E to I. With a letter of its own, each
    // act is marked alone and the message can name no other amount.
    QChar lettre = QLatin1Char('D');
    for (const char* m : montants)
        acteHono(QStringLiteral("20240301"), QString::fromLatin1(m), QStringLiteral("SPR"), QStringLiteral("8"),
                 QString(lettre = QChar(lettre.unicode() + 1)), QStringLiteral("CCM"));
    executeSql(QStringLiteral("ImpressionMolvex.mdb"),
               QStringLiteral("insert into ImpHonoraire (NumLigne, Libellé) values (0, 'avant')"));
    mainwindow::HistoBase& h = ouvre();
    noteValidee(h, [&](NoHono2& f) {
        // 20,50 + 30 + 450: the five amounts out of range add nothing, and the balance is still
        // shown.
        EXPECT_EQ(f.soldehono->caption(), QStringLiteral("Solde au 15/03/2024 500,50 €"));
        for (const char* m : montants) {
            SCOPED_TRACE(m);
            // The column is read from the first row under the heading, hence the + 1. An amount
            // that is not listed gives -1 + 1 = 0, the heading row, and the next check stops
            // there.
            const int r = colonneGrille(f.ListProthese, 5).indexOf(QString::fromLatin1(m)) + 1;
            ASSERT_GT(r, 0) << colonneGrille(f.ListProthese, 5).join(' ').toStdString();
            clique(f.ListProthese, r);
            services.expectMsgBox(QStringLiteral("Le montant « %1 »").arg(QString::fromLatin1(m)));
            f.btn_imp->click();
            EXPECT_TRUE(f.isVisible());
            // A second click takes the mark off again; otherwise the next turn would still meet
            // this amount first.
            clique(f.ListProthese, r);
        }
        f.btn_sort->click();
    });
    EXPECT_TRUE(sink.documents.empty());
    EXPECT_EQ(commentaires(), 0);
    EXPECT_EQ(imphonoraire(), (QStringList{"avant|||"}));
}

// The Word route fills two documents, the letterhead model in the program folder and the note
// itself. The test reads both back from disk, cell by cell, as they were saved.
TEST_F(DocumentsHonoraires, TheWordRouteFillsTheLetterheadAndTheNoteFilesItInThePatientsFolderAndPrintsIt) {
    documentsWord();
    preference(true);
    mainwindow::HistoBase& h = ouvre();
    // One script for both prints, so the second note differs from the first in nothing but its
    // file name.
    const auto imprime = [&] {
        noteValidee(h, [&](NoHono2& f) {
            clique(f.ListSoins, 1);
            clique(f.ListProthese, 1);
            f.DetailNotHon->setValue(1);
            f.CommHono->setText(QStringLiteral("Réglé par chèque"));
            f.btn_imp->click();
            EXPECT_FALSE(f.isVisible());
        });
    };
    imprime();
    imprime();  // in the same second: both kept
    const QString dossier = QStringLiteral("C:\\MolvexData\\Word\\%1\\Facture").arg(patient);
    const QString racine = common::EtatChemins.CheminDonnees + QStringLiteral("\\Word\\%1\\Facture").arg(patient);
    // The name is the day and the time to the second, 15/03/2024 09:00:00 giving 15032024090000.
    // The second note finds that name taken and gets "_2"; without it the first note would be
    // overwritten.
    EXPECT_EQ(fichiersDe(racine), (QStringList{"15032024090000.docx", "15032024090000_2.docx"}))
        << dossier.toStdString();
    EXPECT_EQ(imprimes.size(), 2);
    // One comment for each print, even when two fall in the same second.
    EXPECT_EQ(commentaires(), 2);
    // The path is given with .doc although the folder holds a .docx: opening a document finds the
    // file under its converted name.
    const QString note = racine + QStringLiteral("\\15032024090000.doc");
    // Four cells make a row: date, label, tooth, amount. The 32 cells are thus eight rows:
    // heading, two acts and total for care, heading, act and total for prostheses, then a blank
    // row. The label of a total stands in the tooth column.
    EXPECT_EQ(cellules(note, 32), (QStringList{"",
                                               "Soins :",
                                               "",
                                               "",  //
                                               "12/01/2024",
                                               "Détartrage et polissage  SC1",
                                               "16",
                                               "30",  //
                                               "10/01/2024",
                                               "Détartrage et polissage  SC1",
                                               "16",
                                               "20,5",  //
                                               "",
                                               "",
                                               "Total Soins :",
                                               "50,5 €",  //
                                               "",
                                               "Prothèses :",
                                               "",
                                               "",  //
                                               "01/02/2024",
                                               "Couronne céramo-métallique  SPR1",
                                               "16",
                                               "450",
                                               "",
                                               "",
                                               "Total Prothèses :",
                                               "450 €",  //
                                               "",
                                               "",
                                               "",
                                               ""}));
    // The ninth row, right after the blank one, holds the grand total: 50,5 + 450.
    EXPECT_EQ(cellules(note, 36).mid(32), (QStringList{"", "", "HONORAIRES :", "500,5 €"}));
    // No period was asked for here, so the title carries the span of the marked acts, from the
    // first care act to the prosthesis.
    EXPECT_EQ(signet(note, QStringLiteral("FactureNote")),
              QStringLiteral("NOTE D'HONORAIRES du 10/01/2024 au 01/02/2024"));
    EXPECT_EQ(signet(note, QStringLiteral("Commentaire")), QStringLiteral("Réglé par chèque"));
    // The letterhead model: 15 lines (a missing line an empty cell), the patient, the practitioner, the
    // town, the date.
    const QStringList entete =
        cellules(common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleHonnoraire1.doc"), 27);
    // 15 letterhead lines, then 7 cells for the patient, 3 for the practitioner, 1 for the town
    // and 1 for the date. The size is checked first because the slices below count on it.
    ASSERT_EQ(entete.size(), 27);
    EXPECT_EQ(entete.mid(0, 5), (QStringList{"", "", "Docteur Jean DUPONT", "", "1 place Bellecour"}));
    // The addressee on his lines: title, first name and name on one, post code and town on another.
    EXPECT_EQ(entete.mid(15), (QStringList{"M. Paul DURAND", "DURAND", "Paul", "3 rue Haute", "", "69001 Lyon", "Lyon",
                                           "Dr", "DUPONT", "Jean", "Lyon", "15/03/2024"}));
}

// The note as the office suite prints it (the shipped type document): every date, the sections' totals
// and "HONORAIRES :" in the tooth column, and the headings, each whole on its line.
TEST_F(DocumentsHonoraires, ThePrintedNoteKeepsItsDatesTotalsAndHeadingsWhole) {
    documentsWord();
    preference(false);
    mainwindow::HistoBase& h = ouvre();
    noteValidee(h, [&](NoHono2& f) {
        clique(f.ListSoins, 1);
        clique(f.ListProthese, 1);
        f.DetailNotHon->setValue(1);
        f.btn_imp->click();
    });
    const QString racine = common::EtatChemins.CheminDonnees + QStringLiteral("\\Word\\%1\\Facture").arg(patient);
    const QStringList notes = fichiersDe(racine);
    // A single note is expected, and its name is used just below.
    ASSERT_EQ(notes.size(), 1);
    QString pourquoi;
    // Gives no text when the document could not be printed to text, with the reason in pourquoi.
    // The test is then skipped and not failed, since it says nothing about the note itself.
    const auto texte = testsupport::TexteImprime(platform::fs::nativePath(racine + QLatin1Char('\\') + notes[0]),
                                                 QStringLiteral("honoraires"), QStringLiteral("note-imprimee"), &pourquoi);
    if (!texte) GTEST_SKIP() << pourquoi.toStdString();
    const QStringList lignes = texte->split(QLatin1Char('\n'));
    // filter keeps the lines that contain the text. A date or a total broken over two lines is
    // found in neither, so the list is empty and the check fails.
    for (const char* entier : {"Date", "Acte", "N° Dent", "Montant", "10/01/2024", "12/01/2024", "01/02/2024",
                               "Total Soins :", "Total Prothèses :", "HONORAIRES :", "500,5 €", "DURAND"})
        EXPECT_FALSE(lignes.filter(QString::fromUtf8(entier)).isEmpty()) << entier << "\n" << texte->toStdString();
}

TEST_F(DocumentsHonoraires, TheWordPreviewIsSavedInTheWordFolderAndShownNothingElseWritten) {
    documentsWord();
    preference(true);
    mainwindow::HistoBase& h = ouvre();
    noteValidee(h, [&](NoHono2& f) {
        // Row 1 is clicked, but both acts of sheet A get marked, hence the rows 1 and 2 checked
        // below.
        clique(f.ListSoins, 1);
        f.chkFacture->setValue(1);
        f.BTN_VISU->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(marquees(f.ListSoins), (QList<int>{1, 2})) << "coming back from the word processor keeps the marks";
        f.btn_sort->click();
    });
    // A preview goes to the Word folder of the program, with "Facture" before the date and time,
    // and not to the patient's folder, where printed notes are filed.
    const QString note = common::EtatChemins.CheminProgramme + QStringLiteral("\\Word\\Facture15032024090000.doc");
    EXPECT_EQ(signet(note, QStringLiteral("FactureNote")), QStringLiteral("FACTURE du 10/01/2024 au 12/01/2024"));
    // Checked first, because back() on an empty list has no defined result.
    ASSERT_FALSE(services.starts().empty());
    EXPECT_EQ(services.starts().back().program, QStringLiteral("soffice"));
    EXPECT_TRUE(imprimes.isEmpty());
    EXPECT_EQ(commentaires(), 0);
    // Not even the patient's folder is created, so a preview leaves no trace among his documents.
    EXPECT_FALSE(
        QDir(platform::fs::nativePath(common::EtatChemins.CheminDonnees + QStringLiteral("\\Word\\%1").arg(patient)))
            .exists());
}

TEST_F(DocumentsHonoraires, AMissingNoteDocumentIsToldThePointerRestoredNoCommentAndTheWindowStaysWithItsMarks) {
    documentsWord();
    preference(true);
    // The program names the document with .doc while the file on disk is a .docx. The name has to
    // be converted, or the removal would miss the file and the test would run with the document in
    // place.
    QFile::remove(platform::fs::nativePath(platform::word::docxName(
        common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\HonnoraireType.doc"))));
    mainwindow::HistoBase& h = ouvre();
    noteValidee(h, [&](NoHono2& f) {
        clique(f.ListSoins, 1);
        // Two boxes, in this order: the general message, then the one that names the document at
        // fault.
        services.expectMsgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"));
        services.expectMsgBox(QStringLiteral("HonnoraireType"));
        f.btn_imp->click();
        EXPECT_TRUE(f.isVisible());
        // The marks stay, so the user can print again once the document is back.
        EXPECT_EQ(marquees(f.ListSoins), (QList<int>{1, 2}));
        EXPECT_EQ(screenMousePointer(), vbDefault);
        f.btn_sort->click();
    });
    EXPECT_TRUE(imprimes.isEmpty());
    EXPECT_EQ(commentaires(), 0);
}

// A note document whose "Début" was lost in an edit: refused before the letterhead is placed (its own
// "Début" would have taken the lines, over the patient's name and address), told in the two boxes,
// neither filed nor printed nor noted.
TEST_F(DocumentsHonoraires, ANoteDocumentThatLostItsLineBookmarkIsRefusedAndNothingIsFiledOrPrinted) {
    documentsWord();
    preference(true);
    // Asserted, because with the bookmark still there the note would print normally and the test
    // would fail for the wrong reason.
    ASSERT_TRUE(SavedDocx::removeBookmark(
        platform::fs::nativePath(platform::word::docxName(common::EtatChemins.CheminProgramme +
                                                          QStringLiteral("\\Documents\\HonnoraireType.doc"))),
        QStringLiteral("Début")));
    mainwindow::HistoBase& h = ouvre();
    noteValidee(h, [&](NoHono2& f) {
        clique(f.ListSoins, 1);
        services.expectMsgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"));
        services.expectMsgBox(
            QStringLiteral("Le signet « Début » n'existe pas dans le document « HonnoraireType.docx »"));
        f.btn_imp->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(screenMousePointer(), vbDefault);
        f.btn_sort->click();
    });
    EXPECT_TRUE(imprimes.isEmpty());
    EXPECT_EQ(commentaires(), 0);
    // Refused before filing: the patient's folder is not created either.
    EXPECT_FALSE(
        QDir(platform::fs::nativePath(common::EtatChemins.CheminDonnees + QStringLiteral("\\Word\\%1").arg(patient)))
            .exists());
}

TEST_F(DocumentsHonoraires,
       GestionImpressionHistoriqueFillsTheHistoryLetterheadAndShowsItsTypeDocumentWithTheWordProcessorOnly) {
    mainwindow::HistoBase& h = ouvre();
    const QString modele = common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleWord1.doc");
    // With the word processor not chosen in the practitioner's settings, the command writes no
    // model and starts no program.
    h.menuImpressionHisto->click();
    EXPECT_FALSE(platform::fs::fileExists(platform::word::docxName(modele)));
    EXPECT_TRUE(services.starts().empty());
    // Removes the five lines put in by the fixture, to see the model filled from an empty
    // letterhead.
    executeSql(QStringLiteral("ParamImpression.mdb"), QStringLiteral("delete from Parametres"));
    common::EtatPraticien.PratWord = true;  // as the practitioner's settings window leaves it
    h.menuImpressionHisto->click();
    // This model has 25 letterhead lines where the one of the note has 15. With the same 12 cells
    // after them that makes 37, the addressee at 25 and the date last, at 36.
    const QStringList c = cellules(modele, 37);
    ASSERT_EQ(c.size(), 37);
    EXPECT_EQ(c.mid(0, 25), QStringList(25, QString())) << "no letterhead rows: 25 empty cells";
    EXPECT_EQ(c[25], QStringLiteral("M. Paul DURAND"));
    EXPECT_EQ(c[36], QStringLiteral("15/03/2024"));
    ASSERT_FALSE(services.starts().empty());
    // The model is only filled; what the word processor is given to open is the type document of
    // the history.
    EXPECT_TRUE(services.starts().back().arguments.join(' ').contains(QStringLiteral("ImprimeHistorique")));
}

// The comments are shared between the workstations, while the history and the staging table belong
// to each one. A key read back after the other workstation has written would link a history row to
// the wrong comment.
TEST_F(DocumentsHonoraires, TwoWorkstationsPrintingAtOnceEachHistoryRowCarriesItsOwnCommentsKey) {
    preference(true);
    // preference() covers practitioner 01; the second workstation prints as 02 and needs its own
    // row to write comments.
    executeSql(QStringLiteral("PreferencesKORSA.mdb"),
               QStringLiteral("insert into LigneCommNoteHonnoraire (CodePraticien, ValeurBoolean) values ('02', 1)"));
    // The second workstation has its own program folder but the data folder of the first, so the
    // two processes meet in the same Commentaires.mdb.
    schema::PracticeSetup poste2;
    poste2.folders = {QStringLiteral("C:\\Poste2"), QStringLiteral("C:\\Molvex")};
    poste2.workstationOnly = true;
    testsupport::CreePratique(poste2);
    // No window is opened in this test, so the patient and the practitioner are put into the
    // session by hand.
    common::sessionModifiable().patient =
        common::PatientCourant{common::LitPatientLu(testsupport::NumeroPatientTest(patient))};
    common::sessionModifiable().codePraticien = QStringLiteral("01");
    struct Principale : common::FenetrePrincipaleInterface {
    } principale;
    // The pointer refers to a local object and is set back to null once the notes are printed,
    // before that object goes out of scope.
    common::FenetrePrincipale = &principale;
    Database::releaseAll();
    acts::NoteHonoraires note;
    acts::ActeHonoraires a;
    a.date = QStringLiteral("10/01/2024");
    a.libelle = QStringLiteral("Poste 1");
    // The amount equals the practitioner's number, which lets the staging check at the end tell
    // whose note a table holds.
    a.montant = QStringLiteral("1");
    note.marques[acts::SectionSoins] = {a};
    QProcess autre;
    autre.start(testsupport::programme(HONORAIRES_WORKER),
                {QStringLiteral("C:\\Molvex"), QString::number(patient), QStringLiteral("20")});
    // The other process must be running before the loop starts, otherwise the notes might be
    // printed one workstation after the other and the keys would never compete.
    ASSERT_TRUE(autre.waitForStarted());
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(acts::ImprimeNoteHonoraires(note, false));
    // Both sides must be done before anything is counted.
    ASSERT_TRUE(autre.waitForFinished(120000));
    common::FenetrePrincipale = nullptr;
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    // 20 notes from this process and 20 from the other, none lost.
    EXPECT_EQ(commentaires(), 40);
    // Each workstation's history rows name the comments its own practitioner wrote, each once.
    for (const auto& [programme, praticien] :
         {std::pair{QStringLiteral("C:\\Molvex"), 1}, {QStringLiteral("C:\\Poste2"), 2}}) {
        Database histo(programme + QStringLiteral("\\Fichiers\\ActesEffectues.mdb"));
        // A set, so a key used twice counts once: 20 rows with a repeated key would give fewer
        // than 20 here.
        std::set<long long> cles;
        histo.forEachRow(QStringLiteral("select NumLigneHisto from AffichageHisto where typeligne = '2'"), {},
                         [&](const platform::db::Row& r) { cles.insert(r.text(0).toLongLong()); });
        EXPECT_EQ(cles.size(), 20u) << programme.toStdString();
        // The key is looked up together with the practitioner. A history row that took the key of
        // the other workstation's comment would find a comment, but under the other number, and
        // count 0.
        for (long long c : cles)
            EXPECT_EQ(compte(QStringLiteral("Commentaires.mdb"),
                             QStringLiteral(
                                 "select count(*) from Commentaires where NumCommentaire = ? and NumPraticien = ?"),
                             {c, praticien}),
                      1)
                << programme.toStdString() << " " << c;
        Database staging(programme + QStringLiteral("\\Fichiers\\ImpressionMolvex.mdb"));
        // Each staging table ends with its own workstation's total, 1 € for the first and 2 € for
        // the second, so neither process wrote into the other's table.
        EXPECT_EQ(
            staging.scalar(QStringLiteral("select Valeur from ImpHonoraire where total = 'HONORAIRES :'")).toText(),
            QString::number(praticien) + QStringLiteral(" €"));
    }
}
