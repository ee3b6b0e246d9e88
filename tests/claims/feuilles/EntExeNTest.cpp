// The executed-agreement sheet from the care sheet's "Ent (exe)": its list, the lines, marks and
// totals, the payment date, the validation under the patient's next letter, "Imprime" and the
// duplicate window.
#include "tests/claims/EntenteFixture.h"
#include "claims/feuilles/ImpressionEntente.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/socle/Etat.h"
#include "common/programme/FenetrePrincipale.h"

using claims::Duplfentn;
using claims::EntExeN;
using claims::FssN;
using common::EtatPraticien;

using namespace feuilletest;

namespace {

TEST_F(Entente, ListsThePatientsUnvalidatedFamily17ActsEarlierDatesFirstAndHigherNumbersFirstWithinADate) {
    // a and c share a date and c is filed later, so c has the higher number and must be listed
    // above a. b is filed after a but has the earliest date and comes first.
    const long long a = acteEntente("20240112", "TO", "90", "193,50", "ODF", "16");
    const long long b = acteEntente("20240110", "TO", "45", "96,75", "ODF", "");
    const long long c = acteEntente("20240112", "TO", "30", "64,50", "ODF", "11 21");
    acteEntente("20240111", "TO", "90", "0,00", "ODF");                // no positive amount
    acteEntente("20240111", "TO", "90", "-5", "ODF");                  // nor here
    acteEntente("20240111", "TO", "90", "abc", "ODF");                 // no number
    acteEntente("20240111", "SC", "12", "28,92", "SC12", "16", "4");   // another family
    acteEntente("20240111", "TO", "90", "193,50", "ODF", "16", "16");  // family 16: the duplicate's only
    // From here on, acts that are right in family and amount but fail on one other point:
    // validated, another practitioner's, another patient's.
    ActeFeuille v = de("20240111", "TO", "90", "193,50", "ODF");
    v.valide = true;
    acteEntente(v, "17");
    ActeFeuille autrePrat = de("20240113", "TO", "20", "43,00", "ODF");
    autrePrat.prat = QStringLiteral("02");
    const long long d = acteEntente(autrePrat, "17");
    const long long autre = ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"));
    ActeFeuille sien = de("20240110", "TO", "90", "193,50", "ODF");
    sien.patient = autre;
    acteEntente(sien, "17");

    EntExeN& e = entente();
    EXPECT_TRUE(e.isVisible());
    EXPECT_FALSE(e.isModal());
    EXPECT_EQ(e.caption(), "TRAITEMENT BUCCO-DENTAIRE - HONORAIRES");
    EXPECT_EQ(e.ListeActes->formatString(), "^Date |^Acte |^N° Dent |^Code Secu |^Coeff. |>Montant |^Famille|NumLigne");
    // The last column holds the act number and has no width: the row keeps its link to the act
    // without showing it.
    EXPECT_EQ(e.ListeActes->colWidth(7), 0);
    EXPECT_NEAR(e.ListeActes->colWidth(1), 1880, 15);  // whole pixels
    // Three of the acts filed pass every condition. The amount keeps its comma, an act without a
    // tooth leaves its column blank, and family 17 reads DIO.
    EXPECT_EQ(liste(e), (QStringList{"10/01/2024|ODF||TO|45|96,75|DIO|" + QString::number(b),
                                     "12/01/2024|ODF|11 21|TO|30|64,50|DIO|" + QString::number(c),
                                     "12/01/2024|ODF|16|TO|90|193,50|DIO|" + QString::number(a)}));
    EXPECT_EQ(e.EntXNomPren->caption(), "DURAND  Paul");
    EXPECT_EQ(e.EntXNRetro->caption(), "R-1234");
    EXPECT_EQ(e.EntXNPano->caption(), "P-5678");
    EXPECT_EQ(e.EntXNTele->caption(), "");
    EXPECT_EQ(e.EntXNDatePaie->text(), "15/03/2024");
    EXPECT_EQ(e.LblFranc->caption(), "F");
    EXPECT_FALSE(e.cmdValiderActe->enabled());
    EXPECT_FALSE(e.cmdImprimer->enabled());
    EXPECT_TRUE(e.cmdDuplicata->enabled());
    for (int i = 0; i < EntExeN::NbLignes; ++i) EXPECT_TRUE(e.LigneLibre(i)) << i;
    captureEntente(e, QStringLiteral("EntExeN-ouverture"));
    e.unload();

    // A salaried practitioner sees every practitioner's acts.
    EtatPraticien.PratSalarie = true;
    EntExeN& s = entente();
    EXPECT_EQ(liste(s).size(), 4);
    // The fourth act is practitioner 02's, last because it is dated 13 January. The validated act
    // and the other patient's are still left out.
    EXPECT_TRUE(liste(s).last().endsWith("|" + QString::number(d)));
}

TEST_F(Entente, AnEmptyListKeepsOneBlankRowAndTheButtonsDisabled) {
    // The patient does have an act, but of family 4, so the list is empty because of the family
    // and not for want of acts.
    acteEntente("20240110", "SC", "12", "28,92", "SC12", "16", "4");
    EntExeN& e = entente();
    // Two rows are the heading and one blank row. That blank row can be clicked, so the click
    // below must put nothing on the sheet.
    EXPECT_EQ(e.ListeActes->rows(), 2);
    EXPECT_EQ(e.ListeActes->textMatrix(1, 0), "");
    clique(e, 1);
    EXPECT_FALSE(e.cmdValiderActe->enabled());
    EXPECT_FALSE(e.cmdImprimer->enabled());
    EXPECT_TRUE(e.LigneLibre(0));
    // With no line on the sheet the total is blank, not "0,00".
    EXPECT_EQ(e.TotalChiffresEuro->caption(), "");
}

TEST_F(Entente, ClicksFillTheLinesInClickOrderWithTheirTotalsInFiguresFrancsAndWords) {
    // The tariff is set before the sheet opens. At 1 euro, 90 gives 90,00 against a fee of 120 and
    // 45 gives 45,00 against 80, so both TO acts exceed it.
    tarif(QStringLiteral("TO"), 1.0);
    const long long a = acteEntente("20240110", "TO", "90", "120", "ODF", "16");    // above 90 x 1: "ED"
    const long long b = acteEntente("20240111", "SC", "12", "28,92", "ODF", "26");  // 12 x 2,41: equal, no "ED"
    const long long c = acteEntente("20240112", "TO", "45", "80", "ODF", "36");     // above too
    (void)b;
    EntExeN& e = entente();
    ASSERT_EQ(liste(e).size(), 3);
    // A clicked act leaves the list and the rows below move up. After a goes, b is row 1 and c row
    // 2; clicking row 2 and then row 1 fills the lines in the order a, c, b, which is not the
    // order of the dates.
    clique(e, 1);  // a
    EXPECT_TRUE(e.cmdValiderActe->enabled());
    EXPECT_TRUE(e.cmdImprimer->enabled());
    clique(e, 2);  // c
    clique(e, 1);  // b
    EXPECT_EQ(e.EntXNDate(0)->caption(), "10/01/2024");
    EXPECT_EQ(e.EntXNDent(0)->caption(), "16");
    EXPECT_EQ(e.EntXNDesignation(0)->caption(), "TO90");
    EXPECT_EQ(e.EntXNDesignation(1)->caption(), "TO45");
    EXPECT_EQ(e.EntXNDesignation(2)->caption(), "SC12");
    EXPECT_EQ(e.NumLigne(0)->text(), QString::number(a));
    EXPECT_EQ(e.NumLigne(1)->text(), QString::number(c));
    EXPECT_EQ(e.txtMontant(1)->text(), "80");
    EXPECT_EQ(e.EntXNDep(0)->caption(), "ED");
    EXPECT_EQ(e.EntXNDep(1)->caption(), "ED");
    EXPECT_EQ(e.EntXNDep(2)->caption(), "");
    EXPECT_TRUE(e.LigneLibre(3));
    // The two TO acts are added, 90 + 45 = 135, although SC was listed between them. Key letters
    // follow the order in which they reached the sheet.
    EXPECT_EQ(e.EntXTotCoeff->caption(), " TO135 SC12");
    // 120 + 80 + 28,92 = 228,92 euros. At 6,55957 francs to the euro that makes 1501,6168, shown
    // as 1501,62.
    EXPECT_EQ(e.TotalChiffresEuro->caption(), "228,92");
    EXPECT_EQ(e.EntXNTotFrancs->caption().toStdString(), "1501,62");
    EXPECT_EQ(e.TotalLettresEuro->caption().toStdString(), "Deux Cent Vingt-Huit Euros et Quatre-vingt-Douze Cts");
    EXPECT_EQ(e.EntXNTotlettres->caption().toStdString(), "Mille Cinq Cent Un Francs et Soixante-Deux Cts");
    // The print takes the total of the acts as an amount, whatever the caption shows.
    e.TotalChiffresEuro->setCaption(QStringLiteral("1,00"));
    // A raw Currency counts ten-thousandths, so 228,92 is 2 289 200. The caption was just
    // overwritten with 1,00 to show that the print does not read it back.
    EXPECT_EQ(e.FeuilleAImprimer().total, platform::Currency::fromRaw(2'289'200));
    // The last act moved leaves one blank row.
    EXPECT_EQ(e.ListeActes->rows(), 2);
    EXPECT_EQ(e.ListeActes->textMatrix(1, 0), "");
    captureEntente(e, QStringLiteral("EntExeN-lignes"));
}

TEST_F(Entente, TwoHundredEurosMakeThirteenHundredElevenFrancsNinetyOne) {
    acteEntente("20240110", "TO", "90", "120", "ODF");
    acteEntente("20240111", "TO", "90", "80", "ODF");
    EntExeN& e = entente();
    clique(e, 1);
    // Row 1 again: the second act has moved up into the place of the first.
    clique(e, 1);
    EXPECT_EQ(e.TotalChiffresEuro->caption(), "200,00");
    // 200 x 6,55957 = 1311,914, rounded to the cent.
    EXPECT_EQ(e.EntXNTotFrancs->caption().toStdString(), "1311,91");
    // "Cents" takes its plural here because no number follows it, and a round sum has no "et ...
    // Cts" part; 228,92 shows the other form.
    EXPECT_EQ(e.TotalLettresEuro->caption().toStdString(), "Deux Cents Euros");
}

// The sheet has nine lines. An act clicked when they are full must stay in the list, or it would
// be lost from both sides until the next opening.
TEST_F(Entente, TheTenthClickMovesNothingAndTheActStaysListed) {
    // Dates and coefficients rise together, from 10 to 19, so row 1 is at each click the lowest
    // coefficient left and the act that remains is the one with 19.
    for (int i = 0; i < 10; ++i)
        acteEntente(QStringLiteral("202401%1").arg(i + 10), "TO", QString::number(10 + i), "50", "ODF");
    EntExeN& e = entente();
    for (int i = 0; i < 9; ++i) clique(e, 1);
    for (int i = 0; i < EntExeN::NbLignes; ++i) EXPECT_FALSE(e.LigneLibre(i)) << i;
    const QStringList reste = liste(e);
    ASSERT_EQ(reste.size(), 1);
    clique(e, 1);
    EXPECT_EQ(liste(e), reste);
    EXPECT_EQ(e.TotalChiffresEuro->caption(), "450,00");
    // The nine coefficients taken, 10 to 18, add up to 126. A tenth act counted by mistake would
    // give 145.
    EXPECT_EQ(e.EntXTotCoeff->caption(), " TO126");
}

TEST_F(Entente, AtAndAldSwitchAndTheSummarySurvivesLeavingTheWindow) {
    acteEntente("20240110", "TO", "90", "120", "ODF");
    acteEntente("20240111", "SC", "12", "28,92", "ODF");
    acteEntente("20240112", "TO", "45", "80", "ODF");
    EntExeN& e = entente();
    e.EntXNAt(2)->click();
    e.EntXNALd(0)->click();
    EXPECT_EQ(e.EntXNAt(2)->caption(), "O");
    EXPECT_EQ(e.EntXNALd(0)->caption(), "O");
    e.EntXNAt(2)->click();
    EXPECT_EQ(e.EntXNAt(2)->caption(), "");
    clique(e, 1);
    clique(e, 1);
    // To the main window and back: the activation empties the table; the summary keeps every act.
    registre->activate(&principale());
    registre->activate(&e);
    // The table is shared state, emptied each time the window is activated. Row 1 is the first row
    // in use.
    EXPECT_EQ(texteTable(claims::EtatDesFeuillesSoins.TotauxCoefficientsEntente, 1), "");
    clique(e, 1);
    // Had the summary only added to the emptied table, it would now read " TO45". It must count
    // the two acts clicked before as well: 90 + 45 for TO, and SC12.
    EXPECT_EQ(e.EntXTotCoeff->caption(), " TO135 SC12");
}

TEST_F(Entente, AFirstCoefficientThatIsNoNumberCountsZeroOnceANumberJoinsIt) {
    struct Cas {
        std::vector<QString> coefficients;
        const char* resume;
    };
    // One coefficient alone is kept as text, so "X" shows as " TOX"; blank shows as 0. Once two
    // are added, "X" counts for zero. The halves agree with rounding to the even number before
    // adding: 1,5 and 2,5 make 2 + 2 = 4, while 2,5 and 0,5 make 2 + 0 = 2, where the plain sum
    // would be 3.
    const Cas cas[] = {{{"12"}, " TO12"},       {{""}, " TO0"},         {{"X"}, " TOX"},
                       {{"X", "12"}, " TO12"},  {{"12", "X"}, " TO12"}, {{"1,5", "2,5"}, " TO4"},
                       {{"2,5", "0,5"}, " TO2"}};
    for (const Cas& c : cas) {
        // A new table for each case, emptied before use as the sheet does it, so no total carries
        // over from the case before.
        claims::TableLettresCles t{};
        claims::VideTotauxCoefficientsEntente(t);
        for (const QString& k : c.coefficients) claims::AjouteTotalLettreCleEntente(t, QStringLiteral("TO"), k);
        EXPECT_EQ(claims::CalculeResumeEntente(t), QString::fromUtf8(c.resume)) << c.resume;
        EXPECT_EQ(texteTable(t, 0), "");  // row 0 is never used
    }
    // Nineteen key letters at most.
    claims::TableLettresCles t{};
    claims::VideTotauxCoefficientsEntente(t);
    // Twenty different letters, K0 to K19, for the nineteen usable rows, 1 to 19.
    for (int i = 0; i < 20; ++i)
        claims::AjouteTotalLettreCleEntente(t, QStringLiteral("K%1").arg(i), QStringLiteral("1"));
    // Each entry of the summary starts with one space, so counting spaces counts the letters. K19
    // is dropped without overwriting another row.
    EXPECT_EQ(claims::CalculeResumeEntente(t).count(QLatin1Char(' ')), 19);
    EXPECT_EQ(texteTable(t, 20), "");
}

// The mark means a fee strictly above coefficient times tariff, both taken to the cent. An equal
// fee is not marked, nor is one that cannot be compared because the coefficient is no number or
// the tariff is missing.
TEST_F(Entente, TheOverTariffMarkNeedsANumericCoefficientAndATariff) {
    struct Cas {
        const char *montant, *coefficient;
        std::optional<double> tarif;
        bool ed;
    };
    // 12 x 2,41 = 28,92, so one cent more is enough for the mark. For 1,5 x 1,33 = 1,995 the
    // tariff becomes 2,00. Without this rounding a fee of 6,03 would pass 6,025 and be marked
    // although it is at its tariff.
    const Cas cas[] = {{"28,92", "12", 2.41, false},       {"28,93", "12", 2.41, true}, {"120", "90", 1.0, true},
                       {"90", "90", 1.0, false},           {"120", "", 1.0, false},     {"120", "X", 1.0, false},
                       {"120", "90", std::nullopt, false},
                       // The tariff to the cent as the act's amount is written (2,5 x 2,41 = 6,025: 6,03).
                       {"6,03", "2,5", 2.41, false},      {"6,04", "2,5", 2.41, true},
                       {"2,00", "1,5", 1.33, false},      {"2,01", "1,5", 1.33, true},
                       // The fee to the cent as it is written: 6,034 is 6,03.
                       {"6,034", "2,5", 2.41, false}};
    for (const Cas& c : cas) {
        claims::ActeEntente a;
        a.montant = QString::fromUtf8(c.montant);
        // The result is dereferenced unchecked, so each amount in the table above must be one that
        // MontantEntente can read.
        a.montantEuros = *claims::MontantEntente(a.montant);
        a.coefficient = QString::fromUtf8(c.coefficient);
        // An empty optional stands for a key letter without a tariff, which is not the same as
        // passing a price of zero.
        const auto valeur = c.tarif ? std::optional(platform::Currency::fromDouble(*c.tarif)) : std::nullopt;
        EXPECT_EQ(claims::CalculeDepassement(a, valeur), c.ed) << c.montant << " " << c.coefficient;
    }
}

TEST_F(Entente, AKeyLetterWithoutTariffMarksNoExcessAndIsNamed) {
    // A price of zero counts as no tariff. Taken as a price, 90 x 0 = 0 would mark each TO act as
    // "ED".
    tarif(QStringLiteral("TO"), 0.0);  // as a new practice has it
    acteEntente("20240110", "TO", "90", "120", "ODF", "16");
    acteEntente("20240111", "SC", "2,5", "6,03", "ODF", "26");  // at its tariff as written
    EntExeN& e = entente();
    services.expectMsgBox(QStringLiteral("Les dépassements (ED) ne peuvent pas être marqués sur cette feuille : la "
                                         "lettre clé « TO » n'a pas de tarif. Saisissez son prix en euros dans le "
                                         "menu Fichiers --> Lettres clés."));
    clique(e, 1);
    // Checked between the two clicks, so the box must come from the TO act itself and not from the
    // SC act that follows.
    services.verify();
    clique(e, 1);
    EXPECT_EQ(e.EntXNDesignation(0)->caption(), "TO90");
    EXPECT_EQ(e.EntXNDep(0)->caption(), "");
    // 2,5 x 2,41 = 6,025 becomes 6,03, equal to the fee: no mark, and no message since SC has its
    // tariff.
    EXPECT_EQ(e.EntXNDep(1)->caption(), "");
    EXPECT_EQ(e.TotalChiffresEuro->caption(), "126,03");
}

TEST_F(Entente, AWrongPaymentDateIsRefusedAndKeepsTheFocusTheUntouchedMaskPasses) {
    EntExeN& e = entente();
    // activeControl() is read below, so the window must really be active and its pending events
    // handled before the first check.
    e.activateWindow();
    QCoreApplication::processEvents();
    // Eight bare digits fill the mask, which puts in the slashes. The handler is called directly,
    // so the test does not depend on moving the focus.
    e.EntXNDatePaie->setText(QStringLiteral("31122003"));
    e.EntXNDatePaie_LostFocus();
    EXPECT_EQ(e.EntXNDatePaie->text(), "31/12/2003");
    // A day that does not exist and a date half filled in get the same refusal. The text stays as
    // typed for the user to correct.
    for (const char* faux : {"31/02/2003", "01/02/____"}) {
        e.EntXNDatePaie->setText(QString::fromUtf8(faux));
        services.expectMsgBox(QStringLiteral("Erreur dans la saisie de la date !"));
        e.EntXNDatePaie_LostFocus();
        EXPECT_EQ(e.EntXNDatePaie->text(), QString::fromUtf8(faux));
        EXPECT_EQ(e.activeControl(), e.EntXNDatePaie);
        EXPECT_EQ(services.shownBoxes().back().title, "Erreur de saisie");
    }
    e.EntXNDatePaie->setText(QString());
    ASSERT_EQ(e.EntXNDatePaie->text(), "__/__/____");
    // The number of boxes is noted first, because an untouched mask must pass without any message.
    const std::size_t avant = services.shownBoxes().size();
    e.EntXNDatePaie_LostFocus();
    EXPECT_EQ(e.EntXNDatePaie->text(), "__/__/____");
    EXPECT_EQ(services.shownBoxes().size(), avant);
}

// ---- Validation ----

TEST_F(Entente, ValidationDrawsTheCareSheetsNextLetterAndStampsActsAndHistory) {
    // LettreSS holds the last letter drawn for the patient, so with C in place the next sheet
    // takes D.
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set LettreSS = 'C' where Cptid = ?"),
               {patient});
    const long long a = acteEntente("20240110", "TO", "90", "120", "ODF");
    const long long b = acteEntente("20240111", "TO", "45", "80", "ODF");
    const long long laisse = acteEntente("20240112", "TO", "30", "60", "ODF");
    EntExeN& e = entente();
    clique(e, 1);
    clique(e, 1);
    // One click writes the same letter in four places: the patient's record, the shared state, the
    // acts and their history. The act left in the list must get none.
    e.cmdValiderActe->click();
    EXPECT_EQ(lettreSS(patient), "D");
    EXPECT_EQ(claims::EtatDesFeuillesSoins.LettreFeuilleSoins, "D");
    for (long long n : {a, b}) {
        EXPECT_TRUE(valideActe(n));
        EXPECT_EQ(lettreActe(n), "D");
        EXPECT_EQ(lettreHisto(n), "D");
    }
    EXPECT_FALSE(valideActe(laisse));
    EXPECT_EQ(lettreHisto(laisse), "");
    EXPECT_EQ(e.EntXNValidation->caption(), "VALIDATION");
    EXPECT_FALSE(e.cmdValiderActe->enabled());
    EXPECT_TRUE(e.cmdImprimer->enabled());
    // Nothing joins a validated sheet, and a second press draws nothing.
    EXPECT_FALSE(e.ListeActes->enabled());
    // The button is disabled by now, so the handler is called directly to show that it refuses a
    // second draw by itself.
    e.cmdValiderActe_Click();
    EXPECT_EQ(lettreSS(patient), "D");
    captureEntente(e, QStringLiteral("EntExeN-validation"));
    e.unload();

    // The care sheet and this sheet draw from one sequence.
    const long long s = acte(de("20240113", "D", "3", "6,00", "D3"));
    // The new act was filed straight into the database, so the main window's history is refreshed
    // before the care sheet is opened.
    principale().RafraichitHisto();
    FssN& f = feuille();
    f.cmdValiderActe->click();
    EXPECT_EQ(lettreActe(s), "E");
    f.cmdEntenteExe->click();
    EntExeN& g = form<EntExeN>();
    EXPECT_EQ(liste(g).size(), 1);  // the validated acts are gone from the list
    // The act left aside by the first sheet is still open. It takes F, after the care sheet's E
    // and this sheet's D: no letter is used twice.
    clique(g, 1);
    g.cmdValiderActe->click();
    EXPECT_EQ(lettreActe(laisse), "F");
    EXPECT_EQ(lettreSS(patient), "F");
}

TEST_F(Entente, ValidationAfterZGoesBackToA) {
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set LettreSS = 'Z' where Cptid = ?"),
               {patient});
    const long long a = acteEntente("20240110", "TO", "90", "120", "ODF");
    EntExeN& e = entente();
    clique(e, 1);
    e.cmdValiderActe->click();
    // The letters run in a cycle, so A comes after Z and one letter can stand for sheets of
    // different cycles.
    EXPECT_EQ(lettreActe(a), "A");
}

TEST_F(Entente, TheSheetStaysWithThePatientOfItsOpening) {
    const long long autre = ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"));
    // The other patient gets C so that a draw on the wrong record would show: it would turn C into
    // D, while the sheet's own patient, who has no letter yet, starts at A.
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set LettreSS = 'C' where Cptid = ?"),
               {autre});
    ActeFeuille sien = de("20240110", "TO", "90", "120", "ODF");
    sien.patient = autre;
    const long long x = acteEntente(sien, "17");
    const long long a = acteEntente("20240110", "TO", "45", "80", "ODF");
    EntExeN& e = entente();
    clique(e, 1);
    // The patient changes in the main window while the sheet is open. The validation below must
    // still use the patient read at opening.
    changePatient(principale(), autre);
    e.cmdValiderActe->click();
    EXPECT_EQ(lettreSS(patient), "A");
    EXPECT_EQ(lettreSS(autre), "C");
    EXPECT_EQ(lettreActe(a), "A");
    EXPECT_FALSE(valideActe(x));
    EXPECT_EQ(e.EntXNomPren->caption(), "DURAND  Paul");
}

TEST_F(Entente, ValidationIsRefusedWithoutAPatientRecordAndSkipsADeletedAct) {
    const long long a = acteEntente("20240110", "TO", "90", "120", "ODF");
    const long long b = acteEntente("20240111", "TO", "45", "80", "ODF");
    EntExeN& e = entente();
    clique(e, 1);
    clique(e, 1);
    // An act deleted meanwhile: skipped and named; no other act takes its stamp.
    executeSql(QStringLiteral("Actes.mdb"), QStringLiteral("delete from Actes where NumActe = ?"), {a});
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("delete from TabPat where Cptid = ?"), {patient});
    services.expectMsgBox(
        QStringLiteral("Le patient n° %1 n'existe plus : il a été supprimé sur un autre poste.").arg(patient));
    e.cmdValiderActe->click();
    // Without a patient record there is no letter to draw, so the whole validation stops. The
    // button stays enabled and the same sheet can be validated later.
    EXPECT_FALSE(valideActe(b));
    EXPECT_EQ(lettreHisto(b), "");
    EXPECT_EQ(e.EntXNValidation->caption(), "");
    EXPECT_TRUE(e.cmdValiderActe->enabled());
    // The record comes back under the same number, since the open sheet still refers to it.
    ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Paul"), QStringLiteral("15/06/1980"), patient);
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set LettreSS = 'K' where Cptid = ?"),
               {patient});
    services.expectMsgBox(QStringLiteral("n'ont pas été validés : n° ") + QString::number(a));
    e.cmdValiderActe->click();
    // The sheet is validated with the act that remains: K gives L for b, and the deleted act is
    // only named in the message. The count of one proves that no other act received the letter.
    EXPECT_EQ(lettreActe(b), "L");
    EXPECT_EQ(
        compte(QStringLiteral("Actes.mdb"), QStringLiteral("select count(*) from Actes where retienlettress = 'L'")),
        1);
    EXPECT_EQ(e.EntXNValidation->caption(), "VALIDATION");
}

TEST_F(Entente, AFailedWriteLeavesTheLetterAndTheActsAsTheyWere) {
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set LettreSS = 'F' where Cptid = ?"),
               {patient});
    const long long a = acteEntente("20240110", "TO", "90", "120", "ODF");
    EntExeN& e = entente();
    clique(e, 1);
    // Only the acts' file is made read-only. The letter is in Patient.mdb, which can still be
    // written, so a validation that stored the letter first and did not undo it would leave G
    // here.
    rendLectureSeule(fichiers(QStringLiteral("Actes.mdb")));
    services.expectMsgBox(QStringLiteral("La feuille d'entente n'a pas été validée : rien n'a été enregistré."));
    e.cmdValiderActe->click();
    // The file is made writable again before the checks, so a failed check cannot leave it locked.
    lectureSeule(fichiers(QStringLiteral("Actes.mdb")), false);
    EXPECT_EQ(lettreSS(patient), "F");
    EXPECT_FALSE(valideActe(a));
    EXPECT_EQ(e.EntXNValidation->caption(), "");
    // Nothing was recorded, so the lines and the button stay ready for another try.
    EXPECT_TRUE(e.cmdValiderActe->enabled());
}

// ---- Imprime ----

TEST_F(Entente, ImprimeAnsweredNoClosesWithNothingValidated) {
    const long long a = acteEntente("20240110", "TO", "90", "120", "ODF");
    EntExeN& e = entente();
    clique(e, 1);
    services.expectMsgBox(QStringLiteral("Ok pour valider la feuille d'entente préalable avant son impression!"), vbNo);
    e.cmdImprimer->click();
    EXPECT_EQ(services.shownBoxes().back().title, "Molvex");
    EXPECT_FALSE(registre->isLoaded<EntExeN>());
    // The act on the sheet stays unvalidated and the patient's letter is not used up.
    EXPECT_FALSE(valideActe(a));
    EXPECT_EQ(lettreSS(patient), "");
}

TEST_F(Entente, ImprimeAnsweredYesValidatesAndCloses) {
    const long long a = acteEntente("20240110", "TO", "90", "120", "ODF");
    EntExeN& e = entente();
    clique(e, 1);
    services.expectMsgBox(QStringLiteral("Ok pour valider la feuille d'entente préalable avant son impression!"),
                          vbYes);
    e.cmdImprimer->click();
    EXPECT_FALSE(registre->isLoaded<EntExeN>());
    EXPECT_TRUE(valideActe(a));
    EXPECT_EQ(lettreActe(a), "A");
    EXPECT_EQ(claims::EtatDesFeuillesSoins.Impression.NombreCopies, 0);
}

// Validated once printed: a sheet the printer refuses keeps its acts without a letter and stays open.
TEST_F(Entente, ImprimeThatThePrinterRefusesValidatesNothingAndKeepsTheSheet) {
    // A printer that refuses each document. Returning false reports the failure, and the text put
    // in error_ is the reason expected in the message below.
    struct Refuse : platform::print::Sink {
        bool output(const platform::print::PrintDocument&) override {
            error_ = QStringLiteral("Aucune imprimante n'est choisie par défaut sur ce poste.");
            return false;
        }
    } refuse;
    const long long a = acteEntente("20240110", "TO", "90", "120", "ODF");
    EntExeN& e = entente();
    clique(e, 1);
    platform::print::printer().setSink(&refuse);
    // Two boxes, in this order: the question comes before printing, the error after it. The "yes"
    // must not validate anything by itself.
    services.expectMsgBox(QStringLiteral("Ok pour valider la feuille d'entente préalable avant son impression!"),
                          vbYes);
    services.expectMsgBox(QStringLiteral("Erreur d'imprimante ! Le document « Feuille d'entente » n'a pas été imprimé : "
                                         "Aucune imprimante n'est choisie par défaut sur ce poste.\n") +
                          claims::TexteFeuilleNonValidee());
    e.cmdImprimer->click();
    // The sink was a pointer to a local object, so it must be replaced before the test ends. Here
    // it also lets the second try succeed.
    platform::print::printer().setSink(&papier);
    EXPECT_TRUE(registre->isLoaded<EntExeN>());
    EXPECT_FALSE(valideActe(a));
    EXPECT_EQ(lettreActe(a), "");
    EXPECT_EQ(e.EntXNValidation->caption(), "");
    // Printed the next time: validated then, and closed.
    services.expectMsgBox(QStringLiteral("Ok pour valider"), vbYes);
    e.cmdImprimer->click();
    // One document in all: the refused try put nothing on paper. The letter is A, so that try drew
    // none either.
    EXPECT_EQ(papier.documents.size(), 1u);
    EXPECT_EQ(lettreActe(a), "A");
    EXPECT_FALSE(registre->isLoaded<EntExeN>());
}

// ---- Duplicate ----

TEST_F(Entente, TheFirstCharacterBringsBackTheSheetOfThatLetterCaseBlind) {
    // Sheet B of the current practitioner, over two letter cycles, with acts of every kind.
    acteValide("20200105", "SPR", "50", "600", "16", "B");  // above 50 x 10,75
    acteValide("20240110", "TO", "90", "120", "17", "b");
    acteValide("20240111", "SPR", "30", "100", "19", "B");
    acteValide("20240112", "SC", "12", "28,92", "4", "B");  // family of the care sheet: left out
    acteValide("20240113", "TO", "10", "0", "17", "B");     // no amount: left out
    acteValide("20240114", "TO", "10", "0,50", "17", "B");  // under one euro: kept
    ActeFeuille autre = de("20240115", "TO", "90", "120", "ODF");
    autre.prat = QStringLiteral("02");
    autre.valide = true;
    // acteEntente files the act without its sheet letter, so the update below stamps it B; only
    // its practitioner then sets it apart.
    const long long x = acteEntente(autre, "17");
    executeSql(QStringLiteral("Actes.mdb"), QStringLiteral("update Actes set retienlettress = 'B' where NumActe = ?"),
               {x});
    EtatPraticien.PratSalarie = true;  // the duplicate keeps to the current practitioner all the same
    // An open act is put on the sheet with an AT mark and a value in its list, so that the checks
    // below show the duplicate replaces the lines and clears what was set on them.
    const long long ouvert = acteEntente("20240116", "TO", "20", "40", "ODF");
    EntExeN& e = entente();
    EXPECT_EQ(liste(e).size(), 1);
    clique(e, 1);
    e.EntXNAt(0)->click();
    e.EntXNRno(0)->setValue(1);
    e.cmdDuplicata->click();
    ASSERT_TRUE(registre->isLoaded<Duplfentn>());
    Duplfentn& d = form<Duplfentn>();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.isModal());
    EXPECT_EQ(d.caption(), "DUPLICATA");
    captureEntente(d, QStringLiteral("Duplfentn"));
    d.Lettreent->setText(QStringLiteral("b"));
    EXPECT_FALSE(d.isVisible());
    // Acts of families 16, 17 and 19 come back in date order, whether stamped B or b. The one of
    // 2020 is kept too: there is no limit of years here, unlike the care sheet's duplicate.
    EXPECT_EQ(designations(e), (QStringList{"SPR50", "TO90", "SPR30", "TO10"}));
    EXPECT_EQ(e.EntXNDate(0)->caption(), "05/01/2020");
    EXPECT_EQ(e.EntXNAt(0)->caption(), "");
    EXPECT_EQ(e.EntXNRno(0)->value(), 0);
    EXPECT_FALSE(e.NumLigne(0)->text().isEmpty());
    EXPECT_NE(e.NumLigne(0)->text(), QString::number(ouvert));
    EXPECT_EQ(e.EntXNDep(1)->caption(), "");  // TO has no tariff here
    // 50 x 10,75 = 537,50, below the fee of 600.
    EXPECT_EQ(e.EntXNDep(0)->caption(), "ED");
    EXPECT_EQ(e.EntXTotCoeff->caption(), " SPR80 TO100");
    // 600 + 120 + 100 + 0,50 = 820,50: the act under one euro counts in full.
    EXPECT_EQ(e.TotalChiffresEuro->caption(), "820,50");
    EXPECT_EQ(e.EntXNValidation->caption(), "DUPLICATA");
    EXPECT_EQ(e.EntXNDatePaie->text(), "__/__/____");
    EXPECT_FALSE(e.ListeActes->enabled());
    EXPECT_FALSE(e.cmdValiderActe->enabled());
    EXPECT_TRUE(e.cmdImprimer->enabled());
    captureEntente(e, QStringLiteral("EntExeN-duplicata"));
    // Imprime prints at once and validates nothing.
    const std::size_t boites = services.shownBoxes().size();
    e.cmdImprimer->click();
    EXPECT_EQ(services.shownBoxes().size(), boites);
    EXPECT_FALSE(registre->isLoaded<EntExeN>());
    // Closing the sheet takes its duplicate window along, even though that window was only hidden.
    EXPECT_FALSE(registre->isLoaded<Duplfentn>());
    EXPECT_FALSE(valideActe(ouvert));
    EXPECT_EQ(lettreSS(patient), "");
}

TEST_F(Entente, NineLinesAtMostComeBack) {
    for (int i = 0; i < 10; ++i) acteValide(QStringLiteral("202401%1").arg(i + 10), "TO", "10", "50", "17", "C");
    EntExeN& e = entente();
    e.cmdDuplicata->click();
    form<Duplfentn>().Lettreent->setText(QStringLiteral("C"));
    // Ten acts carry the letter and nine fit. The totals follow the lines kept: 9 x 50 = 450 and 9
    // x 10 = 90.
    EXPECT_EQ(designations(e).size(), 9);
    EXPECT_EQ(e.TotalChiffresEuro->caption(), "450,00");
    EXPECT_EQ(e.EntXTotCoeff->caption(), " TO90");
}

TEST_F(Entente, ALetterWithoutActsSaysSoAndLeavesNoActToStamp) {
    acteValide("20240110", "SC", "12", "28,92", "4", "D");  // a letter of other families only
    const long long a = acteEntente("20240111", "TO", "90", "120", "ODF");
    EntExeN& e = entente();
    // The sheet holds an act and could be validated. The failed searches must take that away, or a
    // later click would stamp an act no longer shown.
    clique(e, 1);
    ASSERT_TRUE(e.cmdValiderActe->enabled());
    e.cmdDuplicata->click();
    Duplfentn& d = form<Duplfentn>();
    // A quote is a character like any other here: it matches no act and brings the same message as
    // Q.
    for (const char* lettre : {"Q", "'", "' or '1'='1"}) {
        services.expectMsgBox(QStringLiteral("Il n'y a pas d'acte pour cette lettre !"));
        d.Lettreent->setText(QString::fromUtf8(lettre));
        EXPECT_EQ(services.shownBoxes().back().title, "Action Impossible") << lettre;
        d.show();
        d.Lettreent->setText(QString());
    }
    // The lines went with their act numbers; nothing is left to stamp.
    for (int i = 0; i < EntExeN::NbLignes; ++i) {
        EXPECT_TRUE(e.LigneLibre(i)) << i;
        EXPECT_EQ(e.NumLigne(i)->text(), "") << i;
    }
    EXPECT_FALSE(e.cmdValiderActe->enabled());
    EXPECT_FALSE(e.cmdImprimer->enabled());
    EXPECT_EQ(e.EntXNValidation->caption(), "");
    // Called past the disabled button: with the act numbers gone from the lines, the handler finds
    // nothing to stamp and a stays open.
    e.cmdValiderActe_Click();
    EXPECT_FALSE(valideActe(a));
    // Only the other families under D: "DUPLICATA" with empty lines and totals.
    d.Lettreent->setText(QStringLiteral("d"));
    EXPECT_EQ(e.EntXNValidation->caption(), "DUPLICATA");
    EXPECT_TRUE(designations(e).isEmpty());
    EXPECT_EQ(e.TotalChiffresEuro->caption(), "");
    EXPECT_EQ(e.EntXTotCoeff->caption(), "");
    EXPECT_TRUE(e.cmdImprimer->enabled());
    EXPECT_EQ(lettreSS(patient), "");
}

TEST_F(Entente, CancelLeavesTheSheetAsItWas) {
    acteValide("20240110", "TO", "90", "120", "17", "B");
    acteEntente("20240111", "TO", "45", "80", "ODF");
    EntExeN& e = entente();
    clique(e, 1);
    e.cmdDuplicata->click();
    form<Duplfentn>().btn_annul->click();
    EXPECT_FALSE(registre->isLoaded<Duplfentn>());
    // The act clicked before is still on its line, and the validated act under B was never read
    // in.
    EXPECT_EQ(designations(e), QStringList{"TO45"});
    EXPECT_EQ(e.TotalChiffresEuro->caption(), "80,00");
    EXPECT_TRUE(e.cmdValiderActe->enabled());
    // OK on an empty box empties the sheet and reads nothing.
    e.cmdDuplicata->click();
    Duplfentn& d = form<Duplfentn>();
    // OK with no letter hides this window and empties the sheet, whereas the care sheet's
    // duplicate window stays open on an empty box.
    d.btn_ok->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(designations(e).isEmpty());
    EXPECT_EQ(e.TotalChiffresEuro->caption(), "");
    EXPECT_EQ(e.EntXNValidation->caption(), "");
}

}  // namespace
