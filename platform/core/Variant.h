#pragma once
// The value a field, a text box or a routine argument may hold: empty, Null, a yes/no, a whole
// number, a double, a currency amount or a text. Dates and times are held as texts.
#include "platform/core/Currency.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace platform {

struct Empty {
    bool operator==(const Empty&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};

class Variant {
public:
    enum class Kind { Empty, Null, Bool, Long, Double, Currency, Text };

    Variant() = default;  // Empty
    Variant(Null) : v_(Null{}) {}
    Variant(bool b) : v_(b) {}
    Variant(int i) : v_(static_cast<std::int64_t>(i)) {}
    Variant(long i) : v_(static_cast<std::int64_t>(i)) {}
    Variant(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Variant(double d) : v_(d) {}
    Variant(Currency c) : v_(c) {}
    Variant(const QString& s) : v_(s) {}
    Variant(const char* s) : v_(QString::fromUtf8(s)) {}

    static Variant null() { return Variant(Null{}); }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isText() const { return kind() == Kind::Text; }
    bool isNumber() const;  // Bool, Long, Double or Currency

    // Conversions as the original language made them; the "try" forms say when they cannot.
    // A text converts when it reads as a number (comma or point as decimal separator, spaces around).
    std::optional<double> tryDouble() const;
    std::optional<std::int64_t> tryLong() const;  // rounded half to even, as CLng
    // Nothing for a value past the currency's range (1e15, 9,3e14) or no finite number (NaN, inf).
    std::optional<Currency> tryCurrency() const;
    double toDouble() const { return tryDouble().value_or(0.0); }
    std::int64_t toLong() const { return tryLong().value_or(0); }
    bool toBool() const;  // non-zero number, "True"/"Vrai" or a non-zero numeric text
    // Text as CStr gives it under the French settings: decimal comma, "Vrai"/"Faux" for yes/no
    // (True/False with englishBool), the empty text for Empty and Null.
    QString toText(bool englishBool = false) const;

    // Direct access.
    const QString* text() const { return std::get_if<QString>(&v_); }
    bool operator==(const Variant& o) const { return v_ == o.v_; }

private:
    std::variant<Empty, Null, bool, std::int64_t, double, Currency, QString> v_;
};

// Reads a text as a number the way the regional settings of the practice read it: optional
// blanks, sign, digits, one decimal separator ("," or "."), optional exponent. Nothing else.
std::optional<double> parseNumber(const QString& text);

}  // namespace platform
