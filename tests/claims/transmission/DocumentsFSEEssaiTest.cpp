// Tried as a user would after claims were sent and paid: the states post the automatic payments; the
// claims history window prints a paid claim's receipt and the listing of the marked claims; the
// automatic payments listing shows today's payments, prints them and takes the user to a patient.
#include "TransmissionFixture.h"

#include "claims/historique/frmHistoFSE.h"
#include "claims/transmission/ListingReglementsAuto.h"
#include "claims/transmission/MajEtatFSE.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/claims/CardFormats.h"
#include "platform/print/Sinks.h"
#include "platform/word/DocxPackage.h"
#include "platform/word/WordDocument.h"
#include "tests/support/Scenario.h"

#include <QDir>

namespace Bases = common::Bases;
using claims::frmHistoFSE;
using claims::ListingReglementsAuto;
using common::EtatChemins;
using common::EtatPraticien;

using namespace transmissiontest;
using namespace platform::ui;

namespace {

class DocumentsApresPaiement : public Transmission {
protected:
    int impressions = 0;
    long long durand = 0, martin = 0;

    void SetUp() override {
        Transmission::SetUp();
        // Writes just a PDF header to the target path, enough for a conversion to count as done;
        // the checks read the Word documents, not this file.
        platform::word::WordDocument::setPdfConverter([](const QString&, const QString& p, QString*) {
            QFile f(p);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        // Counts print jobs in place of printing. It holds this fixture's pointer, so it must not
        // outlive the fixture: TearDown() removes it.
        platform::print::setPdfFilePrinter([this](const QString&, int, QString*) {
            ++impressions;
            return true;
        });
        EtatPraticien.PratWord = true;
        testsupport::enScenario([&] {
            // Two different values, so that the PANO-B looked for in the receipt can only have
            // come from noradiopano.
            Database(Bases::Param())
                .execute(QStringLiteral("update Praticien set noradio = 'RX-A', noradiopano = 'PANO-B'"));
        });
        platform::claims::PractitionerCard ps;
        ps.nom = QStringLiteral("MARTIN");
        ps.prenom = QStringLiteral("Claire");
        // The receipt is expected to name the practitioner MARTIN Claire. The patient Eve shares
        // the surname, so the first name tells the two apart.
        ASSERT_TRUE(
            platform::claims::practitionerCardDocument(ps).save(EtatChemins.CheminXml + QStringLiteral("\\PS01.xml")));
        durand = patient("DURAND", "Luc", "15/06/1980", "19800615");
        martin = patient("MARTIN", "Eve", "02/02/1990", "19900202");
        // The patients have to exist first: each claim stores the number that patient() returned.
        envoyee("101", durand, "DURAND", "Luc");
        envoyee("102", martin, "MARTIN", "Eve");
        Database fse(Bases::FSE());
        const QString ligne = QStringLiteral(
            "insert into detail (NumFSE, CodePrat, DateExecution, Code, Coefficient, Montant) values (?, '01', ?, ?, "
            "?, ?)");
        // The two acts of claim 101 come to 40 + 30 = 70, the invoice amount that envoyee()
        // writes, so the receipt's total of 70,00 agrees with both.
        fse.execute(ligne, {"101", "20240312", "SC", 2.0, 40.0});
        fse.execute(ligne, {"101", "20240312", "Z", 16.0, 30.0});
        fse.execute(ligne, {"102", "20240313", "SC", 1.0, 20.0});
    }
    // Both hooks are set for the whole process and would otherwise stay in place for the tests
    // that follow.
    void TearDown() override {
        platform::word::WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        Transmission::TearDown();
    }
    // Creates the patient, then the matching health card as an XML file named after the patient's
    // number. The birth date is passed twice because the two places write it differently:
    // 15/06/1980 in the record, 19800615 on the card.
    static long long patient(const char* nom, const char* prenom, const char* naissance, const char* carte) {
        const long long p =
            testsupport::ajoutePatient(QString::fromUtf8(nom), QString::fromUtf8(prenom), QString::fromUtf8(naissance));
        testsupport::enScenario([&] {
            // The patient's own number ends the social security number, so no two patients share
            // one: patient 7 gets 180067512347.
            Database(Bases::Patient())
                .execute(QStringLiteral("update TabPat set NumeroSS = ? where Cptid = ?"),
                         {QStringLiteral("18006751234%1").arg(p), p});
        });
        platform::claims::VitaleCard c;
        c.caisseGest = QStringLiteral("751");
        c.centreGest = QStringLiteral("0001");
        c.beneficiaries.push_back(
            {.nomPatro = nom, .prenom = prenom, .dateNaissance = carte, .rang = "1", .identMutuelle = "12345678"});
        EXPECT_TRUE(platform::claims::vitaleCardDocument(c).save(EtatChemins.CheminXml + u'\\' + QString::number(p) +
                                                                 QStringLiteral(".xml")));
        return p;
    }
    // Adds a claim already sent in batch 12, then fills in the amounts with a second statement.
    // They fit together: 70 invoiced less 40,00 left to the patient is the 30,00 refundable. A
    // refund of 30,00 therefore sits exactly at the limit and is still posted.
    static void envoyee(const char* numero, long long p, const char* nom, const char* prenom) {
        ajouteFse({.numero = numero,
                   .patient = p,
                   .nom = nom,
                   .prenom = prenom,
                   .etat = "EXP",
                   .numLot = "12",
                   .dateLot = "20240312"});
        testsupport::enScenario([&] {
            Database(Bases::FSE())
                .execute(
                    QStringLiteral("update histo set DateEnvoi = '20240312', MontantFacture = 70, "
                                   "MontantRemboursable = '30,00', MontantRestant = '40,00', ModeReglement = 'Chèque' "
                                   "where NumFSE = ?"),
                    {numero});
        });
    }
    // The stored program path is built with backslashes; nativePath() turns it into one that QDir
    // can use on the machine running the test.
    static QDir word() {
        return QDir(platform::fs::nativePath(EtatChemins.CheminProgramme + QStringLiteral("\\Word")));
    }
    // Returns the text a bookmark holds. The checks are EXPECT and not ASSERT because ASSERT can
    // only be used in a function returning void; after a failure the function goes on and still
    // returns a text.
    static QString signet(const QString& fichier, const char* nom) {
        platform::word::WordDocument doc;
        EXPECT_TRUE(doc.open(EtatChemins.CheminProgramme + QStringLiteral("\\Word\\") + fichier));
        EXPECT_TRUE(doc.selectBookmark(QString::fromUtf8(nom))) << nom;
        return doc.selectionText();
    }
    // Reads the document's body as raw XML, for values that are checked by their presence and not
    // through a bookmark.
    static QString xml(const QString& fichier) {
        platform::word::DocxPackage paquet;
        EXPECT_TRUE(paquet.read(word().filePath(fichier), nullptr));
        return QString::fromUtf8(paquet.part(QStringLiteral("word/document.xml")));
    }
};

TEST_F(DocumentsApresPaiement, ReceiptListingAndAutomaticPaymentsOfThePaidClaims) {
    // Refunds are given in hundredths: 3000 is 30,00 and 1250 is 12,50, which together make the
    // 42,50 expected as the listing's total.
    scenario({reponse(QStringLiteral("ConsulterFSE"), QStringLiteral("0"), QStringLiteral("Consultation"),
                      etats({{.numero = "101", .rembourse = "3000"}, {.numero = "102", .rembourse = "1250"}}))});
    ASSERT_TRUE(claims::MajEtat_FSE("20240215", "20240315", "10001234567", "WEB01").complet);
    ASSERT_EQ(compte(Bases::Recette(), QStringLiteral("select count(*) from TabRecet where Rlibelle = 'automatique'")),
              2);

    // The history window: the receipt of the clicked claim, then the listing of both, marked.
    services->expectModal(QStringLiteral("frmHistoFSE"), [&](Form& fenetre) {
        // This handler is registered before OuvreHistoriqueFSE() is called, since it has to act
        // while the modal window is open. Its last step unloads the window, which lets that call
        // return.
        auto& h = static_cast<frmHistoFSE&>(fenetre);
        FlexGrid* g = h.GrilleHistoFSE;
        // One heading row and the two claims.
        ASSERT_EQ(g->rows(), 3);
        ASSERT_TRUE(h.cmd_imprime->enabled());
        ASSERT_TRUE(h.btnImprime->enabled());
        // The order of the claims in the grid is not relied on. With 101 in row 1 or 2, 3 -
        // ligne101 below gives the other row.
        const int ligne101 = g->textMatrix(1, 0) == "101" ? 1 : 2;
        g->setRow(ligne101);
        h.GrilleHistoFSE_Click();
        services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
        emit h.cmd_imprime->click();
        // The second click adds claim 102 to the marked ones without releasing 101, which is why
        // the listing must hold both names while the receipt, printed earlier, is for 101 alone.
        g->setRow(3 - ligne101);
        h.GrilleHistoFSE_Click();
        services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
        emit h.btnImprime->click();
        // A picture of the window is saved only when this variable names a folder; no check
        // depends on it.
        const QString ecrans = qEnvironmentVariable("MOLVEX_SCREENS");
        if (!ecrans.isEmpty()) h.grab().save(ecrans + QStringLiteral("/frmHistoFSE-marquees.png"));
        h.unload();
    });
    claims::OuvreHistoriqueFSE();
    const QStringList recus = word().entryList({QStringLiteral("RecuFSE*")});
    ASSERT_EQ(recus.size(), 1);
    EXPECT_EQ(signet(recus[0], "NumFSE"), "101");
    EXPECT_EQ(signet(recus[0], "NomPrenomPatient"), "DURAND Luc");
    EXPECT_EQ(signet(recus[0], "NumFact"), "781234567");
    EXPECT_EQ(signet(recus[0], "NomPrenom"), "MARTIN Claire");
    EXPECT_EQ(signet(recus[0], "MontantTotal"), "70,00 €");
    EXPECT_EQ(signet(recus[0], "TYPEPAIEMENT"), "Chèque");
    EXPECT_TRUE(xml(recus[0]).contains(QStringLiteral("PANO-B")));
    const QStringList listes = word().entryList({QStringLiteral("ListingIMP*")});
    ASSERT_EQ(listes.size(), 1);
    EXPECT_TRUE(xml(listes[0]).contains(QStringLiteral("DURAND")));
    EXPECT_TRUE(xml(listes[0]).contains(QStringLiteral("MARTIN")));

    // The automatic payments of the day: both, printed with their total; a double click on Eve Martin's.
    ListingReglementsAuto& w = form<ListingReglementsAuto>();
    FlexGrid* g = w.ListingReglements;
    ASSERT_EQ(g->rows(), 3);
    QStringList patients{g->textMatrix(1, 4), g->textMatrix(2, 4)};
    // Column 4 holds the patient number. Sorting lets the grid show the two payments in either
    // order.
    patients.sort();
    EXPECT_EQ(patients, (QStringList{QString::number(durand), QString::number(martin)}));
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(w.Imprimer_Click());
    const QStringList reglements = word().entryList({QStringLiteral("ListingRegl*")});
    ASSERT_EQ(reglements.size(), 1);
    EXPECT_EQ(signet(reglements[0], "Total"), "42,50");
    // One job each for the receipt, the claims listing and the payments listing.
    EXPECT_EQ(impressions, 3);
    g->setRow(g->textMatrix(1, 4) == QString::number(martin) ? 1 : 2);
    emit g->dblClick();
    // The double click has to do both: make Eve Martin the current patient and refresh the main
    // window. A count of exactly 1 also shows that posting and printing asked for no refresh.
    EXPECT_EQ(common::session().patient.numero(), martin);
    EXPECT_EQ(f->rafraichissements, 1);
}

}  // namespace
