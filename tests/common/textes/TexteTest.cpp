/*
 * Checks the text helpers by comparing their results with fixed expected texts. Most are called as
 * plain functions on literals, while DecoupeTexte and LimiteLongueurChamp also work through the
 * shared EtatDuCommun: a test writes the input field there, makes the call, then reads the result
 * from the same object. That state outlives a test, so each one must set the fields it depends on
 * before calling.
 */
#include "common/textes/Texte.h"
#include "tests/support/TestServices.h"
#include "common/programme/EtatCommun.h"

#include <gtest/gtest.h>

#include <stdexcept>

using common::AjusteLongueur;
using common::CompleteZerosGauche;
using common::ConvertitAccentsOem;
using common::DecodeStylePolice;
using common::DecoupeTexte;
using common::EtatDuCommun;
using common::InsereTexte;
using common::LimiteLongueurChamp;
using common::RetireTexte;

using platform::Variant;

// Positions count from 1. Inserting at length + 1 appends, so 4 is the last valid place in "abc"
// and 5 is refused below.
TEST(Texte, WidthsInsertionsAndRemovals) {
    EXPECT_EQ(AjusteLongueur("ab", 5), "ab   ");
    EXPECT_EQ(AjusteLongueur("abcdefg", 5), "abcde");
    EXPECT_EQ(AjusteLongueur("abc", 0), "");
    EXPECT_EQ(CompleteZerosGauche("7", 2), "07");
    EXPECT_EQ(CompleteZerosGauche("2004", 4), "2004");
    EXPECT_EQ(CompleteZerosGauche("", 2), "00");
    EXPECT_EQ(InsereTexte("abc", 1, "X"), "Xabc");
    EXPECT_EQ(InsereTexte("abc", 2, "XY"), "aXYbc");
    EXPECT_EQ(InsereTexte("abc", 4, "X"), "abcX");
    EXPECT_EQ(RetireTexte("abcdef", 3, 0), "abcdef");
    EXPECT_EQ(RetireTexte("abcdef", 1, 6), "");
    EXPECT_EQ(RetireTexte("abcdef", 2, 3), "aef");
    // A start one past the end is accepted because nothing is removed there.
    EXPECT_EQ(RetireTexte("abc", 4, 0), "abc");

    // Positions and widths outside the text are refused.
    EXPECT_THROW(CompleteZerosGauche("123", 2), std::invalid_argument);
    EXPECT_THROW(AjusteLongueur("abc", -1), std::invalid_argument);
    EXPECT_THROW(InsereTexte("abc", 0, "X"), std::invalid_argument);
    EXPECT_THROW(InsereTexte("abc", 5, "X"), std::invalid_argument);
    EXPECT_THROW(RetireTexte("abc", 0, 1), std::invalid_argument);
    // Only two characters remain from position 2, so a count of 3 is refused rather than
    // shortened.
    EXPECT_THROW(RetireTexte("abc", 2, 3), std::invalid_argument);
    EXPECT_THROW(RetireTexte("abc", 1, -1), std::invalid_argument);
    EXPECT_THROW(DecodeStylePolice("110", 0), std::invalid_argument);
}

TEST(Texte, PhoneNumbersInPairs) {
    struct Case {
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {"0123456789", "01.23.45.67.89"},
        {"01.23.45.67.89", "01.23.45.67.89"},
        {"01 23 45 67 89", "01.23.45.67.89"},
        {"012345678", "01.23.45.67"},
        {"abc", "..."},
        {"", "..."},
        {"0123", "01.23.."},
        {"01-23-45-67-89-99", "01.23.45.67.89"},  // beyond 14 characters nothing is read
        {"+33 1 23 45 67 89", "33.12.34.56"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::FormateTelephone(c.typed), c.shown) << c.typed.toStdString();
}

TEST(Texte, LetterheadStyleCodes) {
    EXPECT_EQ(DecodeStylePolice("110", 1), Variant(true));
    EXPECT_EQ(DecodeStylePolice("110", 2), Variant(true));
    EXPECT_EQ(DecodeStylePolice("110", 3), Variant(6.75));
    EXPECT_EQ(DecodeStylePolice("002", 1), Variant(false));
    EXPECT_EQ(DecodeStylePolice("002", 2), Variant(false));
    EXPECT_EQ(DecodeStylePolice("002", 3), Variant(8.25));
    // The third character selects a number: 0 gives 6.75, 1 gives 6.0 and 2 gives 8.25. The first
    // two characters give booleans.
    EXPECT_EQ(DecodeStylePolice("001", 3), Variant(6.0));
    // A code too short for the position reads as if it held 0 there.
    EXPECT_EQ(DecodeStylePolice("1", 3), Variant(6.75));
    EXPECT_EQ(DecodeStylePolice("", 1), Variant(false));
}

TEST(Texte, DosAccentsBecomeLetters) {
    QByteArray field("Ch");
    field += char(130);  // é
    field += "ri";
    field += char(138);  // è
    field += char(133);  // not a French letter of the table: kept
    field += char(144);
    const QByteArray padded = field + QByteArray(30 - field.size(), ' ');
    // The blanks that fill the field to 30 are gone, and a code without a conversion stays as the
    // character of the same number.
    EXPECT_EQ(ConvertitAccentsOem(padded), QString::fromUtf8("Chériè") + QChar(133) + QChar(144));
    EXPECT_EQ(ConvertitAccentsOem(QByteArray("   ")), "");
    EXPECT_EQ(ConvertitAccentsOem(QByteArray("  ") + char(128) + "A  "), QString::fromUtf8("ÇA"));
    QByteArray all;
    for (int c : {128, 129, 130, 131, 135, 136, 137, 138, 139, 140, 147, 150, 151}) all += char(c);
    EXPECT_EQ(ConvertitAccentsOem(all), QString::fromUtf8("Çüéâçêëèïîôûù"));
}

TEST(Texte, DecoupeTexteSplitsSentences) {
    // A sentence runs up to its full stop, then is trimmed and put in capitals. The words after
    // the last stop are dropped, hence three pieces and not four.
    EtatDuCommun.TexteADecouper = "Allergie a la penicilline. Asthme.\r\nDiabete. sans point final";
    DecoupeTexte();
    ASSERT_EQ(EtatDuCommun.NbMorceaux, 3);
    // Pieces are numbered from 1; slot 0 stays empty.
    EXPECT_EQ(EtatDuCommun.MorceauxTexte[0], "");
    EXPECT_EQ(EtatDuCommun.MorceauxTexte[1], "ALLERGIE A LA PENICILLINE.");
    EXPECT_EQ(EtatDuCommun.MorceauxTexte[2], "ASTHME.");
    EXPECT_EQ(EtatDuCommun.MorceauxTexte[3], "DIABETE.");
    EXPECT_GE(EtatDuCommun.MorceauxTexte.size(), 11);

    EtatDuCommun.TexteADecouper = "Un.\nDeux.";  // line feed alone, as the text boxes give it
    DecoupeTexte();
    ASSERT_EQ(EtatDuCommun.NbMorceaux, 2);
    EXPECT_EQ(EtatDuCommun.MorceauxTexte[2], "DEUX.");

    EtatDuCommun.TexteADecouper = "aucune phrase";
    DecoupeTexte();
    // The count falls back to 0, so pieces of the previous call are not counted again.
    EXPECT_EQ(EtatDuCommun.NbMorceaux, 0);

    // More than ten sentences: none is lost.
    EtatDuCommun.TexteADecouper = QString("a.").repeated(12);
    DecoupeTexte();
    // Stops the test before slot 12 is read if the array did not grow past its usual 11 slots.
    ASSERT_EQ(EtatDuCommun.NbMorceaux, 12);
    EXPECT_EQ(EtatDuCommun.MorceauxTexte[12], "A.");
}

TEST(Texte, LimiteLongueurChampRestoresAndMovesOn) {
    testsupport::TestServices services;
    EtatDuCommun.TexteChampPrecedent = "12";
    QString t = "123";
    // Three characters exceed the limit of 2: the previous text is put back into t itself and a
    // tab moves to the next field.
    EXPECT_EQ(LimiteLongueurChamp(t, 2), "12");
    EXPECT_EQ(t, "12");
    EXPECT_EQ(services.sentKeys(), QStringList{"{TAB}"});
    EXPECT_EQ(EtatDuCommun.TexteChampPrecedent, "12");

    t = "12  ";
    EXPECT_EQ(LimiteLongueurChamp(t, 2), "12  ");  // surrounding spaces do not count
    EXPECT_EQ(EtatDuCommun.TexteChampPrecedent, "12  ");
    EXPECT_EQ(services.sentKeys().size(), 1);

    // A field without a focus handler: the first text becomes the reference.
    EtatDuCommun.TexteChampPrecedent.clear();
    t = "abcdef";
    // With no earlier text to put back, the overlong text is kept, but the tab is still sent.
    EXPECT_EQ(LimiteLongueurChamp(t, 3), "abcdef");
    EXPECT_EQ(services.sentKeys().size(), 2);
    EtatDuCommun.TexteChampPrecedent.clear();
}
