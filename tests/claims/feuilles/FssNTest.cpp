// The care sheet from the main window: the collection, the line toggle, the marks and the payment
// date, "Ent. Pré", the validation and its letter, and the sheet's faults mended.
#include "tests/claims/FeuilleFixture.h"
#include "claims/feuilles/ImpressionFeuilleSoins.h"
#include "platform/print/Printer.h"
#include "claims/socle/Etat.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"

using claims::FentN;
using claims::FssN;
using common::EtatFenetre;
using common::EtatPraticien;
using common::EtatTypeCabinet;
using mainwindow::HistoBase;

using namespace feuilletest;

namespace {

// Shared by the expectation and by the count of boxes shown, which must compare the same text.
const QString TropDActes =
    QStringLiteral("Il y a trop d'actes ! Vous devrez faire une autre feuille de sécurité sociale.");

// The limit is coefficient times tariff, rounded to the cent before the comparison. Each pair of
// cases sits on that limit and one cent above it: 1,5 x 1,33 = 1,995 becomes 2,00, so 2,00 passes
// and 2,01 is marked.
TEST_F(Feuille, TheOverTariffMarkTakesTheTariffAsWrittenAndALetterWithoutTariffIsNamed) {
    tarif(QStringLiteral("Z"), 1.33);
    // A zero tariff gives no limit to compare with. Treated as a real price it would mark both D
    // lines, since any amount exceeds zero.
    tarif(QStringLiteral("D"), 0.0);  // as a new practice has it
    ajouteCode(QStringLiteral("RX"), QStringLiteral("Z"), 4);
    const struct {
        const char *lettre, *coef, *montant, *code;
        const char* marque;
    } cas[] = {
        {"SC", "2,5", "6,03", "SC12", ""},  // 2,5 x 2,41 = 6,025, written 6,03: at the tariff
        {"SC", "2,5", "6,04", "SC12", "ED"},
        {"Z", "1,5", "2,00", "RX", ""},  // 1,995
        {"Z", "1,5", "2,01", "RX", "ED"},
        {"D", "3", "7,00", "D3", ""},  // no tariff: nothing marked
        {"D", "1", "2,00", "D3", ""},
    };
    for (const auto& c : cas)
        acte(de("20240110", QString::fromLatin1(c.lettre), QString::fromLatin1(c.coef), QString::fromLatin1(c.montant),
                QString::fromLatin1(c.code)));
    // Expected before the sheet opens, because the collection runs during the opening. Two acts
    // carry the letter D, yet one message is expected.
    services.expectMsgBox(QStringLiteral("Les dépassements (ED) ne peuvent pas être marqués sur cette feuille : la "
                                         "lettre clé « D » n'a pas de tarif. Saisissez son prix en euros dans le menu "
                                         "Fichiers --> Lettres clés."));
    FssN& f = feuille();
    services.verify();
    // The acts share one date and were added in table order, so line i of the sheet answers to
    // case i.
    for (int i = 0; i < int(std::size(cas)); ++i)
        EXPECT_EQ(f.SSNDep(i)->text(), QString::fromLatin1(cas[i].marque)) << cas[i].lettre << " " << cas[i].montant;
}

// Ten acts go in and four come out. Each of the other six fails for one reason of its own, so a
// broken filter shows up as an extra line and a wrong total.
TEST_F(Feuille, CollectsTheUnvalidatedActsIntoTheLinesAndTotals) {
    const long long a1 = acte(de("20240110", "SC", "12", "28,92", "SC12"));
    acte(de("20240110", "D", "3", "7,00", "D3"));  // 7,00 > 2,00 x 3: over the tariff
    acte(de("20240112", "SC", "5", "12,05", "SC5"));
    acte(de("20240112", "SPR", "67", "720,25", "IC67"));  // equal to the tariff: no "ED"
    acte(de("20240113", " ", "1", "10,00", "D3"));        // blank key letter: no act of the sheet
    acte(de("20240113", "SC", "1", "0,00", "SC12"));      // zero amount
    acte(de("20240113", "TO", "90", "193,50", "ODF"));    // family 17: no line
    acte(de("20240113", "SC", "2", "4,82", "ASS"));       // class 2: no line
    // A planned act: apart from its date it matches the first act collected, so the aFaire flag
    // alone must keep it out.
    ActeFeuille prevu = de("20240114", "SC", "12", "28,92", "SC12");
    prevu.aFaire = true;
    acte(prevu);
    ActeFeuille valide = de("20240109", "SC", "12", "28,92", "SC12");
    valide.valide = true;
    acte(valide);
    ajoutePrescription(patient, QStringLiteral("20240110"), QStringLiteral("120000"), QStringLiteral("Amoxicilline"));
    ajoutePrescription(patient, QStringLiteral("20240112"), QStringLiteral("120000"), QStringLiteral("Doliprane"), "1",
                       2);  // another practitioner's: no mark

    FssN& f = feuille();
    // The sheet is not modal: the main window stays usable beside it and can even change patient
    // while the sheet is open.
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModal());
    // Key letter and coefficient are each padded to three characters: "D" and "3" give "D  3  ",
    // while "SPR" and "67" touch. The SPR line also carries a label in brackets.
    EXPECT_EQ(designations(f), (QStringList{"SC 12 ", "D  3  ", "SC 5  ", "SPR67  (Inlay Core à Clavette)"}));
    // The act's number ties the line to its record in Actes.
    EXPECT_EQ(f.txtNumLigneActe(0)->text(), QString::number(a1));
    EXPECT_EQ(f.SSNDate(0)->caption(), "10/01/2024");
    EXPECT_EQ(f.SSNDent(0)->caption(), "16");
    EXPECT_EQ(f.CodeP(0)->caption(), "01");
    EXPECT_EQ(f.txtTypeActe(0)->text(), "4");
    EXPECT_EQ(f.txtMontantLigne(0)->text(), "28,92");
    EXPECT_EQ(f.txtCoeff(0)->text(), "12");
    // "O" on the first line of a day with the practitioner's prescription only.
    EXPECT_EQ(f.SSNordonnance(0)->caption(), "O");
    EXPECT_EQ(f.SSNordonnance(1)->caption(), "");
    EXPECT_EQ(f.SSNordonnance(2)->caption(), "");
    // "ED" only above the tariff.
    EXPECT_EQ(f.SSNDep(0)->text(), "");
    EXPECT_EQ(f.SSNDep(1)->text(), "ED");
    EXPECT_EQ(f.SSNDep(3)->text(), "");
    // The fifth line is empty, so none of the excluded acts reached the sheet.
    EXPECT_TRUE(f.txtNumLigneActe(4)->text().isEmpty());
    // Coefficients are summed per key letter, in order of first appearance, with a space before
    // each: SC is 12 + 5 = 17.
    EXPECT_EQ(f.SSTotCoeff->caption(), " SC17 D3 SPR67");
    // 28,92 + 7,00 + 12,05 + 720,25 = 768,22. At 6,55957 francs to the euro this makes 5039,19
    // francs, converted from the total.
    EXPECT_EQ(f.TotalChiffresEuro->caption(), "768,22");
    EXPECT_EQ(f.SSNTotFrancs->caption(), "5039,19");
    EXPECT_EQ(f.TotalLettresEuro->caption(), "Sept Cent Soixante-Huit Euros et Vingt-Deux Cts");
    EXPECT_EQ(f.SSnTotlettres->caption(), "Cinq Mille Trente-Neuf Francs et Dix-Neuf Cts");
    EXPECT_EQ(f.SSNDatePaie->text(), "15/03/2024");
    EXPECT_EQ(f.SSNomPren->caption(), "DURAND  Paul");
    EXPECT_EQ(f.SSNRetro->caption(), "R-1234");
    EXPECT_EQ(f.SSNPano->caption(), "P-5678");
    EXPECT_EQ(f.SSNValidation->caption(), "");
    EXPECT_TRUE(f.cmdValiderActe->enabled());
    EXPECT_TRUE(f.cmdDuplicata->enabled());
    EXPECT_TRUE(f.cmdImprimer->enabled());
    EXPECT_TRUE(f.cmdImpRecto->enabled());
    EXPECT_TRUE(f.cmdEntenteExe->enabled());
    EXPECT_TRUE(f.cmdParametreImpression->enabled());
    capture(f, QStringLiteral("FssN-ouverture"));
}

// The sheet takes 20 counted acts. The unknown code is dated first and uses one of them without
// giving a line, which leaves 19 lines and 19 x 23,00 = 437,00.
TEST_F(Feuille, AMissingCodeIsToldAndTheTwentyFirstCountedActStopsOnce) {
    acte(de("20240101", "SC", "1", "2,41", "XX'1"));  // not in the catalogue (and an apostrophe)
    for (int i = 0; i < 21; ++i)
        acte(de(QStringLiteral("202402%1").arg(i + 1, 2, 10, QLatin1Char('0')), "C", "1", "23,00", "C1"));
    // The expected boxes follow the order of the acts: the unknown code of January comes before
    // the limit reached in February.
    services.expectMsgBox(QStringLiteral("Attention cet Acte : 'XX'1 n'existe plus dans votre liste des Actes !"));
    services.expectMsgBox(TropDActes);
    FssN& f = feuille();
    // The unknown code counts: 19 lines from the first 20 counted acts.
    EXPECT_EQ(designations(f).size(), 19);
    EXPECT_EQ(f.SSTotCoeff->caption(), " C19");
    EXPECT_EQ(f.TotalChiffresEuro->caption(), "437,00");
    const auto& boites = services.shownBoxes();
    // Two acts lie beyond the limit, the 21st and the 22nd counted. One box shows that the
    // collection stops at the first of them instead of warning for each.
    EXPECT_EQ(std::count_if(boites.begin(), boites.end(), [](const auto& b) { return b.text == TropDActes; }), 1);
}

// The same two acts are collected twice, with the salaried flag as the difference. Without it the
// act of practitioner 02 is left out; with it the act appears under its own practitioner's code.
TEST_F(Feuille, ASalariedPractitionerSeesEveryPractitionersActs) {
    ActeFeuille autre = de("20240111", "SC", "12", "28,92", "SC12");
    autre.prat = QStringLiteral("02");
    acte(de("20240110", "D", "3", "6,00", "D3"));
    acte(autre);
    FssN& f = feuille();
    EXPECT_EQ(designations(f), QStringList{"D  3  "});
    // Unloaded so that the second opening starts from a new sheet after the flag has changed.
    f.unload();
    EtatPraticien.PratSalarie = true;
    FssN& g = feuille();
    EXPECT_EQ(designations(g), (QStringList{"D  3  ", "SC 12 "}));
    EXPECT_EQ(g.CodeP(1)->caption(), "02");
}

// With no act the figures and words must still be written out as zero, whereas the list of
// coefficients stays blank.
TEST_F(Feuille, AnEmptySheetShowsZeroInFiguresAndWords) {
    FssN& f = feuille();
    EXPECT_TRUE(designations(f).isEmpty());
    EXPECT_EQ(f.TotalChiffresEuro->caption(), "0,00");
    EXPECT_EQ(f.SSNTotFrancs->caption(), "0,00");
    EXPECT_EQ(f.SSTotCoeff->caption(), "");
    EXPECT_EQ(f.TotalLettresEuro->caption(), "Zéro Euros");
    EXPECT_EQ(f.SSnTotlettres->caption(), "Zéro Francs");
    // A click on an empty line changes nothing; AT and ALD still switch.
    f.SSNDesignation(0)->click();
    EXPECT_FALSE(f.LigneMarquee(0));
    f.SSNAt(0)->click();
    f.SSNALd(3)->click();
    EXPECT_EQ(f.SSNAt(0)->caption(), "O");
    EXPECT_EQ(f.SSNALd(3)->caption(), "O");
    f.SSNAt(0)->click();
    EXPECT_EQ(f.SSNAt(0)->caption(), "");
}

// A click marks the line as out of the sheet without emptying it, so a second click can bring it
// back. Both totals and the coefficient list are worked out again each time.
TEST_F(Feuille, AClickTakesALineOutAndBackAndTheTotalsFollow) {
    acte(de("20240110", "C", "1", "23,00", "C1"));
    acte(de("20240111", "SC", "12", "28,92", "SC12"));
    acte(de("20240112", "C", "1", "23,00", "C1"));
    FssN& f = feuille();
    EXPECT_EQ(f.SSTotCoeff->caption(), " C2 SC12");
    f.SSNDesignation(0)->click();
    EXPECT_TRUE(f.LigneMarquee(0));
    // The four cells of a marked line change colour together; the second click returns them to
    // black on white.
    for (Panel3D* p : {f.SSNDate(0), f.SSNDent(0), f.SSNDesignation(0), f.CodeP(0)}) {
        EXPECT_EQ(p->foreColor(), 0xFFFFFFu);
        EXPECT_EQ(p->backColor(), 0x800000u);
    }
    EXPECT_EQ(f.SSTotCoeff->caption(), " SC12 C1");
    EXPECT_EQ(f.TotalChiffresEuro->caption(), "51,92");
    EXPECT_EQ(f.SSNTotFrancs->caption(), "340,57");
    // The print takes the total and the lines' amounts as amounts, whatever the captions show.
    f.TotalChiffresEuro->setCaption(QStringLiteral("1,00"));
    f.txtMontantLigne(1)->setText(QStringLiteral("1"));
    const claims::FeuilleSoinsImprimee imprimee = f.FeuilleAImprimer();
    EXPECT_EQ(imprimee.total, platform::Currency::fromRaw(519'200));
    EXPECT_EQ(imprimee.lignes[1].montant, platform::Currency::fromRaw(289'200));
    f.TotalChiffresEuro->setCaption(QStringLiteral("51,92"));
    capture(f, QStringLiteral("FssN-ligne-retiree"));
    f.SSNDesignation(0)->click();
    EXPECT_FALSE(f.LigneMarquee(0));
    EXPECT_EQ(f.SSNDate(0)->foreColor(), 0x0u);
    EXPECT_EQ(f.SSNDate(0)->backColor(), 0xFFFFFFu);
    EXPECT_EQ(f.SSTotCoeff->caption(), " C2 SC12");
    EXPECT_EQ(f.TotalChiffresEuro->caption(), "74,92");
    // Every line out: zero.
    for (int i = 0; i < 3; ++i) f.SSNDesignation(i)->click();
    EXPECT_EQ(f.TotalChiffresEuro->caption(), "0,00");
    EXPECT_EQ(f.SSNTotFrancs->caption(), "0,00");
    EXPECT_EQ(f.SSTotCoeff->caption(), "");
}

// In a sum each coefficient is rounded before it is added: 1,5 becomes 2 twice, giving 4 and not
// 3. Once a single C line is left, its 1,5 is shown unrounded.
TEST_F(Feuille, ADecimalCoefficientStaysAsStoredAloneAndRoundsInASum) {
    acte(de("20240110", "C", "1,5", "34,50", "C1"));
    acte(de("20240111", "C", "1,5", "34,50", "C1"));
    FssN& f = feuille();
    EXPECT_EQ(f.SSTotCoeff->caption(), " C4");
    f.SSNDesignation(1)->click();
    EXPECT_EQ(f.SSTotCoeff->caption(), " C1,5");
}

// The handler is called directly, so no real change of focus is needed. It pads day and month and
// completes the year; 31 February does not exist, so the field is emptied.
TEST_F(Feuille, ThePaymentDateIsNormalisedAndAnInvalidOneEmptied) {
    FssN& f = feuille();
    f.SSNDatePaie->setText(QStringLiteral("5/3/24"));
    f.SSNDatePaie_LostFocus();
    EXPECT_EQ(f.SSNDatePaie->text(), "05/03/2024");
    f.SSNDatePaie->setText(QStringLiteral("31/02/2024"));
    f.SSNDatePaie_LostFocus();
    // An empty date field may still show its mask, so underscores and slashes are removed before
    // the comparison.
    EXPECT_EQ(f.SSNDatePaie->text().trimmed().remove('_').remove('/'), "");
    f.SSNDatePaie->setText(QString());
    // The text is read back after clearing, since what an empty field displays need not be an
    // empty string. Leaving the field must not alter it.
    const QString vide = f.SSNDatePaie->text();
    f.SSNDatePaie_LostFocus();
    EXPECT_EQ(f.SSNDatePaie->text(), vide);
}

// ---- Validation ----

TEST_F(Feuille, ValidationDrawsTheNextLetterAndStampsTheLinesStillInTheSheet) {
    struct Cas {
        // A Variant rather than a string, so that a database null can be stored as the starting
        // value.
        Variant avant;
        const char* lettre;
    };
    const Cas cas[] = {{Variant::null(), "A"},
                       {Variant(QStringLiteral(" ")), "A"},
                       {Variant(QStringLiteral("b")), "A"},
                       {Variant(QStringLiteral("4")), "A"},
                       {Variant(QStringLiteral(" M")), "A"},
                       {Variant(QStringLiteral("Z")), "A"},
                       {Variant(QStringLiteral("MX")), "N"}};
    for (const Cas& c : cas) {
        executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set LettreSS = ? where Cptid = ?"),
                   {c.avant, patient});
        const long long a = acte(de("20240110", "SC", "12", "28,92", "SC12"));
        const long long b = acte(de("20240111", "D", "3", "6,00", "D3"));
        // On the first pass there may be no main window yet. On later passes the history was drawn
        // before these two acts were added, so it is refreshed.
        if (h) h->RafraichitHisto();
        FssN& f = feuille();
        ASSERT_EQ(designations(f).size(), 2) << c.lettre;
        f.SSNDesignation(1)->click();  // b stays for a later sheet
        f.cmdValiderActe->click();
        EXPECT_EQ(lettreSS(patient), QString::fromUtf8(c.lettre));
        // The letter drawn must agree in four places: the patient's row, the shared state, the act
        // and the act's history row.
        EXPECT_EQ(claims::EtatDesFeuillesSoins.LettreFeuilleSoins, QString::fromUtf8(c.lettre));
        EXPECT_TRUE(valideActe(a));
        EXPECT_EQ(lettreActe(a), QString::fromUtf8(c.lettre));
        EXPECT_EQ(lettreHisto(a), QString::fromUtf8(c.lettre));
        EXPECT_FALSE(valideActe(b));
        EXPECT_EQ(lettreActe(b), "");
        EXPECT_EQ(f.SSNValidation->caption(), "VALIDATION");
        EXPECT_FALSE(f.cmdValiderActe->enabled());
        // Each case needs a fresh sheet, because this one now reads VALIDATION and its button is
        // disabled.
        f.unload();
        // Clean up for the next case: b validated out of the way.
        executeSql(QStringLiteral("Actes.mdb"), QStringLiteral("update Actes set Validé = True where NumActe = ?"),
                   {b});
        // Brings the history into line with the flag just written straight to the table, before
        // the next case adds its acts.
        h->RafraichitHisto();
    }
}

// Starting from M makes the new letter N, which cannot be confused with the A given when no letter
// was stored.
TEST_F(Feuille, TheHistoryShowsTheLetterAndTheMarkedActComesBackOnTheNextSheet) {
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set LettreSS = 'M' where Cptid = ?"),
               {patient});
    const long long a = acte(de("20240110", "SC", "12", "28,92", "SC12"));
    const long long b = acte(de("20240111", "D", "3", "6,00", "D3"));
    // A comment row that carries the act's number is never stamped.
    {
        // This row shares the act's number and differs by its type '2', so stamping by number
        // alone would mark it as well. The inner block closes the database before the sheet is
        // opened.
        Database db(common::CheminActesEffectues());
        db.execute(QStringLiteral("insert into AffichageHisto (NumLigneHisto, DateActe, Heure, typeligne, Libellé, "
                                  "Validé, AFaire) values (?, '20240110', '110000', '2', 'Note', False, False)"),
                   {QString::number(a)});
    }
    FssN& f = feuille();
    f.SSNDesignation(1)->click();
    f.cmdValiderActe->click();
    EXPECT_EQ(lettreHisto(a), "N");
    EXPECT_EQ(lettreHisto(a, 2), "");
    HistoBase& m = principale();
    bool montre = false;
    // Row 0 is skipped as the heading. Column 7 identifies the act's row, and the letter may stand
    // in any column of it.
    for (int r = 1; r < m.HistoGrid->rows(); ++r)
        for (int c = 0; c < m.HistoGrid->cols(); ++c)
            if (m.HistoGrid->textMatrix(r, 7) == QString::number(a) && m.HistoGrid->textMatrix(r, c) == "N")
                montre = true;
    EXPECT_TRUE(montre);
    capture(m, QStringLiteral("Histo-apres-validation"));
    // A second press draws nothing (the button is disabled; the handler refuses too).
    f.cmdValiderActe_Click();
    EXPECT_EQ(lettreSS(patient), "N");
    f.unload();
    FssN& g = feuille();
    EXPECT_EQ(designations(g), QStringList{"D  3  "});
    EXPECT_EQ(g.txtNumLigneActe(0)->text(), QString::number(b));
}

// The act disappears between collection and validation. The validation still goes through for the
// other act, and the missing one is reported by its number.
TEST_F(Feuille, AnActDeletedMeanwhileIsSkippedAndToldAndNoOtherActGetsItsStamp) {
    const long long a = acte(de("20240110", "SC", "12", "28,92", "SC12"));
    const long long b = acte(de("20240111", "D", "3", "6,00", "D3"));
    FssN& f = feuille();
    executeSql(QStringLiteral("Actes.mdb"), QStringLiteral("delete from Actes where NumActe = ?"), {a});
    services.expectMsgBox(QStringLiteral("n'ont pas été validés : n° ") + QString::number(a));
    f.cmdValiderActe->click();
    EXPECT_EQ(lettreActe(b), "A");
    // Counting the whole table, and not just checking b, proves that the letter went to no other
    // row in place of the deleted one.
    EXPECT_EQ(
        compte(QStringLiteral("Actes.mdb"), QStringLiteral("select count(*) from Actes where retienlettress = 'A'")),
        1);
    EXPECT_EQ(f.SSNValidation->caption(), "VALIDATION");
}

// Each patient has an act waiting and the other one's letter is C. If the sheet followed the main
// window, that letter would become D and x would be validated.
TEST_F(Feuille, TheSheetKeepsItsPatientWhenTheMainWindowMovesOn) {
    const long long autre = ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"));
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set LettreSS = 'C' where Cptid = ?"),
               {autre});
    ActeFeuille sien = de("20240110", "SC", "12", "28,92", "SC12");
    sien.patient = autre;
    const long long x = acte(sien);
    const long long a = acte(de("20240110", "D", "3", "6,00", "D3"));
    FssN& f = feuille();
    changePatient(principale(), autre);
    f.cmdValiderActe->click();
    EXPECT_EQ(lettreSS(patient), "A");
    EXPECT_EQ(lettreSS(autre), "C");
    EXPECT_EQ(lettreActe(a), "A");
    EXPECT_FALSE(valideActe(x));
}

// The patient's row goes after the sheet is open. The refusal must come before any write, and the
// button stays enabled because nothing was validated.
TEST_F(Feuille, NoPatientRecordRefusesTheValidationAndWritesNothing) {
    const long long a = acte(de("20240110", "D", "3", "6,00", "D3"));
    FssN& f = feuille();
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("delete from TabPat where Cptid = ?"), {patient});
    services.expectMsgBox(
        QStringLiteral("Le patient n° %1 n'existe plus : il a été supprimé sur un autre poste.").arg(patient));
    f.cmdValiderActe->click();
    EXPECT_FALSE(valideActe(a));
    EXPECT_EQ(lettreHisto(a), "");
    EXPECT_EQ(f.SSNValidation->caption(), "");
    EXPECT_TRUE(f.cmdValiderActe->enabled());
}

// The letter is stored in Patient.mdb and the acts in Actes.mdb. When the second cannot be
// written, the first must not advance either: F stays F instead of becoming G.
TEST_F(Feuille, AFailedWriteLeavesTheLetterAndEveryActAsTheyWere) {
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set LettreSS = 'F' where Cptid = ?"),
               {patient});
    const long long a = acte(de("20240110", "D", "3", "6,00", "D3"));
    FssN& f = feuille();
    rendLectureSeule(fichiers(QStringLiteral("Actes.mdb")));
    services.expectMsgBox(QStringLiteral("La feuille de soins n'a pas été validée : rien n'a été enregistré."));
    f.cmdValiderActe->click();
    // Write access is given back before the checks, so the files are usable again for whatever
    // follows.
    lectureSeule(fichiers(QStringLiteral("Actes.mdb")), false);
    EXPECT_EQ(lettreSS(patient), "F");
    EXPECT_FALSE(valideActe(a));
    EXPECT_EQ(lettreHisto(a), "");
    EXPECT_EQ(f.SSNValidation->caption(), "");
}

TEST_F(Feuille, ANewCollectionIntoTheOpenSheetStartsClean) {
    acte(de("20240110", "SC", "12", "28,92", "SC12"));
    acte(de("20240111", "D", "3", "6,00", "D3"));
    const long long c = acte(de("20240112", "C", "1", "23,00", "C1"));
    FssN& f = feuille();
    f.SSNDesignation(2)->click();
    f.SSNAt(1)->click();
    f.SSNRno(0)->setValue(1);
    f.cmdValiderActe->click();
    ASSERT_EQ(f.SSNValidation->caption(), "VALIDATION");
    // Pressed again: the one act left is collected on a clean sheet.
    FssN& g = feuille();
    // The second call returns the same form object, so nothing is cleared by construction: the new
    // collection has to reset every line itself.
    EXPECT_EQ(&g, &f);
    EXPECT_EQ(designations(g), QStringList{"C  1  "});
    EXPECT_EQ(g.txtNumLigneActe(0)->text(), QString::number(c));
    for (int i = 0; i < FssN::NbLignes; ++i) {
        EXPECT_FALSE(g.LigneMarquee(i)) << i;
        EXPECT_EQ(g.SSNAt(i)->caption(), "") << i;
        EXPECT_EQ(g.SSNRno(i)->value(), 0) << i;
        if (i > 0) {
            EXPECT_EQ(g.SSNDate(i)->caption(), "") << i;
        }
    }
    EXPECT_EQ(g.SSNValidation->caption(), "");
    EXPECT_TRUE(g.cmdValiderActe->enabled());
}

// An apostrophe would end a text literal if it were pasted into a query, so code and key letter
// are tried in collecting, totalling and validating. The tariff allows 2 x 1,00 = 2,00, so 5,00 is
// marked ED.
TEST_F(Feuille, ApostrophesInCodesAndKeyLettersCollectAndValidate) {
    ajouteCode(QStringLiteral("L'X"), QStringLiteral("S'C"), 2);
    tarif(QStringLiteral("S'C"), 1.0);
    const long long a = acte(de("20240110", "S'C", "2", "5,00", "L'X"));
    FssN& f = feuille();
    EXPECT_EQ(designations(f), QStringList{"S'C2  "});
    EXPECT_EQ(f.SSNDep(0)->text(), "ED");
    // Out and back in again, so that the total is also rebuilt for a letter containing an
    // apostrophe.
    f.SSNDesignation(0)->click();
    f.SSNDesignation(0)->click();
    EXPECT_EQ(f.SSTotCoeff->caption(), " S'C2");
    f.cmdValiderActe->click();
    EXPECT_EQ(lettreActe(a), "A");
}

// Sixteen acts are enough for the shortened history to differ from the full one. Opening the sheet
// shows the full list, and closing it redraws according to HistoComplet at that moment.
TEST_F(Feuille, ClosingTheSheetRedrawsTheHistoryAsTheFlagSays) {
    for (int i = 0; i < 16; ++i)
        acte(de(QStringLiteral("202401%1").arg(i + 1, 2, 10, QLatin1Char('0')), "C", "1", "23,00", "C1"));
    HistoBase& m = principale();
    const int limite = m.HistoGrid->rows();
    FssN& f = feuille();
    const int complet = m.HistoGrid->rows();
    EXPECT_GT(complet, limite);
    // Set while the sheet is open, because the value is read at closing and not at opening.
    EtatFenetre.HistoComplet = false;
    f.cmdAnnuler->click();
    EXPECT_FALSE(registre->isLoaded<FssN>());
    EXPECT_EQ(m.HistoGrid->rows(), limite);
    f.unload();
    FssN& g = feuille();
    EtatFenetre.HistoComplet = true;
    g.cmdAnnuler->click();
    EXPECT_EQ(m.HistoGrid->rows(), complet);
    // The flag is shared state, so it is put back for the tests that follow.
    EtatFenetre.HistoComplet = false;
}

// ---- "Ent. Pré" ----

TEST_F(Feuille, EntPreFillsTheRequestAndGivesTheTypedValuesBackAfterACancel) {
    executeSql(
        QStringLiteral("Patient.mdb"),
        QStringLiteral("update TabPat set Prenom = 'jean-baptiste', NumeroSS = ' 180067512345678 ' where Cptid = ?"),
        {patient});
    FssN& f = feuille();
    f.cmdDemandeEntenteP->click();
    ASSERT_TRUE(registre->isLoaded<FentN>());
    FentN& e = form<FentN>();
    EXPECT_TRUE(e.isVisible());
    // Only the first letter of the first name is raised: the part after the hyphen stays in lower
    // case.
    EXPECT_EQ(e.nompren->text(), "DURAND  Jean-baptiste");
    EXPECT_EQ(e.DateNais->text(), "15/06/1980");
    EXPECT_EQ(e.NumImmat->text(), "180067512345678");
    EXPECT_EQ(e.DateProp->text(), "15/03/2024");
    EXPECT_EQ(e.ListTexteComm->listCount(), 1);
    EXPECT_TRUE(e.cmdImpRecto->visible());
    e.Label1->click();
    EXPECT_EQ(e.CotTotal->text(), "D");
    e.CotTotal->setText(QStringLiteral("D 12"));
    e.X5->setValue(1);
    e.Dent5->setText(QStringLiteral("16"));
    e.Motif1(1)->setText(QStringLiteral("fracture"));
    capture(e, QStringLiteral("FentN"));
    e.cmdAnnuler->click();
    EXPECT_TRUE(common::EtatFenetre.SaisieEntenteConservee);
    f.cmdDemandeEntenteP->click();
    FentN& e2 = form<FentN>();
    EXPECT_EQ(e2.NbrDemande->text(), "3");
    EXPECT_EQ(e2.CotTotal->text(), "D 12");
    EXPECT_EQ(e2.X5->value(), 1);
    EXPECT_EQ(e2.Dent5->text(), "16");
    EXPECT_EQ(e2.Motif1(1)->text(), "fracture");
    EXPECT_FALSE(common::EtatFenetre.SaisieEntenteConservee);
    // After a print, a cancel keeps nothing.
    platform::print::RecordingSink papier;
    // The sink records the pages instead of sending them to a printer. It is a local object, so it
    // is detached straight after the print and the shared printer keeps no pointer to it.
    platform::print::printer().setSink(&papier);
    e2.cmdImprimer_Click();
    platform::print::printer().setSink(nullptr);
    EXPECT_EQ(papier.documents.size(), 1u);
    e2.cmdAnnuler->click();
    EXPECT_FALSE(common::EtatFenetre.SaisieEntenteConservee);
}

// The key letter is stored per practitioner and outlives the request, whereas the draft belongs to
// the current patient and must not pass to the next one.
TEST_F(Feuille, EntPreTakesThePractitionersLastKeyLetterAndThePatientSearchDropsTheDraft) {
    FssN& f = feuille();
    f.cmdDemandeEntenteP->click();
    FentN& e = form<FentN>();
    // Written while the request is already open, so its cancel must leave the stored value alone.
    // The surrounding blanks are gone when it is read back.
    ASSERT_TRUE(claims::EcritDerniereLettreCle(QStringLiteral("01"), QStringLiteral("  SPR50 ")));
    e.X1->setValue(1);
    e.cmdAnnuler->click();
    EXPECT_EQ(claims::LitDerniereLettreCle(QStringLiteral("01")), "SPR50");
    ASSERT_TRUE(common::EtatFenetre.SaisieEntenteConservee);
    // The search is closed without choosing anyone: opening it is enough to drop the draft.
    services.expectModal(QStringLiteral("FrmListing"), [](Form& l) { l.unload(); });
    principale().Btn_Listing->click();
    EXPECT_FALSE(common::EtatFenetre.SaisieEntenteConservee);
    f.cmdDemandeEntenteP->click();
    FentN& e2 = form<FentN>();
    // X1 is back to 0, so the draft was not restored, and the stored key letter fills the box
    // instead.
    EXPECT_EQ(e2.X1->value(), 0);
    EXPECT_EQ(e2.CotTotal->text(), "SPR50");
}

// The practice type is read when the button is pressed: "2" leads to the modal FeuilleOrtho and
// the ordinary request is never loaded.
TEST_F(Feuille, EntPreOpensAnOrthodonticRequestInAnOrthodonticPractice) {
    principale();
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
    FssN& f = feuille();
    EXPECT_TRUE(f.cmdDemandeEntenteP->enabled());
    services.expectModal(QStringLiteral("FeuilleOrtho"), [](Form& r) { r.unload(); });
    f.cmdDemandeEntenteP->click();
    EXPECT_FALSE(registre->isLoaded<FentN>());
    // Shared state again, put back to the ordinary type once the test is done.
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
}

}  // namespace

namespace {

TEST_F(Feuille, The800x600WindowsButtonOpensTheSameSheet) {
    acte(de("20240110", "D", "3", "6,00", "D3"));
    // The small main window is created first and kept in h, so it already exists when the sheet is
    // asked for.
    h = &ouvre(QSize(800, 600));
    FssN& f = feuille();
    EXPECT_EQ(designations(f), QStringList{"D  3  "});
    EXPECT_TRUE(f.isVisible());
}

}  // namespace
