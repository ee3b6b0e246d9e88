// The duplicate of an earlier care sheet: the letter typed brings the current practitioner's acts of
// that sheet back onto the care sheet, in state "DUPLICATA", validation disabled, nothing written.
#include "claims/feuilles/DuplFssN.h"
#include "claims/socle/Etat.h"
#include "common/programme/FenetrePrincipale.h"
#include "tests/claims/FeuilleFixture.h"
#include "tests/support/Scenario.h"

using claims::DuplFssN;
using claims::FssN;
using common::EtatFenetre;
using common::EtatPraticien;

using namespace feuilletest;

namespace {

// Adds to the care sheet fixture the two steps these tests share: filing an act already validated
// under a letter, and opening the duplicate window from the sheet's own button.
class Duplicata : public Feuille {
protected:
    // The act comes by value, so setting valide leaves the caller's copy alone. The letter goes on
    // by a separate update, which needs the number acte() returns and so must follow it.
    long long valideSous(ActeFeuille a, const QString& lettre) {
        a.valide = true;
        const long long n = acte(a);
        executeSql(QStringLiteral("Actes.mdb"), QStringLiteral("update Actes set retienlettress = ? where NumActe = ?"),
                   {lettre, n});
        return n;
    }
    // EXPECT_TRUE records a window that did not load but does not stop the helper: form() runs all
    // the same.
    DuplFssN& ouvreDuplicata(FssN& f) {
        f.cmdDuplicata->click();
        EXPECT_TRUE(registre->isLoaded<DuplFssN>());
        return form<DuplFssN>();
    }
};

TEST_F(Duplicata, TheFirstCharacterTypedBringsTheSheetBackInDateOrder) {
    const long long a = valideSous(de("20240105", "SPR", "67", "720,25", "IC67"), "C");
    const long long b = valideSous(de("20220101", "SC", "12", "28,92", "SC12"), "C");  // two years back: kept
    valideSous(de("20211231", "SC", "5", "12,05", "SC5"), "C");                        // three years back: left out
    ActeFeuille autrePrat = de("20240106", "D", "3", "6,00", "D3");
    autrePrat.prat = QStringLiteral("02");
    valideSous(autrePrat, "C");                                 // another practitioner's
    valideSous(de("20240107", "D", "3", "6,00", "D3"), "B");    // another sheet
    valideSous(de("20240108", "SC", "2", "4,82", "ASS"), "C");  // class 2
    acte(de("20240110", "D", "3", "6,00", "D3"));               // the sheet in hand
    // Salaried mode is on, yet practitioner 02's act must still stay out: the duplicate keeps to
    // the current practitioner.
    EtatPraticien.PratSalarie = true;
    FssN& f = feuille();
    f.SSNDesignation(0)->click();
    f.SSNAt(0)->click();
    DuplFssN& d = ouvreDuplicata(f);
    EXPECT_EQ(claims::EtatDesFeuillesSoins.DuplicataEnCours, 1);
    EXPECT_TRUE(d.isVisible());
    capture(d, QStringLiteral("DuplFssN"));
    // Setting the text is enough to run the search, without OK, and a lower-case c finds the acts
    // stamped C.
    d.LettressN->setText(QStringLiteral("c"));
    EXPECT_FALSE(d.isVisible());
    // Key letter and coefficient are each padded to three characters: "SC " and "12 ", "SPR" and
    // "67 ".
    EXPECT_EQ(designations(f), (QStringList{"SC 12 ", "SPR67 "}));
    EXPECT_EQ(f.txtNumLigneActe(0)->text(), QString::number(b));
    EXPECT_EQ(f.txtNumLigneActe(1)->text(), QString::number(a));
    EXPECT_FALSE(f.LigneMarquee(0));
    EXPECT_EQ(f.SSNAt(0)->caption(), "");
    EXPECT_EQ(f.SSNordonnance(0)->caption(), "");
    EXPECT_EQ(f.SSTotCoeff->caption(), " SC12 SPR67");
    EXPECT_EQ(f.TotalChiffresEuro->caption(), "749,17");
    EXPECT_EQ(f.TotalLettresEuro->caption(), "Sept Cent Quarante-Neuf Euros et Dix-Sept Cts");
    // The date is that of the latest act brought back, a on 5 January, not that of the sheet in
    // hand on the 10th.
    EXPECT_EQ(f.SSNDatePaie->text(), "05/01/2024");
    EXPECT_EQ(f.SSNValidation->caption(), "DUPLICATA");
    EXPECT_FALSE(f.cmdValiderActe->enabled());
    EXPECT_EQ(lettreSS(patient), "");
    capture(f, QStringLiteral("FssN-duplicata"));

    // A new collection afterwards starts a clean sheet that asks for its validation again.
    FssN& g = feuille();
    EXPECT_EQ(designations(g), QStringList{"D  3  "});
    EXPECT_EQ(g.SSNValidation->caption(), "");
    EXPECT_TRUE(g.cmdValiderActe->enabled());
}

TEST_F(Duplicata, ALetterWithoutActsLeavesAnEmptyStateAndCancelChangesNothing) {
    acte(de("20240110", "D", "3", "6,00", "D3"));
    FssN& f = feuille();
    DuplFssN& d = ouvreDuplicata(f);
    d.btn_ok->click();  // an empty box: nothing
    EXPECT_TRUE(d.isVisible());
    d.btn_annul->click();
    EXPECT_FALSE(registre->isLoaded<DuplFssN>());
    EXPECT_EQ(designations(f), QStringList{"D  3  "});
    EXPECT_EQ(claims::EtatDesFeuillesSoins.DuplicataEnCours, 1);
    DuplFssN& e = ouvreDuplicata(f);
    e.LettressN->setText(QStringLiteral("ZZ"));  // pasted: no sheet has that letter
    // The act in hand leaves the sheet although nothing replaces it, and the state stays blank
    // instead of "DUPLICATA".
    EXPECT_TRUE(designations(f).isEmpty());
    EXPECT_EQ(f.SSNValidation->caption(), "");
    EXPECT_EQ(f.SSNDatePaie->text(), "01/01/0001");
    EXPECT_EQ(f.TotalChiffresEuro->caption(), "0,00");
    EXPECT_FALSE(f.cmdValiderActe->enabled());
}

TEST_F(Duplicata, MoreThanTwentyActsStopAtTwentyWithTheMessage) {
    // The day is padded to two digits to keep the yyyymmdd form: i = 0 gives 20240201, i = 21
    // gives 20240222. With coefficient 1 each, the summary counts the lines kept.
    for (int i = 0; i < 22; ++i)
        valideSous(de(QStringLiteral("202402%1").arg(i + 1, 2, 10, QLatin1Char('0')), "C", "1", "23,00", "C1"), "D");
    FssN& f = feuille();
    DuplFssN& d = ouvreDuplicata(f);
    services.expectMsgBox(QStringLiteral("Il y a trop d'actes !"));
    d.LettressN->setText(QStringLiteral("D"));
    EXPECT_EQ(designations(f).size(), 20);
    EXPECT_EQ(f.SSTotCoeff->caption(), " C20");
    // Acts come in date order, so the twenty kept are those of 1 to 20 February; the 21st and 22nd
    // are dropped.
    EXPECT_EQ(f.SSNDatePaie->text(), "20/02/2024");
}

TEST_F(Duplicata, ClosingTheSheetClosesTheDuplicateWindow) {
    FssN& f = feuille();
    ouvreDuplicata(f);
    f.cmdAnnuler->click();
    EXPECT_FALSE(registre->isLoaded<DuplFssN>());
}

TEST_F(Duplicata, UnderGreyDisplayThePractitionersOptionsDecide) {
    valideSous(de("20240105", "D", "3", "6,00", "D3"), "A");
    const int colonne = 2;  // practitioner 01: field 1 + 1
    // Writes one option for practitioner 01. ASSERT_TRUE leaves only the lambda: if the record is
    // missing, the test goes on with the option unchanged.
    auto option = [&](int numero, bool oui) {
        Database db(fichiers(QStringLiteral("FiPreference.mdb")));
        platform::db::Recordset rs =
            db.openRecordset(QStringLiteral("select * from Preference where numero = ?"), {numero});
        ASSERT_TRUE(rs.hasCurrentRow());
        rs.edit();
        rs.setField(colonne, oui);
        testsupport::enScenario([&] { rs.update(); });
    };
    option(22, true);
    EtatFenetre.AffichageGris = true;
    FssN& f = feuille();
    DuplFssN& d = ouvreDuplicata(f);
    EXPECT_EQ(d.backColor(), 0xC0C0C0u);
    d.LettressN->setText(QStringLiteral("A"));
    EXPECT_EQ(designations(f), QStringList{"D  3  "});  // options 17 and 19 clear: as without grey display
    option(17, true);
    DuplFssN& e = ouvreDuplicata(f);
    // Announced before the letter is typed, because the box comes up inside setText.
    services.expectMsgBox(QStringLiteral("n'est pas disponible"));
    e.LettressN->setText(QStringLiteral("A"));
    EXPECT_FALSE(e.isVisible());
    // EtatFenetre is a global that outlives the test, so the flag is put back by hand.
    EtatFenetre.AffichageGris = false;
}

}  // namespace
