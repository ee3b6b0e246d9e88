/*
 * Pins how values convert between text, numbers and amounts: what is read as a number, how halves
 * and small fractions round, and how results are written. The try readers tell a missing value
 * from zero, which the plain ones do not.
 */
#include "platform/core/Variant.h"

#include <gtest/gtest.h>

using platform::Currency;
using platform::Variant;

TEST(Variant, TextsReadAsNumbersWithCommaOrPoint) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Surrounding blanks are ignored, but the whole text must be one number: 12a gives nothing,
    // not 12.
    const Case cases[] = {
        {"12,5", 12.5},        {" 12.5 ", 12.5},        {"-3", -3.0},          {"1e3", 1000.0}, {"", std::nullopt},
        {"abc", std::nullopt}, {"1,5,5", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Variant(c.text).tryDouble(), c.expected) << c.text;
}

// A half goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. An empty Variant reads as
// 0, whereas null has no value at all.
TEST(Variant, LongRoundsHalfToEvenAndNullHasNoValue) {
    EXPECT_EQ(Variant(2.5).toLong(), 2);
    EXPECT_EQ(Variant(3.5).toLong(), 4);
    EXPECT_EQ(Variant("0057").toLong(), 57);
    EXPECT_FALSE(Variant::null().tryLong().has_value());
    EXPECT_EQ(Variant().toLong(), 0);
}

TEST(Variant, TextUsesFrenchDecimalComma) {
    EXPECT_EQ(Variant(12.5).toText(), "12,5");
    EXPECT_EQ(Variant(Currency::fromDouble(-3.25)).toText(), "-3,25");
    EXPECT_EQ(Variant(true).toText(), "Vrai");
    EXPECT_EQ(Variant(true).toText(true), "True");
    EXPECT_EQ(Variant::null().toText(), "");
}

// 1.23456 is 12345.6 ten-thousandths and becomes 12346; -0.00004 is -0.4 of one and becomes 0.
TEST(Currency, RoundsToFourDecimals) {
    EXPECT_EQ(Currency::fromDouble(1.23456).raw(), 12346);
    EXPECT_EQ(Currency::fromDouble(-0.00004).raw(), 0);
    EXPECT_EQ(Currency::fromDouble(12.5).toPlainText(), "12.5");
    EXPECT_EQ(Currency::fromRaw(-1).toPlainText(), "-0.0001");
}
