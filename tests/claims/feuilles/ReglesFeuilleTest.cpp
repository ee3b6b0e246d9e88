// The care sheet's pure rules as tables: amounts in words, the column class of a family, the next
// sheet letter, the designation and the key-letter summary.
#include "claims/feuilles/FeuilleSoins.h"
#include "claims/feuilles/MontantsEnLettres.h"

#include <gtest/gtest.h>

using claims::AjouteTotalLettreCle;
using claims::CalculeDesignation;
using claims::CalculeResumeLettresCles;
using claims::VideTotauxLettresCles;

using platform::Variant;

namespace {

// One row of the table: the amount as text and the exact words expected, including the blank that
// ends them.
struct Mots {
    const char* montant;
    const char* francs;
};

TEST(AmountsInWords, FollowTheFormsTableWordForWord) {
    // The rows fix the spelling as well as the value: "Cents" takes its s only when nothing
    // follows it (200 against 1210), and a sixth digit in the whole part leaves the francs out.
    // Digits after the comma count as whole cents, so "656,5" ends in five cents, not fifty. With
    // no comma only the last two characters are read, as cents: "656" gives 56.
    const Mots cas[] = {
        {"0,00", "Zéro Francs "},
        {"0,05", "Zéro Francs et Cinq Cts "},
        {"1,00", "Un Francs "},
        {"1,50", "Un Francs et Cinquante Cts "},
        {"12,71", "Douze Francs et Soixante et Onze Cts "},
        {"71,00", "Soixante et Onze Francs "},
        {"70,00", "Soixante-Dix Francs "},
        {"76,00", "Soixante-Seize Francs "},
        {"77,00", "Soixante-Dix-Sept Francs "},
        {"22,00", "Vingt-Deux Francs "},
        {"80,00", "Quatre-Vingt Francs "},
        {"81,00", "Quatre-Vingt-Un Francs "},
        {"90,00", "Quatre-vingt-Dix Francs "},
        {"91,00", "Quatre-vingt-Onze Francs "},
        {"100,00", "Cents Francs "},
        {"200,00", "Deux Cents Francs "},
        {"1100,00", "Mille Cents Francs "},
        {"1210,00", "Mille Deux Cent Dix Francs "},
        {"1221,71", "Mille Deux Cent Vingt et Un Francs et Soixante et Onze Cts "},
        {"10001,00", "Dix Mille Un Francs "},
        {"21000,00", "Vingt et Un Mille Francs "},
        {"71000,00", "Soixante et Onze Mille Francs "},
        {"99999,99",
         "Quatre-vingt-Dix-Neuf Mille Neuf Cent Quatre-vingt-Dix-Neuf Francs et Quatre-vingt-Dix-Neuf Cts "},
        {"100000,00", ""},
        {"100000,50", "et Cinquante Cts "},
        {"-12,50", "Douze Francs et Cinquante Cts "},
        {"12.50", "et Cinquante Cts "},
        {"656", "et Cinquante-Six Cts "},
        {"656,5", "Six Cent Cinquante-Six Francs et Cinq Cts "},
        {"32,05", "Trente-Deux Francs et Cinq Cts "},
        {"17,00", "Dix-Sept Francs "},
        {"", ""},
    };
    for (const Mots& c : cas) {
        // The source strings are UTF-8 and hold accents, so they are converted explicitly before
        // the comparison.
        const QString m = QString::fromUtf8(c.montant);
        EXPECT_EQ(claims::FrancsEnLettres(m), QString::fromUtf8(c.francs)) << c.montant;
        // The leading blanks of the width-9 text change nothing.
        EXPECT_EQ(claims::FrancsEnLettres(QStringLiteral("   ") + m), QString::fromUtf8(c.francs)) << c.montant;
    }
    // The euro form shares the wording of the franc form and changes only the currency's name.
    EXPECT_EQ(claims::EurosEnLettres(QStringLiteral("1,50")), QStringLiteral("Un Euros et Cinquante Cts "));
    EXPECT_EQ(claims::EurosEnLettres(claims::MontantPourLettres(1221.71)),
              QStringLiteral("Mille Deux Cent Vingt et Un Euros et Soixante et Onze Cts "));
    // The amount is right-aligned on 9 characters: five blanks and the four of "0,00". The blanks
    // tried in the loop above stand for this padding.
    EXPECT_EQ(claims::MontantPourLettres(0), QStringLiteral("     0,00"));
}

TEST(ColumnClass, MapsEachFamilyAndReadsTheNumberATextBeginsWith) {
    struct Cas {
        Variant famille;
        short classe;
    };
    // Whole families 0 to 15 give class 1, and 16 to 19 have one class each. A single range test
    // would not do for the first group: 5.5 gives 0 although 3.5 and 15 give 1. A text counts for
    // the number it starts with, so "17b" is 17 and "12,5" stops at 12; with no number at all it
    // counts as 0, hence class 1, whereas null gives 0.
    const Cas cas[] = {{Variant(0LL), 1},
                       {Variant(15LL), 1},
                       {Variant(16LL), 4},
                       {Variant(17LL), 3},
                       {Variant(18LL), 5},
                       {Variant(19LL), 2},
                       {Variant(20LL), 0},
                       {Variant(-1LL), 0},
                       {Variant(QString()), 1},
                       {Variant(QStringLiteral("17 ")), 3},
                       {Variant(QStringLiteral("17b")), 3},
                       {Variant(QStringLiteral(" 19")), 2},
                       {Variant(5.5), 0},
                       {Variant(3.5), 1},
                       {Variant(QStringLiteral("5.5")), 0},
                       {Variant(QStringLiteral("12,5")), 1},
                       {Variant(QStringLiteral("abc")), 1},
                       {Variant::null(), 0}};
    for (const Cas& c : cas)
        EXPECT_EQ(claims::ClasseColonneFamille(c.famille), c.classe) << c.famille.toText().toStdString();
}

TEST(NextSheetLetter, FollowsTheLetterRule) {
    struct Cas {
        Variant lettreSS;
        const char* suivante;
    };
    // Only the first character decides, and it is neither trimmed nor put in upper case: "BX"
    // gives C, while " C" and "m" start again at A. A plain capital from A to Y moves on by one; Z
    // and everything else listed give A.
    const Cas cas[] = {{Variant::null(), "A"},
                       {Variant(QString()), "A"},
                       {Variant(QStringLiteral("   ")), "A"},
                       {Variant(QStringLiteral("M")), "N"},
                       {Variant(QStringLiteral("Y")), "Z"},
                       {Variant(QStringLiteral("Z")), "A"},
                       {Variant(QStringLiteral("m")), "A"},
                       {Variant(QStringLiteral("7")), "A"},
                       {Variant(QStringLiteral("#")), "A"},
                       {Variant(QStringLiteral(" C")), "A"},
                       {Variant(QStringLiteral("BX")), "C"},
                       {Variant(QStringLiteral("É")), "A"}};
    for (const Cas& c : cas)
        EXPECT_EQ(claims::CalculeProchaineLettre(c.lettreSS), QString::fromUtf8(c.suivante))
            << c.lettreSS.toText().toStdString();
}

TEST(Designation, PadsLetterAndCoefficientAndNamesTheInlayCores) {
    // Letter and coefficient are each padded to three characters: "D" and "3" become "D  " and "3
    // ". For SPR with 67 or 57 the core's name follows the padding, which explains the two blanks
    // before the bracket.
    EXPECT_EQ(CalculeDesignation(QStringLiteral("SC"), QStringLiteral("12")), QStringLiteral("SC 12 "));
    EXPECT_EQ(CalculeDesignation(QStringLiteral("D"), QStringLiteral("3")), QStringLiteral("D  3  "));
    EXPECT_EQ(CalculeDesignation(QStringLiteral("SPR"), QStringLiteral("67")),
              QStringLiteral("SPR67  (Inlay Core à Clavette)"));
    EXPECT_EQ(CalculeDesignation(QStringLiteral("SPR"), QStringLiteral("57")), QStringLiteral("SPR57  (Inlay Core)"));
    EXPECT_EQ(CalculeDesignation(QStringLiteral("SPR"), QStringLiteral("50")), QStringLiteral("SPR50 "));
}

TEST(KeyLetterTotals, KeepOneCoefficientAsStoredAndSumWholeNumbers) {
    claims::TableLettresCles t{};
    VideTotauxLettresCles(t);
    // Coefficients of the same letter add up even when another letter comes between them: SC gets
    // 12 + 5 = 17. In the summary each letter is preceded by a blank.
    AjouteTotalLettreCle(t, QStringLiteral("SC"), Variant(QStringLiteral("12")));
    AjouteTotalLettreCle(t, QStringLiteral("D"), Variant(QStringLiteral("3")));
    AjouteTotalLettreCle(t, QStringLiteral("SC"), Variant(QStringLiteral("5")));
    AjouteTotalLettreCle(t, QStringLiteral("D"), Variant(QStringLiteral("x")));  // no number: adds nothing
    EXPECT_EQ(CalculeResumeLettresCles(t), QStringLiteral(" SC17 D3"));

    VideTotauxLettresCles(t);
    // With a single coefficient the stored text comes back untouched, comma included; rounding to
    // whole numbers starts with the second one.
    AjouteTotalLettreCle(t, QStringLiteral("C"), Variant(QStringLiteral("1,5")));
    EXPECT_EQ(CalculeResumeLettresCles(t), QStringLiteral(" C1,5"));
    AjouteTotalLettreCle(t, QStringLiteral("C"), Variant(QStringLiteral("2,5")));
    EXPECT_EQ(CalculeResumeLettresCles(t), QStringLiteral(" C4"));  // 2 + 2, halves to even
    // The optional flag also has to leave the table empty, and an empty table gives an empty
    // summary without the leading blank.
    VideTotauxLettresCles(t, true);
    EXPECT_EQ(CalculeResumeLettresCles(t), QString());
}

}  // namespace
