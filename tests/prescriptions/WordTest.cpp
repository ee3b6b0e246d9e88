// The prescription through the word processor: the 55 cells of the values document, the layout
// filled from them, the output files and their duplicate, the preview, and a missing layout.
#include "platform/fs/Paths.h"

#include <QDir>
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/word/DocxBuilder.h"
#include "prescriptions/ImpressionOrdonnance.h"
#include "prescriptions/ModelesOrdonnance.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/prescriptions/OrdonnanceFixture.h"
#include "tests/support/Captures.h"
#include "tests/support/Scenario.h"

namespace Bases = common::Bases;
using common::EtatChemins;
using common::EtatPraticien;
using prescriptions::CheminMiseEnPageOrdonnance;
using prescriptions::Lmedic;

using namespace ordotest;
using namespace platform::ui;
using platform::word::docxName;
using platform::word::WordDocument;

namespace {

// The cells of a document's table from its bookmark "Début".
QStringList cellules(const QString& chemin, int n = 55) {
    // The bookmark marks the first cell, so that cell is read without moving and the loop makes n
    // - 1 moves: 54 for the usual 55 cells. The document must have at least n cells from there.
    WordDocument d;
    EXPECT_TRUE(d.open(chemin)) << d.error().toStdString();
    EXPECT_TRUE(d.selectBookmark(QStringLiteral("Début")));
    QStringList c;
    for (int i = 0; i < n; ++i) {
        if (i > 0) d.moveRightCell();
        c << d.selectionText();
    }
    return c;
}

// Returns "<absent>" when the bookmark is missing, so that a test can tell it from a bookmark that
// is there but empty.
QString signet(const QString& chemin, const QString& nom) {
    WordDocument d;
    EXPECT_TRUE(d.open(chemin)) << chemin.toStdString();
    if (!d.selectBookmark(nom)) return QStringLiteral("<absent>");
    return d.selectionText();
}

// Sorted so that the comparisons don't depend on the order in which the folder is read. The dot
// sorts before the underscore, so a file comes before its "_2" companion.
QStringList fichiers(const QString& dossier) {
    QStringList l = platform::fs::listFolder(dossier, QStringLiteral("*.docx"));
    l.sort();
    return l;
}

// Prepares the word processor's path: PratWord on, the delivered templates written under the
// program folder, and the identities that the values document shows. The tests then change or
// remove these templates, so each one starts from a fresh set.
class OrdonnanceWordTest : public OrdonnanceTest {
protected:
    void SetUp() override {
        OrdonnanceTest::SetUp();
        EtatPraticien.PratWord = true;
        EtatChemins.CheminImpression = EtatChemins.CheminProgramme + QStringLiteral("\\Impression");
        QString erreur;
        ASSERT_TRUE(prescriptions::EcritModelesOrdonnance(EtatChemins.CheminProgramme, nullptr, &erreur))
            << erreur.toStdString();
        identites();
    }
    // Each value carries its column and its row, as in "Médicament 2", "Q2", "P2", so a value put
    // in the wrong cell shows where it came from.
    static std::vector<prescriptions::LigneOrdonnance> lignes(int n) {
        std::vector<prescriptions::LigneOrdonnance> l;
        for (int i = 1; i <= n; ++i)
            l.push_back(
                {QStringLiteral("Médicament %1").arg(i), QStringLiteral("Q%1").arg(i), QStringLiteral("P%1").arg(i)});
        return l;
    }
    // Folder of patient 7, where the prescription window's print puts its files; the line window's
    // go to the program's Word folder.
    QString dossierPatient() const { return EtatChemins.CheminDonnees + QStringLiteral("\\Word\\7\\Ordonnance"); }
};

}  // namespace

// The 55 cells are 15 of letterhead, 7 for the patient, 5 for the practitioner, place and date,
// then four blocks of 7 for dosage, quantity, drug and line number, starting at 27, 34, 41 and 48.
// The cases vary the number of lines from none to a full block, and try a patient who is not
// found.
TEST_F(OrdonnanceWordTest, TheFiftyFiveCellsOfTheFilledValuesDocument) {
    // A template whose cells hold a mark: a cell passed over keeps it.
    platform::word::DocxBuilder modele;
    // One column and 55 rows, with the bookmark the reading starts from.
    modele.table({9000}, {}, 55, QStringLiteral("Début"), std::vector<QStringList>(55, {QStringLiteral("modèle")}));
    ASSERT_TRUE(platform::fs::removeFile(docxName(prescriptions::CheminModeleOrdonnance())));
    ASSERT_TRUE(modele.save(docxName(prescriptions::CheminModeleOrdonnance())));
    // Sixteen letterhead lines, the third missing.
    for (int n = 1; n <= 16; ++n) entete(1, n, QStringLiteral("  Ligne %1 ").arg(n));
    testsupport::enScenario([&] {
        Database(Bases::ParamImpression()).execute(QStringLiteral("delete from Parametres where NumLigne = 3"));
    });
    const struct {
        int staged;
        bool patient;
    } cas[] = {{0, true}, {3, true}, {7, true}, {3, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(QStringLiteral("%1 lignes, patient %2").arg(c.staged).arg(c.patient).toStdString());
        // With 99 the seven patient cells are expected empty, whereas unused prescription cells
        // keep the template's mark: the first are written as blanks, the second are not written.
        testsupport::RendPatientCourant(c.patient ? 7 : 99);
        prescriptions::DemandeImpressionOrdonnance d;
        d.lignes = lignes(c.staged);
        d.apercu = true;
        ASSERT_TRUE(prescriptions::LanceImpressionOrdonnance(d));
        const QStringList v = cellules(docxName(prescriptions::CheminValeursOrdonnance()));
        ASSERT_EQ(v.size(), 55);
        // The letterhead was stored with blanks around it, and they are trimmed.
        EXPECT_EQ(v[0], QStringLiteral("Ligne 1"));
        EXPECT_EQ(v[2], QString());  // the gap empties its cell
        EXPECT_EQ(v[14], QStringLiteral("Ligne 15"));
        const QStringList patient{QStringLiteral("M."),     QStringLiteral("DUPONT"),
                                  QStringLiteral("Jean"),   QStringLiteral("3 rue des Lilas"),
                                  QStringLiteral("Bât. B"), QStringLiteral("69003"),
                                  QStringLiteral("Lyon")};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(v[15 + i], c.patient ? patient[i] : QString());
        EXPECT_EQ(v.mid(22, 5),
                  (QStringList{QStringLiteral("Docteur"), QStringLiteral("MARTIN"), QStringLiteral("Paul"),
                               QStringLiteral("Lyon"), QStringLiteral("15/03/2024")}));
        const QString garde = QStringLiteral("modèle");
        for (int i = 0; i < 7; ++i) {
            // With 3 lines, cell 29 holds "P3" and cell 30 still holds "modèle"; the same cut
            // applies in the other three blocks.
            const bool ecrite = i < c.staged;
            EXPECT_EQ(v[27 + i], ecrite ? QStringLiteral("P%1").arg(i + 1) : garde);
            EXPECT_EQ(v[34 + i], ecrite ? QStringLiteral("Q%1").arg(i + 1) : garde);
            EXPECT_EQ(v[41 + i], ecrite ? QStringLiteral("Médicament %1").arg(i + 1) : garde);
            EXPECT_EQ(v[48 + i], ecrite ? QString::number(i + 1) : garde);
        }
    }
}

// Follows one print from the window's slots to the values document, then to the two files in the
// patient's folder, and last to the layout, which must come out unfilled.
TEST_F(OrdonnanceWordTest, ThePrescriptionWindowsPrintFillsTheLayoutAndMakesTheMarkedDuplicateInThePatientsFolder) {
    ouvre([](Lmedic& w) {
        w.poseLigne(0, {QStringLiteral("Amoxicilline 1g"), QStringLiteral("2 boîtes"), QStringLiteral("1 matin")});
        w.poseLigne(1, {QStringLiteral("Doliprane"), QString(), QStringLiteral("si douleur")});
        // Asks for the duplicate from the window itself, so no question is expected.
        w.ImpressionEnDouble->setValue(1);
        w.btn_imprim_Click();
    });
    EXPECT_FALSE(registre().isLoaded<Lmedic>());
    // The values document holds the filled cells.
    const QStringList v = cellules(docxName(prescriptions::CheminValeursOrdonnance()));
    EXPECT_EQ(v[41], QStringLiteral("Amoxicilline 1g"));
    // Cell 35 is the second line's quantity, left empty in the window: it is written as a single
    // blank.
    EXPECT_EQ(v[35], QStringLiteral(" "));
    // Cell 43 is the drug of the third slot, which was not filled.
    EXPECT_EQ(v[43], QString());
    // Two files of the same second, neither replacing the other; the second is marked.
    const QStringList f = fichiers(dossierPatient());
    // The name is the date and time, 15/03/2024 at 10:00:00 giving 15032024100000. The second copy
    // falls in the same second and takes "_2".
    ASSERT_EQ(f, (QStringList{QStringLiteral("15032024100000.docx"), QStringLiteral("15032024100000_2.docx")}));
    const QString premier = dossierPatient() + QStringLiteral("\\") + f[0];
    const QString second = dossierPatient() + QStringLiteral("\\") + f[1];
    EXPECT_EQ(signet(premier, QStringLiteral("Medicament1")), QStringLiteral("Amoxicilline 1g"));
    EXPECT_EQ(signet(premier, QStringLiteral("PatientNom")), QStringLiteral("DUPONT"));
    EXPECT_EQ(signet(premier, QStringLiteral("Date")), QStringLiteral("15/03/2024"));
    // An empty text, not "<absent>": the first copy keeps the bookmark but nothing is written in
    // it.
    EXPECT_EQ(signet(premier, QStringLiteral("Duplicata")), QString());
    EXPECT_EQ(signet(second, QStringLiteral("Duplicata")), QStringLiteral("DUPLICATA"));
    // Kept for a look in the office suite.
    if (const QString dossier = testsupport::dossierCaptures(QStringLiteral("presc2")); !dossier.isEmpty()) {
        // QFile::copy does not overwrite, so the capture of an earlier run has to go first.
        QFile::remove(dossier + QStringLiteral("/Ordonnance-duplicata.docx"));
        QFile::copy(platform::fs::nativePath(second), dossier + QStringLiteral("/Ordonnance-duplicata.docx"));
    }
    EXPECT_EQ(signet(second, QStringLiteral("Posologie2")), QStringLiteral("si douleur"));
    EXPECT_EQ(imprimes.size(), 2);
    // The layout itself is left as the practice keeps it.
    EXPECT_EQ(signet(docxName(CheminMiseEnPageOrdonnance()), QStringLiteral("Medicament1")), QString());
    EXPECT_EQ(this->f->redessins, 0);  // nothing written to the history
}

// The same print is asked for twice, with the question answered No and then Yes. Files and prints
// add up over the two: 1 after the first, then 1 + 2 = 3.
TEST_F(OrdonnanceWordTest, TheLineWindowAsksForTheDuplicateInTheWordFolder) {
    prescription(7, QStringLiteral("Zyrtec"));
    // This preference is what makes the duplicate question appear.
    preference(QStringLiteral("ImprimeDouble"), QStringLiteral("01"), true);
    const QString word = EtatChemins.CheminProgramme + QStringLiteral("\\Word");
    services->expectMsgBox(QStringLiteral("Voulez vous imprimez l'ordonnance en double?"), vbNo);
    EXPECT_TRUE(prescriptions::ImprimeOrdonnanceDuJour());
    EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Message"));
    // Files of this folder carry the prefix "Ordo" before the date and time.
    EXPECT_EQ(fichiers(word), QStringList{QStringLiteral("Ordo15032024100000.docx")});
    EXPECT_EQ(imprimes.size(), 1);
    services->expectMsgBox(QStringLiteral("Voulez vous imprimez l'ordonnance en double?"), vbYes);
    EXPECT_TRUE(prescriptions::ImprimeOrdonnanceDuJour());
    EXPECT_EQ(fichiers(word).size(), 3);
    EXPECT_EQ(imprimes.size(), 3);
}

// The same request is run against two layouts. One lacks values and must be refused before a file
// is written; the other lacks only the duplicate mark and must still give two copies.
TEST_F(OrdonnanceWordTest, ALayoutThatLostAValueIsRefusedAndOneWithoutTheDuplicateMarkPrintsTwoCopiesAlike) {
    // A layout that shows one value only, and no duplicate mark.
    platform::word::DocxBuilder b;
    // The second run has no text of its own: it only carries the bookmark to be filled.
    b.paragraph({{QStringLiteral("Ordonnance : "), {}}, {QString(), QStringLiteral("Medicament1")}});
    ASSERT_TRUE(platform::fs::removeFile(docxName(CheminMiseEnPageOrdonnance())));
    ASSERT_TRUE(b.save(docxName(CheminMiseEnPageOrdonnance())));
    prescriptions::DemandeImpressionOrdonnance d;
    d.lignes = lignes(1);
    // Makes the duplicate without asking, so the only boxes expected are the two error messages.
    d.regle = prescriptions::RegleDouble::Automatique;
    d.dossierPatient = true;
    services->expectMsgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"));
    // The second message names the first value that the layout lacks.
    services->expectMsgBox(QStringLiteral("« Entete1 »"));
    EXPECT_FALSE(prescriptions::LanceImpressionOrdonnance(d));
    EXPECT_TRUE(fichiers(dossierPatient()).isEmpty());
    EXPECT_EQ(imprimes.size(), 0);
    EXPECT_EQ(this->f->redessins, 0);
    // The delivered layout without its duplicate mark: the mark is the layout's choice, and the two
    // copies are alike.
    ASSERT_TRUE(platform::fs::removeFile(docxName(CheminMiseEnPageOrdonnance())));
    ASSERT_TRUE(prescriptions::EcritMiseEnPageOrdonnance(docxName(CheminMiseEnPageOrdonnance())));
    // The bookmark is removed from the saved file itself, so the rest of the delivered layout
    // stays as it was written.
    ASSERT_TRUE(SavedDocx::removeBookmark(platform::fs::nativePath(docxName(CheminMiseEnPageOrdonnance())),
                                          QStringLiteral("Duplicata")));
    EXPECT_TRUE(prescriptions::LanceImpressionOrdonnance(d));
    const QStringList f = fichiers(dossierPatient());
    ASSERT_EQ(f.size(), 2);
    // Both copies must be filled, not just the first.
    for (const QString& nom : f)
        EXPECT_EQ(signet(dossierPatient() + QStringLiteral("\\") + nom, QStringLiteral("Medicament1")),
                  QStringLiteral("Médicament 1"));
    EXPECT_EQ(imprimes.size(), 2);
}

// Both preferences that add something to a print, the history comment and the duplicate, are
// turned on to show that the preview ignores them: one file, no question, no comment.
TEST_F(OrdonnanceWordTest, ThePreviewSavesAnOrdoFileAndShowsItWithoutPrintingOrComment) {
    preference(QStringLiteral("ImpressionLigneCommentaire"), QStringLiteral("01"), true);
    preference(QStringLiteral("ImprimeDouble"), QStringLiteral("01"), true);
    ouvre([this](Lmedic& w) {
        w.poseLigne(0, {QStringLiteral("Zyrtec"), QStringLiteral("1"), QStringLiteral("le soir")});
        w.btn_visua_Click();
        EXPECT_TRUE(w.isVisible());
        w.btn_sortie_Click();
    });
    const QString word = EtatChemins.CheminProgramme + QStringLiteral("\\Word");
    EXPECT_EQ(fichiers(word), QStringList{QStringLiteral("Ordo15032024100000.docx")});
    // The preview consists in starting the office suite once on the saved file; nothing goes to
    // the printer.
    ASSERT_EQ(services->starts().size(), 1u);
    EXPECT_EQ(services->starts()[0].program, QStringLiteral("soffice"));
    EXPECT_TRUE(imprimes.isEmpty());
    EXPECT_TRUE(fichiers(dossierPatient()).isEmpty());
    EXPECT_EQ(compte(Bases::Commentaires(), QStringLiteral("select count(*) from Commentaires")), 0);
    EXPECT_EQ(f->redessins, 0);
}

// The comment preference is on, so the zero count at the end shows that a failed print stops
// before the comment and not that no comment was wanted.
TEST_F(OrdonnanceWordTest, AMissingLayoutIsToldByTheTwoMessagesAndNothingFollows) {
    preference(QStringLiteral("ImpressionLigneCommentaire"), QStringLiteral("01"), true);
    // The set-up wrote this layout, so it has to be removed for the print to fail.
    ASSERT_TRUE(platform::fs::removeFile(docxName(CheminMiseEnPageOrdonnance())));
    ouvre([this](Lmedic& w) {
        w.poseLigne(0, {QStringLiteral("Zyrtec"), QString(), QString()});
        // Both boxes are registered before the click, in the order they appear: the general
        // message, then the description that names the layout.
        services->expectMsgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"));
        services->expectMsgBox(QStringLiteral("OrdonnanceType"));
        w.btn_imprim_Click();
        EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Description de l'erreur"));
        // The window stays open after the failure, with its exit still usable; a print that
        // succeeds would have closed it.
        EXPECT_TRUE(w.isVisible());
        w.btn_sortie_Click();
    });
    EXPECT_EQ(compte(Bases::Commentaires(), QStringLiteral("select count(*) from Commentaires")), 0);
    EXPECT_TRUE(imprimes.isEmpty());
    EXPECT_EQ(f->redessins, 0);
}
