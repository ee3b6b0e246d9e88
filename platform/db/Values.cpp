// Values between the practice code and the file: reading a column, converting a value for a
// column as Jet converts it, declarations, literals, and a look at a SELECT's FROM clause.
#include "platform/db/DbInternal.h"
#include "platform/db/dialect/JetDates.h"

// Carries values between SQLite and the program's Variant, and reads or builds the SQL text that
// moves them. Columns are read either straight from a statement or copied by appendRow into a
// ReadRows buffer and converted later by readCell; both ways end in the same conversions by
// declared type. In the other direction convertForColumn brings a value to its column's type, and
// columnDecl passes defaults through it. The SQL readers share one small scanner, except
// parameteriseLiterals, which walks the text itself. The assertion matters because appendRow
// stores SQLite's own type codes and readCell tests the Cell constants.
static_assert(platform::db::detail::CellInteger == SQLITE_INTEGER && platform::db::detail::CellFloat == SQLITE_FLOAT &&
              platform::db::detail::CellText == SQLITE_TEXT && platform::db::detail::CellNull == SQLITE_NULL);
#include "platform/db/dialect/JetNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::db::detail {

using platform::Variant;

// ---------------------------------------------------------------------------------------------
// Texts in the file: UTF-8, kept byte for byte when read and written back unchanged. A file may
// hold bytes that are no UTF-8 (Latin-1 texts written by another program) and the program may hold
// a lone surrogate: each byte that is no part of a UTF-8 character reads as one character of the
// private range U+EF80..U+EFFF (0x80 to 0xFF), written back as that byte; a lone surrogate is
// written in the three-byte form that UTF-8 leaves unused for it, and read back as itself.

namespace {

// Adding the byte gives its character and subtracting gives it back: 0xE9 reads as U+EFE9 and is
// written as 0xE9.
constexpr char16_t kByteBase = 0xEF00;  // U+EF80..U+EFFF stand for the bytes 0x80..0xFF
bool isByteChar(char16_t c) { return c >= 0xEF80 && c <= 0xEFFF; }

// The length of the UTF-8 character at p (2 to 4), or 0 when the bytes there are none that reads
// as itself (invalid, overlong, a surrogate's form, or a character standing for a byte).
int utf8Length(const unsigned char* p, const unsigned char* end) {
    // Lead bytes 0x80 to 0xC1 fall through to 0: the first 64 are continuation bytes, and 0xC0 and
    // 0xC1 could only begin an overlong form of an ASCII character.
    const unsigned char c = p[0];
    auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && p[1] < 0xA0) return 0;   // overlong
        if (c == 0xED && p[1] >= 0xA0) return 0;  // a surrogate
        // U+EF80 is EE BE 80 in UTF-8. If it were read as itself, encodeText would write it back
        // as the single byte 0x80, so its three bytes are each read as a byte character instead
        // and come back unchanged.
        if (c == 0xEE && p[1] >= 0xBE) return 0;  // U+EF80..U+EFFF: taken for bytes
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        // Below F0 90 the character would be under U+10000, an overlong form; from F4 90 on it
        // would be above U+10FFFF, the last one Unicode has.
        if (c == 0xF0 && p[1] < 0x90) return 0;
        if (c == 0xF4 && p[1] >= 0x90) return 0;
        return 4;
    }
    return 0;
}

}  // namespace

// Two quick passes try the whole text as ASCII, then as plain UTF-8. Only when both fail does the
// slow loop start again from the first byte and choose character by character. Whatever it
// chooses, encodeText must give the same bytes back, so a change to one of the two needs the
// matching change in the other.
QString decodeText(const char* text, int bytes) {
    // An empty text is empty, never Null, even when the read holds no other text (no buffer).
    if (bytes <= 0) return QString::fromLatin1("", 0);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + bytes;
    // Most texts are plain ASCII, widened as they are; almost all others plain UTF-8, decoded by Qt.
    const unsigned char* q = p;
    while (q < end && *q < 0x80) ++q;
    if (q == end) return QString::fromLatin1(text, bytes);
    bool plain = true;
    while (q < end && plain) {
        if (*q < 0x80) {
            ++q;
            continue;
        }
        const int n = utf8Length(q, end);
        // With n at 0 the next line does not move q, and the loop ends on the cleared flag.
        if (n == 0) plain = false;
        q += n;
    }
    if (plain) return QString::fromUtf8(text, bytes);
    QString out;
    out.reserve(bytes);
    // Kept because a high and a low surrogate side by side in a QString are one character, which
    // encodeText writes as four bytes and not as the six that were read.
    bool afterHigh = false;  // the last character read was a lone high surrogate
    while (p < end) {
        if (*p < 0x80) {
            out += QChar(char16_t(*p++));
            afterHigh = false;
            continue;
        }
        if (const int n = utf8Length(p, end)) {
            out += QString::fromUtf8(reinterpret_cast<const char*>(p), n);
            p += n;
            afterHigh = false;
            continue;
        }
        // A surrogate in its three-byte form: itself, unless a low one would pair with the high one
        // before it (it would then be written back as one four-byte character).
        if (p[0] == 0xED && p + 2 < end && p[1] >= 0xA0 && (p[2] & 0xC0) == 0x80) {
            // The two continuation bytes give the low twelve bits: ED A0 80 becomes 0xD000 | 0x800
            // | 0 = 0xD800, and ED B0 80 becomes 0xDC00, the first low surrogate.
            const char16_t unit = char16_t(0xD000 | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            const bool low = unit >= 0xDC00;
            if (!(low && afterHigh)) {
                out += QChar(unit);
                p += 3;
                afterHigh = !low;
                continue;
            }
        }
        // The byte is 0x80 or more here, since ASCII was taken above, so the sum stays in
        // U+EF80..U+EFFF. A low surrogate refused after a high one also lands here: ED B0 80
        // becomes U+EFED, U+EFB0, U+EF80, one character for each turn of the loop.
        out += QChar(char16_t(kByteBase + *p++));
        afterHigh = false;
    }
    return out;
}

// The reverse of decodeText. The first pass looks for a byte character or a lone surrogate;
// without either, Qt's own UTF-8 is exact and the slow loop is skipped.
QByteArray encodeText(const QString& text) {
    const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    bool plain = true;
    for (qsizetype i = 0; i < n && plain; ++i) {
        const char16_t c = u[i];
        if (c < 0xD800) continue;
        if (isByteChar(c))
            plain = false;
        else if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(u[i + 1]))
                ++i;
            else
                plain = false;
        } else if (QChar::isLowSurrogate(c))
            plain = false;
    }
    if (plain) return text.toUtf8();
    QByteArray out;
    // Three bytes per unit is the most that can be needed: a surrogate pair takes four bytes for
    // two units, and a byte character takes one.
    out.reserve(n * 3);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (isByteChar(c)) {
            out += char(c - kByteBase);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            out += QStringView(u + i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // Written by hand, because Qt's conversion would replace a lone surrogate: 0xD800
            // gives ED A0 80, the form decodeText recognises.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += QStringView(u + i, 1).toUtf8();
        }
    }
    return out;
}

// An integer from the file is read according to the declared type; without one, as for a computed
// column, it stays a whole number. For Currency the integer is the raw amount, so 12500 reads as
// 1.25, while fromFloat takes 1.25 as the amount itself. A whole number found in a text or date
// column is given as its digits.
Variant fromInteger(long long v, const std::optional<JetType>& type) {
    if (!type) return Variant(static_cast<long long>(v));
    switch (*type) {
        case JetType::Boolean: return Variant(v != 0);
        case JetType::Currency: return Variant(Currency::fromRaw(v));  // stored in ten-thousandths
        case JetType::Single:
        case JetType::Double: return Variant(static_cast<double>(v));
        case JetType::Text:
        case JetType::Memo:
        case JetType::Date: return Variant(QString::number(v));
        default: return Variant(static_cast<long long>(v));
    }
}

// The counterpart of fromInteger for SQLite's REAL. A whole-number column falls to the default and
// keeps its fraction: a stored 2.5 is given as 2.5, neither rounded nor refused.
Variant fromFloat(double d, const std::optional<JetType>& type) {
    if (!type) return Variant(d);
    switch (*type) {
        case JetType::Boolean: return Variant(d != 0.0);
        case JetType::Currency: return Variant(Currency::fromDouble(d));  // a computed amount, as a value
        case JetType::Text:
        case JetType::Memo:
        case JetType::Date: return Variant(Variant(d).toText());
        default: return Variant(d);
    }
}

Variant readColumn(sqlite3_stmt* s, int i, const std::optional<JetType>& type) {
    switch (sqlite3_column_type(s, i)) {
        case SQLITE_NULL: return Variant::null();
        case SQLITE_INTEGER: return fromInteger(sqlite3_column_int64(s, i), type);
        case SQLITE_FLOAT: return fromFloat(sqlite3_column_double(s, i), type);
        case SQLITE_TEXT:
        case SQLITE_BLOB:
        default: {
            // The text is fetched before its length: sqlite3_column_text may convert the value,
            // and the byte count must be that of the converted text. A blob takes the same path,
            // so its bytes go through decodeText too.
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            return Variant(decodeText(t, sqlite3_column_bytes(s, i)));
        }
    }
}

// Gives the same result as readColumn, but from the copy made by appendRow, so it still works once
// the statement has moved on or is finished.
Variant readCell(const ReadRows& rows, const ReadCell& c, const std::optional<JetType>& type) {
    switch (c.type) {
        case CellNull: return Variant::null();
        case CellInteger: return fromInteger(c.i, type);
        case CellFloat: return fromFloat(c.d, type);
        default: return Variant(decodeText(rows.text(c), c.bytes));
    }
}

// Copies the statement's current row to the end of the buffer, so sqlite3_step must just have
// returned a row. Cells lie row after row, rows.columns to each, and the bytes of all texts share
// one vector.
void appendRow(ReadRows& rows, sqlite3_stmt* s) {
    std::vector<ReadCell>& cells = rows.cells;
    std::vector<char>& texts = rows.texts;
    const int columns = rows.columns;
    // The connections are opened without SQLite's mutex (SQLITE_OPEN_NOMUTEX): a column's value
    // object is then read directly, with one call per cell to fetch it instead of one per access.
    for (int i = 0; i < columns; ++i) {
        ReadCell c;
        sqlite3_value* v = sqlite3_column_value(s, i);
        c.type = sqlite3_value_type(v);
        switch (c.type) {
            case SQLITE_NULL: break;
            case SQLITE_INTEGER: c.i = sqlite3_value_int64(v); break;
            case SQLITE_FLOAT: c.d = sqlite3_value_double(v); break;
            default: {
                c.type = SQLITE_TEXT;
                const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
                c.bytes = sqlite3_value_bytes(v);
                // For a text, c.i holds the offset of its first byte in the shared vector, not a
                // pointer: the insert below may move the vector's storage. If 10 bytes are already
                // there, a 4-byte text gets offset 10 and the next one 14.
                c.i = sqlite3_int64(texts.size());
                texts.insert(texts.end(), t, t + c.bytes);
                break;
            }
        }
        cells.push_back(c);
    }
    ++rows.count;
}

namespace {

[[noreturn]] void conversionError(const QString& field) { throw DbError::make(DbError::ConversionError, field); }

// Jet's limits: beyond them a number is an overflow, not a value.
constexpr double kMaxDouble = std::numeric_limits<double>::max();
// Kept as a double so that the comparison is made before the value is narrowed to float.
constexpr double kMaxSingle = std::numeric_limits<float>::max();
// The largest 64-bit integer, 9223372036854775807, divided by the 10000 raw units of one currency
// unit.
constexpr double kCurrencyLimit = 922337203685477.5807;

[[noreturn]] void overflow(const QString& field) { throw DbError::make(DbError::NumberOverflow, field); }

// A number value of `v` for a number column: Null for a blank text, 3421 for what is no number,
// 6 for what no number type holds (1e400).
std::optional<double> numberFor(const Variant& v, const QString& field) {
    // An empty optional means Null to the callers, not a failure; failures leave by exception.
    if (v.isText() && v.text()->trimmed().isEmpty()) return std::nullopt;
    const auto d = v.tryDouble();
    if (!d && v.isText() && dialect::overflowsDouble(*v.text())) overflow(field);
    if (!d || std::isnan(*d)) conversionError(field);
    // Only an infinity can be above the largest double, NaN having been refused just before.
    if (std::fabs(*d) > kMaxDouble) overflow(field);
    return d;
}

}  // namespace

// Gives the value in the form its column stores, or throws a DbError naming the field. Empty and
// Null become Null, except in a Boolean column, which holds no Null and gets False. Without a
// declared type the value passes unchanged, only Empty turning into Null. A width of 0 means no
// length check, which is how columnDecl calls it.
Variant convertForColumn(const Variant& v, const std::optional<JetType>& type, int width, const QString& field) {
    if (!type) return v.isEmpty() ? Variant::null() : v;
    if (v.isEmpty() || v.isNull()) return *type == JetType::Boolean ? Variant(false) : Variant::null();
    switch (*type) {
        case JetType::Text:
        case JetType::Memo: {
            const QString s = v.isText() ? *v.text() : v.toText();
            // The width counts every UTF-16 unit, as Jet counts it, a NUL character included.
            if (*type == JetType::Text && width > 0 && s.size() > width)
                throw DbError::fieldTooLong(field, width);
            return Variant(s);
        }
        case JetType::Boolean: {
            if (v.kind() == Variant::Kind::Bool) return v;
            if (v.isText()) {
                // Words are tried first; any other text must read as a number, so "-1" is True,
                // "0" is False and "peut-être" is a conversion error.
                const QString t = v.text()->trimmed().toUpper();
                if (t == QLatin1String("OUI") || t == QLatin1String("YES")) return Variant(true);
                if (t == QLatin1String("NON") || t == QLatin1String("NO") || t.isEmpty()) return Variant(false);
            }
            const auto d = v.tryDouble();
            if (!d) conversionError(field);
            return Variant(*d != 0.0);
        }
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
        case JetType::Counter: {
            const long long lo = *type == JetType::Byte ? 0 : *type == JetType::Integer ? -32768 : -2147483648LL;
            const long long hi = *type == JetType::Byte ? 255 : *type == JetType::Integer ? 32767 : 2147483647LL;
            // A whole number is compared as it is, without a detour through double, which cannot
            // hold each 64-bit integer exactly.
            if (v.kind() == Variant::Kind::Long) {
                const long long n = *v.tryLong();
                if (n < lo || n > hi) throw DbError::make(DbError::Overflow, field);
                return v;
            }
            const auto d = numberFor(v, field);
            if (!d) return Variant::null();
            // The range is tested after rounding: for an Integer column 32767.4 becomes 32767 and
            // is kept, while 32767.5 becomes 32768 and overflows. The test also has to come before
            // the cast, since casting a double that the integer type cannot hold is undefined in
            // C++.
            const double r = std::nearbyint(*d);  // halves to the even neighbour, as CLng rounds
            if (r < double(lo) || r > double(hi)) throw DbError::make(DbError::Overflow, field);
            return Variant(static_cast<long long>(r));
        }
        case JetType::Single:
        case JetType::Double: {
            if (v.kind() == Variant::Kind::Double && *type == JetType::Double && std::isfinite(*v.tryDouble()))
                return v;
            const auto d = numberFor(v, field);
            if (!d) return Variant::null();
            if (*type == JetType::Single && std::fabs(*d) > kMaxSingle) overflow(field);
            // The trip through float leaves the precision a Single has: 0.1 becomes about
            // 0.100000001490116. The limit is checked first, because a larger value does not fit a
            // float.
            return Variant(*type == JetType::Single ? static_cast<double>(static_cast<float>(*d)) : *d);
        }
        case JetType::Currency: {
            if (v.kind() == Variant::Kind::Currency) return v;
            if (v.kind() == Variant::Kind::Long) {
                const long long n = *v.tryLong();
                // Whole units are multiplied by 10000 in the raw form: 922337203685477 gives
                // 9223372036854770000, which still fits 64 bits, and one unit more would not.
                if (n > 922337203685477LL || n < -922337203685477LL) overflow(field);
                return Variant(Currency::fromUnits(n));
            }
            const auto d = numberFor(v, field);
            if (!d) return Variant::null();
            // The test refuses equality too: near this size doubles are 0.125 apart, so the
            // constant itself is held as 922337203685477.625, already beyond the last amount that
            // fits.
            if (std::fabs(*d) >= kCurrencyLimit) overflow(field);
            return Variant(Currency::fromDouble(*d));
        }
        case JetType::Date: {
            // A text is parsed as a date, and any other value is taken as a date serial number.
            // Both end in storedText, so a date column receives one form of text whatever the
            // source was.
            if (v.isText()) {
                if (v.text()->trimmed().isEmpty()) return Variant::null();
                const auto d = dialect::parseDateText(*v.text());
                if (!d) conversionError(field);
                return Variant(d->storedText());
            }
            const auto serial = v.tryDouble();
            if (!serial) conversionError(field);
            const auto d = dialect::JetDateTime::fromSerial(*serial);
            if (!d) conversionError(field);
            return Variant(d->storedText());
        }
    }
    return v;
}

// Writes a value as an SQL literal. Currency is written as its plain amount, so a caller that
// needs the raw ten-thousandths passes them as a whole number, as columnDecl does.
QString sqlLiteral(const Variant& v) {
    switch (v.kind()) {
        case Variant::Kind::Empty:
        case Variant::Kind::Null: return QStringLiteral("NULL");
        case Variant::Kind::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case Variant::Kind::Long: return QString::number(*v.tryLong());
        // Seventeen significant digits are enough for any double to be read back as the same
        // double.
        case Variant::Kind::Double: return QString::number(*v.tryDouble(), 'g', 17);
        case Variant::Kind::Currency: return v.tryCurrency()->toPlainText();
        case Variant::Kind::Text: {
            QString t = *v.text();
            // A quote inside the text is doubled, otherwise it would end the literal: l'an becomes
            // 'l''an'.
            t.replace(u'\'', QStringLiteral("''"));
            return u'\'' + t + u'\'';
        }
    }
    return QStringLiteral("NULL");
}

// Builds one column's declaration for CREATE TABLE. Counter and Boolean return early, with their
// constraints complete; the other types go on to the shared NOT NULL and DEFAULT parts. asKey says
// that the field belongs to the key. Text uses the collation JETFR, which must be registered on
// each connection that compares or sorts the column.
QString columnDecl(const FieldDef& f, bool asKey) {
    const QString q = quoteName(f.name);
    QString d;
    switch (f.type) {
        case JetType::Counter: return q + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        case JetType::Text:
        case JetType::Memo: d = q + QStringLiteral(" TEXT COLLATE JETFR"); break;
        case JetType::Date: d = q + QStringLiteral(" TEXT"); break;
        case JetType::Boolean: {
            const bool def = !f.defaultValue.isEmpty() && !f.defaultValue.isNull() && f.defaultValue.toBool();
            // With ON CONFLICT REPLACE, SQLite puts the default in place of a Null that is
            // written, so a Null becomes 0 or 1 instead of failing the statement.
            return q + QStringLiteral(" INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT ") + (def ? u'1' : u'0');
        }
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
            // A whole-number key given by the caller is declared INT: "INTEGER PRIMARY KEY" would make
            // it SQLite's row number, numbered by the database when a row leaves it out.
            d = q + (asKey ? QStringLiteral(" INT") : QStringLiteral(" INTEGER"));
            break;
        case JetType::Single:
        case JetType::Double: d = q + QStringLiteral(" REAL"); break;
        // A whole number of ten-thousandths, so that sums and comparisons in SQL are exact. Declared with
        // no type, so that SQLite converts nothing: a whole number written is ten-thousandths, any other
        // number an amount that the column's trigger turns into them (see ColumnRules.cpp).
        case JetType::Currency: d = q; break;
    }
    // A key field is required, as in Jet (SQLite would let a Null into a key that is no row number).
    if (f.required || asKey) d += QStringLiteral(" NOT NULL");
    if (!f.defaultValue.isEmpty() && !f.defaultValue.isNull()) {
        // The default goes through the same conversion as a written value, so one that does not
        // suit the type throws here. A Currency default is written raw: 1.25 gives DEFAULT 12500,
        // as the column stores it.
        const Variant v = convertForColumn(f.defaultValue, f.type, 0, f.name);
        d += QStringLiteral(" DEFAULT ") + sqlLiteral(v.kind() == Variant::Kind::Currency
                                                          ? Variant(static_cast<long long>(v.tryCurrency()->raw()))
                                                          : v);
    }
    return d;
}

// ---------------------------------------------------------------------------------------------
// A look at a SELECT

namespace {

struct Tok {
    enum Kind { Word, Quoted, Punct, Str } kind;
    QString text;  // Word: as written; Quoted: the name; Punct: the character
    // Offsets in the scanned text, end being one past the last character; for a quoted token they
    // include the quotes. Callers use them to cut pieces out of the original SQL.
    int begin, end;
    // Number of parentheses open around the token. Both parentheses of a pair carry the depth
    // outside them: in "f(a)" f, ( and ) are at 0 and a is at 1.
    int depth;
};

// Splits SQL into words, quoted names, strings and single characters, leaving out spaces and
// comments. It does not check syntax: an unclosed quote or comment simply runs to the end. Numbers
// come out as words, so 1.5 is three tokens: 1, the dot and 5.
std::vector<Tok> scan(const QString& sql) {
    std::vector<Tok> out;
    int depth = 0;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int e = sql.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            continue;
        }
        const int b = i;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? u']' : c;
            QString text;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    // A doubled closing quote stands for one such character in the text; a
                    // bracketed name has no such form and ends at its first ].
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql[i++];
            }
            out.push_back({c == u'\'' ? Tok::Str : Tok::Quoted, text, b, i, depth});
            continue;
        }
        if (c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 127) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_' || sql[i] == u'$' || sql[i].unicode() > 127))
                ++i;
            out.push_back({Tok::Word, sql.mid(b, i - b), b, i, depth});
            continue;
        }
        if (c == u'(') {
            out.push_back({Tok::Punct, QString(c), b, i + 1, depth});
            ++depth;
            ++i;
            continue;
        }
        if (c == u')') {
            --depth;
            out.push_back({Tok::Punct, QString(c), b, i + 1, depth});
            ++i;
            continue;
        }
        out.push_back({Tok::Punct, QString(c), b, i + 1, depth});
        ++i;
    }
    return out;
}

// Only unquoted words match, so a column written [From] or "order" is never taken for a keyword.
bool isWord(const Tok& t, const char* w) {
    return t.kind == Tok::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

bool isAnyWord(const Tok& t, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (isWord(t, w)) return true;
    return false;
}

}  // namespace

std::optional<SingleTable> singleTableSelect(const QString& sql) {
    const std::vector<Tok> t = scan(sql);
    if (t.empty() || !isWord(t[0], "SELECT")) return std::nullopt;
    size_t i = 1;
    if (i < t.size() && isAnyWord(t[i], {"DISTINCT"})) return std::nullopt;
    if (i < t.size() && isWord(t[i], "ALL")) ++i;
    SingleTable st;
    st.insertAt = t[i - 1].end;
    // The select list, up to FROM.
    for (; i < t.size(); ++i) {
        // Words inside parentheses belong to a subquery or to a call's arguments; their FROM must
        // not end this list.
        if (t[i].depth != 0) continue;
        if (isWord(t[i], "FROM")) break;
        // The parenthesis is required, so a plain column called count or total does not rule the
        // query out.
        if (isAnyWord(t[i], {"count", "sum", "avg", "min", "max", "total", "group_concat", "over"}) &&
            i + 1 < t.size() && t[i + 1].kind == Tok::Punct && t[i + 1].text == QLatin1String("("))
            return std::nullopt;
    }
    if (i >= t.size()) return std::nullopt;
    ++i;
    if (i >= t.size() || (t[i].kind != Tok::Word && t[i].kind != Tok::Quoted)) return std::nullopt;
    st.table = t[i].text;
    ++i;
    if (i + 1 < t.size() && t[i].kind == Tok::Punct && t[i].text == QLatin1String(".") &&
        (t[i + 1].kind == Tok::Word || t[i + 1].kind == Tok::Quoted)) {
        st.table = t[i + 1].text;  // schema.table
        i += 2;
    }
    // Without an alias, the table's own name qualifies its columns.
    st.qualifier = st.table;
    if (i < t.size() && isWord(t[i], "AS")) ++i;
    // An alias may come without AS, so a word here counts as one unless it is a keyword that can
    // follow a table.
    if (i < t.size() &&
        (t[i].kind == Tok::Quoted ||
         (t[i].kind == Tok::Word &&
          !isAnyWord(t[i], {"WHERE", "ORDER", "LIMIT", "GROUP", "HAVING", "UNION", "EXCEPT", "INTERSECT", "WINDOW",
                            "JOIN", "INNER", "LEFT", "RIGHT", "CROSS", "NATURAL", "FULL", "OUTER"})))) {
        st.qualifier = t[i].text;
        ++i;
    }
    // A comma outside parentheses before ORDER or LIMIT means a second table; the commas of IN (1,
    // 2) are one level deeper and are passed over.
    for (; i < t.size(); ++i) {
        if (t[i].depth != 0) continue;
        if (isAnyWord(t[i], {"ORDER", "LIMIT"})) break;  // "order by a, b": not a list of tables
        if (t[i].kind == Tok::Punct && t[i].text == QLatin1String(",")) return std::nullopt;
        if (isAnyWord(t[i], {"JOIN", "INNER", "LEFT", "RIGHT", "CROSS", "NATURAL", "FULL", "OUTER", "GROUP", "HAVING",
                             "UNION", "EXCEPT", "INTERSECT", "WINDOW"}))
            return std::nullopt;
    }
    return st;
}

// Turns literals into parameters, so that statements differing only in their values share one
// text. "b = 'x' AND c = 5 AND d = ?" becomes "b = ? AND c = ? AND d = ?", with x, 5 and the first
// given value. Returns false when the text cannot be rewritten; shape and params are then
// untouched, as they are set only at the end.
bool parameteriseLiterals(const QString& sql, const Params& given, QString* shape, Params* params) {
    QString out;
    out.reserve(sql.size());
    Params values;
    size_t nextGiven = 0;
    const int n = int(sql.size());
    int i = 0;
    int depth = 0;
    // Depth at which an ORDER BY / GROUP BY clause is open, -1 when none.
    std::vector<int> positional;
    QString lastWord;
    auto isIdentChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 127; };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') {
            QString text;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (sql[j] == u'\'') {
                    if (j + 1 < n && sql[j + 1] == u'\'') {
                        text += u'\'';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                text += sql[j++];
            }
            if (!closed) return false;
            out += u'?';
            values.push_back(Variant(text));
            i = j;
            continue;
        }
        if (c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? u']' : c;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    if (close != u']' && j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            if (j >= n) return false;
            out += QStringView(sql).mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') return false;  // comments: leave the text alone
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') return false;
        if (c == u'?') {
            // A numbered parameter names its position, which would be wrong once literals before
            // it became parameters of their own.
            if (i + 1 < n && sql[i + 1].isDigit()) return false;
            if (nextGiven >= given.size()) return false;
            // The caller's values are merged in as their marks are met, which keeps the list in
            // the order of the question marks.
            values.push_back(given[nextGiven++]);
            out += u'?';
            ++i;
            continue;
        }
        // Named parameters are refused as well, since the values are matched by order alone. A $
        // inside a name is allowed.
        if (c == u':' || c == u'@' || (c == u'$' && (i == 0 || !isIdentChar(sql[i - 1])))) return false;
        if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit() && (i == 0 || !isIdentChar(sql[i - 1])))) {
            if (i > 0 && isIdentChar(sql[i - 1])) {  // part of a name
                out += c;
                ++i;
                continue;
            }
            int j = i;
            while (j < n && sql[j].isDigit()) ++j;
            bool real = false;
            if (j < n && sql[j] == u'.') {
                real = true;
                ++j;
                while (j < n && sql[j].isDigit()) ++j;
            }
            if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
                // The exponent counts only when a digit follows: 2E-3 is read whole, while in "1e"
                // j stays on the e and the check below refuses the text.
                int k = j + 1;
                if (k < n && (sql[k] == u'+' || sql[k] == u'-')) ++k;
                if (k < n && sql[k].isDigit()) {
                    real = true;
                    j = k;
                    while (j < n && sql[j].isDigit()) ++j;
                }
            }
            if (j < n && isIdentChar(sql[j])) return false;  // 0x1F, 12abc: leave the text alone
            const QString lit = sql.mid(i, j - i);
            // In ORDER BY 2 or GROUP BY 1 the number is a column's position; as a parameter it
            // would be a constant and sort or group nothing. Deeper in parentheses, as in ORDER BY
            // f(2), it is an ordinary value and is replaced.
            const bool keep = !positional.empty() && positional.back() == depth;
            if (keep) {
                out += lit;
            } else {
                bool ok = false;
                if (!real) {
                    // A whole number too large for 64 bits fails here and is kept as a double. A
                    // sign is not part of the literal: -5 becomes -? with the value 5.
                    const qlonglong v = lit.toLongLong(&ok);
                    if (ok) values.push_back(Variant(v));
                }
                if (!ok) values.push_back(Variant(lit.toDouble()));
                out += u'?';
            }
            i = j;
            continue;
        }
        if (isIdentChar(c)) {
            int j = i;
            while (j < n && isIdentChar(sql[j])) ++j;
            const QString word = sql.mid(i, j - i).toUpper();
            out += QStringView(sql).mid(i, j - i);
            // BY opens a clause in which numbers stay. The words tested below close it at the same
            // depth, so in "ORDER BY 1 LIMIT 10" the 1 is kept and the 10 becomes a parameter.
            if (word == QLatin1String("BY") &&
                (lastWord == QLatin1String("ORDER") || lastWord == QLatin1String("GROUP")))
                positional.push_back(depth);
            else if (!positional.empty() && positional.back() == depth &&
                     (word == QLatin1String("LIMIT") || word == QLatin1String("HAVING") ||
                      word == QLatin1String("UNION") || word == QLatin1String("EXCEPT") ||
                      word == QLatin1String("INTERSECT") || word == QLatin1String("OFFSET")))
                positional.pop_back();
            lastWord = word;
            i = j;
            continue;
        }
        // The depth goes up after an opening parenthesis and down after the closing one has
        // dropped the clauses opened inside, so the ORDER BY of a subquery does not reach the text
        // that follows it.
        if (c == u'(') ++depth;
        if (c == u')') {
            while (!positional.empty() && positional.back() >= depth) positional.pop_back();
            --depth;
        }
        // Any other character between two words forgets the first, so BY counts only when ORDER or
        // GROUP comes directly before it.
        if (!c.isSpace()) lastWord.clear();
        out += c;
        ++i;
    }
    // A value left over means that the marks and the values did not correspond.
    if (nextGiven != given.size()) return false;
    *shape = out;
    *params = std::move(values);
    return true;
}

namespace {

bool isPunct(const Tok& t, char16_t c) { return t.kind == Tok::Punct && t.text.size() == 1 && t.text[0] == c; }
bool isName(const Tok& t) { return t.kind == Tok::Word || t.kind == Tok::Quoted; }

// "?k" at t[i] (the scanner gives '?' then the digits): its number, or 0.
int paramAt(const std::vector<Tok>& t, size_t i) {
    // The digits must touch the question mark, so "? 1" is not a numbered parameter. Zero is free
    // to mean none, since SQLite numbers parameters from 1.
    if (i + 1 >= t.size() || !isPunct(t[i], u'?') || t[i + 1].kind != Tok::Word || t[i + 1].begin != t[i].end) return 0;
    bool ok = false;
    const int k = t[i + 1].text.toInt(&ok);
    return ok && k > 0 ? k : 0;
}

}  // namespace

// Recognises two single-row statements that bulkStatement can repeat for many rows: an INSERT with
// a column list and the values ?1, ?2 and so on in order, and an UPDATE that sets columns from
// numbered parameters and finds its row by rowid. Anything else, even a trailing semicolon, gives
// nothing, and the caller has to run the statement as it is.
std::optional<BulkForm> bulkForm(const QString& sql) {
    const std::vector<Tok> t = scan(sql);
    BulkForm f;
    size_t i = 0;
    if (t.size() > 6 && isWord(t[0], "INSERT") && isWord(t[1], "INTO") && isName(t[2])) {
        i = 3;
        if (!isPunct(t[i], u'(')) return std::nullopt;
        for (++i; i < t.size() && !isPunct(t[i], u')'); ++i)
            if (!isName(t[i]) && !isPunct(t[i], u',')) return std::nullopt;
        if (i + 2 >= t.size() || !isWord(t[i + 1], "VALUES") || !isPunct(t[i + 2], u'(')) return std::nullopt;
        // The head is the original text up to and including VALUES, so names keep their quotes and
        // spelling.
        f.head = sql.left(t[i + 1].end);
        i += 3;
        int expected = 1;
        for (;;) {
            // The numbers must run 1, 2, 3 with no gap, because bulkStatement numbers each row's
            // values from left to right.
            if (paramAt(t, i) != expected) return std::nullopt;
            i += 2;
            if (i < t.size() && isPunct(t[i], u',')) {
                ++i;
                ++expected;
                continue;
            }
            break;
        }
        if (i + 1 != t.size() || !isPunct(t[i], u')')) return std::nullopt;
        f.params = expected;
        return f;
    }
    if (t.size() > 8 && isWord(t[0], "UPDATE") && isName(t[1]) && isWord(t[2], "SET")) {
        f.update = true;
        f.table = sql.mid(t[1].begin, t[1].end - t[1].begin);
        std::vector<int> seen;
        QStringList sets;
        i = 3;
        for (;;) {
            if (i + 3 >= t.size() || !isName(t[i]) || !isPunct(t[i + 1], u'=')) return std::nullopt;
            const int k = paramAt(t, i + 2);
            if (!k) return std::nullopt;
            // SQLite names the columns of a VALUES list column1, column2 and so on, so ?2 in the
            // single-row form becomes column2 of the joined list.
            sets << sql.mid(t[i].begin, t[i].end - t[i].begin) + QStringLiteral(" = MSysMvxValeurs.column") +
                        QString::number(k);
            seen.push_back(k);
            i += 4;
            if (i < t.size() && isPunct(t[i], u',')) {
                ++i;
                continue;
            }
            break;
        }
        // Exactly five tokens must remain: WHERE, rowid, =, ? and the number. A further condition
        // would be lost in the rewritten statement, so it is refused.
        if (i + 5 != t.size() || !isWord(t[i], "WHERE") || !isWord(t[i + 1], "rowid") || !isPunct(t[i + 2], u'='))
            return std::nullopt;
        f.rowIdParam = paramAt(t, i + 3);
        if (!f.rowIdParam) return std::nullopt;
        seen.push_back(f.rowIdParam);
        std::sort(seen.begin(), seen.end());
        // Once sorted, the numbers must be 1 to n: 2, 1, 3 is accepted, while 1, 1, 2 is not.
        for (size_t k = 0; k < seen.size(); ++k)
            if (seen[k] != int(k) + 1) return std::nullopt;  // each value used once, none left out
        f.params = int(seen.size());
        f.head = QStringLiteral("UPDATE ") + f.table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        return f;
    }
    return std::nullopt;
}

// Writes the statement for the given number of rows, which must be at least 1, since an empty
// VALUES list is no SQL. Parameters are numbered straight through: with two per row, the rows are
// (?1, ?2), (?3, ?4), so values are bound row after row. An UPDATE joins this list to the table,
// each row finding its target by the column that holds the rowid.
QString bulkStatement(const BulkForm& form, int rows) {
    QString values;
    int k = 0;
    for (int r = 0; r < rows; ++r) {
        values += r ? QStringLiteral(", (") : QStringLiteral("(");
        for (int c = 0; c < form.params; ++c) {
            if (c) values += QStringLiteral(", ");
            values += u'?' + QString::number(++k);
        }
        values += u')';
    }
    if (!form.update) return form.head + u' ' + values;
    return form.head + QStringLiteral(" FROM (VALUES ") + values + QStringLiteral(") AS MSysMvxValeurs WHERE ") +
           form.table + QStringLiteral(".rowid = MSysMvxValeurs.column") + QString::number(form.rowIdParam);
}

// Gives the name when the source is just a name, without its brackets, and nothing when it is an
// expression or a statement. "[Mes clients]" gives Mes clients. "[a], [b]" also begins and ends
// with brackets, but its first ] is not the last character, so it goes on to the loop and is
// refused there.
std::optional<QString> bareName(const QString& source) {
    const QString s = source.trimmed();
    if (s.isEmpty()) return std::nullopt;
    if (s.startsWith(u'[') && s.endsWith(u']') && s.indexOf(u']') == s.size() - 1) return s.mid(1, s.size() - 2);
    for (QChar c : s)
        if (c.isSpace() || QStringLiteral("()[],;*'\"=<>+-/").contains(c)) return std::nullopt;
    return s;
}

}  // namespace platform::db::detail
