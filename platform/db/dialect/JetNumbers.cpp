/*
 * Tests a numeric text for overflow by letting strtod read it and checking for an infinite result.
 */
#include "platform/db/dialect/JetNumbers.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform::db::dialect {

bool overflowsDouble(const QString& text) {
    const QByteArray t = text.trimmed().replace(u',', u'.').toLatin1();
    // strtod also reads "inf", "nan" and hexadecimal, so their letters must be refused before it
    // runs.
    if (t.isEmpty() ||
        !std::all_of(t.begin(), t.end(), [](char c) { return std::strchr("0123456789+-.eE", c) != nullptr; }))
        return false;
    char* end = nullptr;
    const double x = std::strtod(t.constData(), &end);
    return end && *end == '\0' && std::isinf(x);
}

}  // namespace platform::db::dialect
