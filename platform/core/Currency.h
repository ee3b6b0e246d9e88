#pragma once
// Fixed-point amount with four decimals: a signed 64-bit count of ten-thousandths of the unit.
#include <QString>
#include <compare>
#include <cstdint>

namespace platform {

class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths) {
        Currency c;
        c.raw_ = tenThousandths;
        return c;
    }
    // Rounds to four decimals, halves to the even neighbour (as the database engine stores it).
    static Currency fromDouble(double value);
    static constexpr Currency fromUnits(std::int64_t units) { return fromRaw(units * 10000); }

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / 10000.0; }

    constexpr Currency operator+(Currency o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Currency operator-(Currency o) const { return fromRaw(raw_ - o.raw_); }
    constexpr Currency operator-() const { return fromRaw(-raw_); }
    Currency& operator+=(Currency o) {
        raw_ += o.raw_;
        return *this;
    }
    Currency& operator-=(Currency o) {
        raw_ -= o.raw_;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

    // Plain text with a point and the decimals that matter ("12.5", "-3", "0.0001").
    QString toPlainText() const;

private:
    std::int64_t raw_ = 0;
};

}  // namespace platform
