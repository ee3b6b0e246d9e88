/*
 * Converts column types between the JetType enum, their Jet SQL names and the DAO numeric codes.
 * Several names can lead to one type, but each type gives back a single name, so going through
 * both functions normalizes a name: "money" becomes Currency, then "CURRENCY". Every name that
 * jetTypeName returns is also in the table of jetTypeFromName, so a type survives the round trip;
 * a new type needs an entry in both.
 */
#include "platform/db/Schema.h"

namespace platform::db {

QString jetTypeName(JetType type) {
    switch (type) {
        case JetType::Boolean: return QStringLiteral("BIT");
        case JetType::Byte: return QStringLiteral("BYTE");
        case JetType::Integer: return QStringLiteral("INTEGER");
        case JetType::Long: return QStringLiteral("LONG");
        case JetType::Currency: return QStringLiteral("CURRENCY");
        case JetType::Single: return QStringLiteral("SINGLE");
        case JetType::Double: return QStringLiteral("DOUBLE");
        case JetType::Date: return QStringLiteral("DATETIME");
        case JetType::Text: return QStringLiteral("TEXT");
        case JetType::Memo: return QStringLiteral("MEMO");
        case JetType::Counter: return QStringLiteral("COUNTER");
    }
    // Reached only by a value outside the enumerators, which is then named as text. As the switch
    // has no default label, a compiler can warn when a new enumerator lacks its case.
    return QStringLiteral("TEXT");
}

// Blanks around the name and its case do not matter, but the rest must match exactly: " text "
// gives Text, while "TEXT(50)" gives nullopt, so a width has to be split off first.
std::optional<JetType> jetTypeFromName(const QString& name) {
    const QString n = name.trimmed().toUpper();
    // Entries must be in upper case, because the name is upper-cased before the comparison. Near
    // names can differ in type: "INTEGER" is Integer but "INT" is Long, and "REAL" is Single but
    // "FLOAT" is Double.
    static const struct {
        const char* name;
        JetType type;
    } table[] = {
        {"BIT", JetType::Boolean},        {"YESNO", JetType::Boolean},
        {"LOGICAL", JetType::Boolean},    {"LOGICAL1", JetType::Boolean},
        {"BOOLEAN", JetType::Boolean},    {"BYTE", JetType::Byte},
        {"INTEGER1", JetType::Byte},      {"TINYINT", JetType::Byte},
        {"INTEGER", JetType::Integer},    {"SHORT", JetType::Integer},
        {"SMALLINT", JetType::Integer},   {"INTEGER2", JetType::Integer},
        {"LONG", JetType::Long},          {"INT", JetType::Long},
        {"INTEGER4", JetType::Long},      {"LONGINT", JetType::Long},
        {"CURRENCY", JetType::Currency},  {"MONEY", JetType::Currency},
        {"SINGLE", JetType::Single},      {"REAL", JetType::Single},
        {"FLOAT4", JetType::Single},      {"IEEESINGLE", JetType::Single},
        {"DOUBLE", JetType::Double},      {"FLOAT", JetType::Double},
        {"FLOAT8", JetType::Double},      {"NUMBER", JetType::Double},
        {"NUMERIC", JetType::Double},     {"IEEEDOUBLE", JetType::Double},
        {"DATETIME", JetType::Date},      {"DATE", JetType::Date},
        {"TIME", JetType::Date},          {"TIMESTAMP", JetType::Date},
        {"TEXT", JetType::Text},          {"VARCHAR", JetType::Text},
        {"CHAR", JetType::Text},          {"STRING", JetType::Text},
        {"ALPHANUMERIC", JetType::Text},  {"NVARCHAR", JetType::Text},
        {"NCHAR", JetType::Text},         {"MEMO", JetType::Memo},
        {"LONGTEXT", JetType::Memo},      {"LONGCHAR", JetType::Memo},
        {"NOTE", JetType::Memo},          {"NTEXT", JetType::Memo},
        {"COUNTER", JetType::Counter},    {"AUTOINCREMENT", JetType::Counter},
        {"AUTONUMBER", JetType::Counter},
    };
    for (const auto& e : table)
        if (n == QLatin1String(e.name)) return e.type;
    return std::nullopt;
}

// The codes are not contiguous: 9 and 11, like other numbers not listed, give nullopt, so the
// caller must handle a code without a type.
std::optional<JetType> jetTypeFromDaoCode(int code) {
    switch (code) {
        case 1: return JetType::Boolean;
        case 2: return JetType::Byte;
        case 3: return JetType::Integer;
        case 4: return JetType::Long;
        case 5: return JetType::Currency;
        case 6: return JetType::Single;
        case 7: return JetType::Double;
        case 8: return JetType::Date;
        case 10: return JetType::Text;
        case 12: return JetType::Memo;
        case 101: return JetType::Counter;
        default: return std::nullopt;
    }
}

}  // namespace platform::db
