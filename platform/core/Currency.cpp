#include "platform/core/Currency.h"

#include <cmath>

namespace platform {

Currency Currency::fromDouble(double value) {
    const double scaled = value * 10000.0;
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return fromRaw(static_cast<std::int64_t>(std::nearbyint(scaled)));
}

QString Currency::toPlainText() const {
    const bool neg = raw_ < 0;
    const std::uint64_t a = neg ? static_cast<std::uint64_t>(-(raw_ + 1)) + 1 : static_cast<std::uint64_t>(raw_);
    QString s = QString::number(a / 10000);
    std::uint64_t frac = a % 10000;
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, '0');
        while (f.endsWith('0')) f.chop(1);
        s += '.' + f;
    }
    return neg ? '-' + s : s;
}

}  // namespace platform
