// Euros and francs against an exact reference: every cent amount from 0 to 10,000 in both
// directions, as a number and as a typed text.
#include "common/textes/Montants.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

using common::EurosVersFrancs;
using common::FrancsVersEuros;

using platform::Variant;

namespace {

// numerator / denominator (both positive) to the nearest whole number, a tie to the even one.
std::int64_t nearestEven(std::int64_t numerator, std::int64_t denominator) {
    const std::lldiv_t d = std::lldiv(numerator, denominator);
    const std::int64_t twice = 2 * d.rem;
    if (twice > denominator) return d.quot + 1;
    if (twice < denominator) return d.quot;
    return d.quot % 2 == 0 ? d.quot : d.quot + 1;
}

// Francs in cents for an amount of euros in cents: cents x 6.55957 exactly is cents x 655957 / 10^5.
std::int64_t francsReference(std::int64_t euroCents) { return nearestEven(euroCents * 655957, 100000); }
// Euros in cents for francs in cents: cents / 6.55957 exactly is cents x 10^5 / 655957.
std::int64_t eurosReference(std::int64_t francCents) { return nearestEven(francCents * 100000, 655957); }

QString typed(std::int64_t cents) {
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

TEST(Conversions, TheTwoAmountsThatCameOutOneCentWrong) {
    testsupport::TestServices services;
    EXPECT_EQ(EurosVersFrancs(Variant(95.35)), Variant(625.45));  // 625.4549995, no half
    EXPECT_EQ(EurosVersFrancs(Variant("95,35")), Variant(625.45));
    EXPECT_EQ(FrancsVersEuros(Variant("1360,75")), Variant(207.45));  // 207.44500..., no half
    EXPECT_EQ(FrancsVersEuros(Variant(1360.75)), Variant(207.45));
    EXPECT_EQ(EurosVersFrancs(Variant(-95.35)), Variant(-625.45));
    EXPECT_EQ(EurosVersFrancs(Variant(500)), Variant(3279.78));  // a true half: to even
    EXPECT_EQ(EurosVersFrancs(Variant(platform::Currency::fromRaw(953500))), Variant(625.45));
}

TEST(Conversions, EveryCentUpToTenThousandMatchesTheExactReference) {
    testsupport::TestServices services;
    int wrongFrancs = 0, wrongEuros = 0;
    for (std::int64_t c = 0; c <= 1'000'000; ++c) {
        const double amount = static_cast<double>(c) / 100.0;
        const double francs = static_cast<double>(francsReference(c)) / 100.0;
        const double euros = static_cast<double>(eurosReference(c)) / 100.0;
        if (EurosVersFrancs(Variant(amount)) != Variant(francs) && ++wrongFrancs <= 5)
            ADD_FAILURE() << "EurosVersFrancs(" << amount << ") gives " << EurosVersFrancs(Variant(amount)).toDouble()
                          << ", not " << francs;
        if (FrancsVersEuros(Variant(amount)) != Variant(euros) && ++wrongEuros <= 5)
            ADD_FAILURE() << "FrancsVersEuros(" << amount << ") gives " << FrancsVersEuros(Variant(amount)).toDouble()
                          << ", not " << euros;
        if (c % 97 == 0) {  // typed texts, through the decimal comma
            EXPECT_EQ(EurosVersFrancs(Variant(typed(c))), Variant(francs)) << typed(c).toStdString();
            EXPECT_EQ(FrancsVersEuros(Variant(typed(c))), Variant(euros)) << typed(c).toStdString();
        }
    }
    EXPECT_EQ(wrongFrancs, 0);
    EXPECT_EQ(wrongEuros, 0);
    EXPECT_TRUE(services.shownBoxes().empty());
}

TEST(Conversions, RoundingTakesTheShortestDecimalWriting) {
    struct Case {
        double value;
        int decimals;
        double rounded;
    };
    const Case cases[] = {
        {625.4549995, 2, 625.45},
        {207.44500001, 2, 207.45},
        {3279.785, 2, 3279.78},
        {9839.355, 2, 9839.36},
        {0.125, 2, 0.12},
        {-0.125, 2, -0.12},
        {0.004999, 2, 0.0},
        {12.5, 0, 12.0},
        {13.5, 0, 14.0},
        {1e-9, 2, 0.0},
        {42.0, 2, 42.0},
        {1234.5678, 6, 1234.5678},
        {0.5, 0, 0.0},
        {0.51, 0, 1.0},
    };
    for (const auto& c : cases) EXPECT_EQ(common::ArrondiDemiPair(c.value, c.decimals), c.rounded) << c.value;
}
