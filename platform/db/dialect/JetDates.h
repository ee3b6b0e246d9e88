#pragma once
// Date and time values as the dialect reads and writes them. Stored dates and times are texts in the
// forms the French settings give them: "dd/mm/yyyy", "hh:mm:ss", "dd/mm/yyyy hh:mm:ss". Comparisons
// go through the engine's serial number: days since 30/12/1899, the time of day as the fraction.
#include <QString>
#include <optional>

namespace platform::db::dialect {

struct JetDateTime {
    bool hasDate = false;
    bool hasTime = false;
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;

    double serial() const;
    static std::optional<JetDateTime> fromSerial(double serial);
    // "dd/mm/yyyy", "hh:mm:ss" or "dd/mm/yyyy hh:mm:ss".
    QString storedText() const;
};

// A #...# literal: month first ("01 15 2005", "1/15/2005"), day first when month first cannot be
// (as the engine reads "15/01/2005"), ISO "2005-01-15", with or without a time "10:30[:00] [AM|PM]".
std::optional<JetDateTime> parseDateLiteral(const QString& inner);

// A stored or typed text: day first ("15/01/2005", "15-01-05"), ISO, with or without a time, or a
// time alone ("10:30", "9:05:00").
std::optional<JetDateTime> parseDateText(const QString& text);

}  // namespace platform::db::dialect
