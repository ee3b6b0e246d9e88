/*
 * Converts a Variant to a number, an amount, a truth value or text. The numeric conversions pass
 * through tryDouble, except where going through a double would lose digits, and text goes on to
 * parseNumber. A value that cannot be converted gives nothing instead of raising an error.
 */
#include "platform/core/Variant.h"

#include <cmath>

namespace platform {

// Rewrites the text with a decimal point, then converts it: " -12,5 " becomes "-12.5". Comma and
// point both count as the decimal separator, and only one is accepted, so "1.234,5" stops at the
// comma and is refused.
std::optional<double> parseNumber(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    int i = 0;
    const int n = t.size();
    QString norm;
    if (t[i] == '+' || t[i] == '-') norm += t[i++];
    bool digits = false, sep = false;
    while (i < n && (t[i].isDigit() || ((t[i] == ',' || t[i] == '.') && !sep))) {
        if (t[i] == ',' || t[i] == '.') {
            sep = true;
            norm += '.';
        } else {
            digits = true;
            norm += t[i];
        }
        ++i;
    }
    if (!digits) return std::nullopt;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        norm += 'e';
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) norm += t[i++];
        bool expDigits = false;
        while (i < n && t[i].isDigit()) {
            norm += t[i++];
            expDigits = true;
        }
        if (!expDigits) return std::nullopt;
    }
    // Anything left over refuses the whole text: "12 €" is not read as 12.
    if (i != n) return std::nullopt;
    bool ok = false;
    const double d = norm.toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

bool Variant::isNumber() const {
    switch (kind()) {
        case Kind::Bool:
        case Kind::Long:
        case Kind::Double:
        case Kind::Currency: return true;
        default: return false;
    }
}

std::optional<double> Variant::tryDouble() const {
    switch (kind()) {
        // Empty counts as zero, while Null has no number at all.
        case Kind::Empty: return 0.0;
        case Kind::Null: return std::nullopt;
        // True is -1, as in Basic, and the words for true below give the same.
        case Kind::Bool: return std::get<bool>(v_) ? -1.0 : 0.0;
        case Kind::Long: return static_cast<double>(std::get<std::int64_t>(v_));
        case Kind::Double: return std::get<double>(v_);
        case Kind::Currency: return std::get<Currency>(v_).toDouble();
        case Kind::Text: {
            const QString& s = std::get<QString>(v_);
            if (s.compare("Vrai", Qt::CaseInsensitive) == 0 || s.compare("True", Qt::CaseInsensitive) == 0) return -1.0;
            if (s.compare("Faux", Qt::CaseInsensitive) == 0 || s.compare("False", Qt::CaseInsensitive) == 0) return 0.0;
            return parseNumber(s);
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> Variant::tryLong() const {
    // Returned directly because a double holds integers exactly only up to 2^53.
    if (kind() == Kind::Long) return std::get<std::int64_t>(v_);
    const auto d = tryDouble();
    if (!d || !std::isfinite(*d)) return std::nullopt;
    // So 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(*d);  // halves to even
    // The bound lies just inside the 64-bit range, about 9.223e18, so the cast below is always
    // defined.
    if (r > 9.2e18 || r < -9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(r);
}

std::optional<Currency> Variant::tryCurrency() const {
    if (kind() == Kind::Currency) return std::get<Currency>(v_);
    // Whole units are scaled in integers, keeping large amounts exact.
    if (kind() == Kind::Long) return Currency::tryFromUnits(std::get<std::int64_t>(v_));
    const auto d = tryDouble();
    if (!d) return std::nullopt;
    return Currency::tryFromDouble(*d);
}

// Null and unreadable text count as false.
bool Variant::toBool() const {
    const auto d = tryDouble();
    return d && *d != 0.0;
}

QString Variant::toText(bool englishBool) const {
    switch (kind()) {
        case Kind::Empty:
        case Kind::Null: return QString();
        case Kind::Bool: return std::get<bool>(v_) ? (englishBool ? "True" : "Vrai") : (englishBool ? "False" : "Faux");
        case Kind::Long: return QString::number(std::get<std::int64_t>(v_));
        case Kind::Double: {
            // Up to 15 significant digits, no exponent for ordinary amounts, decimal comma.
            QString s = QString::number(std::get<double>(v_), 'g', 15);
            return s.replace('.', ',');
        }
        case Kind::Currency: return std::get<Currency>(v_).toPlainText().replace('.', ',');
        case Kind::Text: return std::get<QString>(v_);
    }
    return QString();
}

}  // namespace platform
