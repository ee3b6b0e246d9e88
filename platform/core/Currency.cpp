#include "platform/core/Currency.h"

#include "platform/core/DbError.h"

#include <cmath>

namespace platform {

std::optional<Currency> Currency::tryFromDouble(double value) {
    // The bound as a double is 922337203685477.625, the first double past the range: the last one
    // within it, 922337203685477.5, scales to below 2^63. A NaN fails the test.
    if (!(std::fabs(value) < 922337203685477.5807)) return std::nullopt;
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return fromRaw(static_cast<std::int64_t>(std::nearbyint(value * 10000.0)));
}

Currency Currency::fromDouble(double value) {
    const auto c = tryFromDouble(value);
    if (!c) overflow();
    return *c;
}

void Currency::overflow() {
    throw db::DbError::make(db::DbError::NumberOverflow,
                            QStringLiteral("un montant ne peut dépasser 922 337 203 685 477,58 €"));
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
