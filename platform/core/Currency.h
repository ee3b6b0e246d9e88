#pragma once
// Fixed-point amount with four decimals: a signed 64-bit count of ten-thousandths of the unit, from
// -922 337 203 685 477,5808 to 922 337 203 685 477,5807.
//
// An amount never wraps. What the range cannot hold (a count of units or a double past it, a NaN or an
// infinity, a sum, a difference or an opposite past it) raises DbError 6, "Dépassement de capacité"
// (platform/core/DbError.h), which every handler tells as it tells a database failure, before
// anything is written. Readers of a typed or stored value take the try forms, which give nothing
// instead: the value is then told as any amount that is no number.
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths) {
        Currency c;
        c.raw_ = tenThousandths;
        return c;
    }
    // Rounds to four decimals, halves to the even neighbour (as the database engine stores it); nothing
    // for a NaN, an infinity or a value past the range.
    static std::optional<Currency> tryFromDouble(double value);
    // The same, raising 6 where tryFromDouble gives nothing.
    static Currency fromDouble(double value);
    static constexpr std::optional<Currency> tryFromUnits(std::int64_t units) {
        std::int64_t raw = 0;
        if (__builtin_mul_overflow(units, std::int64_t{10000}, &raw)) return std::nullopt;
        return fromRaw(raw);
    }
    static constexpr Currency fromUnits(std::int64_t units) {
        const auto c = tryFromUnits(units);
        if (!c) overflow();
        return *c;
    }
    static constexpr std::optional<Currency> tryFromCents(std::int64_t cents) {
        std::int64_t raw = 0;
        if (__builtin_mul_overflow(cents, std::int64_t{100}, &raw)) return std::nullopt;
        return fromRaw(raw);
    }
    // A result worked out in a wider integer (a product by a coefficient or a rate), raising 6 past the
    // range.
    static constexpr Currency fromWideRaw(__int128 tenThousandths) {
        if (tenThousandths > INT64_MAX || tenThousandths < INT64_MIN) overflow();
        return fromRaw(static_cast<std::int64_t>(tenThousandths));
    }

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / 10000.0; }

    constexpr Currency operator+(Currency o) const {
        std::int64_t r = 0;
        if (__builtin_add_overflow(raw_, o.raw_, &r)) overflow();
        return fromRaw(r);
    }
    constexpr Currency operator-(Currency o) const {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(raw_, o.raw_, &r)) overflow();
        return fromRaw(r);
    }
    constexpr Currency operator-() const { return Currency() - *this; }
    constexpr Currency& operator+=(Currency o) { return *this = *this + o; }
    constexpr Currency& operator-=(Currency o) { return *this = *this - o; }
    constexpr auto operator<=>(const Currency&) const = default;

    // Plain text with a point and the decimals that matter ("12.5", "-3", "0.0001").
    QString toPlainText() const;

    // Raises 6, "Dépassement de capacité", naming the amount's bound.
    [[noreturn]] static void overflow();

private:
    std::int64_t raw_ = 0;
};

}  // namespace platform
