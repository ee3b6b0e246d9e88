#pragma once
// The Jet SQL dialect on SQLite: the translator from the Jet SQL texts that the practice code builds
// to SQLite SQL, and the functions and collation that the translated SQL calls.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct sqlite3;

namespace platform::db {

// Which wildcard style a LIKE uses: DAO paths use * ? # [list] [!list], ADO paths use % _.
enum class LikeStyle { Dao, Ado };

// The engine a text is translated for: an SQLite file, or a schema of the practice's PostgreSQL database.
enum class Target { Sqlite, Postgres };

// The column facts the translator needs, given by the database layer from its catalog.
struct ColumnFacts {
    QString
        jetType;  // "TEXT", "MEMO", "LONG", "INTEGER", "BYTE", "DOUBLE", "SINGLE", "CURRENCY", "BIT", "COUNTER", "DATETIME"
    int width = 0;            // text width, 0 when none
    bool integerKey = false;  // the table's integer primary key (the rowid)
    bool leadsIndex = false;  // the first column of an index of its table (known on the server only)
};

class SchemaLookup {
public:
    virtual ~SchemaLookup() = default;
    // Facts of a column of a table or of a saved query; nullopt when unknown. Names are case-blind.
    virtual std::optional<ColumnFacts> column(const QString& table, const QString& column) const = 0;
    // True when a saved query of that name exists (it then is a view, or a named action query).
    virtual bool isSavedQuery(const QString& name) const = 0;
    // The schema that the file's tables are named in on a connection shared by several files (a
    // unit of work): the translated SQL then names every table with it. Empty for a file on its
    // own connection.
    virtual QString schemaName() const { return {}; }
    // The columns of a table or saved query in their order, as `*` reads them; nothing when unknown.
    virtual std::optional<QStringList> columns(const QString& table) const { return std::nullopt; }
    // The engine the text is translated for; the server's target also needs each table's row key: the
    // column the recordsets find its rows by (its counter, or a hidden key), empty when none.
    virtual Target target() const { return Target::Sqlite; }
    virtual QString rowKey(const QString& table) const { return {}; }
};

// What a Jet text turns into.
struct Translation {
    enum class Kind {
        Select,
        Insert,
        Update,
        Delete,
        CreateTable,
        AlterAddColumn,
        AlterColumn,
        DropTable,
        CreateIndex,
        DropIndex,
        SavedQueryCall,
        Other
    };
    Kind kind = Kind::Other;
    QString sql;  // SQLite SQL to run (for the DDL kinds: the SQLite form, see the fields below)
    // DDL detail, filled for CreateTable, AlterAddColumn and AlterColumn.
    QString table;
    struct Column {
        QString name;
        QString jetType;
        int width = 0;
        bool notNull = false;
        bool primaryKey = false;
    };
    std::vector<Column> columns;
    // SavedQueryCall: the text only named a saved action query (Execute "NomRequete").
    QString savedQuery;
    // CreateIndex, DropIndex: the index's name; CreateIndex: whether it is unique.
    QString indexName;
    bool uniqueIndex = false;
    // Select: the columns (by name) that are amounts made by an expression (sum of a currency column,
    // an amount times a number...). They come out of SQLite as numbers and are read as currency;
    // a currency column read as it is stored is known from its table.
    QStringList amountColumns;

    // How many bound values ('?') the text takes.
    int params = 0;

    // ---- The server's target only ----
    // What each bound value ('?', by rank from 1) stands for, so that the database layer converts it as
    // the files convert it before it is sent: a text, a number, an amount (in ten-thousandths), a date (its
    // serial number), or a value written into a column (converted for that column).
    struct Bound {
        enum class Use { Plain, Text, Number, Amount, DateSerial, Store };
        Use use = Use::Plain;
        QString jetType;  // Store: the column's type, width and name
        int width = 0;
        QString field;
    };
    std::vector<Bound> bound;
    // Select: each column as its reader sees it: its name (as the text writes it, a column of `*` as its
    // table spells it), and the table and column it shows when it shows one as stored. Empty when unknown.
    struct Output {
        QString name;
        QString table;
        QString column;
    };
    std::vector<Output> outputs;
    // Select of one table, with no grouping, DISTINCT or aggregate: the same select with the table's row
    // key first, under the name MSysMvxRowId, and that table; empty otherwise.
    QString keyedSql;
    QString keyedTable;
    QString keyedQualifier;  // the name the select gives the table (its alias, or the table)
    // Insert into a table that has a row key: the statement gives the key of each row it writes back.
    bool returnsKey = false;
};

// Translates one Jet text. Throws platform::db::DbError (number 3075, French description) on a text
// that cannot be read. Results are cached by (text, style); the cache is safe to use from one thread.
Translation translateJet(const QString& jet, LikeStyle style, const SchemaLookup* schema);

// Registers on a handle everything translated SQL may call: the collation "JETFR" (case-blind,
// Unicode, trailing blanks ignored, accented letters beside their base letter), ucase, lcase,
// left, right, mid, len, trim, str, cdate, format, jet_clng, jet_cint, jet_cdbl, jet_like (both
// styles), iif, nz, val, instr and whatever else the translator emits.
void installJetDialect(sqlite3* handle);

}  // namespace platform::db
