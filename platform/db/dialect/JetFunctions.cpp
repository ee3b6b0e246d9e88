// The functions and the collation that translated SQL calls, registered on each handle.
#include "platform/core/Variant.h"
#include "platform/db/ColumnRules.h"
#include "platform/db/DbError.h"
#include "platform/db/JetDialect.h"
#include "platform/db/dialect/JetCollation.h"
#include "platform/db/dialect/JetDates.h"
#include "platform/db/dialect/JetLike.h"
#include "platform/db/dialect/JetNumbers.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace platform::db {

using dialect::JetDateTime;

namespace {

// Null gives a null QString, which looks empty to most callers, so they test isNull first where
// the difference counts. The text is fetched before its byte count because SQLite may convert the
// value to UTF-8 in between.
QString textOf(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// A value read as a number as the engine converts it: numbers as they are, texts through the
// practice's number reading (decimal comma or point); Null, blank or other texts give nothing.
std::optional<double> numberOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return sqlite3_value_double(v);
        case SQLITE_TEXT: return platform::parseNumber(textOf(v));
        default: return std::nullopt;
    }
}

// The one reading of dates shared by CDate, the serial number and the date parts. Numbers are
// taken as serials, but a text of digits such as "38000" is not: it has no three date fields and
// gives nothing.
std::optional<JetDateTime> dateOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return JetDateTime::fromSerial(sqlite3_value_double(v));
        case SQLITE_TEXT: return dialect::parseDateText(textOf(v));
        default: return std::nullopt;
    }
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `u` is destroyed on
// return. A null QString becomes an empty text here, not Null.
void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
}

// Number as the engine's Str gives it: a leading blank for a positive value, a decimal point.
QString strOfNumber(double d) {
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 gives " 0.3".
    QString s = QString::number(d, 'g', 15);
    return d >= 0 ? u' ' + s : s;
}

// Text of a value as the engine's CStr gives it under the French settings.
QString cstrOf(sqlite3_value* v) {
    // Null comes out as an empty text, so a function that must keep Null tests for it before
    // calling.
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return platform::Variant(sqlite3_value_double(v)).toText();
        default: return textOf(v);
    }
}

// --- text functions --------------------------------------------------------------------------

template <QString (*F)(const QString&)>
void textFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    // The text functions of one argument share this wrapper; `F` therefore never sees a Null.
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    resultText(ctx, F(textOf(a[0])));
}

QString upperText(const QString& s) { return s.toUpper(); }
QString lowerText(const QString& s) { return s.toLower(); }
// The three trims remove the plain blank alone. QString::trimmed would also take tabs and line
// ends, which must stay here.
QString trimBoth(const QString& s) {
    int b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}
QString trimLeft(const QString& s) {
    int b = 0;
    while (b < s.size() && s[b] == u' ') ++b;
    return s.mid(b);
}
QString trimRight(const QString& s) {
    int e = s.size();
    while (e > 0 && s[e - 1] == u' ') --e;
    return s.left(e);
}

// A count argument: a number or a numeric text ('2'), rounded; nothing when missing or negative.
std::optional<int> countOf(sqlite3_value* v) {
    const auto d = numberOf(v);
    // Infinity and NaN are dropped before rounding, since casting them to int is undefined.
    if (!d || !std::isfinite(*d)) return std::nullopt;
    // Halves go to the even neighbour: 2.5 counts as 2 and 3.5 as 4.
    const double r = std::nearbyint(*d);
    if (r < 0 || r > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(r);
}

// A number is cut as its CStr text, so Left(1234, 2) is "12". A count of 0 gives an empty text,
// one past the end gives the whole text, and a missing or negative count gives Null.
void leftFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    const auto n = countOf(a[1]);
    if (isNull(a[0]) || !n) return sqlite3_result_null(ctx);
    resultText(ctx, cstrOf(a[0]).left(*n));
}

void rightFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    const auto n = countOf(a[1]);
    if (isNull(a[0]) || !n) return sqlite3_result_null(ctx);
    resultText(ctx, cstrOf(a[0]).right(*n));
}

void midFn(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    // Positions start at 1, hence the `- 1` below: Mid("abcdef", 2, 3) is "bcd". A start of 0
    // gives Null, while a start past the end gives an empty text.
    const auto start = countOf(a[1]);
    if (isNull(a[0]) || !start || *start < 1) return sqlite3_result_null(ctx);
    const QString s = cstrOf(a[0]);
    if (argc == 3) {
        const auto n = countOf(a[2]);
        if (!n) return sqlite3_result_null(ctx);
        return resultText(ctx, s.mid(*start - 1, *n));
    }
    resultText(ctx, s.mid(*start - 1));
}

void lenFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    // Counts UTF-16 units of the CStr text, so a number has the length of its digits and sign:
    // Len(-12) is 3.
    sqlite3_result_int64(ctx, cstrOf(a[0]).size());
}

void strFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    // Numbers and Null leave here; what follows handles texts, tried as a date, then as a number,
    // then returned unchanged.
    switch (sqlite3_value_type(a[0])) {
        case SQLITE_NULL: return sqlite3_result_null(ctx);
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return resultText(ctx, strOfNumber(sqlite3_value_double(a[0])));
        default: break;
    }
    const QString s = textOf(a[0]);
    // A stored date or time gives its full text ("10:30" gives "10:30:00").
    if (s.contains(u':') || s.contains(u'/')) {
        if (const auto d = dialect::parseDateText(s)) return resultText(ctx, d->storedText());
    }
    // A numeric text takes the form of a number, sign blank and decimal point included: "2,5"
    // gives " 2.5".
    if (const auto d = platform::parseNumber(s)) return resultText(ctx, strOfNumber(*d));
    resultText(ctx, s);
}

void cstrFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    resultText(ctx, cstrOf(a[0]));
}

void cdateFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    // Brings the forms of a date to the stored one: "15-01-05" becomes "15/01/2005" and the serial
    // 1.5 becomes "31/12/1899 12:00:00". What cannot be read gives Null, not an error.
    const auto d = dateOf(a[0]);
    if (!d) return sqlite3_result_null(ctx);
    resultText(ctx, d->storedText());
}

void datenumFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    // Stored texts do not sort by date: "02/01/2005" comes before "15/12/2004" as text, though it
    // is the later day. Their serials compare in the right order.
    const auto d = dateOf(a[0]);
    if (!d) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, d->serial());
}

template <int Piece>
void datePartFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    const auto d = dateOf(a[0]);
    if (!d) return sqlite3_result_null(ctx);
    // `Piece` indexes this array, so its order must match the numbers given at registration, 0 for
    // the year to 5 for the second. A time alone has the fields of day zero: Year("10:30") is
    // 1899.
    const int v[] = {d->year, d->month, d->day, d->hour, d->minute, d->second};
    sqlite3_result_int(ctx, v[Piece]);
}

JetDateTime fromQt(const QDateTime& t, bool date, bool time) {
    // A part not asked for keeps its default, day zero or midnight, and its flag stays false so
    // that storedText leaves it out.
    JetDateTime v;
    v.hasDate = date;
    v.hasTime = time;
    if (date) {
        v.year = t.date().year();
        v.month = t.date().month();
        v.day = t.date().day();
    }
    if (time) {
        v.hour = t.time().hour();
        v.minute = t.time().minute();
        v.second = t.time().second();
    }
    return v;
}

template <bool D, bool T>
void nowFn(sqlite3_context* ctx, int, sqlite3_value**) {
    // The text follows the rules of storedText: Now at exactly midnight gives the date alone,
    // while Time then gives "00:00:00".
    resultText(ctx, fromQt(QDateTime::currentDateTime(), D, T).storedText());
}

// --- conversions ---------------------------------------------------------------------------

// An error of the expression service, read back by the database layer as its number.
void raise(sqlite3_context* ctx, long number) {
    // The number stands between two bars, as in "MVX|6|" for an overflow. What follows the second
    // bar is free for a detail; unitsFn puts the field's name there.
    const QByteArray m = QByteArray("MVX|") + QByteArray::number(qlonglong(number)) + '|';
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

// CLng, CInt: halves to the even neighbour, as the engine rounds; Null stays Null. A text that is no
// number (a blank one too) is a type mismatch (13), a number out of the type's range an overflow (6).
template <std::int64_t Lo, std::int64_t Hi>
void cintFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    // Integers are checked as they are, without a detour through double, which could not hold the
    // largest ones exactly.
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) {
        const auto i = sqlite3_value_int64(a[0]);
        if (i < Lo || i > Hi) return raise(ctx, DbError::NumberOverflow);
        return sqlite3_result_int64(ctx, i);
    }
    const auto d = numberOf(a[0]);
    // numberOf gives nothing both for a text that is no number and for one too large for a double;
    // this test separates the overflow from the type mismatch below.
    if (!d && sqlite3_value_type(a[0]) == SQLITE_TEXT && dialect::overflowsDouble(textOf(a[0])))
        return raise(ctx, DbError::NumberOverflow);
    if (!d) return raise(ctx, DbError::TypeIncompatible);
    // The range is tested after rounding: CInt accepts 32767.4 as 32767, but 32767.5 rounds to
    // 32768 and overflows.
    const double r = std::nearbyint(*d);
    if (!std::isfinite(r) || r < static_cast<double>(Lo) || r > static_cast<double>(Hi))
        return raise(ctx, DbError::NumberOverflow);
    sqlite3_result_int64(ctx, static_cast<std::int64_t>(r));
}

// An amount in ten-thousandths, as a currency column holds it: halves to the even neighbour; Null
// for Null or a blank text; 6 beyond the currency range. A text that is no number gives Null, or,
// when the amount is written into the field named by the second argument, 3421.
void unitsFn(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) {
        const auto i = sqlite3_value_int64(a[0]);
        // The bound is the largest 64-bit integer divided by 10000, so the multiplication below
        // cannot wrap.
        if (i > 922337203685477LL || i < -922337203685477LL) return raise(ctx, DbError::NumberOverflow);
        return sqlite3_result_int64(ctx, i * 10000);
    }
    const auto d = numberOf(a[0]);
    if (!d && sqlite3_value_type(a[0]) == SQLITE_TEXT && dialect::overflowsDouble(textOf(a[0])))
        return raise(ctx, DbError::NumberOverflow);
    if (!d) {
        // The field's name is added to the message so that the error can say where the amount was
        // going. A blank text still gives Null, even with a field named.
        if (argc == 2 && sqlite3_value_type(a[0]) == SQLITE_TEXT && !textOf(a[0]).trimmed().isEmpty()) {
            const QByteArray m = "MVX|" + QByteArray::number(qlonglong(DbError::ConversionError)) + '|' +
                                 QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(a[1])));
            return sqlite3_result_error(ctx, m.constData(), int(m.size()));
        }
        return sqlite3_result_null(ctx);
    }
    // Written as a negated comparison so that NaN, for which each comparison is false, is refused
    // along with the amounts out of range.
    if (!(std::fabs(*d) < 922337203685477.5807)) return raise(ctx, DbError::NumberOverflow);
    sqlite3_result_int64(ctx, platform::Currency::fromDouble(*d).raw());
}

// An amount from the ten-thousandths a currency column holds.
void amountFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    // The reverse of unitsFn: 123400 gives 12.34. The result is a double, even for a whole amount.
    sqlite3_result_double(ctx, sqlite3_value_double(a[0]) / 10000.0);
}

// The width of a text as Jet counts it: UTF-16 units of the whole value, NUL characters included.
void widthFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    // Null and numbers have width 0, so a limit on text width never stops them.
    if (sqlite3_value_type(a[0]) != SQLITE_TEXT) return sqlite3_result_int(ctx, 0);
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(a[0]));
    sqlite3_result_int64(ctx, QString::fromUtf8(p, sqlite3_value_bytes(a[0])).size());
}

void cdblFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    const auto d = numberOf(a[0]);
    // A text that is no number gives Null here, where CLng and CInt raise a type mismatch.
    if (!d) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, *d);
}

void ccurFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    const auto d = numberOf(a[0]);
    // NaN is no amount and gives Null; infinity goes on to the range check.
    if (!d || std::isnan(*d)) return sqlite3_result_null(ctx);
    // Past the currency's range: an overflow, never a wrapped amount.
    const auto c = platform::Currency::tryFromDouble(*d);
    if (!c) return raise(ctx, DbError::NumberOverflow);
    // Returns the amount itself as a double, unlike unitsFn, which returns its ten-thousandths.
    sqlite3_result_double(ctx, c->toDouble());
}

// Val: the number at the start of a text, blanks skipped, a point as the decimal separator; 0 when none.
void valFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    // A number needs no reading and is returned with its type; the scan below is for texts.
    if (sqlite3_value_type(a[0]) != SQLITE_TEXT) return sqlite3_result_value(ctx, a[0]);
    const QString s = textOf(a[0]);
    QString digits;
    bool point = false, exp = false;
    // Collects the characters of the number until one cannot belong to it: "12 rue" gives 12, "1
    // 234,5" gives 1234 because the comma stops the scan.
    for (QChar c : s) {
        if (c == u' ' || c == u'\t') continue;
        if (c.isDigit()) {
            digits += c;
            continue;
        }
        // A sign is taken at the start or right after the exponent's e, so "12-3" stops at 12 and
        // "1e-3" is read whole.
        if ((c == u'-' || c == u'+') && (digits.isEmpty() || digits.endsWith(u'e'))) {
            digits += c;
            continue;
        }
        if (c == u'.' && !point && !exp) {
            point = true;
            digits += c;
            continue;
        }
        // An exponent needs something before it and is taken once. Its e is kept in lower case
        // because the sign test above looks for that form.
        if ((c == u'e' || c == u'E') && !exp && !digits.isEmpty()) {
            exp = true;
            digits += u'e';
            continue;
        }
        break;
    }
    while (!digits.isEmpty() && !digits.back().isDigit() && digits.back() != u'.') digits.chop(1);
    // A dangling sign or e has been cut off by now, so "1e" reads as 1; a text with no digits
    // fails the conversion and gives 0.
    bool ok = false;
    const double d = digits.toDouble(&ok);
    if (!ok) return sqlite3_result_int(ctx, 0);
    // Whole values are returned as integers. Below 9e15 a double holds each whole number exactly,
    // so the cast loses nothing.
    if (d == std::trunc(d) && std::fabs(d) < 9e15) return sqlite3_result_int64(ctx, static_cast<std::int64_t>(d));
    sqlite3_result_double(ctx, d);
}

bool truthOf(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        // The words are matched without regard to case or outer blanks. Other texts count as true
        // when they read as a number other than 0: "-1" is true, "Faux" is false.
        const QString s = textOf(v).trimmed();
        if (s.compare(QLatin1String("Vrai"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
    }
    const auto d = numberOf(v);
    // Null and unreadable values count as false, so IIf(Null, a, b) gives b.
    return d && *d != 0.0;
}

// SQLite evaluates both branches before the call, so an error raised in the branch not chosen,
// such as CLng of a text that is no number, still fails the statement.
void iifFn(sqlite3_context* ctx, int, sqlite3_value** a) { sqlite3_result_value(ctx, truthOf(a[0]) ? a[1] : a[2]); }

void nzFn(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (!isNull(a[0])) return sqlite3_result_value(ctx, a[0]);
    if (argc == 2) return sqlite3_result_value(ctx, a[1]);
    // With one argument the replacement is an empty text, not 0. SQLITE_STATIC is right for a
    // literal, which outlives the statement.
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// InStr([start,] text, sought[, compare]): 1-based position, 0 when absent; compare 0 is exact,
// otherwise regardless of case (the default in queries).
void instrFn(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    // `first` is the index of the text searched; it moves to 1 when a start comes before it. Three
    // arguments are read as start, text, sought, so a compare mode needs all four.
    int start = 1, first = 0;
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    if (argc >= 3) {
        const auto s = countOf(a[0]);
        if (!s || *s < 1) return sqlite3_result_null(ctx);
        start = *s;
        first = 1;
        // A compare argument that is Null or unreadable counts as 1, which ignores case.
        if (argc == 4 && numberOf(a[3]).value_or(1) == 0) cs = Qt::CaseSensitive;
    }
    if (isNull(a[first]) || isNull(a[first + 1])) return sqlite3_result_null(ctx);
    const QString text = cstrOf(a[first]), sought = cstrOf(a[first + 1]);
    // A start just after the last character is still allowed; further on, the answer is 0 without
    // a search.
    if (start > text.size() + 1) return sqlite3_result_int(ctx, 0);
    // indexOf counts from 0 and gives -1 when absent, so adding 1 yields both the position and the
    // 0: InStr("Dupont", "P") is 3.
    sqlite3_result_int64(ctx, text.indexOf(sought, start - 1, cs) + 1);
}

template <int Mode>  // 0 Int (down), 1 Fix (toward zero)
void intFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    // Integers are already whole; returning them untouched also spares the large ones a rounding
    // through double.
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, a[0]);
    const auto d = numberOf(a[0]);
    if (!d) return sqlite3_result_null(ctx);
    // The two modes differ below zero: Int(-2.5) is -3, Fix(-2.5) is -2.
    const double r = Mode == 0 ? std::floor(*d) : std::trunc(*d);
    if (std::fabs(r) < 9e15) return sqlite3_result_int64(ctx, static_cast<std::int64_t>(r));
    sqlite3_result_double(ctx, r);
}

void roundFn(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    const auto d = numberOf(a[0]);
    if (!d) return sqlite3_result_null(ctx);
    // A missing, negative or unreadable number of places counts as 0.
    const int places = argc == 2 ? countOf(a[1]).value_or(0) : 0;
    const double f = std::pow(10.0, places);
    // Halves of the scaled value go to the even neighbour: Round(2.5) is 2, and Round(0.125, 2)
    // scales to 12.5 and gives 0.12.
    const double r = std::nearbyint(*d * f) / f;
    if (places == 0 && std::fabs(r) < 9e15) return sqlite3_result_int64(ctx, static_cast<std::int64_t>(r));
    sqlite3_result_double(ctx, r);
}

void likeFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(ctx);
    // SQLite keeps the parsed pattern with argument 1 while that argument is constant, so a scan
    // parses it once and not at each row. The third argument is read when the pattern is built and
    // must not vary under a constant pattern.
    auto* pattern = static_cast<dialect::JetLikePattern*>(sqlite3_get_auxdata(ctx, 1));
    if (!pattern) {
        pattern = new dialect::JetLikePattern(textOf(a[1]), sqlite3_value_int(a[2]) == 1);
        sqlite3_set_auxdata(ctx, 1, pattern, [](void* p) { delete static_cast<dialect::JetLikePattern*>(p); });
        // SQLite may delete the pattern at once instead of keeping it, so the old pointer must not
        // be used after the call above; it is fetched again.
        pattern = static_cast<dialect::JetLikePattern*>(sqlite3_get_auxdata(ctx, 1));
        if (!pattern) {  // the engine could not keep it: match with a pattern of this call only
            const dialect::JetLikePattern once(textOf(a[1]), sqlite3_value_int(a[2]) == 1);
            return sqlite3_result_int(ctx, once.matches(cstrOf(a[0])) ? 1 : 0);
        }
    }
    sqlite3_result_int(ctx, pattern->matches(cstrOf(a[0])) ? 1 : 0);
}

// --- Format ----------------------------------------------------------------------------------

QString formatDate(const JetDateTime& d, const QString& fmt) {
    // A fixed French locale, so that day and month names do not follow the workstation's settings.
    static const QLocale fr(QLocale::French, QLocale::France);
    const QDate date(d.year, d.month, d.day);
    QString out;
    const int n = fmt.size();
    bool lastWasHour = false;
    for (int i = 0; i < n;) {
        const QChar c = fmt[i];
        // Quoted text is copied without being read as format letters; a quote left open runs to
        // the end of the format.
        if (c == u'"') {
            const int close = fmt.indexOf(u'"', i + 1);
            const int end = close < 0 ? n : close;
            out += fmt.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // A backslash makes the next character literal; at the very end of the format it is copied
        // as itself.
        if (c == u'\\' && i + 1 < n) {
            out += fmt[i + 1];
            i += 2;
            continue;
        }
        const QChar lc = c.toLower();
        if (QStringLiteral("dmyhns").contains(lc)) {
            // The length of a run of one letter, in either case, chooses the form: for 15/01/2005,
            // "d" gives 15 and "dddd" gives samedi.
            int j = i;
            while (j < n && fmt[j].toLower() == lc) ++j;
            const int len = j - i;
            // m after an hour, or before seconds, is minutes.
            bool minutes = lc == u'm' && len <= 2 && lastWasHour;
            // With no hour before it, the next format letter decides: in "mm:ss" it is s, so these
            // are minutes; in "dd/mm/yyyy" it is y, so this is the month.
            if (lc == u'm' && len <= 2 && !minutes) {
                int k = j;
                while (k < n && !QStringLiteral("dmyhns").contains(fmt[k].toLower())) ++k;
                minutes = k < n && fmt[k].toLower() == u's';
            }
            auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
            switch (lc.unicode()) {
                case u'd':
                    if (len == 1)
                        out += QString::number(d.day);
                    else if (len == 2)
                        out += two(d.day);
                    else if (len == 3)
                        out += fr.dayName(date.dayOfWeek(), QLocale::ShortFormat);
                    else
                        out += fr.dayName(date.dayOfWeek(), QLocale::LongFormat);
                    break;
                case u'm':
                    if (minutes)
                        out += len == 1 ? QString::number(d.minute) : two(d.minute);
                    else if (len == 1)
                        out += QString::number(d.month);
                    else if (len == 2)
                        out += two(d.month);
                    else if (len == 3)
                        out += fr.monthName(d.month, QLocale::ShortFormat);
                    else
                        out += fr.monthName(d.month, QLocale::LongFormat);
                    break;
                // One or two letters give the last two digits of the year, more give the whole
                // year.
                case u'y': out += len <= 2 ? two(d.year % 100) : QString::number(d.year); break;
                case u'h': out += len == 1 ? QString::number(d.hour) : two(d.hour); break;
                case u'n': out += len == 1 ? QString::number(d.minute) : two(d.minute); break;
                case u's': out += len == 1 ? QString::number(d.second) : two(d.second); break;
                default: break;
            }
            // Updated after a run of letters and not after separators, so the colon in "hh:mm"
            // does not hide the hour.
            lastWasHour = lc == u'h';
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString formatNumber(double v, QString fmt) {
    // The sections are for positive, negative and zero values; an empty or absent one falls back
    // to the first.
    const QStringList sections = fmt.split(u';');
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        fmt = sections[1];
        // The negative section supplies its own sign, so the value loses its own: -5 with
        // "0.00;(0.00)" gives "(5,00)".
        v = -v;
    } else if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
        fmt = sections[2];
    } else {
        fmt = sections[0];
    }
    // Literal text before and after the digit placeholders stays.
    int first = -1, last = -1;
    for (int i = 0; i < fmt.size(); ++i)
        if (QStringLiteral("0#.,").contains(fmt[i])) {
            if (first < 0) first = i;
            last = i;
        }
    // Without a placeholder the section is a fixed text and the value does not appear.
    if (first < 0) return fmt;
    QString prefix = fmt.left(first), suffix = fmt.mid(last + 1);
    const QString body = fmt.mid(first, last - first + 1);
    // A percent sign outside the placeholders scales the value: 0.5 with "0.00%" gives "50,00%".
    if (prefix.contains(u'%') || suffix.contains(u'%')) v *= 100;
    prefix.remove(u'"');
    suffix.remove(u'"');
    const int dot = body.indexOf(u'.');
    const QString intPart = dot < 0 ? body : body.left(dot);
    const QString decPart = dot < 0 ? QString() : body.mid(dot + 1);
    const bool group = intPart.contains(u',');
    // A 0 forces a digit, a # allows one. With "#,##0.00" there is at least one whole digit and
    // exactly two decimals, so 1234.5 becomes "1 234,50".
    const int minInt = intPart.count(u'0');
    const int minDec = decPart.count(u'0');
    const int maxDec = minDec + decPart.count(u'#');
    const bool neg = v < 0;
    // Rounds to the most decimals allowed; the optional zeros at the end are then removed down to
    // `minDec`.
    QString digits = QString::number(std::fabs(v), 'f', maxDec);
    QString ip = digits, dp;
    if (const int p = digits.indexOf(u'.'); p >= 0) {
        ip = digits.left(p);
        dp = digits.mid(p + 1);
    }
    while (dp.size() > minDec && dp.endsWith(u'0')) dp.chop(1);
    // Without a 0 before the point, a zero whole part disappears: 0.5 with "#.00" gives ",50".
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(u'0');
    if (group) {
        // Working from the right keeps the positions still to come valid, and stopping before 0
        // avoids a leading blank: "1234567" becomes "1 234 567".
        for (int i = ip.size() - 3; i > 0; i -= 3) ip.insert(i, u' ');
    }
    QString out = ip;
    if (!dp.isEmpty()) out += u',' + dp;
    return prefix + (neg ? QStringLiteral("-") : QString()) + out + suffix;
}

void formatFn(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    // Without a usable format the value gets its CStr text.
    if (argc < 2 || isNull(a[1])) return resultText(ctx, cstrOf(a[0]));
    QString fmt = textOf(a[1]);
    const QString named = fmt.toLower();
    // A named format is replaced by its pattern and then takes the same path as a written one; a
    // name not listed here is itself read as a pattern.
    if (named == QLatin1String("short date"))
        fmt = QStringLiteral("dd/mm/yyyy");
    else if (named == QLatin1String("long date"))
        fmt = QStringLiteral("dddd d mmmm yyyy");
    else if (named == QLatin1String("short time"))
        fmt = QStringLiteral("hh:nn");
    else if (named == QLatin1String("long time"))
        fmt = QStringLiteral("hh:nn:ss");
    else if (named == QLatin1String("fixed"))
        fmt = QStringLiteral("0.00");
    else if (named == QLatin1String("standard"))
        fmt = QStringLiteral("#,##0.00");
    else if (named == QLatin1String("general number"))
        return resultText(ctx, cstrOf(a[0]));
    else if (named == QLatin1String("percent"))
        fmt = QStringLiteral("0.00%");
    // A digit placeholder outweighs date letters, so "0 mois" formats a number although m and s
    // are date letters.
    bool dateFormat = false, numberFormat = false;
    for (QChar c : fmt) {
        if (QStringLiteral("dmyhnsDMYHNS").contains(c)) dateFormat = true;
        if (c == u'0' || c == u'#') numberFormat = true;
    }
    if (dateFormat && !numberFormat) {
        // A number is taken as a serial, a text as a day-first date.
        const bool numeric = sqlite3_value_type(a[0]) != SQLITE_TEXT;
        const auto d =
            numeric ? JetDateTime::fromSerial(sqlite3_value_double(a[0])) : dialect::parseDateText(textOf(a[0]));
        // A value that does not read as a date is shown as plain text instead of failing the
        // query; numbers below do the same.
        if (!d) return resultText(ctx, cstrOf(a[0]));
        return resultText(ctx, formatDate(*d, fmt));
    }
    const auto v = numberOf(a[0]);
    if (!v) return resultText(ctx, cstrOf(a[0]));
    resultText(ctx, formatNumber(*v, fmt));
}

// --- registration ----------------------------------------------------------------------------

int collate(void*, int na, const void* a, int nb, const void* b) {
    // SQLite passes lengths in bytes and texts that need not end in NUL, so the lengths must go
    // along.
    return dialect::jetCollate(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

// One row for each name and argument count: SQLite picks the function by both, so a call with a
// count not registered is refused before any of these functions runs.
struct FunctionDef {
    const char* name;
    int args;
    Fn fn;
    // True lets SQLite compute a call with constant arguments once and reuse it. A function whose
    // result changes between equal calls, as the clock does, must say false.
    bool deterministic = true;
};

}  // namespace

// Functions and collations belong to one SQLite connection, so each handle needs this call before
// it runs translated SQL.
void installJetDialect(sqlite3* db) {
    static const FunctionDef defs[] = {
        {"ucase", 1, textFn<upperText>},
        {"lcase", 1, textFn<lowerText>},
        {"left", 2, leftFn},
        {"right", 2, rightFn},
        {"mid", 2, midFn},
        {"mid", 3, midFn},
        {"len", 1, lenFn},
        {"trim", 1, textFn<trimBoth>},
        {"ltrim", 1, textFn<trimLeft>},
        {"rtrim", 1, textFn<trimRight>},
        {"str", 1, strFn},
        {"cstr", 1, cstrFn},
        {"cdate", 1, cdateFn},
        {"datenum", 1, datenumFn},
        {"format", 1, formatFn},
        {"format", 2, formatFn},
        {"clng", 1, cintFn<-2147483648LL, 2147483647LL>},
        {"cint", 1, cintFn<-32768, 32767>},
        {"cdbl", 1, cdblFn},
        {"ccur", 1, ccurFn},
        {"val", 1, valFn},
        {"units", 1, unitsFn},
        {"units", 2, unitsFn},
        {"amount", 1, amountFn},
        {"width", 1, widthFn},
        {"iif", 3, iifFn},
        {"nz", 1, nzFn},
        {"nz", 2, nzFn},
        {"instr", 2, instrFn},
        {"instr", 3, instrFn},
        {"instr", 4, instrFn},
        {"int", 1, intFn<0>},
        {"fix", 1, intFn<1>},
        {"round", 1, roundFn},
        {"round", 2, roundFn},
        {"year", 1, datePartFn<0>},
        {"month", 1, datePartFn<1>},
        {"day", 1, datePartFn<2>},
        {"hour", 1, datePartFn<3>},
        {"minute", 1, datePartFn<4>},
        {"second", 1, datePartFn<5>},
        {"now", 0, nowFn<true, true>, false},
        {"date", 0, nowFn<true, false>, false},
        {"time", 0, nowFn<false, true>, false},
        {"like", 3, likeFn},
    };
    // Names the translator emits: jet_<name>. The plain Jet names that SQLite does not have itself
    // (it has trim, instr, format, iif, round, date and time) are registered too, for SQL written by hand.
    static const char* const plain[] = {"ucase", "lcase", "mid", "len", "str", "cdate", "nz", "val"};
    constexpr int utf8 = SQLITE_UTF8;
    for (const FunctionDef& d : defs) {
        const int flags = utf8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        const QByteArray name = QByteArray("jet_") + d.name;
        sqlite3_create_function_v2(db, name.constData(), d.args, flags, nullptr, d.fn, nullptr, nullptr, nullptr);
        // Compared for each row of the table, so a plain name gets the same argument counts as its
        // jet_ form: "mid" with two and with three.
        for (const char* p : plain)
            if (qstrcmp(p, d.name) == 0)
                sqlite3_create_function_v2(db, d.name, d.args, flags, nullptr, d.fn, nullptr, nullptr, nullptr);
    }
    // An index built under this name is stored in the order jetCollate gave at the time; changing
    // that order means rebuilding such indexes, or lookups miss rows.
    sqlite3_create_collation_v2(db, "JETFR", SQLITE_UTF8, nullptr, collate, nullptr);
    detail::installColumnRules(db);
}

}  // namespace platform::db
