// An amount never wraps: a value the currency's range cannot hold is no amount to the readers, and the
// arithmetic that would leave the range raises 6, "Dépassement de capacité", as a database failure is
// raised, so that every handler tells it before anything is written.
#include "platform/core/Currency.h"
#include "platform/core/DbError.h"
#include "platform/core/Variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

using platform::Currency;
using platform::Variant;
using platform::db::DbError;

namespace {

// The largest raw amount, in ten-thousandths: 9 223 372 036 854 775 807 stands for 922 337 203 685
// 477,5807.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// One further from zero than kMax, which is why the bottom of the range has no opposite.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Turns an amount into its exact ten-thousandths, so that comparisons involve no rounding; no
// amount stays no amount rather than becoming 0.
std::optional<std::int64_t> raw(const std::optional<Currency>& c) {
    return c ? std::optional<std::int64_t>(c->raw()) : std::nullopt;
}

}  // namespace

TEST(Currency, AValuePastTheRangeIsNoAmountToTheReaders) {
    const struct {
        const char* why;
        Variant value;
        std::optional<std::int64_t> raw;
    } cases[] = {
        {"a thousand billion", Variant("1e15"), std::nullopt},
        {"just past 922 337 203 685 477", Variant("9,3e14"), std::nullopt},
        {"far past", Variant("1e300"), std::nullopt},
        {"below", Variant("-1e15"), std::nullopt},
        {"the same as a double", Variant(1e15), std::nullopt},
        {"not a number", Variant(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {"infinite", Variant(kInf), std::nullopt},
        {"infinite below", Variant(-kInf), std::nullopt},
        // The doubles there are an eighth apart, and their ten-thousandfold 1 024 apart.
        {"the last double below the top", Variant("922337203685477,5"), 9'223'372'036'854'774'784},
        {"the next double is past the top", Variant("922337203685477,6"), std::nullopt},
        {"the last double above the bottom", Variant("-922337203685477,5"), -9'223'372'036'854'774'784},
        {"the next double is past the bottom", Variant("-922337203685477,6"), std::nullopt},
        {"the most units", Variant(922'337'203'685'477LL), 9'223'372'036'854'770'000},
        {"one unit more", Variant(922'337'203'685'478LL), std::nullopt},
        {"the fewest units", Variant(-922'337'203'685'477LL), -9'223'372'036'854'770'000},
        {"one unit fewer", Variant(-922'337'203'685'478LL), std::nullopt},
        {"a whole number past any amount", Variant(kMax), std::nullopt},
        {"an ordinary amount", Variant("12,5"), 125'000},
    };
    // Texts go through a double. 922337203685477,6 is read as the nearest eighth, ,625, whose
    // ten-thousandfold rounds to 2^63, one more than kMax; with ,5 it rounds down to 2^63 - 1 024,
    // which fits. Whole numbers are exact: 922 337 203 685 478 units would need 9 223 372 036 854
    // 780 000, which is 4 193 too many.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(raw(c.value.tryCurrency()), c.raw);
    }
    // A cent is 100 raw, so this lands 7 below kMax.
    EXPECT_EQ(raw(Currency::tryFromCents(92'233'720'368'547'758LL)), 9'223'372'036'854'775'800);
    // One cent more would be 9 223 372 036 854 775 900, 93 past kMax.
    EXPECT_EQ(raw(Currency::tryFromCents(92'233'720'368'547'759LL)), std::nullopt);
}

TEST(Currency, WhatWouldLeaveTheRangeRaisesTheOverflowAndNeverWraps) {
    const Currency top = Currency::fromRaw(kMax), bottom = Currency::fromRaw(kMin), cent = Currency::fromRaw(100);
    // Each computation is held as a function so that it raises inside the loop's try, under its
    // own trace, and not while the table is being built. The wide product is worked out in 128
    // bits, so the multiplication itself cannot overflow and only the return to 64 bits is
    // refused.
    const struct {
        const char* why;
        std::function<Currency()> compute;
    } cases[] = {
        {"a sum past the top", [&] { return top + cent; }},
        {"a sum added in place", [&] { Currency c = top; return c += cent; }},
        {"a difference past the bottom", [&] { return bottom - cent; }},
        {"a difference taken in place", [&] { Currency c = bottom; return c -= cent; }},
        {"the opposite of the bottom", [&] { return -bottom; }},
        {"units past the range", [] { return Currency::fromUnits(922'337'203'685'478LL); }},
        {"a double past the range", [] { return Currency::fromDouble(1e15); }},
        {"a double that is no number", [] { return Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()); }},
        {"a product worked out wide", [] { return Currency::fromWideRaw(__int128(kMax) * 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            const Currency r = c.compute();
            // Reached only when nothing was raised; the amount shown tells a wrapped result from a
            // clamped one.
            ADD_FAILURE() << "gave " << r.toPlainText().toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), DbError::NumberOverflow);
            EXPECT_EQ(e.description(),
                      QStringLiteral("Dépassement de capacité (un montant ne peut dépasser 922 337 203 685 477,58 €)."));
        }
    }
    // Up to the bounds, every operation gives its exact result.
    EXPECT_EQ((top - cent + cent).raw(), kMax);
    // The step inward comes first: starting with the subtraction would raise before the sum could
    // come back into range.
    EXPECT_EQ((bottom + cent - cent).raw(), kMin);
    // The opposite of the top is kMin + 1, so it fits, unlike the opposite of the bottom.
    EXPECT_EQ((-top).raw(), -kMax);
    // The bounds themselves are accepted: kMin is an amount.
    EXPECT_EQ(Currency::fromWideRaw(__int128(kMin)).raw(), kMin);
}
