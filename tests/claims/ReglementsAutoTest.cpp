// The automatic payments listing: what it lists, its print and the jump to a patient.
#include "tests/claims/ListesFSEFixture.h"
#include "claims/transmission/ListingReglementsAuto.h"
#include "claims/transmission/ReglementsAuto.h"
#include "platform/word/DocxBuilder.h"
#include "platform/db/Faults.h"
#include "schema/DeliveredFiles.h"
#include "common/programme/Globals.h"
#include "common/programme/FenetrePrincipale.h"

using claims::CalculeTotalReglementsAuto;
using claims::ListingReglementsAuto;
using common::EtatChemins;
using common::EtatPraticien;

using namespace listesfse;
using namespace platform::ui;

namespace {

// Drives the automatic payments listing through its own window. Payments are stored with ajoute(),
// the window is opened by fenetre() and searched by filling the practitioner and the two dates,
// then the grid or the documents it produces are read back. Reading the grid as string lists lets
// one comparison check content, order and row count together. Expected message boxes are queued
// before the action that shows them. The total is also tested directly, without a window.
class ReglementsAuto : public DocumentsTest {
protected:
    ListingReglementsAuto& fenetre() { return form<ListingReglementsAuto>(); }
    static QStringList ligne(FlexGrid* g, int r) {
        QStringList l;
        for (int c = 0; c < g->cols(); ++c) l << g->textMatrix(r, c);
        return l;
    }
    // The patient numbers listed, in grid order ("" for the blank row).
    static QStringList patients(const ListingReglementsAuto& w) {
        // Column 4 is "N° Pat." and row 0 the header. A listing without payments keeps one blank
        // row, so it reads as {""} and not as an empty list.
        QStringList l;
        for (int r = 1; r < w.ListingReglements->rows(); ++r) l << w.ListingReglements->textMatrix(r, 4);
        return l;
    }
    // The practitioner is set as text, so a code missing from the list, such as "03", can be
    // searched as if typed.
    void recherche(ListingReglementsAuto& w, const char* prat, const char* debut, const char* fin) {
        w.cmbChoixPrat->setText(QString::fromUtf8(prat));
        w.txtdatedebut->setText(QString::fromUtf8(debut));
        w.txtdatefin->setText(QString::fromUtf8(fin));
        w.cmdOK_Click();
    }
};

// The four payments that must stay out each differ from the two listed in one respect: the
// practitioner, the label, the day before or the day after. A filter that stops working therefore
// shows up as an extra row.
TEST_F(ReglementsAuto, OpensOnTodaysAutomaticPaymentsOfTheCurrentPractitionerLatestFirst) {
    ajoute(Recette{.patient = 11, .montant = "12,5", .nom = "DURAND", .prenom = "Luc"});
    ajoute(Recette{.patient = 12, .prat = "02"});         // another practitioner
    ajoute(Recette{.patient = 13, .libelle = "Chèque"});  // another label, same day
    ajoute(Recette{.date = "20240314", .patient = 14});   // yesterday
    ajoute(Recette{.patient = 15, .montant = "30", .nom = "MARTIN", .prenom = "Eve"});
    ajoute(Recette{.date = "20240316", .patient = 16});  // tomorrow

    ListingReglementsAuto& w = fenetre();
    EXPECT_EQ(w.caption(), "Listing des Règlements Automatiques");
    EXPECT_EQ(w.name(), "ListingRèglementsAuto");
    EXPECT_EQ(w.ListingReglements->name(), "ListingRèglements");
    EXPECT_EQ(w.cmbChoixPrat->text(), "01");
    EXPECT_EQ(w.cmbChoixPrat->listCount(), 3);
    EXPECT_EQ(w.cmbChoixPrat->list(2), "Tous");
    EXPECT_EQ(w.txtdatedebut->text(), "15/03/2024");
    EXPECT_EQ(w.txtdatefin->text(), "15/03/2024");
    FlexGrid* g = w.ListingReglements;
    EXPECT_EQ(g->formatString(), "^Date |^N° Prat. |^Nom Patient |^Prénom Patient |^N° Pat. |>Mont.Facturé |^Libellé");
    // The tolerance covers the rounding to whole pixels. If a pixel is 15 units, as with twips at
    // 96 dpi, 1000 becomes 1005 and 800 becomes 795, never more than 7.5 away.
    const int largeurs[] = {1500, 1000, 2400, 2400, 800, 1200, 1300};
    for (int c = 0; c < 7; ++c) EXPECT_NEAR(g->colWidth(c), largeurs[c], 8) << c;  // whole pixels
    EXPECT_EQ(g->colAlignment(5), flexAlignRightCenter);
    EXPECT_EQ(g->colAlignment(0), flexAlignCenterCenter);
    ASSERT_EQ(g->rows(), 3) << "the header, then the two payments with no blank row";
    EXPECT_EQ(ligne(g, 1), (QStringList{"15/03/2024", "01", "DURAND", "Luc", "11", "12,5", "automatique"}));
    EXPECT_EQ(ligne(g, 2), (QStringList{"15/03/2024", "01", "MARTIN", "Eve", "15", "30", "automatique"}));

    const QString ecrans = qEnvironmentVariable("MOLVEX_SCREENS");
    if (!ecrans.isEmpty()) w.grab().save(ecrans + QStringLiteral("/ListingReglementsAuto.png"));
    w.unload();
}

TEST_F(ReglementsAuto, PeriodAndPractitionerChooseThePaymentsWithoutMessage) {
    ajoute(Recette{.date = "20240301", .patient = 1});
    ajoute(Recette{.date = "20240310", .patient = 2});
    ajoute(Recette{.date = "20240310", .patient = 3, .prat = "02"});
    ajoute(Recette{.date = "20240311", .patient = 4});
    ajoute(Recette{.date = "20240310", .patient = 5, .libelle = "Espèces"});
    ajoute(Recette{.date = "20240305", .patient = 6, .prat = "03"});  // a code no longer in the list
    ListingReglementsAuto& w = fenetre();

    // The cases share one window, so their order counts: the last one follows searches that left a
    // blank row and checks that it has gone. In the first case, patients 1 and 2 are in the
    // period, 4 is a day late, 3 belongs to "02" and 5 has another label; the latest date comes
    // first, hence "2" then "1".
    struct Cas {
        const char *prat, *debut, *fin;
        QStringList attendus;
    } cas[] = {
        {"01", "01/03/2024", "10/03/2024", {"2", "1"}},  // the end date included, the next day not
        {"01", "11/03/2024", "31/03/2024", {"4"}},
        {"01", "10/03/2024", "10/03/2024", {"2"}},  // equal dates
        {"02", "01/01/2024", "31/12/2024", {"3"}},
        {"Tous", "01/01/2024", "31/12/2024", {"4", "2", "3", "1"}},  // the codes of the list only
        {"03", "01/01/2024", "31/12/2024", {"6"}},                   // a typed code is one code
        {"tous", "01/01/2024", "31/12/2024", {""}},                  // "Tous" exactly, or a code
        {"01", "11/03/2024", "10/03/2024", {""}},                    // start after end
        {"01", "31/02/2024", "10/03/2024", {""}},                    // no such date
        {"01", "01/03/2024", "__/__/____", {""}},
        {"0'1", "01/01/2024", "31/12/2024", {""}},            // an apostrophe is a character
        {"01", "01/01/2024", "31/12/2024", {"4", "2", "1"}},  // a new search: no blank row left
    };
    for (const Cas& c : cas) {
        recherche(w, c.prat, c.debut, c.fin);
        EXPECT_EQ(patients(w), c.attendus) << c.prat << " " << c.debut << " " << c.fin;
        EXPECT_EQ(w.ListingReglements->formatString().left(6), "^Date ");
    }
    // Checked after searches that found nothing or had an impossible date: these too must give the
    // normal pointer back.
    EXPECT_EQ(screenMousePointer(), vbDefault);

    // The journal cannot be read: told, and the grid keeps what it showed.
    Database::release(common::Bases::Recette());
    // The connection is released before the file is removed, so the next search has to open the
    // file again and meets the failure.
    platform::db::faults::remove(common::Bases::Recette());
    services->expectMsgBox(QStringLiteral("Recette.mdb"));
    emit w.cmdOK->click();
    EXPECT_EQ(patients(w), (QStringList{"4", "2", "1"}));
    w.unload();
}

TEST_F(ReglementsAuto, DoubleClickMakesThePatientCurrentAndCloses) {
    ajoute(Recette{.patient = 57});
    for (const long long n : {3, 57})
        testsupport::ajoutePatient(QStringLiteral("PATIENT"), QString::number(n), QStringLiteral("01/01/1990"), n);
    // Patient 3 is current at the start and also has a record, so a double-click that wrongly
    // opens something, or opens nothing when it should, can be told from the right one.
    testsupport::RendPatientCourant(3);
    ListingReglementsAuto& w = fenetre();
    // The header row and an empty listing's blank row open nothing.
    w.ListingReglements->setRow(0);
    emit w.ListingReglements->dblClick();
    EXPECT_TRUE(registre().isLoaded<ListingReglementsAuto>());
    // Practitioner "02" has no payment that day, so row 1 is the blank row.
    recherche(w, "02", "15/03/2024", "15/03/2024");
    w.ListingReglements->setRow(1);
    emit w.ListingReglements->dblClick();
    EXPECT_TRUE(registre().isLoaded<ListingReglementsAuto>());
    EXPECT_EQ(common::session().patient.numero(), 3);
    EXPECT_EQ(f->rafraichissements, 0);

    recherche(w, "01", "15/03/2024", "15/03/2024");
    w.ListingReglements->setRow(1);
    emit w.ListingReglements->dblClick();
    EXPECT_EQ(common::session().patient.numero(), 57);
    EXPECT_EQ(f->rafraichissements, 1) << "the history rebuilt and shown as the main window shows it";
    // The window has closed itself here, so w must not be used any more and the test ends without
    // unload().
    EXPECT_FALSE(registre().isLoaded<ListingReglementsAuto>());
}

TEST_F(ReglementsAuto, PrintsSevenColumnsTheTotalAndTheDatesOneFileEach) {
    ajoute(Recette{.patient = 11, .montant = "12,5", .nom = "DURAND", .prenom = "Luc"});
    ajoute(Recette{.patient = 15, .montant = "30", .nom = "MARTIN", .prenom = "Eve"});
    EtatPraticien.PratWord = false;  // the listing goes through the word processor all the same
    ListingReglementsAuto& w = fenetre();
    // One expected box is queued for each printing, before the call that shows it.
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(w.Imprimer_Click());
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(w.Imprimer_Click()) << "a second listing in the same second";
    EXPECT_EQ(impressions, 2);
    const QStringList faits = documents("ListingRegl*");
    // The name carries the date and time as ddMMyyyyHHmmss, here 15/03/2024 at 10:00:00. Two
    // printings in the same second would share it, so the second takes "_2" and the first document
    // is kept.
    ASSERT_EQ(faits, (QStringList{"ListingRegl15032024100000.docx", "ListingRegl15032024100000_2.docx"}));
    const auto l = lignes(faits[0]);
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[1], (QStringList{"15/03/2024", "01", "DURAND", "Luc", "11", "12,5", "automatique"}));
    EXPECT_EQ(l[2], (QStringList{"15/03/2024", "01", "MARTIN", "Eve", "15", "30", "automatique"}));
    // 12,5 + 30 is written with two decimals in the total, while the rows keep the amounts as they
    // were entered.
    EXPECT_EQ(signet(faits[0], QStringLiteral("Total")), "42,50");
    EXPECT_EQ(signet(faits[0], QStringLiteral("DateD")), "15/03/2024");
    EXPECT_EQ(signet(faits[0], QStringLiteral("DateF")), "15/03/2024");
    const QString ecrans = qEnvironmentVariable("MOLVEX_SCREENS");
    if (!ecrans.isEmpty()) QFile::copy(dossierWord().filePath(faits[0]), ecrans + QStringLiteral("/ListingRegl.docx"));

    // An empty listing: an empty table and a nil total.
    recherche(w, "02", "01/01/2024", "31/12/2024");
    w.txtdatedebut->setText(QStringLiteral("01/01/2024"));
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(w.Imprimer_Click());
    // Relies on documents() giving the newest file last, as it gave "_2" after the first one
    // above.
    const QString vide = documents("ListingRegl*").last();
    const auto tableVide = lignes(vide);
    // Row 0 is the table's header. The rows after it must be blank, however many the template
    // holds.
    for (size_t i = 1; i < tableVide.size(); ++i) EXPECT_EQ(tableVide[i].join(QString()), "") << i;
    EXPECT_EQ(signet(vide, QStringLiteral("Total")), "0,00");
    EXPECT_EQ(signet(vide, QStringLiteral("DateD")), "01/01/2024");

    // Without office suite: the word layer says so, and no success is told.
    platform::word::WordDocument::setPdfConverter([](const QString&, const QString&, QString* e) {
        *e = QStringLiteral("aucune suite bureautique n'est installée.");
        return false;
    });
    services->expectMsgBox(QStringLiteral("aucune suite bureautique n'est installée."));
    EXPECT_FALSE(w.Imprimer_Click());
    // Still the three earlier printings: a failed conversion sends nothing to the printer.
    EXPECT_EQ(impressions, 3);
    EXPECT_EQ(screenMousePointer(), vbDefault);
    w.unload();
}

TEST_F(ReglementsAuto, AMissingTemplateOrBookmarkIsNamedAndNothingIsSaved) {
    ajoute(Recette{});
    ListingReglementsAuto& w = fenetre();
    const QString modele =
        platform::word::docxName(EtatChemins.CheminFichiers + QStringLiteral("\\LISTINGREGLEMENTS.doc"));
    // A template without "DateF".
    {
        // Has the table's bookmark, "Total" and "DateD", so that "DateF" is the one bookmark the
        // message can name.
        platform::word::DocxBuilder b;
        b.field(QStringLiteral("Total : "), QStringLiteral("Total"));
        b.field(QStringLiteral("Du : "), QStringLiteral("DateD"));
        b.table({1000, 1000, 1000, 1000, 1000, 1000, 1000}, {}, 1, QStringLiteral("Début"));
        ASSERT_TRUE(b.save(modele));
    }
    services->expectMsgBox(QStringLiteral("« DateF »"));
    EXPECT_FALSE(w.Imprimer_Click());
    ASSERT_TRUE(QFile::remove(platform::fs::nativePath(modele)));
    services->expectMsgBox(QStringLiteral("Impossible d'imprimer le listing des règlements automatiques"));
    EXPECT_FALSE(w.Imprimer_Click());
    // Checked after both failures: neither the missing bookmark nor the missing template may leave
    // a half-filled document behind.
    EXPECT_TRUE(documents("ListingRegl*").isEmpty());
    EXPECT_EQ(impressions, 0);
    EXPECT_EQ(screenMousePointer(), vbDefault);

    // The template delivered with a new practice is back once written again.
    ASSERT_TRUE(schema::writeAutomaticPaymentsListTemplate(modele));
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    EXPECT_TRUE(w.Imprimer_Click());
    w.unload();
}

TEST(ReglementsAutoTotal, SumsCommaAndPointAmounts) {
    EXPECT_EQ(CalculeTotalReglementsAuto({"12,5", "30"}), "42,50");
    // 12.5 + 0,05 = 12,55: point and comma are both decimal signs and a leading space is accepted,
    // while "abc" and the empty text add nothing instead of stopping the sum.
    EXPECT_EQ(CalculeTotalReglementsAuto({"12.5", " 0,05", "abc", ""}), "12,55");
    EXPECT_EQ(CalculeTotalReglementsAuto({}), "0,00");
}

}  // namespace
