/*
 * Reads date and time texts into a JetDateTime and turns that value into a serial number or the
 * stored French text. Both readers go through parse, which cuts the text at its first colon word,
 * has parseDate read what stands before it and hands the result on to parseTime; they differ in
 * whether month or day is tried first. A part that cannot be read refuses the whole text. The
 * hasDate and hasTime flags carry which parts were present and decide what serial and storedText
 * give.
 */
#include "platform/db/dialect/JetDates.h"

#include <QDate>
#include <QStringList>
#include <cmath>

namespace platform::db::dialect {

namespace {

// Julian day of serial 0, so 01/01/1900 has serial 2.
const qint64 kDayZero = QDate(1899, 12, 30).toJulianDay();

// An empty text is refused, which makes "10:" fail instead of reading as 10:00.
bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

// Fills in the time fields of `v` and leaves a date already read there untouched.
std::optional<JetDateTime> parseTime(QString t, JetDateTime v) {
    int ampm = 0;
    t = t.trimmed();
    if (t.endsWith(QLatin1String("AM"), Qt::CaseInsensitive)) {
        ampm = 1;
        t.chop(2);
    } else if (t.endsWith(QLatin1String("PM"), Qt::CaseInsensitive)) {
        ampm = 2;
        t.chop(2);
    }
    const QStringList parts = t.trimmed().split(u':');
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    for (const QString& p : parts)
        if (!allDigits(p) || p.size() > 2) return std::nullopt;
    int h = parts[0].toInt(), m = parts[1].toInt(), s = parts.size() == 3 ? parts[2].toInt() : 0;
    if (ampm) {
        // With AM or PM the hour runs from 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 10 PM
        // becomes 22.
        if (h < 1 || h > 12) return std::nullopt;
        if (ampm == 1 && h == 12) h = 0;
        if (ampm == 2 && h != 12) h += 12;
    }
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    v.hasTime = true;
    v.hour = h;
    v.minute = m;
    v.second = s;
    return v;
}

std::optional<JetDateTime> parseDate(const QString& d, bool monthFirst, JetDateTime v) {
    QStringList f;
    QString cur;
    for (QChar c : d) {
        if (c.isDigit()) {
            cur += c;
            continue;
        }
        // A run of separators counts as one, since an empty group is not kept.
        if (c == u'/' || c == u'-' || c == u'.' || c.isSpace()) {
            if (!cur.isEmpty()) {
                f << cur;
                cur.clear();
            }
            continue;
        }
        return std::nullopt;
    }
    if (!cur.isEmpty()) f << cur;
    if (f.size() != 3) return std::nullopt;
    int a = f[0].toInt(), b = f[1].toInt(), c = f[2].toInt();
    // The length of the text decides, not its value: "29" is 2029, "30" is 1930.
    auto year = [](const QString& s, int y) { return s.size() <= 2 ? (y < 30 ? 2000 + y : 1900 + y) : y; };
    int y, m, dd;
    if (f[0].size() == 4) {
        y = a;
        m = b;
        dd = c;
    } else {
        y = year(f[2], c);
        // #01/02/2005# is 2 January; "15/01/2005" has no month 15 and falls back to day first.
        if (monthFirst && QDate(y, a, b).isValid()) {
            m = a;
            dd = b;
        } else {
            m = b;
            dd = a;
        }
    }
    if (!QDate(y, m, dd).isValid()) return std::nullopt;
    v.hasDate = true;
    v.year = y;
    v.month = m;
    v.day = dd;
    return v;
}

std::optional<JetDateTime> parse(const QString& text, bool monthFirst) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const int colon = t.indexOf(u':');
    // In "15/01/2005 10:30 PM" the date is "15/01/2005" and the time "10:30 PM".
    if (colon < 0) return parseDate(t, monthFirst, JetDateTime{});
    // The time is the blank-separated word holding the colon, with an AM/PM after it.
    int start = colon;
    while (start > 0 && !t[start - 1].isSpace()) --start;
    const QString datePart = t.left(start).trimmed();
    const QString timePart = t.mid(start);
    JetDateTime v;
    if (!datePart.isEmpty()) {
        auto d = parseDate(datePart, monthFirst, v);
        if (!d) return std::nullopt;
        v = *d;
    }
    return parseTime(timePart, v);
}

}  // namespace

double JetDateTime::serial() const {
    double days = 0;
    if (hasDate) days = static_cast<double>(QDate(year, month, day).toJulianDay() - kDayZero);
    const double frac = (hour * 3600 + minute * 60 + second) / 86400.0;
    // Before day zero the fraction counts away from zero: 29/12/1899 06:00 is -1.25.
    return days < 0 ? days - frac : days + frac;
}

std::optional<JetDateTime> JetDateTime::fromSerial(double serial) {
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6) return std::nullopt;
    double whole = std::trunc(serial);
    double frac = std::fabs(serial - whole);
    long secs = std::lround(frac * 86400.0);
    // Rounding to the second can reach a full day: 1.999999 becomes day 2 at midnight, not
    // 24:00:00.
    if (secs >= 86400) {
        secs -= 86400;
        whole += serial < 0 ? -1 : 1;
    }
    JetDateTime v;
    const QDate d = QDate::fromJulianDay(kDayZero + static_cast<qint64>(whole));
    v.year = d.year();
    v.month = d.month();
    v.day = d.day();
    // Day 0 stands for no date, so serial 0.5 is the time 12:00:00 and serial 0 is 00:00:00.
    v.hasDate = whole != 0;
    v.hour = static_cast<int>(secs / 3600);
    v.minute = static_cast<int>(secs / 60 % 60);
    v.second = static_cast<int>(secs % 60);
    v.hasTime = secs != 0 || !v.hasDate;
    return v;
}

QString JetDateTime::storedText() const {
    const QString d = QStringLiteral("%1/%2/%3")
                          .arg(day, 2, 10, QLatin1Char('0'))
                          .arg(month, 2, 10, QLatin1Char('0'))
                          .arg(year, 4, 10, QLatin1Char('0'));
    const QString t = QStringLiteral("%1:%2:%3")
                          .arg(hour, 2, 10, QLatin1Char('0'))
                          .arg(minute, 2, 10, QLatin1Char('0'))
                          .arg(second, 2, 10, QLatin1Char('0'));
    // Midnight is left out beside a date but kept for a time alone.
    const bool showTime = hasTime && (!hasDate || hour || minute || second);
    const bool dayZero = year == 1899 && month == 12 && day == 30;  // a time of day alone
    if (hasDate && showTime && dayZero) return t;
    if (hasDate && showTime) return d + u' ' + t;
    if (hasDate) return d;
    return t;
}

std::optional<JetDateTime> parseDateLiteral(const QString& inner) { return parse(inner, true); }

std::optional<JetDateTime> parseDateText(const QString& text) { return parse(text, false); }

}  // namespace platform::db::dialect
