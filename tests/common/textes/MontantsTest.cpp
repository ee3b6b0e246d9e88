/*
 * Checks the path of an amount from typed text to stored value to shown text: the strict parser,
 * the conversion between euros and francs, and the formatters. A Currency counts ten-thousandths,
 * so the tables that must be exact give raw integers, 10,000 for 1 euro. Two rounding rules live
 * side by side: the conversions and ArrondiDemiPair send a half to the even neighbour, while
 * FormateMontant sends it away from zero. Reading has two rules as well: LitMontantSaisi refuses a
 * doubtful text, where TexteVersDouble takes what it can.
 */
#include "common/textes/Montants.h"
#include "platform/core/DbError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

using common::ArrondiDemiPair;

using platform::Currency;

namespace {
// Goes through a double, which is enough for the formatting cases; the exact conversion tests use
// fromRaw instead.
Currency euros(double d) { return Currency::fromDouble(d); }
}  // namespace

TEST(Montants, ATypedAmountShowsInTheOtherCurrencyToTheCent) {
    // What the converter does with a box: the one amount parser, the exact conversion, the plain text.
    struct Case {
        const char* typed;
        bool toFrancs;
        const char* shown;
    };
    // The shown text drops trailing zeros: 10 euros are 65.5957 francs, rounded to 65.60 and
    // written 65,6. Comma and point are both read as the decimal mark.
    const Case cases[] = {
        {"10", true, "65,6"},        {"1", true, "6,56"},         {"12,50", true, "81,99"},
        {"12.5", true, "81,99"},     {"-1", true, "-6,56"},       {"2", true, "13,12"},
        {"500", true, "3279,78"},    // 3279.785: the half goes to the even neighbour
        {"1500", true, "9839,36"},   // 9839.355
        {"100", false, "15,24"},     {"6,56", false, "1"},        {"15,24", true, "99,97"},
        {"0", true, "0"},            {"99999,99", true, "655956,93"}, {"99999,99", false, "15244,9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto amount = common::LitMontantSaisi(QString::fromUtf8(c.typed));
        // Must stop here on a refusal, since the next line dereferences the amount.
        ASSERT_TRUE(amount);
        EXPECT_EQ(common::TexteMontant(c.toFrancs ? common::FrancsDe(*amount) : common::EurosDe(*amount)),
                  QString::fromUtf8(c.shown));
    }
}

// The francs boxes (the act windows, the care sheets' totals) show two decimals, however many the francs
// need.
TEST(Montants, TheFrancsBoxesShowTwoDecimals) {
    // Unlike TexteMontant, the zeros stay: 28.92 euros are 189.7027... francs, written 189,70 and
    // not 189,7.
    const std::pair<const char*, const char*> cases[] = {
        {"28,92", "189,70"}, {"10", "65,60"}, {"0", "0,00"}, {"-1", "-6,56"}, {"99999,99", "655956,93"}};
    for (const auto& [euros, francs] : cases)
        EXPECT_EQ(common::TexteFrancs(*common::LitMontantSaisi(QString::fromUtf8(euros))), QString::fromUtf8(francs))
            << euros;
}

TEST(Montants, FrancsAndEurosOfACurrencyAmountAreExactToTheCent) {
    // Amounts in ten-thousandths, so that no case goes through a double.
    struct Case {
        std::int64_t euros;
        std::optional<std::int64_t> francs;  // none: 6, "Dépassement de capacité"
        const char* why;
    };
    // Results are whole cents, so the francs are multiples of 100. For 8 ten-thousandths, 8 x
    // 6.55957 is 52.48 ten-thousandths, just past half a cent (50), hence 100; for 1 it is 6.56,
    // hence 0.
    const Case cases[] = {
        {0, 0, "nothing"},
        {1, 0, "a ten-thousandth of a euro is no cent of franc"},
        {8, 100, "0.0008 EUR is 0.0052 F: one cent"},
        {10'000, 65'600, "1 EUR: 6.55957"},
        {953'500, 6'254'500, "95.35 EUR: 625.4549995, just below the half"},
        {5'000'000, 32'797'800, "500 EUR: 3279.785, a true half, to the even cent"},
        {15'000'000, 98'393'600, "1500 EUR: 9839.355, a true half, to the even cent"},
        {-953'500, -6'254'500, "a negative amount: the opposite of its opposite"},
        {-5'000'000, -32'797'800, "a negative half also goes to the even cent"},
        {999'999'900, 6'559'569'300, "99 999,99 EUR, the largest a box takes: 655 956,93 F"},
        {-152'449'000, -999'999'900, "-15 244,90 EUR, the smallest a box takes: -99 999,99 F"},
        {10'000'000'000'000, 65'595'700'000'000, "a billion euros"},
        {1'400'000'000'000'000'000, 9'183'398'000'000'000'000, "140 000 billion euros: still exact"},
        {std::numeric_limits<std::int64_t>::max(), std::nullopt, "beyond: no amount holds the francs"},
        {std::numeric_limits<std::int64_t>::min(), std::nullopt, "below: the same"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.francs) {
            EXPECT_EQ(common::FrancsDe(Currency::fromRaw(c.euros)).raw(), *c.francs);
            continue;
        }
        // A conversion that does not fit must throw, not wrap round or stop at the limit. Reaching
        // the line after the call is therefore a failure.
        try {
            common::FrancsDe(Currency::fromRaw(c.euros));
            ADD_FAILURE() << "francs given past the range";
        } catch (const platform::db::DbError& e) {
            EXPECT_EQ(e.number(), platform::db::DbError::NumberOverflow);
        }
    }
    struct CaseEuros {
        std::int64_t francs, euros;
        const char* why;
    };
    // No overflow case is needed in this direction: dividing by 6.55957 makes the amount smaller,
    // so even the largest francs have an answer.
    const CaseEuros versEuros[] = {
        {0, 0, "nothing"},
        {65'595'700, 10'000'000, "6 559,57 F: 1000 EUR"},
        {13'607'500, 2'074'500, "1360.75 F: 207.44500..., just above the half"},
        {1'000'000, 152'400, "100 F: 15.2449"},
        {-1'000'000, -152'400, "-100 F"},
        {6'559'569'300, 999'999'900, "655 956,93 F: 99 999,99 EUR"},
        {std::numeric_limits<std::int64_t>::max(), 1'406'094'002'633'522'600, "the largest amount of francs"},
    };
    for (const auto& c : versEuros) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(common::EurosDe(Currency::fromRaw(c.francs)).raw(), c.euros);
    }
    // Euros to francs and back give the euros again, to the cent, whatever the sign.
    for (std::int64_t centimes = -1'524'490; centimes <= 9'999'999; centimes += 997) {
        const Currency e = Currency::fromRaw(centimes * 100);
        // The round trip holds because a cent of franc is finer than a cent of euro: rounding the
        // francs shifts them by half a cent at most, about 0.08 cent of euro, too little to reach
        // another euro cent.
        ASSERT_EQ(common::EurosDe(common::FrancsDe(e)), e) << centimes;
    }
    // The line tables' form.
    EXPECT_EQ(common::FrancsStockes(Currency::fromRaw(999'999'900)), QStringLiteral("655956,93"));
    EXPECT_EQ(common::FrancsStockes(Currency::fromRaw(-152'449'000)), QStringLiteral("-99999,99"));
    EXPECT_EQ(common::TexteMontant(Currency::fromRaw(12'345'000)), QStringLiteral("1234,5"));
    EXPECT_EQ(common::TexteMontant(Currency::fromRaw(-30'000)), QStringLiteral("-3"));
}

TEST(Montants, HalvesGoToTheEvenNeighbour) {
    EXPECT_DOUBLE_EQ(ArrondiDemiPair(0.125, 2), 0.12);
    // No double is exactly 0.135, yet it is treated as a true half, as its decimal writing says,
    // and goes to the even 0.14.
    EXPECT_DOUBLE_EQ(ArrondiDemiPair(0.135, 2), 0.14);
    EXPECT_DOUBLE_EQ(ArrondiDemiPair(-0.125, 2), -0.12);
    EXPECT_DOUBLE_EQ(ArrondiDemiPair(2.5, 0), 2.0);
    EXPECT_DOUBLE_EQ(ArrondiDemiPair(3.5, 0), 4.0);
    EXPECT_DOUBLE_EQ(ArrondiDemiPair(1.006, 2), 1.01);
}

TEST(Montants, TexteVersDoubleReadsTypedAmounts) {
    struct Case {
        QString text;
        double value;
    };
    // Whitespace is skipped even between digits (7 5 gives 75), and reading stops at the first
    // character that cannot continue the number (1,5,5 gives 1.5). An exponent may be written with
    // e or D, and one without digits is ignored. A text without a number gives 0, so the caller
    // cannot tell it from a typed zero.
    const Case cases[] = {
        {"12,50", 12.5},     {"1,5,5", 1.5}, {"abc", 0},  {"", 0},        {"7 5", 75},   {"12.5", 12.5},
        {" -3,25 €", -3.25}, {"\t1\n2", 12}, {",5", 0.5}, {"-", 0},       {"12abc", 12}, {"1e3", 1000},
        {"1e", 1},           {"2D2", 200},   {"+4", 4},   {"1.2.3", 1.2},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(common::TexteVersDouble(c.text), c.value) << c.text.toStdString();
}

TEST(Montants, FormateMontantWritesFixedWidths) {
    struct Case {
        Currency amount;
        int width;
        int decimals;
        QString text;
    };
    // The text is set to the right and is exactly as wide as asked. When it is too long the left
    // end is lost: 1000000,00 has 10 characters, so a width of 9 leaves 000000,00. An amount that
    // rounds to zero loses its minus sign, and a width of 0 gives an empty text.
    const Case cases[] = {
        {euros(2056.5), 9, 2, "  2056,50"}, {euros(1000000), 9, 2, "000000,00"}, {euros(5), 4, 0, "   5"},
        {euros(-12.5), 8, 2, "  -12,50"},   {euros(0.125), 5, 2, " 0,13"},       {euros(-0.125), 5, 2, "-0,13"},
        {euros(2.5), 3, 0, "  3"},          {euros(0.004), 4, 2, "0,00"},        {euros(-0.004), 5, 2, " 0,00"},
        {euros(12.3456), 8, 4, " 12,3456"}, {euros(1.5), 8, 6, "1,500000"},      {euros(3), 0, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::FormateMontant(c.amount, c.width, c.decimals), c.text)
            << c.amount.toPlainText().toStdString();
    // A negative width is the caller's mistake and throws, unlike a width that is merely too
    // small.
    EXPECT_THROW(common::FormateMontant(euros(1), -1, 2), std::invalid_argument);
}

TEST(Montants, FormateCentimesGivesHundredths) {
    struct Case {
        int n;
        QString text;
    };
    // Meant for 0 to 99, where a single digit gets its leading zero: 5 is 0,05. Outside that range
    // the result is no longer the number given: a negative one shows 0,00 and 123 keeps its first
    // two digits.
    const Case cases[] = {{5, "0,05"},   {45, "0,45"}, {0, "0,00"},  {99, "0,99"},
                          {123, "0,12"}, {-5, "0,00"}, {-45, "0,00"}};
    for (const auto& c : cases) EXPECT_EQ(common::FormateCentimes(c.n), c.text) << c.n;
}

// The bounds are checked to the cent on both sides: 99999,99 passes and 100000 does not, -15244,90
// passes and -15244,91 does not. A third decimal is refused, not rounded, and so is any text with
// something left over, such as 12a.
TEST(LitMontantSaisi, OneAmountWithinTheStoredFormsOrNothing) {
    const struct {
        const char* texte;
        std::optional<long long> centimes;
    } cas[] = {{"28,92", 2892},          {"28.92", 2892},         {" 1 234,5 ", 123450},  {"12,", 1200},
               {",5", 50},               {"-12,50", -1250},       {"99999,99", 9999999},  {"-15244,90", -1524490},
               {"", std::nullopt},       {"-", std::nullopt},     {"abc", std::nullopt},  {"12a", std::nullopt},
               {"1e308", std::nullopt},  {"12,34,56", std::nullopt}, {"31/02/2026", std::nullopt},
               {"28,9235,00", std::nullopt}, {"28,925", std::nullopt}, {"100000", std::nullopt},
               {"-15244,91", std::nullopt}, {"99999999999999999999", std::nullopt}};
    for (const auto& c : cas) {
        const auto m = common::LitMontantSaisi(QString::fromUtf8(c.texte));
        // Comparing optionals keeps a refusal apart from an amount of 0. Dividing the raw value by
        // 100 loses nothing, as an accepted text has two decimals at most.
        EXPECT_EQ(m ? std::optional<long long>(m->raw() / 100) : std::nullopt, c.centimes) << c.texte;
    }
}
