// The claim receipt and the claims listing, printed from the claims history grid's rows.
#include "claims/historique/ListingFSE.h"
#include "claims/historique/RecuFSE.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/clsLogger.h"
#include "platform/claims/CardFormats.h"
#include "platform/word/DocxBuilder.h"
#include "schema/DeliveredFiles.h"
#include "tests/claims/ListesFSEFixture.h"
#include "tests/support/Scenario.h"

namespace Bases = common::Bases;
using claims::AppareilRadio;
using claims::ImprimeListingFSE;
using common::EtatChemins;
using common::EtatDuCommun;
using common::EtatPraticien;

using namespace listesfse;
using namespace platform::ui;

namespace {

// Sets up two claims that share number 123 but differ in practitioner, amounts, lines, billing
// number and card. A value taken from the wrong practitioner therefore shows up as a wrong text in
// the receipt. The current practitioner is 01, while the claim in the grid belongs to 02.
class DocumentsFSE : public DocumentsTest {
protected:
    FlexGrid* g = nullptr;

    // The base set-up runs first, since the grid is built on the window f and the records go into
    // the databases that the base class prepares. PratWord has to be true, as documents are
    // refused without the word processor.
    void SetUp() override {
        DocumentsTest::SetUp();
        EtatPraticien.PratWord = true;
        // The number 7 and the birth date link the records together: claims store patient '7', the
        // card file is 7.xml, and the beneficiary on the card is found by 15/06/1980.
        const long long patient = testsupport::ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Luc"),
                                                             QStringLiteral("15/06/1980"), 7);
        testsupport::enScenario([&] {
            Database(Bases::Patient())
                .execute(QStringLiteral("update TabPat set NumeroSS = '1800675123456' where Cptid = ?"), {patient});
        });
        Database t(Bases::Teletrans());
        // The billing numbers differ so that the receipt reveals whose settings were read.
        for (const auto& [prat, fact] : {std::pair{"01", "11111111"}, std::pair{"02", "22222222"}})
            t.execute(QStringLiteral("insert into Teletrans (codeprat, NumFact) values (?, ?)"), {prat, fact});
        // Two claims numbered 123: practitioner 02's, whose receipt is printed, and practitioner 01's.
        claim("123", "02", "100,5", "70,35", "30,15", "2", "Chèque");
        claim("123", "01", "999", "1,00", "998,00", "1", "Espèces");
        // Practitioner 02 has three lines over two days, with "Z" at 15 and at 16 to fall on
        // either side of the apparatus limit. The HBQK line of practitioner 01 must never reach
        // the receipt.
        line("123", "02", "20240110", "SC", 2, 40);
        line("123", "02", "20240110", "Z", 15, 20);
        line("123", "01", "20240110", "HBQK", 1, 999);
        line("123", "02", "20240111", "Z", 16, 40.5);
        carteVitale();
        cartePS("02", "MARTIN", "Paul");
        cartePS("01", "DUPONT", "Anne");
        g = new FlexGrid(f, f, QStringLiteral("GrilleFSE"));  // a claims grid of its own, owned by the window
        // Thirteen columns, as in the claims history. Only the header row exists at first, so the
        // first claim added becomes row 1.
        g->setCols(13);
        g->setFixedCols(0);
        g->setRows(1);
        // The name ends with a blank on purpose: the trace and the receipt are expected to show
        // "DURAND" without it.
        ajouteLigne({"123", "02", "5", "A", "10/01/2024", "7", "DURAND ", "Luc", "1800675123456", "100,50 €", "70,35 €",
                     "30,15 €", "Patient Payé"});
    }

    // A null prat is stored as a database null, not as empty text, which is how a claim without
    // practitioner is made. The patient '7' and the send date 20240110 are fixed, whatever the
    // grid row says. Amounts are passed as text with a decimal comma.
    static void claim(const char* num, const char* prat, const char* facture, const char* remb, const char* restant,
                      const char* tiers, const char* mode) {
        Database(Bases::FSE())
            .execute(
                QStringLiteral("insert into histo (NumFSE, CodePrat, NumPatient, MontantFacture, "
                               "MontantRemboursable, MontantRestant, TiersPayant, ModeReglement, DateEnvoi) "
                               "values (?, ?, '7', ?, ?, ?, ?, ?, '20240110')"),
                {num, prat ? Variant(QString::fromUtf8(prat)) : Variant::null(), facture, remb, restant, tiers, mode});
    }
    // Follows the same rule as claim for a null prat. The date is yyyymmdd text, which the receipt
    // shows as dd/mm/yyyy.
    static void line(const char* num, const char* prat, const char* date, const char* code, double coef,
                     double montant) {
        Database(Bases::FSE())
            .execute(QStringLiteral("insert into detail (NumFSE, CodePrat, DateExecution, Code, Coefficient, Montant) "
                                    "values (?, ?, ?, ?, ?, ?)"),
                     {num, prat ? Variant(QString::fromUtf8(prat)) : Variant::null(), date, code, coef, montant});
    }
    // The card holds two people of the same surname, and the patient is the second. Reading the
    // first by mistake would give rank 1 and 99999997 instead of 2 and 12345678. Changing
    // naissanceSecond makes the patient impossible to find while leaving the name intact.
    static void carteVitale(const char* naissanceSecond = "19800615") {
        platform::claims::VitaleCard c;
        c.numImmat = QStringLiteral("1800675123456");
        c.caisseGest = QStringLiteral("751");
        c.centreGest = QStringLiteral("0001");
        c.beneficiaries.push_back({.nomPatro = "DURAND",
                                   .prenom = "Marc",
                                   .dateNaissance = "19750101",
                                   .rang = "1",
                                   .identMutuelle = "99999997"});
        c.beneficiaries.push_back({.nomPatro = "DURAND",
                                   .prenom = "Luc",
                                   .dateNaissance = naissanceSecond,
                                   .rang = "2",
                                   .identMutuelle = "12345678"});
        ASSERT_TRUE(platform::claims::vitaleCardDocument(c).save(EtatChemins.CheminXml + QStringLiteral("\\7.xml")));
    }
    // The file name carries the practitioner's code, for instance PS02.xml, so each practitioner
    // has a separate card. An ASSERT in a helper leaves only the helper, and the test that called
    // it goes on.
    static void cartePS(const char* code, const char* nom, const char* prenom) {
        platform::claims::PractitionerCard c;
        c.nom = QString::fromUtf8(nom);
        c.prenom = QString::fromUtf8(prenom);
        ASSERT_TRUE(platform::claims::practitionerCardDocument(c).save(
            EtatChemins.CheminXml + QStringLiteral("\\PS") + QString::fromUtf8(code) + QStringLiteral(".xml")));
    }
    // Cells are joined by tabs, which addItem splits over the columns. All thirteen cells are
    // coloured, since yellow is what selects a row for the listing.
    void ajouteLigne(const QStringList& cellules, bool jaune = false) {
        g->addItem(cellules.join(u'\t'));
        const int r = g->rows() - 1;
        for (int c = 0; c < 13; ++c) g->model()->setBack(r, c, jaune ? vbYellow : vbWhite);
    }
    // The receipt is made for the grid's current row, so the row has to be set before the call.
    // Row 0 is the header and stands for no choice.
    bool recu(int ligne) {
        g->setRow(ligne);
        return claims::ImprimeRecuFSE(*g);
    }
    static QString fichier(const QString& nom) { return platform::fs::nativePath(nom); }
};

// Codes 1 to 4 have a label, and any other text, empty included, comes back unchanged. For "Z", a
// coefficient below 16 gives the first apparatus and 16 or more the second: 15.99 is still "RX".
// Another code such as "SC" gives no apparatus, whatever its coefficient.
TEST(RecuFSERules, DirectPaymentLabelsAndRadiographyUnits) {
    const std::pair<const char*, const char*> libelles[] = {
        {"1", "Aucun"},
        {"2", "Part obligatoire seule"},
        {"3", "Part obligatoire + Part complémentaire"},
        {"4", "Part complémentaire seule"},
        {"5", "5"},
        {"", ""},
    };
    for (const auto& [code, libelle] : libelles)
        EXPECT_EQ(claims::LibelleTiersPayant(code), QString::fromUtf8(libelle)) << code;
    EXPECT_EQ(AppareilRadio("Z", 15, "RX", "PANO"), "RX");
    EXPECT_EQ(AppareilRadio("Z", 15.99, "RX", "PANO"), "RX");
    EXPECT_EQ(AppareilRadio("Z", 16, "RX", "PANO"), "PANO");
    EXPECT_EQ(AppareilRadio("Z", 26, "RX", "PANO"), "PANO");
    EXPECT_EQ(AppareilRadio("SC", 15, "RX", "PANO"), "");
}

TEST_F(DocumentsFSE, TheReceiptFillsEachBookmarkFromTheClaimsOwnPractitionerAndTraces) {
    const QString trace = EtatChemins.CheminProgramme + QStringLiteral("\\recu.log");
    // The file and the level are set before logging begins. Logging is stopped again before the
    // file is read back further down.
    EtatDuCommun.JournalAppli->LogFile(trace);
    EtatDuCommun.JournalAppli->LogLevel(3);
    ASSERT_TRUE(EtatDuCommun.JournalAppli->BeginLogging());
    ASSERT_EQ(common::CodePratEnCours(), "01") << "the current practitioner is not the claim's";

    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(recu(1));
    EtatDuCommun.JournalAppli->StopLogging();
    EXPECT_EQ(impressions, 1);
    const QStringList faits = documents("RecuFSE*");
    // The name holds the day and time as ddmmyyyyhhmmss, here 15/03/2024 at 10:00:00.
    ASSERT_EQ(faits, QStringList{"RecuFSE15032024100000.docx"}) << faits.join(u' ').toStdString();
    const std::pair<const char*, const char*> attendus[] = {
        {"NUMINSEE", "1800675123456"},
        {"NumFact", "22222222"},
        {"Regime", "01 751 0001"},
        {"NomPrenom", "MARTIN Paul"},
        {"NumFSE", "123"},
        {"DateFSE", "10/01/2024"},
        {"NomPrenomPatient", "DURAND Luc"},
        {"Rang", "2"},
        {"IdentMutuelle", "12345678"},
        {"DATENAISSANCE", "15/06/1980"},
        {"MontantRembsecu", "70,35 €"},
        {"MontantTotal", "100,50 €"},
        {"MontantRestant", "30,15 €"},
        {"typetierspayant", "Part obligatoire seule"},
        {"TYPEPAIEMENT", "Chèque"},
    };
    for (const auto& [nom, valeur] : attendus)
        EXPECT_EQ(signet(faits[0], QString::fromUtf8(nom)), QString::fromUtf8(valeur)) << nom;
    // Row 0 is the table's heading, so the claim's lines start at row 1.
    const auto l = lignes(faits[0]);
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[1], (QStringList{"10/01/2024", "1", "SC", "2", "40,00 €", ""}));
    // Coefficient 15 is below 16, so the line names the "RX" apparatus, and the next one, at 16,
    // the "PANO". The suffix 02 shows that the apparatus comes from the claim's practitioner and
    // not from the current one.
    EXPECT_EQ(l[2], (QStringList{"10/01/2024", "1", "Z", "15", "20,00 €", "RX-02"}));
    EXPECT_EQ(l[3], (QStringList{"11/01/2024", "1", "Z", "16", "40,50 €", "PANO-02"}));
    for (size_t i = 4; i < l.size(); ++i) EXPECT_EQ(l[i].join(QString()), "") << "never practitioner 01's line";

    QFile f(platform::fs::nativePath(trace));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList entrees;
    for (const QString& ligne : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        entrees << ligne.mid(15);  // after "yyyymmddhhmmss:"
    // The comparison covers order as well as content: the values of the grid row come first, then
    // the values looked up, between the start and stop entries. Dropping the time stamps keeps it
    // independent of the clock.
    EXPECT_EQ(entrees, (QStringList{
                           "cmd_imprime;demarrage impression;",
                           "cmd_imprime;strNumFSE = 123;",
                           "cmd_imprime;strCodePrat = 02;",
                           "cmd_imprime;strDateFSE  = 10/01/2024;",
                           "cmd_imprime;strNumPatient = 7;",
                           "cmd_imprime;strNomPatient = DURAND;",
                           "cmd_imprime;strPreNomPatient = Luc;",
                           "cmd_imprime;NUMINSEE = 1800675123456;",
                           "cmd_imprime;NumFact = 22222222;",
                           "cmd_imprime;Regime = 01 751 0001;",
                           "cmd_imprime;Rang = 2;",
                           "cmd_imprime;IdentMutuelle = 12345678;",
                           "cmd_imprime;DATENAISSANCE = 15/06/1980;",
                           "cmd_imprime;MontantRembsecu = 70,35 €;",
                           "cmd_imprime;MontantTotal = 100,50 €;",
                           "cmd_imprime;MontantRestant = 30,15 €;",
                           "cmd_imprime;typetierspayant = Part obligatoire seule;",
                           "cmd_imprime;TYPEPAIEMENT = Chèque;",
                           "cmd_imprime;arret impression;",
                       }));

    // A second receipt in the same second keeps its own file.
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    // The name is built to the second, so both receipts would get the same one. Two files
    // afterwards prove that the first was not overwritten.
    ASSERT_TRUE(recu(1));
    EXPECT_EQ(documents("RecuFSE*").size(), 2);

    const QString ecrans = qEnvironmentVariable("MOLVEX_SCREENS");
    // Leaves a copy to look at when the variable names a folder. QFile::copy does not replace a
    // file that is already there, so an older copy stays.
    if (!ecrans.isEmpty()) QFile::copy(dossierWord().filePath(faits[0]), ecrans + QStringLiteral("/RecuFSE.docx"));
}

// The patient number of a claim's line is read as a patient number everywhere: blank, or anything but
// digits, is no patient.
TEST_F(DocumentsFSE, ALineWithoutAPatientNumberHasNoReceipt) {
    // The four texts are an empty one, blanks, a digit followed by a letter, and a signed number.
    // With none of them does the reading stop at a database error: it returns false and manque
    // says what is absent.
    for (const char* numero : {"", "   ", "7a", "-7"}) {
        QString manque;
        EXPECT_FALSE(claims::LitRecuFSE(QStringLiteral("123"), QStringLiteral("02"), QStringLiteral("10/01/2024"),
                                        testsupport::LitNumeroPatientTest(QString::fromUtf8(numero)),
                                        QStringLiteral("DURAND"), QStringLiteral("Luc"), &manque))
            << numero;
        EXPECT_EQ(manque, QStringLiteral("le patient de la FSE n° 123")) << numero;
    }
    // Blanks around the digits are dropped, so " 7 " is patient 7. The last argument may be null
    // when the caller does not want the reason.
    EXPECT_TRUE(claims::LitRecuFSE(QStringLiteral("123"), QStringLiteral("02"), QStringLiteral("10/01/2024"),
                                   testsupport::LitNumeroPatientTest(QStringLiteral(" 7 ")), QStringLiteral("DURAND"),
                                   QStringLiteral("Luc"), nullptr));
}

TEST_F(DocumentsFSE, AnOlderClaimWithoutPractitionerAndAClaimWithoutLines) {
    // Recorded before the claims named their practitioner: found by its number, its lines too, and
    // printed with the current practitioner's settings.
    claim("124", nullptr, "10", "7,00", "3,00", "5", "");
    line("124", nullptr, "20240112", "Z", 15, 10);
    claim("125", "02", "0", "0", "0", "1", "Espèces");  // no line
    // Becomes row 2, with its practitioner cell blank like the null in the database. Claim 125
    // becomes row 3.
    ajouteLigne({"124", "", "", "", "12/01/2024", "7", "DURAND", "Luc", "", "10,00 €", "7,00 €", "", "Envoyée"});
    ajouteLigne({"125", "02", "", "", "12/01/2024", "7", "DURAND", "Luc", "", "0,00 €", "0,00 €", "", "Sécurisée"});
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(recu(2));
    // Both receipts of this test are made in the same second, so last() relies on the newest file
    // sorting after the earlier one.
    QString fait = documents("RecuFSE*").last();
    EXPECT_EQ(signet(fait, QStringLiteral("NumFact")), "11111111");
    EXPECT_EQ(signet(fait, QStringLiteral("NomPrenom")), "DUPONT Anne");
    // "5" has no label, so the code itself is printed.
    EXPECT_EQ(signet(fait, QStringLiteral("typetierspayant")), "5");
    EXPECT_EQ(lignes(fait)[1], (QStringList{"12/01/2024", "1", "Z", "15", "10,00 €", "RX-01"}));

    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(recu(3));
    fait = documents("RecuFSE*").last();
    // A claim without lines is still printed: the table is not filled, and the rest of the receipt
    // is.
    EXPECT_EQ(signet(fait, QStringLiteral("debut")), "") << "the table as the template has it";
    EXPECT_EQ(signet(fait, QStringLiteral("typetierspayant")), "Aucun");
}

TEST_F(DocumentsFSE, EachMissingPieceIsNamedAndNoReceiptIsMade) {
    const QString modele =
        platform::word::docxName(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\recufse.doc"));
    // Changes the records directly in the given database, so that a case can remove one piece
    // without going through the windows.
    auto sql = [](const QString& base, const char* texte) {
        testsupport::enScenario([&] { Database(base).execute(QString::fromUtf8(texte)); });
    };
    // casse takes one piece away and repare puts it back. ligne is the grid row to print and
    // defaults to 1, the valid claim, so only the first three cases choose another row.
    struct Cas {
        const char* quoi;
        std::function<void()> casse, repare;
        int ligne = 1;
    };
    // Row 2 is blank and row 3 has a number that is not made of digits. They lead to two different
    // messages.
    ajouteLigne({"", "", "", "", "", "", "", "", "", "", "", "", ""});
    ajouteLigne({"abc", "02", "", "", "", "7", "", "", "", "", "", "", ""});
    // In several cases practitioner 01 still has what 02 lacks: a claim numbered 123, a settings
    // row, a billing number. The refusal must name practitioner 02 all the same and not fall back
    // on the other's records. A missing settings row and a null billing number are told apart. For
    // the beneficiary, a birth date one day off is enough to fail although the name matches.
    const Cas cas[] = {
        {"aucune FSE n'est choisie", [] {}, [] {}, 0},
        {"aucune FSE n'est choisie", [] {}, [] {}, 2},
        {"la ligne en cours n'en porte aucune", [] {}, [] {}, 3},
        {"la FSE n° 123 du praticien 02 : elle n'est plus enregistrée",
         [&] { sql(Bases::FSE(), "update histo set NumFSE = '999' where CodePrat = '02'"); },
         [&] { sql(Bases::FSE(), "update histo set NumFSE = '123' where CodePrat = '02'"); }},
        {"le praticien 02", [&] { sql(Bases::Param(), "update Praticien set codeprat = '09' where codeprat = '02'"); },
         [&] { sql(Bases::Param(), "update Praticien set codeprat = '02' where codeprat = '09'"); }},
        {"les paramètres de télétransmission du praticien 02",
         [&] { sql(Bases::Teletrans(), "update Teletrans set codeprat = '09' where codeprat = '02'"); },
         [&] { sql(Bases::Teletrans(), "update Teletrans set codeprat = '02' where codeprat = '09'"); }},
        {"le numéro de facturation du praticien 02",
         [&] { sql(Bases::Teletrans(), "update Teletrans set NumFact = null where codeprat = '02'"); },
         [&] { sql(Bases::Teletrans(), "update Teletrans set NumFact = '22222222' where codeprat = '02'"); }},
        {"le patient n° 7", [&] { sql(Bases::Patient(), "update TabPat set Cptid = 8 where Cptid = 7"); },
         [&] { sql(Bases::Patient(), "update TabPat set Cptid = 7 where Cptid = 8"); }},
        {"la carte Vitale du patient n° 7",
         [] { QFile::remove(platform::fs::nativePath(EtatChemins.CheminXml + QStringLiteral("\\7.xml"))); },
         [] { carteVitale(); }},
        {"le bénéficiaire né le 15/06/1980", [] { carteVitale("19800616"); }, [] { carteVitale(); }},
        {"la carte du praticien 02",
         [] { QFile::remove(platform::fs::nativePath(EtatChemins.CheminXml + QStringLiteral("\\PS02.xml"))); },
         [] { cartePS("02", "MARTIN", "Paul"); }},
        {"recufse", [&] { QFile::remove(platform::fs::nativePath(modele)); },
         [&] { ASSERT_TRUE(schema::writeClaimReceiptTemplate(modele)); }},
        {"« NumFact »",
         [&] {
             // This template has NUMINSEE but not NumFact, so it opens normally and fails only on
             // the bookmark that is absent, which the message has to name.
             platform::word::DocxBuilder b;
             b.field(QStringLiteral("N° : "), QStringLiteral("NUMINSEE"));
             ASSERT_TRUE(b.save(modele));
         },
         [&] { ASSERT_TRUE(schema::writeClaimReceiptTemplate(modele)); }},
    };
    // Each case is repaired before the next one starts. Without that, an earlier gap would be
    // reported in place of the one under test.
    for (const Cas& c : cas) {
        c.casse();
        services->expectMsgBox(QString::fromUtf8(c.quoi));
        EXPECT_FALSE(recu(c.ligne)) << c.quoi;
        c.repare();
    }
    // Checked after all the cases: no refusal may leave a document behind, not even the one that
    // fails while the template is being filled.
    EXPECT_TRUE(documents("RecuFSE*").isEmpty());
    EXPECT_EQ(impressions, 0);
    // The pointer must be back to its default after refusals too, not only after a successful
    // print.
    EXPECT_EQ(screenMousePointer(), vbDefault);
    // Mended, it prints.
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    EXPECT_TRUE(recu(1));
}

TEST_F(DocumentsFSE, TheListingPrintsTheHighlightedClaimsInGridOrder) {
    // Cuts the grid back to its header, dropping the row added by the set-up. The claims added
    // next have no record in histo, so the listing can only take its values from the cells.
    g->setRows(1);
    ajouteLigne(
        {"130", "01", "7", "A", "12/01/2024", "7", "DURAND", "Luc", "180", "10,00 €", "7,00 €", "3,00 €", "Payée"},
        true);
    ajouteLigne(
        {"129", "01", "7", "B", "11/01/2024", "8", "MARTIN", "Eve", "280", "20,00 €", "14,00 €", "6,00 €", "Envoyée"});
    ajouteLigne(
        {"128", "01", "6", "C", "10/01/2024", "9", "PETIT", "Léa", "290", "30,00 €", "21,00 €", "9,00 €", "Sécurisée"},
        true);
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    // Rows 1 and 3 are yellow and row 2 is white, so 129 must be skipped and the two others keep
    // their order in the grid.
    ASSERT_TRUE(ImprimeListingFSE(*g, QStringLiteral("Dr Test")));
    const QStringList faits = documents("ListingIMP*");
    ASSERT_EQ(faits, QStringList{"ListingIMP15032024100000.docx"});
    const auto l = lignes(faits[0]);
    ASSERT_GE(l.size(), 3u);
    // Nine of the thirteen cells are printed. Practitioner, the "A" cell, patient number and
    // remaining amount are left out, and the texts are copied as the grid shows them.
    EXPECT_EQ(l[1], (QStringList{"130", "7", "12/01/2024", "DURAND", "Luc", "180", "10,00 €", "7,00 €", "Payée"}));
    EXPECT_EQ(l[2], (QStringList{"128", "6", "10/01/2024", "PETIT", "Léa", "290", "30,00 €", "21,00 €", "Sécurisée"}));
    for (size_t i = 3; i < l.size(); ++i) EXPECT_EQ(l[i].join(QString()), "");
    EXPECT_EQ(signet(faits[0], QStringLiteral("noprat")), "Dr Test");
    const QString ecrans = qEnvironmentVariable("MOLVEX_SCREENS");
    if (!ecrans.isEmpty()) QFile::copy(dossierWord().filePath(faits[0]), ecrans + QStringLiteral("/ListingFSE.docx"));

    // Nothing highlighted; a practitioner without the word processor.
    for (int r = 1; r < g->rows(); ++r)
        for (int c = 0; c < 13; ++c) g->model()->setBack(r, c, vbWhite);
    // The two blanks after "FSE" belong to the expected text.
    services->expectMsgBox(QStringLiteral("Vous devez sélectionner au moins une FSE  pour imprimer la liste"));
    EXPECT_FALSE(ImprimeListingFSE(*g, QStringLiteral("Dr Test")));
    // One yellow cell in the first column selects row 2, so that the refusals below are not about
    // an empty selection.
    g->model()->setBack(2, 0, vbYellow);
    EtatPraticien.PratWord = false;
    services->expectMsgBox(QStringLiteral("s'imprime par le traitement de texte"));
    EXPECT_FALSE(ImprimeListingFSE(*g, QStringLiteral("Dr Test")));
    // Put back so that the next refusal comes from the template alone.
    EtatPraticien.PratWord = true;
    // A template without "noprat".
    const QString modele =
        platform::word::docxName(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\LISTINGFSE.doc"));
    platform::word::DocxBuilder b;
    // The table has the nine columns the listing needs and its starting bookmark, so the
    // practitioner's bookmark is the one thing absent.
    b.table({1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}, {}, 1, QStringLiteral("Début"));
    ASSERT_TRUE(b.save(modele));
    services->expectMsgBox(QStringLiteral("Le signet « noprat » n'existe pas"));
    EXPECT_FALSE(ImprimeListingFSE(*g, QStringLiteral("Dr Test")));
    // Still the single document and the single print of the first call: the three refusals added
    // neither.
    EXPECT_EQ(documents("ListingIMP*").size(), 1);
    EXPECT_EQ(impressions, 1);
}

}  // namespace
