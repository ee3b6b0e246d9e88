// A quote printed from its data alone, no window open: the header stored, the lines staged, the
// document as the window's print gives it (DevisFenetreTest) and the history comment.
#include "DevisFixture.h"
#include "common/regles/Historique.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "quotes/ImpressionDevis.h"

namespace quotestest {

// Prints a quote from a request filled in by hand and checks the four things that come out of it:
// the stored header, the rows staged for printing, the history comment and the recorded document.
// The fixture adds scripted services and a recording sink to the quote data of its base class.
// Set-up starts with the base class and tear-down ends with it, and the printer lets go of the
// sink before the fixture is destroyed.
class ImpressionDevisDonnees : public DevisDonnees {
protected:
    std::optional<testsupport::ServicesScriptes> bureau;
    platform::print::RecordingSink sink;
    void SetUp() override {
        DevisDonnees::SetUp();
        bureau.emplace([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        common::FenetrePrincipale = nullptr;  // patient 7 is the fixture's
        platform::print::printer().setSink(&sink);
    }
    void TearDown() override {
        platform::print::printer().setSink(nullptr);
        bureau.reset();
        DevisDonnees::TearDown();
    }
};

TEST_F(ImpressionDevisDonnees, AQuoteBuiltInMemoryPrintsStoresItsHeaderAndWritesTheComment) {
    preference("ImpressionLigneCommentaire3", "ValeurBoolean", true);
    quotes::DemandeImpressionDevis d;
    d.numPatient = testsupport::NumeroPatientTest(7);
    d.codePraticien = QStringLiteral("01");
    d.numDevis = QStringLiteral("03");
    // Four answers are set, but the count at the end expects crosses for three of them;
    // AccepteDevis1 adds no oblique line.
    d.entete.XFixe = d.entete.XAutre = d.entete.XOui = d.entete.AccepteDevis1 = true;
    d.entete.commglobal = QStringLiteral("Garanti 5 ans.");
    d.entete.TauxMut = QStringLiteral("100");
    // The amounts agree with each other: 70 and 80 make the total of 150, and 150 less the 140
    // reimbursed leaves 10 for the patient.
    d.entete.mesdevmont0 = QStringLiteral("70,00");
    d.entete.mesdevmont1 = QStringLiteral("80,00");
    d.entete.RembMutMont = QStringLiteral("70,00");
    d.entete.TotRemb = QStringLiteral("140,00");
    d.entete.ChargePatMont = QStringLiteral("10,00");
    d.tauxSS = QStringLiteral("70");
    d.totalhonoraires = QStringLiteral("150");
    d.totalbss = QStringLiteral("100");
    // The sixth cell is the fee, 100 and 50 for a total of 150; the seventh gives 60 and 40 for
    // the base of 100.
    d.grille = {{"", "Couronne", "SPR", "50", "1", "100", "60", "", ""}, {"", "Inlay", "", "", "", "50", "40", "", ""}};
    quotes::LanceImpressionDevis(d, false);

    // The number given as the text "03" is looked up as 3.
    EXPECT_EQ(quotes::CompteEnTetesDevis(7, 3), 1);
    EXPECT_EQ(quotes::LitEnTeteDevis(7, 3)->commglobal, "Garanti 5 ans.");
    const auto donnees = quotes::DonneesImpressionDevis();
    ASSERT_EQ(donnees.rows.size(), 2u);
    EXPECT_EQ(donnees.rows[0][size_t(donnees.column("honoraire"))].toText(), "100,00");
    EXPECT_EQ(valeur(common::Bases::Commentaires(), "select Libellé from Commentaires").toText(),
              "Création DEVIS n°03");
    ASSERT_EQ(sink.documents.size(), 1u);
    QStringList textes;
    int lignesDiagonales = 0;
    for (const auto& page : sink.documents[0].pages)
        for (const auto& it : page.items) {
            if (it.kind == platform::print::PrintItem::Text) textes << it.text;
            // Both coordinates must differ, which leaves out the horizontal and vertical rules of
            // the form. Each cross is two such lines, so three crosses give 6.
            if (it.kind == platform::print::PrintItem::Line && it.x != it.x2 && it.y != it.y2) ++lignesDiagonales;
        }
    const QString tout = textes.join('\n');
    for (const char* attendu : {"DEVIS", "DUPONT", "Couronne", "Inlay", "TOTAL GENERAL", "150,00 €", "70,00 €",
                                "10,00 €", "Remboursement Mutualiste  100% :", "70 % :", "Garanti 5 ans.",
                                ", le 15/03/2024", "ACCORD DU PATIENT", "avant d'avoir eu connaissance"})
        EXPECT_TRUE(tout.contains(QString::fromUtf8(attendu))) << attendu;
    // Crosses: Fixe, Autre and Oui.
    EXPECT_EQ(lignesDiagonales, 6);
}

}  // namespace quotestest
