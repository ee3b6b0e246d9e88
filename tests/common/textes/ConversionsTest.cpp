// Euros and francs against an exact reference: every cent amount from 0 to 10,000 in both
// directions, as an amount and as a typed text.
#include "common/textes/Montants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

using common::EurosDe;
using common::FrancsDe;

using platform::Currency;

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

Currency cents(std::int64_t n) { return Currency::fromRaw(n * 100); }

// The amount typed as the converter's boxes read it.
Currency typedAmount(const QString& text) {
    const auto m = common::LitMontantSaisi(text);
    EXPECT_TRUE(m) << text.toStdString();
    return m.value_or(Currency());
}

}  // namespace

TEST(Conversions, TheTwoAmountsThatCameOutOneCentWrong) {
    EXPECT_EQ(FrancsDe(cents(9535)), cents(62545));  // 625.4549995, no half
    EXPECT_EQ(FrancsDe(typedAmount(QStringLiteral("95,35"))), cents(62545));
    EXPECT_EQ(EurosDe(typedAmount(QStringLiteral("1360,75"))), cents(20745));  // 207.44500..., no half
    EXPECT_EQ(EurosDe(cents(136075)), cents(20745));
    EXPECT_EQ(FrancsDe(cents(-9535)), cents(-62545));
    EXPECT_EQ(FrancsDe(cents(50000)), cents(327978));  // a true half: to even
}

TEST(Conversions, EveryCentUpToTenThousandMatchesTheExactReference) {
    int wrongFrancs = 0, wrongEuros = 0;
    for (std::int64_t c = 0; c <= 1'000'000; ++c) {
        const Currency francs = cents(francsReference(c)), euros = cents(eurosReference(c));
        if (FrancsDe(cents(c)) != francs && ++wrongFrancs <= 5)
            ADD_FAILURE() << "FrancsDe(" << c << " cents) gives " << FrancsDe(cents(c)).raw() / 100 << ", not "
                          << francs.raw() / 100;
        if (EurosDe(cents(c)) != euros && ++wrongEuros <= 5)
            ADD_FAILURE() << "EurosDe(" << c << " cents) gives " << EurosDe(cents(c)).raw() / 100 << ", not "
                          << euros.raw() / 100;
        if (c % 97 == 0) {  // typed texts, through the decimal comma
            EXPECT_EQ(FrancsDe(typedAmount(typed(c))), francs) << typed(c).toStdString();
            EXPECT_EQ(EurosDe(typedAmount(typed(c))), euros) << typed(c).toStdString();
        }
    }
    EXPECT_EQ(wrongFrancs, 0);
    EXPECT_EQ(wrongEuros, 0);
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
