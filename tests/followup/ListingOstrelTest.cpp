// One patient's receipts: found by his number, in date order, and printed as a text listing.
#include "JourneeFixture.h"
#include "followup/ListingOstrel.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"

#include <QLocale>

using followup::ListingOstrel;

using namespace journaltest;
using namespace platform::ui;

namespace {

// Gives the tests a practice with a current patient, whom the window reads when it opens. courant
// must therefore be called before the form is created.
class Reglements : public testsupport::WindowPracticeTest<> {
protected:
    void courant(long long numero, const QString& nom, const QString& prenom) {
        testsupport::RendPatientCourant(numero);
    }
    static QStringList ligne(FlexGrid* g, int r) {
        QStringList l;
        for (int c = 0; c < g->cols(); ++c) l << g->textMatrix(r, c);
        return l;
    }
    // Expected amounts are written with a comma and switched to the decimal sign of the running
    // locale, so the tests hold on machines with either setting.
    static QString dec(const char* t) { return QString::fromUtf8(t).replace(u',', QLocale().decimalPoint()); }
};

// Receipts are entered out of date order with untidy values, to check selection, sorting and
// formatting together, first in the grid and then on paper.
TEST_F(Reglements, OnlyThePatientsOwnReceiptsByDateWithTheirColumns) {
    const QString longNom = QStringLiteral("DE LA TOUR D'AUVERGNE-LAURAGAIS");  // longer than the 20 kept
    const long long moi = testsupport::ajoutePatient(longNom, QStringLiteral("Marie-Catherine"));
    // Same name and first name under another number: a search by name would bring in his receipt
    // of 99 and give a fifth row.
    const long long homonyme = testsupport::ajoutePatient(longNom, QStringLiteral("Marie-Catherine"));
    ajoute(Recette{.date = "20240315",
                   .patient = moi,
                   .montant = "5",
                   .prat = "02",
                   .compte = 1,
                   .libelle = "  Espèces  ",
                   .nom = longNom,
                   .prenom = "Marie-Catherine"});
    // Entered second but dated earliest, so it must come first. The amount has spaces and a
    // decimal point, and must still read as 2500,50.
    ajoute(Recette{.date = "20231201",
                   .patient = moi,
                   .montant = " 2500.5 ",
                   .compte = 12,
                   .libelle = "Chèque",
                   .nom = longNom,
                   .prenom = "Marie-Catherine"});
    ajoute(Recette{.date = "20240315",
                   .patient = moi,
                   .montant = "7,25",
                   .compte = 1,
                   .libelle = "Carte",
                   .nom = longNom,
                   .prenom = "Marie-Catherine"});
    ajoute(
        Recette{.date = "20240101", .patient = homonyme, .montant = "99", .nom = longNom, .prenom = "Marie-Catherine"});
    courant(moi, longNom, QStringLiteral("Marie-Catherine"));

    ListingOstrel& l = form<ListingOstrel>();
    l.txtPatient->setText(longNom + QStringLiteral(" Marie-Catherine"));
    EXPECT_EQ(l.caption(), "Listing des Reglements du Livre des Recettes");
    EXPECT_EQ(l.GridReglement->formatString(), "^Date |^Prat |Libellé |^Cpte |>Montant(€)");
    ASSERT_EQ(l.GridReglement->rows(), 4) << "the header and his three receipts, not his namesake's";
    EXPECT_EQ(ligne(l.GridReglement, 1), (QStringList{"01/12/23", "01", "Chèque", "012", dec("2500,50")}));
    // Both receipts of 15/03/24 keep the order in which they were entered. The label loses its
    // outer spaces, and the account gets a leading zero: 1 becomes 01, as 12 becomes 012 in the
    // row above.
    EXPECT_EQ(ligne(l.GridReglement, 2), (QStringList{"15/03/24", "02", "Espèces", "01", dec("5,00")}));
    EXPECT_EQ(ligne(l.GridReglement, 3), (QStringList{"15/03/24", "01", "Carte", "01", dec("7,25")}));

    const QString ecrans = qEnvironmentVariable("MOLVEX_SCREENS");
    if (!ecrans.isEmpty()) {
        l.grab().save(ecrans + QStringLiteral("/ListingOstrel.png"));
        platform::print::PdfSink pdf(ecrans + QStringLiteral("/ListingOstrel.pdf"));
        platform::print::printer().setSink(&pdf);
        l.btn_imprime_Click();
        // The printer holds only a pointer to the PDF sink, which is about to go out of scope, so
        // it is detached first.
        platform::print::printer().setSink(nullptr);
    }
    platform::print::RecordingSink sink;
    platform::print::printer().setSink(&sink);
    EXPECT_TRUE(l.btn_imprime_Click());
    platform::print::printer().setSink(nullptr);
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_EQ(sink.documents[0].pages.size(), 1u) << "no blank sheet before the listing";
    QString texte;
    for (const auto& page : sink.documents[0].pages)
        for (const auto& item : page.items) texte += item.text + u'|';
    // The title must carry the full name, although it is longer than what the receipts keep.
    EXPECT_TRUE(texte.contains(QStringLiteral("LISTING DES REGLEMENTS POUR ") + longNom + " Marie-Catherine"))
        << texte.toStdString();
    // On paper: date, practitioner, amount, account, label.
    const qsizetype entete = texte.indexOf(QStringLiteral("Date "));
    const qsizetype premiere = texte.indexOf(QStringLiteral("01/12/23"));
    // A missing text gives -1, so both positions are checked before the text is cut at them.
    ASSERT_GE(entete, 0);
    ASSERT_GT(premiere, entete);
    // Cuts out the first receipt from its date up to its label, so the amount and account compared
    // next belong to that row and not to a later one.
    const QString ligne1 = texte.mid(premiere, texte.indexOf(QStringLiteral("Chèque"), premiere) - premiere);
    EXPECT_LT(ligne1.indexOf(dec("2500,50")), ligne1.indexOf(QStringLiteral("012"))) << ligne1.toStdString();
    EXPECT_LT(texte.indexOf(QStringLiteral("Montant(€)"), entete), texte.indexOf(QStringLiteral("Cpte "), entete));
    l.unload();
}

// With no receipt the grid keeps one blank row under the header. The name's apostrophe also puts a
// quote through the search.
TEST_F(Reglements, NoReceiptLeavesTheHeaderAndAnEmptyRowAndAReopeningStartsAfresh) {
    const long long moi = testsupport::ajoutePatient(QStringLiteral("O'BRIEN"), QStringLiteral("Sean"));
    courant(moi, QStringLiteral("O'BRIEN"), QStringLiteral("Sean"));
    ListingOstrel& l = form<ListingOstrel>();
    EXPECT_EQ(l.GridReglement->rows(), 2);
    EXPECT_EQ(ligne(l.GridReglement, 1), QStringList(5, QString()));
    l.unload();
    // Added while the window is closed, so it shows up only if opening the window reads the
    // receipts again.
    ajoute(Recette{.patient = moi, .nom = "O'BRIEN", .prenom = "Sean"});
    ListingOstrel& m = form<ListingOstrel>();
    // Still two rows: the receipt takes the place of the blank row instead of following it.
    EXPECT_EQ(m.GridReglement->rows(), 2);
    EXPECT_EQ(m.GridReglement->textMatrix(1, 2), "Chèque");
    m.unload();
}

}  // namespace
