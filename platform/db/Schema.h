#pragma once
// Table, field and index definitions in Jet's terms, for the schema operations of Database.
#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform::db {

// Jet field types. The values are DAO's type codes (1 yes/no, 3 integer, 7 double, 10 text...),
// so that callers passing those codes (ModifieChampTable) can cast them; Counter is a long integer
// numbered by the database (DAO's dbLong with the auto-increment attribute).
enum class JetType {
    Boolean = 1,  // yes/no: INTEGER NOT NULL DEFAULT 0, stored 0/1, read as bool
    Byte = 2,
    Integer = 3,  // 16-bit
    Long = 4,
    Currency = 5,  // fixed point, four decimals (stored as INTEGER ten-thousandths)
    Single = 6,
    Double = 7,
    Date = 8,       // stored as text: "dd/mm/yyyy", "hh:mm:ss" or "dd/mm/yyyy hh:mm:ss"
    Text = 10,      // TEXT COLLATE JETFR, width enforced
    Memo = 12,      // TEXT COLLATE JETFR, no width
    Counter = 101,  // INTEGER PRIMARY KEY AUTOINCREMENT, never reused
};

// The catalog's name of a type ("TEXT", "MEMO", "LONG", "INTEGER", "BYTE", "DOUBLE", "SINGLE",
// "CURRENCY", "BIT", "COUNTER", "DATETIME") and back (also reads Jet DDL synonyms: VARCHAR, CHAR,
// LONGTEXT, YESNO, LOGICAL, SHORT, SMALLINT, INT, FLOAT, REAL, MONEY, DATE, TIME, AUTOINCREMENT...).
QString jetTypeName(JetType type);
std::optional<JetType> jetTypeFromName(const QString& name);
// DAO's code (1, 2, 3, 4, 5, 6, 7, 8, 10, 12) to a type; nullopt for a code with no meaning here.
std::optional<JetType> jetTypeFromDaoCode(int code);

struct FieldDef {
    QString name;
    JetType type = JetType::Text;
    int size = 0;                    // Text: width in characters (0 gives 255); other types: ignored
    bool required = false;           // NOT NULL (yes/no and counters are always filled)
    platform::Variant defaultValue;  // Empty: none (yes/no default to False)

    FieldDef() = default;
    FieldDef(QString n, JetType t, int s = 0, bool req = false) : name(std::move(n)), type(t), size(s), required(req) {}
};

struct IndexDef {
    QString name;  // empty: made from the table and field names
    QStringList fields;
    bool primary = false;  // the table's key (a Counter field is always the key of its table)
    bool unique = false;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;  // the primary key is one of them (primary = true)
};

}  // namespace platform::db
