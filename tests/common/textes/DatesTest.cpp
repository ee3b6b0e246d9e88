/*
 * Runs tables of typed and stored texts through the date conversions, the apostrophe doubling and
 * the blank test, and compares each result with a written-out answer. The shown form dd/MM/yyyy
 * and the inverted form yyyyMMdd are also checked against each other over a whole year. Only the
 * completion of a partly typed date depends on today, so that test alone sets up the services that
 * fix the date.
 */
#include "common/textes/Dates.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

using common::DateVersInversee;

using platform::Variant;

TEST(Dates, StoredDatesConvertByFixedPositions) {
    struct Case {
        QString in;
        QString inversee;
    };
    const Case versInversee[] = {
        {"15/03/2004", "20040315"},
        {"15-03-2004", "20040315"},
        {"", ""},
        {"01/12/1999", "19991201"},
    };
    for (const auto& c : versInversee) EXPECT_EQ(DateVersInversee(c.in), c.inversee) << c.in.toStdString();

    // The table reuses Case the other way round: in is the inverted date and the field inversee
    // holds the shown one. An empty text gives the two separators alone, so it does not come back
    // as it went in.
    const Case versDate[] = {{"20040315", "15/03/2004"}, {"", "//"}, {"19991201", "01/12/1999"}};
    for (const auto& c : versDate) {
        EXPECT_EQ(common::InverseeVersDate(c.in), c.inversee) << c.in.toStdString();
        EXPECT_EQ(common::InverseeVersDateChaine(c.in), c.inversee) << c.in.toStdString();
    }
    // Round trip of every day of a leap year.
    for (QDate d(2004, 1, 1); d.year() == 2004; d = d.addDays(1)) {
        const QString shown = d.toString("dd/MM/yyyy");
        ASSERT_EQ(common::InverseeVersDate(DateVersInversee(shown)), shown);
        // Compared with Qt's own writing as well, because two conversions wrong in opposite ways
        // would still pass the round trip.
        ASSERT_EQ(DateVersInversee(shown), d.toString("yyyyMMdd"));
    }
}

TEST(Dates, NormaliseDateFillsWhatIsMissingFromToday) {
    testsupport::TestServices services;  // today: 15 March 2004
    struct Case {
        QString typed;
        QString expected;
    };
    // Digits without separators are cut in pairs: 1203 is day 12, month 03, and the year comes
    // from today. A two-digit year falls in the 2000s (99 gives 2099), but 00 counts as missing
    // and gives 2004. A date that does not exist, such as 29/02/2003, gives an empty text.
    const Case cases[] = {
        {"12/03/2004", "12/03/2004"},
        {"12-03-2004", "12/03/2004"},
        {"1/3/4", "01/03/2004"},
        {"12.03.2004", "12/03/2004"},
        {"1.3.2004", ""},
        {"120304", "12/03/2004"},
        {"1203", "12/03/2004"},
        {"12", "12/03/2004"},
        {"0101", "01/01/2004"},
        {"", "15/03/2004"},
        {"12/03/____", "12/03/2004"},
        {"__/__/____", "15/03/2004"},
        {"5-3", "05/03/2004"},
        {"5-0304", "05/03/2004"},
        {"12/03/99", "12/03/2099"},
        {"12/03/00", "12/03/2004"},
        {"29/02/2004", "29/02/2004"},
        {"29/02/2003", ""},
        {"31/02/2004", ""},
        {"123/03/2004", ""},
        {"12/13/2004", ""},
        {"-5/03/2004", "15-03-2004"},
        {"abc", "15/03/2004"},
        {"99999/03/2004", "15/03/2004"},  // beyond 16 bits: the day is missing
        {"/05", "15-03-2004"},
        {"-12", "15-03-2004"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::NormaliseDate(c.typed), c.expected) << c.typed.toStdString();
}

TEST(Dates, DoubleApostrophesMakesSafeSqlTexts) {
    struct Case {
        QString in;
        QString out;
    };
    // Apostrophes already doubled are doubled again ('' becomes ''''), so a text must go through
    // this once only.
    const Case cases[] = {
        {"l'abcès", "l''abcès"},
        {"''", "''''"},
        {"abc", "abc"},
        {"", ""},
        {"l’abcès", "l’abcès"},  // typographic apostrophe kept
        {"x' OR '1'='1", "x'' OR ''1''=''1"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::DoubleApostrophes(c.in), c.out) << c.in.toStdString();
}

TEST(Dates, EstVideTellsBlankValues) {
    // Three NUL characters: the text has a length of 3 and still counts as blank.
    const QString nuls(3, QChar(0));
    struct Case {
        Variant v;
        bool blank;
        const char* what;
    };
    // Only spaces and NULs make a text blank; a tab does not. Zero and False are values, not
    // blanks.
    const Case cases[] = {
        {Variant(""), true, "empty text"}, {Variant("   "), true, "spaces"},
        {Variant(), true, "empty value"},  {Variant(nuls), true, "NULs"},
        {Variant::null(), true, "Null"},   {Variant(" a"), false, "space a"},
        {Variant("a "), false, "a space"}, {Variant(QString(QChar(0)) + "a"), false, "NUL a"},
        {Variant(0), false, "number 0"},   {Variant(0.0), false, "double 0"},
        {Variant(false), false, "False"},  {Variant("\t"), false, "tab"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::EstVide(c.v), c.blank) << c.what;
}
