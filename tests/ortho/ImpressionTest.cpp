// The print of both pages of a request: the values each bookmark receives, the order of save, message
// and print, the copies filed, and the failures told.
#include "ortho/ImpressionDemande.h"
#include "platform/word/DocxBuilder.h"
#include "schema/DeliveredOrtho.h"
#include "tests/support/TempRoot.h"
#include "tests/ortho/ImpressionFixture.h"

#include <QRegularExpression>

namespace orthotest {
namespace {

using ortho::CalculeSignetsRecto;
using ortho::CalculeSignetsVerso;
using ortho::PageDemande;
using ortho::SignetsDemande;

// Turns the list of pairs into a map, so that a test can also ask whether a bookmark was left out.
// If a name came twice, the last value would stay.
QMap<QString, QString> carte(const SignetsDemande& s) {
    QMap<QString, QString> m;
    for (const auto& [k, v] : s) m[k] = v;
    return m;
}

TEST(SignetsDemande, ExclusiveBoxesPrintTheFirstTickedWithItsDetailAndSidesGiveTheirWord) {
    // One page and what it must print: the ticked boxes and typed texts go in, the bookmarks
    // written and those left alone come out. The name appears in the message when a check fails.
    struct Cas {
        const char* nom;
        QStringList cochees;
        QMap<QString, QString> textes;
        QMap<QString, QString> ecrits;  // expected bookmarks (value)
        QStringList absents;            // bookmarks left as the template has them
    };
    const QString x = QStringLiteral("x");
    // Where boxes exclude each other, the first in the form's order wins and takes only its own
    // detail. With Suite and Contention ticked, semester 3 is printed and year 1 is not. A side
    // gives its word only for a single letter, "d" for "droite" or "G" for "gauche", while "GD"
    // leaves the mark alone.
    const Cas cas[] = {
        {"suite and retention: the continued treatment alone",
         {"Suite", "Contention"}, {{"NumSemestre", "3"}, {"NumAnnee", "1"}},
         {{"Suite", x}, {"NumSemestre", "3"}}, {"Contention", "NumAnnee", "DebutTraite", "Surveillance"}},
        {"start wins over the later phases", {"DebTraite", "Autres"}, {{"InfoAutres", "Bagues"}},
         {{"DebutTraite", x}}, {"Autres", "Lesquels", "NumSemestre"}},
        {"others with their text", {"Autres"}, {{"InfoAutres", "Contrôle d'appareil"}},
         {{"Autres", x}, {"Lesquels", "Contrôle d'appareil"}}, {"DebutTraite"}},
        {"both references, both quote answers: the first",
         {"RefNatOppR", "RefNatOppHR", "DevisOUI", "DevisNON"}, {},
         {{"RefNatOppR", x}, {"RemiseDevisOui", x}}, {"RefNatOppHR", "RemiseDevisNon"}},
        {"side d is right, G left", {"ClassDentMolII", "ClassDentCanI"},
         {{"CoteClassMolaireII", "d"}, {"CoteClassCanineI", "G"}},
         {{"ClassMolaireCII", x}, {"CoteClassMolaireCII", "droite"}, {"ClassCanineCI", x}, {"CoteClassCanineCI", "gauche"}},
         {}},
        {"side GD or blank: the mark alone", {"ClassDentMolII", "ClassDentCanI"},
         {{"CoteClassMolaireII", "GD"}, {"CoteClassCanineI", " "}},
         {{"ClassMolaireCII", x}, {"ClassCanineCI", x}}, {"CoteClassMolaireCII", "CoteClassCanineCI"}},
        {"a side without its box", {}, {{"CoteClassMolaireI", "D"}}, {}, {"ClassMolaireCI", "CoteClassMolaireCI"}},
        {"anomalies, occlusions each on their own", {"AnomBasMaxPro", "AnomBasMaxRetro", "OcclDroite", "OcclAnt"}, {},
         {{"AnomBasMaxiPro", x}, {"AnomBasMaxiRetro", x}, {"OccluInversDroite", x}, {"OccluInversAnterieure", x}},
         {"AnomBasMaxiEndo", "OccluInversGauche"}},
    };
    // The header stays blank for all cases, because they test only what comes from the page.
    ortho::EnteteDemande e;
    for (const Cas& c : cas) {
        // A new page for each case, so no tick carries over to the next one.
        PageDemande p;
        for (const QString& b : c.cochees) p.cochees.insert(b);
        for (auto it = c.textes.begin(); it != c.textes.end(); ++it) p.textes[it.key()] = it.value();
        const auto s = carte(CalculeSignetsRecto(e, p));
        // The default "<absent>" separates a bookmark that is missing from one written with an
        // empty text.
        for (auto it = c.ecrits.begin(); it != c.ecrits.end(); ++it) EXPECT_EQ(s.value(it.key(), "<absent>"), it.value()) << c.nom << " " << it.key().toStdString();
        // A bookmark left out of the result is not the same as one written blank: the template's
        // own content then stays on the paper.
        for (const QString& a : c.absents) EXPECT_FALSE(s.contains(a)) << c.nom << " " << a.toStdString();
    }
}

TEST(SignetsDemande, TheEmployedBlocksOnlyForAnEmployedPractitionerTheOrderNumberAlways) {
    ortho::EnteteDemande e;
    e.NomPraticien = QStringLiteral("Martin");
    e.PrenomPraticien = QStringLiteral("Jean");
    e.NumOrdrePraticien = QStringLiteral("691234567");
    const QStringList salarie{"NomSalarie1", "NomSalarie2", "NumSalarie1", "NumSalarie2"};
    auto s = carte(CalculeSignetsRecto(e, {}));
    // The two spaces between first name and surname are expected, as in the filed copy further
    // down.
    EXPECT_EQ(s.value("NomChirurgien"), "Jean  Martin");
    EXPECT_EQ(s.value("NumOrdre"), "691234567");
    // For a practitioner who is not employed these bookmarks are left out altogether, not written
    // empty.
    for (const QString& n : salarie) EXPECT_FALSE(s.contains(n));
    // Only the flag changes. The employed blocks then repeat the surname and order number already
    // in the header.
    e.PraticienSalarie = true;
    s = carte(CalculeSignetsRecto(e, {}));
    EXPECT_EQ(s.value("NomSalarie2"), "Martin");
    EXPECT_EQ(s.value("NumSalarie1"), "691234567");
}

TEST(SignetsDemande, BackPageSituationAccidentAndPensionPrintOneMarkEach) {
    PageDemande p;
    // Pairs that contradict each other are ticked together, to show which one wins: Pensionne over
    // AutreCas, and PensionOUI over PensionNON.
    p.cochees = {"AccidentNON", "Pensionne", "AutreCas", "PensionOUI", "PensionNON"};
    // The date is the bare input mask. With the accident answered no, it must not reach the paper.
    p.textes = {{"DateAccident", "__/__/____"}, {"InfoAutreCas", "Étudiant"}, {"NomPat", "O'Neil"}};
    auto s = carte(CalculeSignetsVerso(p));
    // The back page marks with a capital X, the front with a small one.
    EXPECT_EQ(s.value("AccidentNON"), "X");
    EXPECT_FALSE(s.contains("AccidentOUI"));
    EXPECT_FALSE(s.contains("DateAccident"));
    EXPECT_EQ(s.value("Pensionne"), "X");
    EXPECT_FALSE(s.contains("AutreCas"));
    // Lequel belongs to AutreCas, so its text is dropped along with the box that lost.
    EXPECT_FALSE(s.contains("Lequel"));
    EXPECT_EQ(s.value("PensionOUI"), "X");
    EXPECT_FALSE(s.contains("PensionNON"));
    EXPECT_EQ(s.value("NomPatient"), "O'Neil");
    // With both answers ticked yes wins, and only then is the accident date printed.
    p.cochees = {"AccidentOUI", "AccidentNON"};
    p.textes = {{"DateAccident", "02/01/2024"}};
    s = carte(CalculeSignetsVerso(p));
    EXPECT_EQ(s.value("AccidentOUI"), "X");
    EXPECT_EQ(s.value("DateAccident"), "02/01/2024");
    EXPECT_FALSE(s.contains("AccidentNON"));
}

// The recto, printed from the menu's new request: the row saved, the message, one copy printed, the
// question; the filed copy holds the page's values at their bookmarks, the template unchanged.
TEST_F(ImpressionOrtho, RectoSavesTellsPrintsOneCopyFilesItThenAsksToClose) {
    const QString modele = QStringLiteral("c/Molvex/Fichiers/FeuilleOrtho.docx");
    const QByteArray avant = octets(modele);
    // The reader gives empty bytes when a file cannot be opened. Without this check, two failed
    // readings would compare as equal at the end.
    ASSERT_FALSE(avant.isEmpty());
    // Replaces the fixture's converter to note how many requests are stored at the moment of
    // conversion. "lignes 1" in the journal proves that the row was saved before the printing
    // began.
    platform::word::WordDocument::setPdfConverter([this](const QString&, const QString& pdf, QString*) {
        journal << QStringLiteral("lignes %1").arg(compte(common::Bases::DepOrtho(), QStringLiteral("select count(*) from Feuille")));
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    });
    nouvelle([&](FeuilleOrtho& f) {
        f.ClassDentMolII->setValue(1);
        f.CoteClassMolaireII->setText(QStringLiteral("d"));
        f.ClassDentCanI->setValue(1);
        f.Agnesie->setText(QStringLiteral("18 28"));
        f.OcclGauche->setValue(1);
        f.PlanTrait->setText(QStringLiteral("Disjonction d'abord"));
        f.Commentaire->setText(QStringLiteral("L'enfant coopère"));
        // Saving, printing and asking all run inside the one click, so both messages are queued
        // beforehand, in the order they must show.
        attendMessage(QStringLiteral("Demande d'entente créée avec succès. Impression lancée..."));
        attendMessage(QStringLiteral("Voulez-vous fermer cette fenêtre ?"), vbYes);
        f.btn_Imprimer->click();
    });
    // The journal mixes messages, row count and print, so this one comparison fixes the order of
    // all four steps.
    EXPECT_EQ(journal, (QStringList{"Demande d'entente créée avec succès. Impression lancée...", "lignes 1", "imprime 1",
                                    "Voulez-vous fermer cette fenêtre ?"}));
    // The answer yes closed the window, so the script does not unload it.
    EXPECT_FALSE(registre().isLoaded<FeuilleOrtho>());
    const QStringList c = copies(QStringLiteral("FeuilleOrtho*"));
    // The name carries day, month, year and time: 15/03/2024 at 10:00:00 gives 15032024100000.
    ASSERT_EQ(c, QStringList{"FeuilleOrtho15032024100000.docx"});
    const auto s = signets(c.front());
    // The template has 72 bookmarks too, so filling one must not remove it.
    EXPECT_EQ(s.size(), 72);
    // A box that is not printed keeps the template's single space, while a side or employed block
    // left out stays empty. ClassCanineCI is marked with no side beside it because none was
    // entered. The start date shows its bare mask, since this field is printed as it stands.
    const QMap<QString, QString> attendu{
        {"NomChirurgien", "Jean  Martin"}, {"NumOrdre", "691234567"}, {"NomSalarie1", ""},
        {"NumSalarie2", ""},               {"NomPatient", "Lebrun  Anne"}, {"DateNaissPatient", "02/05/2012"},
        {"NumImmatAssure", "2120569123456"}, {"DateProposition", "15/03/2024"}, {"DateDebEffTraite", "__/__/____"},
        {"CotationActe", "TO 90"},         {"RemiseDevisOui", "x"},  {"RemiseDevisNon", " "},
        {"DebutTraite", "x"},              {"Suite", " "},           {"ClassMolaireCII", "x"},
        {"CoteClassMolaireCII", "droite"}, {"ClassCanineCI", "x"},   {"CoteClassCanineCI", ""},
        {"Agnesies", "18 28"},             {"OccluInversGauche", "x"}, {"OccluInversDroite", " "},
        {"PlanTraitement", "Disjonction d'abord"}, {"Commentaire", "L'enfant coopère"}, {"Date", "15/03/2024"},
    };
    for (auto it = attendu.begin(); it != attendu.end(); ++it)
        EXPECT_EQ(s.value(it.key(), "<absent>"), it.value()) << it.key().toStdString();
    // The values must go into the copy only, leaving the template byte for byte as before.
    EXPECT_EQ(octets(modele), avant);
}

// The verso prints first, then saves and tells; printed in the same second as the recto, its copy
// takes a name of its own.
TEST_F(ImpressionOrtho, VersoPrintsThenSavesItsCopyBesideTheRectosOfTheSameSecond) {
    nouvelle([&](FeuilleOrtho& f) {
        attendMessage(QStringLiteral("Demande d'entente créée avec succès. Impression lancée..."));
        // The answer no keeps the front window open, which the button for the back page needs.
        attendMessage(QStringLiteral("Voulez-vous fermer cette fenêtre ?"), vbNo);
        f.btn_Imprimer->click();
        services->expectModal(QStringLiteral("FeuilleOrthoVerso"), [&](Form& w) {
            auto& v = static_cast<FeuilleOrthoVerso&>(w);
            v.AccidentNON->setValue(1);
            v.Pensionne->setValue(1);
            v.ProfPat->setText(QStringLiteral("Élève d'école"));
            // The front's print already created the row, so this save speaks of a change.
            attendMessage(QStringLiteral("Demande d'entente modifiée avec succès. Impression lancée..."));
            v.btn_imprime->click();
            // The back page asks no closing question and stays open after printing, so the script
            // unloads it.
            EXPECT_TRUE(registre().isLoaded<FeuilleOrthoVerso>());
            v.unload();
        });
        f.btn_verso->click();
    });
    // Skips the front's message and print. What follows shows the back page's own order, print
    // first and message after.
    EXPECT_EQ(journal.mid(2), (QStringList{"Voulez-vous fermer cette fenêtre ?", "imprime 1",
                                           "Demande d'entente modifiée avec succès. Impression lancée..."}));
    const QStringList c = copies(QStringLiteral("FeuilleOrtho*"));
    // Both prints fall in the same second and would share a name. The second copy gets "_2" and
    // does not replace the first.
    ASSERT_EQ(c, (QStringList{"FeuilleOrtho15032024100000.docx", "FeuilleOrtho15032024100000_2.docx"}));
    // The front's value is still in the first file, so the later print did not overwrite it.
    EXPECT_EQ(signets(c[0]).value("Date"), "15/03/2024");
    const auto s = signets(c[1]);
    EXPECT_EQ(s.size(), 26);
    EXPECT_EQ(s.value("AccidentNON"), "X");
    EXPECT_EQ(s.value("AccidentOUI"), " ");
    EXPECT_EQ(s.value("DateAccident"), "");
    EXPECT_EQ(s.value("Pensionne"), "X");
    EXPECT_EQ(s.value("ProfPat"), "Élève d'école");
    // The ticked situation is stored in the row as a word, not as a mark.
    EXPECT_EQ(colonne(1, QStringLiteral("Situation")), "PENSIONNE");
}

TEST_F(ImpressionOrtho, ARequestThatMayNoLongerChangePrintsWithoutSaving) {
    // A stored request marked "N", with a comment of the patient that refers to it, is what the
    // opening refuses to change.
    ecritDemande(1, QStringLiteral("N"));
    testsupport::ajouteCommentaire(patient, QStringLiteral("20240110"), QStringLiteral("090000"),
                                   QStringLiteral("Demande d'Entente (1) : Début"), QStringLiteral("1"));
    // This message comes at the opening and is queued directly on the services, so it does not
    // enter the journal.
    services->expectMsgBox(QStringLiteral("Vous ne pouvez pas modifier cette demande."));
    rouvre(1, [&](FeuilleOrtho& f) {
        // The text speaks only of the print, because nothing was saved.
        attendMessage(QStringLiteral("Impression lancée..."));
        attendMessage(QStringLiteral("Voulez-vous fermer cette fenêtre ?"), vbNo);
        f.btn_Imprimer->click();
        services->expectModal(QStringLiteral("FeuilleOrthoVerso"), [&](Form& w) {
            attendMessage(QStringLiteral("Impression lancée..."));
            static_cast<FeuilleOrthoVerso&>(w).btn_imprime->click();
            w.unload();
        });
        f.btn_verso->click();
    });
    // Without a save each page keeps its order: the front tells and then prints, the back prints
    // and then tells.
    EXPECT_EQ(journal, (QStringList{"Impression lancée...", "imprime 1", "Voulez-vous fermer cette fenêtre ?",
                                    "imprime 1", "Impression lancée..."}));
    EXPECT_EQ(colonne(1, QStringLiteral("EstModifiable")), "N");
    EXPECT_TRUE(colonne(1, QStringLiteral("NumPrat")).isEmpty());  // never rewritten
    // Copies are filed for both pages even though the request itself is locked.
    EXPECT_EQ(copies(QStringLiteral("FeuilleOrtho*")).size(), 2);
}

// A template missing, a bookmark missing, the office suite missing: told in French, nothing filed,
// the template untouched, no question to close; the verso still saves what was typed.
TEST_F(ImpressionOrtho, FailuresAreToldAndFileNothing) {
    const QString recto = QStringLiteral("c/Molvex/Fichiers/FeuilleOrtho.docx");
    // A template without most bookmarks.
    ASSERT_TRUE(QFile::remove(natif(recto)));
    {
        platform::word::DocxBuilder b;
        // This is the only bookmark of the replacement template, so the filling must stop at the
        // first other one it looks for.
        b.field(QStringLiteral("Nom : "), QStringLiteral("NomChirurgien"));
        ASSERT_TRUE(b.save(QStringLiteral("C:\\Molvex\\Fichiers\\FeuilleOrtho.docx")));
    }
    const QByteArray partiel = octets(recto);
    nouvelle([&](FeuilleOrtho& f) {
        // The request is saved and told before the template is filled, so the success message
        // comes even though the print then fails.
        attendMessage(QStringLiteral("Demande d'entente créée avec succès. Impression lancée..."));
        attendMessage(QStringLiteral("Une erreur s'est produite"));
        // The failure names the missing bookmark, which tells the user what to repair in the
        // template.
        attendMessage(QStringLiteral("« Adresse1 »"));
        f.btn_Imprimer->click();
        EXPECT_EQ(octets(recto), partiel);
        // The template gone.
        ASSERT_TRUE(QFile::remove(natif(recto)));
        // The first click stored the row despite its failed print, so the second one changes it.
        attendMessage(QStringLiteral("Demande d'entente modifiée avec succès. Impression lancée..."));
        attendMessage(QStringLiteral("Une erreur s'est produite"));
        attendMessage(QStringLiteral("FeuilleOrtho"));
        f.btn_Imprimer->click();
        // No office suite: the verso tells it, then saves and says the save alone.
        suiteBureautique = false;
        services->expectModal(QStringLiteral("FeuilleOrthoVerso"), [&](Form& w) {
            auto& v = static_cast<FeuilleOrthoVerso&>(w);
            v.PensionNON->setValue(1);
            // The text comes from the fixture's converter, which refuses while suiteBureautique is
            // false.
            attendMessage(QStringLiteral("aucune suite bureautique"));
            // The usual ending about the print is missing here, because nothing was sent to the
            // printer.
            attendMessage(QStringLiteral("Demande d'entente modifiée avec succès."));
            v.btn_imprime->click();
            w.unload();
        });
        f.btn_verso->click();
    });
    EXPECT_FALSE(journal.contains(QStringLiteral("Voulez-vous fermer cette fenêtre ?")));
    EXPECT_FALSE(journal.contains(QStringLiteral("imprime 1")));
    EXPECT_EQ(journal.last(), "Demande d'entente modifiée avec succès.");
    // The filter takes any name, so a copy left behind under an unexpected one would show as well.
    EXPECT_TRUE(copies(QStringLiteral("*")).isEmpty());
    // The answer typed on the back page reached the row although its print failed.
    EXPECT_EQ(colonne(1, QStringLiteral("Pension")), "N");
}

TEST(ModelesDemande, TheShippedTemplatesCarryEveryBookmarkThePrintsFill) {
    // Declared before the two documents, so it is destroyed after them and the files they opened
    // are still in place until then.
    testsupport::TempRoot racine;
    ASSERT_TRUE(schema::writeOrthoRequestFrontTemplate(QStringLiteral("C:\\R.docx")));
    ASSERT_TRUE(schema::writeOrthoRequestBackTemplate(QStringLiteral("C:\\V.docx")));
    platform::word::WordDocument r, v;
    ASSERT_TRUE(r.open(QStringLiteral("C:\\R.docx")));
    ASSERT_TRUE(v.open(QStringLiteral("C:\\V.docx")));
    ortho::EnteteDemande e;
    // Without this flag the employed blocks are left out of the result, and their bookmarks would
    // go unchecked.
    e.PraticienSalarie = true;
    // Every box ticked: each bookmark of a rule is named once across the pages' possibilities.
    QSet<QString> recto;
    // The treatment phases exclude each other, so one page cannot show all their bookmarks. Five
    // pages are computed and their names gathered in a set, where those in common count once.
    for (const QStringList& cochees : {QStringList{}, QStringList{"Suite", "RefNatOppHR", "DevisNON"},
                                       QStringList{"Contention"}, QStringList{"Autres"}, QStringList{"Surveillance"}}) {
        PageDemande p;
        for (const QString& b : cochees) p.cochees.insert(b);
        for (const auto& [n, val] : CalculeSignetsRecto(e, p)) recto.insert(n);
    }
    // Each name the calculation gives must exist in the template, because a missing one makes the
    // print fail.
    for (const QString& n : recto) EXPECT_TRUE(r.bookmarkExists(n)) << n.toStdString();
    // These totals are the ones expected of the filed copies, 72 in front and 26 on the back. A
    // bookmark added to a template changes both places.
    EXPECT_EQ(r.bookmarkNames().size(), 72);
    EXPECT_EQ(v.bookmarkNames().size(), 26);
    PageDemande p;
    // One choice from each group, taken where it brings most with it: the accident answered yes
    // also asks for its date.
    p.cochees = {"SansEmploi", "AccidentOUI", "PensionneGuerre", "PensionNON"};
    for (const auto& [n, val] : CalculeSignetsVerso(p)) EXPECT_TRUE(v.bookmarkExists(n)) << n.toStdString();
}

}  // namespace
}  // namespace orthotest
