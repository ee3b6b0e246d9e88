// The Jet SQL to SQLite translator: reads the text into its parts (JetParser) and writes them back
// in SQLite's terms, using the column facts of the database where the meaning depends on them.
#include "platform/core/Variant.h"
#include "platform/db/DbError.h"
#include "platform/db/Engine.h"
#include "platform/db/JetDialect.h"
#include "platform/db/dialect/DialectError.h"
#include "platform/db/dialect/JetDates.h"
#include "platform/db/dialect/JetParser.h"
#include "platform/db/dialect/ServerNames.h"

#include <sqlite3.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace platform::db {

namespace dialect {
namespace {

// Currency: an amount, kept in SQL as a whole number of ten-thousandths as its columns hold it.
enum class Ty { Unknown, Text, Number, Bool, Date, Currency };

// Dates are left out on purpose: they compare through their serial numbers, on a path of their
// own. Yes/no values and amounts count as numbers but need numberExpr or units before they are
// mixed with others.
bool numeric(Ty t) { return t == Ty::Number || t == Ty::Bool || t == Ty::Currency; }

// An amount from its ten-thousandths, as a number.
QString amountOf(const QString& units);

// One answer the schema gave while a text was translated. The cache keeps these beside the result
// and stillValid asks the same questions again, so an absent answer is kept too: a column that
// appears later must make the stored translation stale.
struct Dep {
    QString table, column;  // a list: the table, and its row key
    std::optional<ColumnFacts> facts;
    bool list = false;  // the columns of a table, as `*` reads them
    std::optional<QStringList> names;
};

// The sources one select can name, linked to the enclosing select so that a correlated sub-select
// finds the outer columns. Scopes live on the stack of the method that fills them, and parent is a
// plain pointer, so a scope must not outlive that call.
struct Scope {
    struct Entry {
        QString alias;  // the name the text uses for the source (its alias, else the table's name)
        QString table;  // the table or saved query; empty for a sub-select
    };
    std::vector<Entry> entries;
    const Scope* parent = nullptr;
};

// The schema that table names are qualified with while a text is translated for a file attached to
// a unit of work (SchemaLookup::schemaName); empty for a file on its own connection. On the server every
// name is qualified with its database's schema.
thread_local QString tableSchema;
// The text is translated for the server (Target::Postgres).
thread_local bool forServer = false;

QString ident(const QString& name);

// Quotes a name without changing its case; a quote inside is doubled, so a"b becomes "a""b".
QString quotedAsIs(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// On the server the schema is quoted as it is spelled, while the table goes through ident and is
// lowered there. On a file the prefix is written when a schema name is set, giving schema.table.
QString tableIdent(const QString& name) {
    if (forServer) return quotedAsIs(tableSchema) + u'.' + ident(name);
    return tableSchema.isEmpty() ? ident(name) : ident(tableSchema) + u'.' + ident(name);
}

// The way back from units(): takes SQL that yields ten-thousandths and wraps it in the call that
// yields the value, so 125000 reads as 12.5. Giving it something that is already a value would
// divide twice.
QString amountOf(const QString& units) {
    return (forServer ? QStringLiteral("mvx.amount(") : QStringLiteral("jet_amount(")) + units + u')';
}

// The practice's collation on the server.
const QString kServerCollation = QStringLiteral("mvx.jetfr");

QString ident(const QString& name) {
    // The server's names are the practice's names in lower case, always quoted: the texts name a table or a
    // column in any case, as the files take them.
    if (forServer) return quotedAsIs(serverName(name));
    // A file's name is left bare if it is ASCII letters, digits and underscores, does not start
    // with a digit and is not an SQLite keyword. So Nom stays Nom, while order becomes [order] and
    // Prénom becomes [Prénom].
    bool plain = !name.isEmpty() && !name[0].isDigit();
    for (QChar c : name) {
        if (c.unicode() >= 128 || !(c.isLetterOrNumber() || c == u'_')) {
            plain = false;
            break;
        }
    }
    if (plain) {
        // The loop above let nothing beyond ASCII through, so the Latin-1 bytes are the name
        // itself and their count is its length, as the keyword check needs.
        const QByteArray u = name.toLatin1();
        if (sqlite3_keyword_check(u.constData(), u.size())) plain = false;
    }
    if (plain) return name;
    // A closing bracket cannot be escaped inside brackets, so a name that holds one takes the
    // double-quoted form instead: a]b becomes "a]b".
    if (!name.contains(u']')) return u'[' + name + u']';
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Doubles the quotes inside, so l'eau becomes 'l''eau'. Texts from the statement must pass through
// here before they are put into the SQL.
QString quoteText(const QString& v) { return u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\''; }

// Whole values are written without a point, so 3.0 gives 3 and SQLite sees an integer. The bound
// of 9e15 lies below 2 to the power 53, where a double still holds each whole number exactly and
// the cast to 64 bits cannot overflow. Other values take 17 digits, enough to read back the same
// double.
QString numberText(double d) {
    if (d == std::trunc(d) && std::fabs(d) < 9e15) return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 17);
}

// The name under which functions are looked up: lower case, without the trailing dollar sign, so
// Left$ and LEFT both give left. The spelling of the text stays in the node and is what func
// writes for functions it passes through.
QString funcName(const Node* n) {
    QString name = n->a.toLower();
    if (name.endsWith(u'$')) name.chop(1);
    return name;
}

// Skips the parentheses around a node, so that its kind can be tested. The parentheses are lost to
// whoever writes the result, so callers that emit a stripped node inside a larger expression go
// through operand or add their own.
Node* strip(Node* n) {
    while (n->k == Node::K::Paren) n = n->kids[0];
    return n;
}

bool isComparison(const QString& op) {
    return op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=";
}

// Counts & and the joining + as arithmetic too. operand relies on this to put parentheses around
// such a node when it becomes part of another expression.
bool isArithmetic(const Node* n) {
    return n->k == Node::K::Binary && !isComparison(n->a) && n->a != u"AND" && n->a != u"OR" && n->a != u"XOR";
}

// A node that is a test (a comparison, a logical operation, LIKE, IN, BETWEEN, IS NULL, EXISTS): on the
// server such a node is a boolean, written as Jet's -1/0 where a value is wanted.
bool isPredicateNode(const Node* n) {
    while (n->k == Node::K::Paren) n = n->kids[0];
    // Keep this list in step with type() and with what expr writes. If a form that yields a
    // boolean on the server is missing here, it is not turned into -1 or 0 and the server refuses
    // to mix it with numbers.
    switch (n->k) {
        case Node::K::Between:
        case Node::K::In:
        case Node::K::IsNull:
        case Node::K::Like:
        case Node::K::Exists: return true;
        case Node::K::Unary: return n->a == u"NOT";
        case Node::K::Binary:
            return isComparison(n->a) || n->a == u"AND" || n->a == u"OR" || n->a == u"XOR";
        case Node::K::Func: return funcName(n) == u"isnull";
        default: return false;
    }
}

// Expects the name as funcName gives it, in lower case.
bool isAggregate(const QString& f) {
    return f == u"count" || f == u"sum" || f == u"avg" || f == u"min" || f == u"max" || f == u"first" ||
           f == u"last" || f == u"stdev" || f == u"var" || f == u"group_concat";
}

// Follows the children alone. A sub-select hangs from the node's sel and not from its children, so
// an aggregate inside it does not make the outer select a grouped one.
bool hasAggregate(const Node* n) {
    if (!n) return false;
    if (n->k == Node::K::Func && isAggregate(funcName(n))) return true;
    for (const Node* k : n->kids)
        if (hasAggregate(k)) return true;
    return false;
}

using Use = Translation::Bound::Use;

// Writes the parsed tree as SQL for one statement. expr and select call each other down the tree;
// type tells which form a value has, and units, numberExpr, asText, asFloat and cond give it the
// form its place needs. Besides the returned text, the calls leave results in bound, outputs,
// amountColumns and the keyed members, so emitting a node can have effects. The target is read
// from forServer at construction, which must be set by then.
class Emitter {
public:
    Emitter(const SchemaLookup* schema, LikeStyle style, std::vector<Dep>& deps)
        : schema_(schema), style_(style), deps_(deps), pg_(forServer) {}

    bool server() const { return pg_; }
    std::vector<Translation::Bound> bound;  // the server's: what each bound value stands for

    // --- facts and types ----------------------------------------------------------------------

    std::optional<ColumnFacts> lookup(const QString& table, const QString& column) {
        // Without a schema nothing is known and nothing is recorded. Otherwise the first question
        // about a column goes to the schema and its answer, even an empty one, is added to deps;
        // later questions are served from there, so one translation sees one consistent answer.
        if (!schema_ || table.isEmpty()) return std::nullopt;
        for (const Dep& d : deps_)
            if (!d.list && d.table == table && d.column == column) return d.facts;
        auto f = schema_->column(table, column);
        Dep d;
        d.table = table;
        d.column = column;
        d.facts = f;
        deps_.push_back(d);
        return f;
    }

    // The columns of a table or saved query as `*` reads them, and its row key (the server's).
    std::optional<QStringList> columnsOf(const QString& table) {
        if (!schema_ || table.isEmpty()) return std::nullopt;
        for (const Dep& d : deps_)
            if (d.list && d.table == table) return d.names;
        Dep d;
        d.table = table;
        d.list = true;
        d.names = schema_->columns(table);
        // The row key is asked for together with the columns and kept in the field that holds a
        // column name in other records. stillValid reads it back under the same rule.
        d.column = schema_->rowKey(table);
        deps_.push_back(d);
        return d.names;
    }
    QString rowKeyOf(const QString& table) {
        if (!schema_ || table.isEmpty()) return {};
        // Called for its record, not its result: it makes sure the table's entry is in deps, from
        // which the key is then read. An empty text means the table has no row key or there is no
        // schema.
        columnsOf(table);
        for (const Dep& d : deps_)
            if (d.list && d.table == table) return d.column;
        return {};
    }

    // The table of the scope a column comes from (its qualifier's, or the first whose facts know it).
    const Scope::Entry* entryOf(const Node* col, const Scope& s) {
        // Goes from the innermost select outwards, so an inner source hides an outer one of the
        // same alias. A column without a qualifier belongs to the first source, in FROM order,
        // whose facts know it; this cannot find a column of a sub-select, whose table name is
        // empty.
        for (const Scope* sc = &s; sc; sc = sc->parent) {
            if (!col->a.isEmpty()) {
                for (const auto& e : sc->entries)
                    if (e.alias.compare(col->a, Qt::CaseInsensitive) == 0) return &e;
                continue;
            }
            for (const auto& e : sc->entries)
                if (lookup(e.table, col->b)) return &e;
        }
        return nullptr;
    }

    std::optional<ColumnFacts> facts(const Node* col, const Scope& s) {
        if (!schema_ || col->k != Node::K::Col) return std::nullopt;
        // Same walk as entryOf, but a qualifier that matches ends the search at once, even if the
        // table does not know the column. Looking further out would give the facts of another
        // table under the same alias.
        for (const Scope* sc = &s; sc; sc = sc->parent) {
            if (!col->a.isEmpty()) {
                for (const auto& e : sc->entries)
                    if (e.alias.compare(col->a, Qt::CaseInsensitive) == 0) return lookup(e.table, col->b);
                continue;
            }
            for (const auto& e : sc->entries)
                if (auto f = lookup(e.table, col->b)) return f;
        }
        return std::nullopt;
    }

    // On the server, "rowid" that no table of the scope has as a column: the row key of its table.
    std::optional<QString> rowIdRef(const Node* col, const Scope& s) {
        // A real column named rowid wins, which is why facts is asked first. Otherwise the first
        // matching source that has a row key answers: rowid over a table t whose key is k is
        // written "t"."k".
        if (!pg_ || col->b.compare(QLatin1String("rowid"), Qt::CaseInsensitive) != 0 || facts(col, s)) return std::nullopt;
        for (const Scope* sc = &s; sc; sc = sc->parent)
            for (const auto& e : sc->entries) {
                if (!col->a.isEmpty() && e.alias.compare(col->a, Qt::CaseInsensitive) != 0) continue;
                // A sub-select has an empty table name and so gives an empty key; the search goes
                // on with the next source.
                const QString key = rowKeyOf(e.table);
                if (!key.isEmpty()) return ident(e.alias) + u'.' + ident(key);
            }
        return std::nullopt;
    }

    // Works out the kind of value an expression gives, without emitting anything. Unknown is a
    // normal answer, for a bound value, a Null or a column without facts, and callers choose for
    // themselves how to treat it. The answer must agree with what expr writes: calling something
    // Currency promises that units can write it.
    Ty type(Node* n, const Scope& s) {
        n = strip(n);
        switch (n->k) {
            case Node::K::Col: {
                const auto f = facts(n, s);
                if (!f) return rowIdRef(n, s) ? Ty::Number : Ty::Unknown;
                const QString t = f->jetType.toUpper();
                if (t == u"TEXT" || t == u"MEMO") return Ty::Text;
                if (t == u"DATETIME") return Ty::Date;
                if (t == u"BIT") return Ty::Bool;
                if (t == u"CURRENCY") return Ty::Currency;
                return Ty::Number;
            }
            case Node::K::Str: return Ty::Text;
            case Node::K::Num: return Ty::Number;
            case Node::K::Date: return Ty::Date;
            case Node::K::Bool: return Ty::Bool;
            case Node::K::Func: {
                static const QStringList text = {"ucase", "lcase", "left", "right",  "mid", "trim",  "ltrim",
                                                 "rtrim", "str",   "cstr", "format", "chr", "space", "replace"};
                static const QStringList date = {"cdate", "datevalue", "timevalue", "now", "date", "time"};
                static const QStringList number = {"clng",  "cint",  "cdbl", "val",    "len",    "instr", "int",
                                                   "fix",   "round", "abs",  "count",  "sum",    "avg",   "year",
                                                   "month", "day",   "hour", "minute", "second", "sgn",   "asc"};
                const QString f = funcName(n);
                if (text.contains(f)) return Ty::Text;
                if (date.contains(f)) return Ty::Date;
                if (f == u"ccur") return Ty::Currency;
                // Must come before the general list of numeric functions, which also holds sum:
                // otherwise a total of amounts would be typed as a plain number and lose its exact
                // form.
                if (f == u"sum" && n->kids.size() == 1 && type(n->kids[0], s) == Ty::Currency) return Ty::Currency;
                if (number.contains(f)) return Ty::Number;
                // These give back one of their arguments, so the first argument's type is theirs.
                // nz is typed by its first argument even when the replacement has another type.
                if ((f == u"max" || f == u"min" || f == u"nz") && !n->kids.empty()) return type(n->kids[0], s);
                if (pg_ && f == u"isnull") return Ty::Bool;
                if (pg_ && f == u"iif" && n->kids.size() == 3) {
                    const Ty a = type(n->kids[1], s), b = type(n->kids[2], s);
                    // A Null branch has no type of its own, so the other branch decides: iif(c, 5,
                    // Null) is a number. Two branches of different types leave the result Unknown.
                    if (a == b || strip(n->kids[2])->k == Node::K::Null) return a;
                    if (strip(n->kids[1])->k == Node::K::Null) return b;
                }
                return Ty::Unknown;
            }
            case Node::K::Binary: {
                if (n->a == u"&") return Ty::Text;
                if (!isArithmetic(n)) return Ty::Bool;
                // Both sides are typed before the operator is looked at, because + joins two texts
                // but adds anything else.
                const Ty l = type(n->kids[0], s), r = type(n->kids[1], s);
                if (n->a == u"+" && concatenates(l, r)) return Ty::Text;
                // Amounts added, taken away, or multiplied by a plain number stay amounts.
                // (a bound value or a Null beside an amount counts as a number)
                auto num = [](Ty t) { return numeric(t) || t == Ty::Unknown; };
                if ((n->a == u"+" || n->a == u"-") && (l == Ty::Currency || r == Ty::Currency) && num(l) && num(r))
                    return Ty::Currency;
                // Exactly one side may be an amount. Multiplying two amounts in ten-thousandths
                // would scale the product twice, so that case is typed as a plain number and
                // computed on the values. A division falls through to Number as well.
                if (n->a == u"*" && ((l == Ty::Currency) != (r == Ty::Currency)) && num(l) && num(r))
                    return Ty::Currency;
                return Ty::Number;
            }
            case Node::K::Unary:
                if (n->a == u"NOT") return Ty::Bool;
                return type(n->kids[0], s) == Ty::Currency ? Ty::Currency : Ty::Number;
            case Node::K::Between:
            case Node::K::In:
            case Node::K::IsNull:
            case Node::K::Like:
            case Node::K::Exists: return Ty::Bool;
            case Node::K::Sub:
                // A sub-select with one column has that column's type. A scope of its own is
                // filled so that its tables are searched before the enclosing ones.
                if (pg_ && n->sel && n->sel->items.size() == 1) {
                    Scope sc;
                    sc.parent = &s;
                    for (TableRef* t : n->sel->from) collect(t, sc);
                    return type(n->sel->items[0].expr, sc);
                }
                return Ty::Unknown;
            default: return Ty::Unknown;
        }
    }

    // clng(c) or cint(c) on a whole-number column whose values the conversion keeps as they are
    // (clng: long, integer, byte, counter; cint: integer, byte): the column itself, so that its
    // index answers.
    Node* clngOfKey(Node* n, const Scope& s) {
        // Returns the column node when the conversion can be dropped, else null. compare, between
        // and in use it to leave a bare column in the condition; func uses it to write the column
        // alone.
        n = strip(n);
        if (n->k != Node::K::Func || n->kids.size() != 1) return nullptr;
        const QString f = funcName(n);
        if (f != u"clng" && f != u"cint") return nullptr;
        Node* arg = strip(n->kids[0]);
        if (arg->k != Node::K::Col) return nullptr;
        const auto fa = facts(arg, s);
        if (!fa) return nullptr;
        // A column marked as an integer key passes for both functions; for the others the declared
        // type decides.
        return fa->integerKey || isWholeNumberType(fa->jetType, f == u"cint") ? arg : nullptr;
    }

    // A date column, or cdate() of one, compared for equality with a date and no time: the stored
    // texts of that day (each date is kept in its one stored form), so that an index answers.
    std::optional<QString> dayEquality(Node* l, Node* r, const Scope& s) {
        Node* c = strip(l);
        // cdate around the column is dropped: without it, the condition names the stored column
        // itself.
        if (c->k == Node::K::Func && funcName(c) == u"cdate" && c->kids.size() == 1) c = strip(c->kids[0]);
        if (c->k != Node::K::Col || type(c, s) != Ty::Date) return std::nullopt;
        std::optional<JetDateTime> d;
        if (r->k == Node::K::Date)
            d = parseDateLiteral(r->a);
        else if (r->k == Node::K::Str)
            d = parseDateText(r->a);
        // A literal with hours, minutes or seconds goes to the general comparison by serial
        // number. So does a text that cannot be read as a date, or one that gives a time and no
        // date.
        if (!d || !d->hasDate || d->hour || d->minute || d->second) return std::nullopt;
        // 30 December 1899 is day zero of the serial numbers, which a time without a date also
        // falls on, so the stored form may differ from that of a normal day.
        if (d->year == 1899 && d->month == 12 && d->day == 30) return std::nullopt;  // a time alone
        JetDateTime midnight = *d;
        midnight.hasTime = false;
        // Midnight may be stored with or without its time part, hence two texts. A row at 10:30
        // that day matches neither, and rightly: a date without a time equals midnight alone.
        const QString day = midnight.storedText();
        return columnRef(c, s) +
               QStringLiteral(" IN (%1, %2)").arg(quoteText(day), quoteText(day + QStringLiteral(" 00:00:00")));
    }

    // Whether numberLiteral gives one (a look, which records nothing).
    static bool numberLike(Node* n) {
        // Must accept exactly what numberLiteral accepts: between and in test with this one and
        // then take numberLiteral's result without a check. The two are separate because
        // numberLiteral records a bound value's use on the server, which must not happen if the
        // caller then chooses another form.
        n = strip(n);
        return n->k == Node::K::Num || n->k == Node::K::Param ||
               (n->k == Node::K::Str && platform::parseNumber(n->a).has_value());
    }

    // A literal that stands for a number: a number, a text reading as one, a bound value.
    std::optional<QString> numberLiteral(Node* n) {
        n = strip(n);
        if (n->k == Node::K::Num) return n->a;
        if (n->k == Node::K::Param) return pg_ ? boundAs(n, Use::Number, "float8") : param(n);
        if (n->k == Node::K::Str) {
            // A text that does not read as a number gives nothing, and the caller falls back to
            // another form of comparison.
            if (const auto d = platform::parseNumber(n->a)) return numberText(*d);
        }
        return std::nullopt;
    }

    // Two texts joined by +: Jet concatenates them (a Null on either side gives Null).
    static bool concatenates(Ty l, Ty r) { return l == Ty::Text && r == Ty::Text; }

    // The facts of a column node (bare or qualified), or nothing.
    std::optional<ColumnFacts> columnFacts(Node* n, const Scope& s) {
        n = strip(n);
        return n->k == Node::K::Col ? facts(n, s) : std::nullopt;
    }

    // Type names here are those of the catalog, where INTEGER is the 16-bit type and LONG the
    // 32-bit one. cint therefore cannot be dropped from a LONG or COUNTER column: a value may not
    // fit.
    static bool isWholeNumberType(const QString& jetType, bool forCint) {
        const QString t = jetType.toUpper();
        if (t == u"INTEGER" || t == u"BYTE") return true;
        return !forCint && (t == u"LONG" || t == u"COUNTER");
    }

    // A column as the SQL names it, its stored value untouched (an amount in ten-thousandths).
    QString columnRef(Node* n, const Scope& s) {
        QString ref;
        if (auto key = rowIdRef(n, s))
            ref = *key;
        else
            ref = n->a.isEmpty() ? ident(n->b) : ident(n->a) + u'.' + ident(n->b);
        // bare_ holds node addresses, so the node passed here must be the very one markBare met in
        // the tree, not a copy of it.
        return bare_.contains(n) ? QStringLiteral("min(") + ref + u')' : ref;
    }

    // A grouped select on the server (GROUP BY, or an aggregate in its list): the columns it reads outside an
    // aggregate and outside its group terms are read through min(), as a file reads such a column from one
    // of the group's rows where the server would refuse the text.
    void markBare(Select* sel) {
        // Decides first whether the select is grouped at all: by GROUP BY, by HAVING, or by an
        // aggregate in its list. A select that is not grouped keeps its columns as they are. Must
        // run before the select's terms are written, since columnRef looks at the result.
        bool grouped = !sel->groupBy.empty() || sel->having;
        for (const SelItem& i : sel->items) grouped = grouped || hasAggregate(i.expr);
        if (!grouped) return;
        // HAVING and ORDER BY may name a column of the result by its alias. Such a name is no
        // column of the tables and must not be wrapped in min(). The select list itself is walked
        // with no aliases, as its names refer to the tables.
        QStringList aliases;
        for (const SelItem& i : sel->items)
            if (!i.alias.isEmpty()) aliases << i.alias.toLower();
        for (const SelItem& i : sel->items) markBare(i.expr, sel->groupBy, {});
        markBare(sel->having, sel->groupBy, aliases);
        for (const OrderItem& o : sel->orderBy) markBare(o.expr, sel->groupBy, aliases);
    }
    void markBare(Node* n, const std::vector<Node*>& groups, const QStringList& aliases) {
        // A sub-select is marked when it is written itself, and the inside of an aggregate may
        // read what it likes, so both end the walk.
        if (!n || n->k == Node::K::Sub || n->k == Node::K::Exists) return;
        if (n->k == Node::K::Func && isAggregate(funcName(n))) return;
        // A whole expression that equals a group term is left alone, with the columns in it. With
        // GROUP BY year(d), the d inside year(d) stays bare, while a d elsewhere in the list is
        // read through min().
        for (Node* g : groups)
            if (sameNode(n, g)) return;
        if (n->k == Node::K::Col) {
            // For SELECT ville, nom, count(*) ... GROUP BY ville, ville matches the group term
            // above and nom arrives here, to be written as min of nom.
            if (!(n->a.isEmpty() && aliases.contains(n->b.toLower()))) bare_.insert(n);
            return;
        }
        for (Node* k : n->kids) markBare(k, groups, aliases);
    }
    // Compares two expressions by structure, ignoring outer parentheses. Nodes that hold a
    // sub-select are treated as different. The casts serve strip, which takes a plain pointer;
    // nothing is changed.
    static bool sameNode(const Node* x, const Node* y) {
        x = strip(const_cast<Node*>(x));
        y = strip(const_cast<Node*>(y));
        if (x->k != y->k || x->flag != y->flag || x->kids.size() != y->kids.size() || x->sel || y->sel) return false;
        if (x->k == Node::K::Col) {
            // A column named with and without its table's name is one column when the name is the same.
            if (x->b.compare(y->b, Qt::CaseInsensitive) != 0) return false;
            return x->a.isEmpty() || y->a.isEmpty() || x->a.compare(y->a, Qt::CaseInsensitive) == 0;
        }
        if (x->a.compare(y->a, Qt::CaseInsensitive) != 0 || x->b != y->b) return false;
        for (size_t i = 0; i < x->kids.size(); ++i)
            if (!sameNode(x->kids[i], y->kids[i])) return false;
        return true;
    }

    // An amount in ten-thousandths: a currency expression as it is, any other number scaled.
    QString units(Node* n, const Scope& s) {
        // The counterpart of amountOf: gives SQL that yields whole ten-thousandths, so that sums
        // and comparisons of amounts stay exact. It first follows the forms that type() calls
        // Currency, pushing the scaling down to the leaves, and then deals with Null, literals,
        // bound values and other numbers.
        Node* x = strip(n);
        const Ty t = type(x, s);
        if (t == Ty::Currency) {
            switch (x->k) {
                case Node::K::Col: return columnRef(x, s);
                case Node::K::Unary: return QStringLiteral("-(") + units(x->kids[0], s) + u')';
                case Node::K::Binary: {
                    Node* l = x->kids[0];
                    Node* r = x->kids[1];
                    if (x->a == u"*") {
                        // In a product one factor alone is scaled. 2.5 times 3 is 25000 times 3,
                        // giving 75000, which reads as 7.5; scaling both would give 750000000.
                        // numberExpr on the other side makes a yes/no count as -1.
                        const bool leftAmount = type(l, s) == Ty::Currency;
                        return u'(' + units(leftAmount ? l : r, s) + QStringLiteral(") * (") +
                               numberExpr(leftAmount ? r : l, s) + u')';
                    }
                    // In sums and differences both sides are scaled: 1.5 + 2 becomes 15000 +
                    // 20000, that is 35000 or 3.5. The outer parentheses keep the term whole
                    // inside a larger one.
                    return u'(' + units(l, s) + u' ' + x->a + u' ' + units(r, s) + u')';
                }
                case Node::K::Func: {
                    const QString f = funcName(x);
                    if (f == u"ccur")
                        return pg_ ? QStringLiteral("mvx.units(") + asFloat(x->kids[0], s) + u')'
                                   : QStringLiteral("jet_units(") + expr(x->kids[0], s) + u')';
                    // A missing replacement is zero, which needs no scaling.
                    if (f == u"nz")
                        return QStringLiteral("%1(%2, %3)")
                            .arg(pg_ ? QStringLiteral("coalesce") : QStringLiteral("ifnull"), units(x->kids[0], s),
                                 x->kids.size() == 2 ? units(x->kids[1], s) : QStringLiteral("0"));
                    return f + u'(' + units(x->kids[0], s) + u')';  // sum, max, min
                }
                default: break;
            }
        }
        if (x->k == Node::K::Null) return QStringLiteral("NULL");
        // Literals are scaled here instead of at run time, so the statement compares the column
        // with a constant.
        if (const auto lit = amountLiteral(x)) return *lit;
        if (pg_) {
            // The record tells whoever sends the value that an amount is wanted; the SQL takes it
            // as a bigint of ten-thousandths.
            if (x->k == Node::K::Param) return boundAs(x, Use::Amount, "bigint");
            return QStringLiteral("mvx.units(") + asFloat(x, s) + u')';
        }
        return QStringLiteral("jet_units(") + expr(x, s) + u')';
    }

    // A number or numeric text literal as ten-thousandths, worked out here.
    std::optional<QString> amountLiteral(Node* x) {
        std::optional<double> d;
        if (x->k == Node::K::Num)
            d = x->a.toDouble();
        else if (x->k == Node::K::Str)
            d = platform::parseNumber(x->a);
        // The bound is the largest 64-bit integer divided by 10000, beyond which the scaled value
        // would overflow. The negated test also turns away NaN. 12.5 gives 125000; a value out of
        // range gives nothing and is left to the conversion at run time.
        if (!d || !(std::fabs(*d) < 922337203685477.0)) return std::nullopt;
        return QString::number(platform::Currency::fromDouble(*d).raw());
    }

    // An expression used as a number: a yes/no counts as Jet's True (-1), an amount as its value.
    QString numberExpr(Node* n, const Scope& s) {
        Node* x = strip(n);
        if (pg_) {
            // A test is a boolean on the server, so it is cast to 1 or 0 and negated: true becomes
            // -1.
            if (isPredicateNode(x)) return QStringLiteral("(-((") + expr(n, s) + QStringLiteral(")::int))");
            const Ty t = type(x, s);
            // A yes/no column holds 1 for true, so it is negated to count as -1. The literal is
            // skipped because expr already writes it as -1, and negating it again would give 1.
            if (t == Ty::Bool && x->k != Node::K::Bool) return QStringLiteral("(-(") + expr(n, s) + QStringLiteral("))");
            if (x->k == Node::K::Param) return boundAs(x, Use::Number, "float8");
            // Texts and dates cannot enter the server's arithmetic as they are. A column without
            // facts is treated the same way, since it could be a text.
            if (t == Ty::Text || t == Ty::Date || (t == Ty::Unknown && x->k == Node::K::Col)) return asFloat(n, s);
            return operand(n, s);
        }
        // On a file a yes/no column and a test both give 1 for true; the minus sign makes it -1.
        // So actif + 1 is written (-(actif)) + 1. The literal is skipped, being written as -1
        // already.
        if (type(x, s) == Ty::Bool && x->k != Node::K::Bool)
            return QStringLiteral("(-(") + expr(n, s) + QStringLiteral("))");
        return operand(n, s);
    }

    // The value written into a column of the given facts.
    QString assigned(Node* value, const std::optional<ColumnFacts>& target, const QString& field, const Scope& s) {
        // Used for SET values and VALUES lists. On a file, amounts and yes/no literals need a
        // stored form that differs from what expr writes; other values go through expr as they
        // are. Without facts, as when an INSERT names no columns, no conversion is added.
        Node* v = strip(value);
        if (pg_ && target) return assignedOnServer(value, *target, field, s);
        if (target && target->jetType.compare(QLatin1String("CURRENCY"), Qt::CaseInsensitive) == 0) {
            // An amount expression stays in ten-thousandths but may have gained a fraction from a
            // product, hence the rounding.
            if (type(v, s) == Ty::Currency) return QStringLiteral("jet_round(") + units(v, s) + u')';
            if (v->k == Node::K::Null) return QStringLiteral("NULL");
            if (const auto lit = amountLiteral(v)) return *lit;
            return QStringLiteral("jet_units(%1, %2)").arg(expr(value, s), quoteText(field));
        }
        // The literal True reads as -1 in expressions but is stored as 1.
        if (target && target->jetType.compare(QLatin1String("BIT"), Qt::CaseInsensitive) == 0 && v->k == Node::K::Bool)
            return v->flag ? QStringLiteral("1") : QStringLiteral("0");
        return pg_ ? valueOf(value, s) : expr(value, s);
    }

    // --- the server's forms -------------------------------------------------------------------

    // A bound value of the server, recorded with what it stands for and cast to the type it is sent as.
    QString boundAs(const Node* n, Use use, const char* cast, Translation::Bound b = {}) {
        // The record for marker $n sits at index n - 1, and the list grows as ranks are met,
        // leaving Plain records for those not yet seen. A marker with no cast is written as $n
        // alone.
        b.use = use;
        const size_t i = size_t(n->param - 1);
        if (bound.size() <= i) bound.resize(i + 1);
        // The first specific use is kept; a later call for the same marker changes its cast in the
        // SQL but not its record.
        if (bound[i].use == Use::Plain) bound[i] = b;
        return u'$' + QString::number(n->param) + (cast ? QStringLiteral("::") + QLatin1String(cast) : QString());
    }

    // A literal written into a column: converted here as a recordset would convert it. One the column refuses
    // is refused by the server for each row the statement writes, as a file's checks refuse it: none when the
    // statement writes no row.
    std::optional<QString> storedLiteral(Node* v, const ColumnFacts& target, const QString& field) {
        platform::Variant in;
        switch (v->k) {
            case Node::K::Str: in = platform::Variant(v->a); break;
            case Node::K::Num: {
                bool whole = false;
                // A number is tried as a whole number first, so 12 goes in as an integer and 12.5,
                // which fails that reading, as a double.
                const qlonglong n = v->a.toLongLong(&whole);
                in = whole ? platform::Variant(static_cast<long long>(n)) : platform::Variant(v->a.toDouble());
                break;
            }
            case Node::K::Bool: in = platform::Variant(v->flag); break;
            case Node::K::Date: in = platform::Variant(dateLiteral(v).storedText()); break;
            case Node::K::Null: in = platform::Variant::null(); break;
            // Not a literal: the caller must write the expression with a conversion made by the
            // server.
            default: return std::nullopt;
        }
        const auto type = platform::db::jetTypeFromName(target.jetType);
        try {
            return serverLiteral(detail::convertForColumn(in, type, target.width, field));
        } catch (const DbError& e) {
            // The refusal travels in the SQL as a text of parts joined by bars: MVX, the error's
            // number, the field, and for a text that is too long the column's width. For a field
            // nom of 10 characters it ends in |nom|10.
            QString message = QStringLiteral("MVX|%1|%2").arg(e.number()).arg(field);
            if (e.number() == DbError::FieldTooSmall) message += u'|' + QString::number(target.width);
            const QString t = target.jetType.toUpper();
            // The refusing call is cast to a type that fits the column, so that the statement is
            // accepted as a whole and the refusal happens when a row is written.
            const char* as = t == u"CURRENCY"                     ? "bigint"
                             : t == u"LONG" || t == u"COUNTER"    ? "integer"
                             : t == u"DOUBLE" || t == u"SINGLE"   ? "float8"
                             : t == u"BIT" || t == u"INTEGER" || t == u"BYTE" ? "smallint"
                                                                   : "bpchar";
            return QStringLiteral("mvx.refused(%1)::%2").arg(quoteText(message), QLatin1String(as));
        }
    }

    // Writes a converted value as the columns hold it: a yes/no as 1 or 0, not -1, and an amount
    // as its raw ten-thousandths.
    static QString serverLiteral(const platform::Variant& v) {
        switch (v.kind()) {
            case platform::Variant::Kind::Empty:
            case platform::Variant::Kind::Null: return QStringLiteral("NULL");
            case platform::Variant::Kind::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            case platform::Variant::Kind::Long: return QString::number(*v.tryLong());
            case platform::Variant::Kind::Double: return numberText(*v.tryDouble());
            case platform::Variant::Kind::Currency: return QString::number(v.tryCurrency()->raw());
            case platform::Variant::Kind::Text: return quoteText(*v.text());
        }
        return QStringLiteral("NULL");
    }

    QString assignedOnServer(Node* value, const ColumnFacts& target, const QString& field, const Scope& s) {
        Node* v = strip(value);
        const QString t = target.jetType.toUpper();
        if (v->k == Node::K::Param) {
            // A bound value gets no cast here; its record carries the column's type, width and
            // name, so that the value can be converted with them when it is sent.
            Translation::Bound b;
            b.jetType = t;
            b.width = target.width;
            b.field = field;
            return boundAs(v, Use::Store, nullptr, b);
        }
        // Literals come before the cases by type, which therefore deal with expressions alone.
        if (auto lit = storedLiteral(v, target, field)) return *lit;
        const Ty vt = type(v, s);
        if (t == u"CURRENCY") {
            // The detour through float8 gives the whole expression one type before rounding,
            // whether or not a product brought in a fraction; the column takes a bigint.
            if (vt == Ty::Currency) return QStringLiteral("round((") + units(v, s) + QStringLiteral(")::float8)::bigint");
            return QStringLiteral("mvx.units(") + asFloat(value, s) + u')';
        }
        // A condition that is Null falls to the ELSE branch, so a yes/no column receives 0 and not
        // Null.
        if (t == u"BIT") return QStringLiteral("(CASE WHEN ") + cond(value, s) + QStringLiteral(" THEN 1 ELSE 0 END)");
        if (t == u"TEXT" || t == u"MEMO") return vt == Ty::Text ? expr(value, s) : asText(value, s);
        if (t == u"DATETIME") {
            // Dates are held as texts, so a text or date expression is written as it stands.
            // Anything else is taken as a serial number and turned into its stored text.
            if (vt == Ty::Date || vt == Ty::Text) return expr(value, s);
            return QStringLiteral("mvx.cdate(") + asFloat(value, s) + u')';
        }
        // A number column.
        if (vt == Ty::Text || vt == Ty::Date || vt == Ty::Unknown) return asFloat(value, s);
        // What remains is a number, a yes/no or an amount; valueOf makes sure a test arrives as -1
        // or 0.
        return valueOf(value, s);
    }

    // A value as a text, as the files convert it (CStr): a text column with its trailing blanks, a number in
    // the French form.
    QString asText(Node* n, const Scope& s) {
        Node* x = strip(n);
        switch (x->k) {
            case Node::K::Param: return boundAs(x, Use::Text, "text");
            // The cast gives the Null a type, without which the server could not tell which form
            // of a function or operator is meant.
            case Node::K::Null: return QStringLiteral("NULL::text");
            case Node::K::Str: return quoteText(x->a) + QStringLiteral("::text");
            case Node::K::Date: return quoteText(dateLiteral(x).storedText()) + QStringLiteral("::text");
            default: break;
        }
        // The practice's functions get their texts in the database's plain collation: their own work on a text
        // (its patterns, its parts) is not the practice's comparison.
        const Ty t = type(x, s);
        // A column whose facts are missing is read as a text, like one known to be a text or a
        // date.
        if (x->k == Node::K::Col && (t == Ty::Text || t == Ty::Date || t == Ty::Unknown))
            return QStringLiteral("(mvx.raw(") + columnRef(x, s) + QStringLiteral(") COLLATE \"default\")");
        if (t == Ty::Text || t == Ty::Date || t == Ty::Unknown)
            return QStringLiteral("((") + expr(n, s) + QStringLiteral(")::text COLLATE \"default\")");
        // The amount must be turned back into its value first; the text would otherwise show
        // ten-thousandths, 125000 for 12.5.
        if (t == Ty::Currency) return QStringLiteral("mvx.cstr(") + amountOf(units(x, s)) + u')';
        // A test goes through numberExpr so that it gives the text of -1 or 0, where the server's
        // own conversion of a boolean would give a word.
        if (t == Ty::Bool && isPredicateNode(x)) return QStringLiteral("mvx.cstr(") + numberExpr(n, s) + QStringLiteral("::float8)");
        return QStringLiteral("mvx.cstr((") + expr(n, s) + QStringLiteral(")::float8)");
    }

    // A value as a number, as the files read one (a text through the practice's number reading; a text that
    // is none gives Null).
    QString asFloat(Node* n, const Scope& s) {
        // Literals are settled here, and the rest is chosen by type. Every branch yields float8,
        // which lets callers combine two results without looking at their types.
        Node* x = strip(n);
        switch (x->k) {
            case Node::K::Param: return boundAs(x, Use::Number, "float8");
            case Node::K::Null: return QStringLiteral("NULL::float8");
            case Node::K::Num: return x->a + QStringLiteral("::float8");
            case Node::K::Str: {
                if (const auto d = platform::parseNumber(x->a)) return numberText(*d) + QStringLiteral("::float8");
                return QStringLiteral("NULL::float8");
            }
            case Node::K::Bool: return x->flag ? QStringLiteral("(-1)::float8") : QStringLiteral("0::float8");
            default: break;
        }
        const Ty t = type(x, s);
        // Amounts are the one numeric type whose stored form differs from the value by a scale, so
        // they are taken out before the plain numbers.
        if (t == Ty::Currency) return amountOf(units(x, s));
        if (t == Ty::Number || t == Ty::Bool) return QStringLiteral("(") + numberExpr(n, s) + QStringLiteral(")::float8");
        // A date counts as its serial number, worked out from its stored text.
        if (t == Ty::Date) return QStringLiteral("mvx.datenum(") + asText(n, s) + u')';
        return QStringLiteral("mvx.cdbl(") + asText(n, s) + u')';
    }

    // An expression where a condition is wanted: on the server, a value other than a test is true when it is
    // not zero.
    QString cond(Node* n, const Scope& s) {
        // A file takes an expression as a condition as it is. The server wants a boolean, so a
        // value is compared with zero; a Null value makes the test Null, which does not select the
        // row.
        if (!pg_) return expr(n, s);
        Node* x = strip(n);
        if (isPredicateNode(x)) return expr(n, s);
        if (x->k == Node::K::Bool) return x->flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        if (x->k == Node::K::Null) return QStringLiteral("NULL::boolean");
        return QStringLiteral("(") + asFloat(n, s) + QStringLiteral(") <> 0");
    }

    // An expression where a value is wanted: on the server, a test reads as Jet's -1 or 0.
    QString valueOf(Node* n, const Scope& s) {
        // Needed where a test stands as a value, such as a branch of iif or an argument: the
        // server would otherwise hand over a boolean where a number is meant.
        if (pg_ && isPredicateNode(strip(n))) return QStringLiteral("(-((") + expr(n, s) + QStringLiteral(")::int))");
        return expr(n, s);
    }

    // --- expressions --------------------------------------------------------------------------

    QString param(const Node* n) const { return (pg_ ? u'$' : u'?') + QString::number(n->param); }

    // Writes a part of a larger expression. The tree no longer shows which operators came first,
    // so an arithmetic part is put in parentheses: a * b under a plus gives (a * b) + c.
    // Parentheses of the text itself are nodes of their own and are written by expr.
    QString operand(Node* n, const Scope& s) {
        const QString e = expr(n, s);
        return isArithmetic(n) ? u'(' + e + u')' : e;
    }

    // The plain form of a node, chosen by its kind. Amounts come out as values here, through
    // amountOf, because arithmetic and functions around them expect 12.5 and not 125000; code that
    // wants the stored number calls columnRef or units instead.
    QString expr(Node* n, const Scope& s) {
        switch (n->k) {
            case Node::K::Col:
                if (type(n, s) == Ty::Currency) return amountOf(columnRef(n, s));
                return columnRef(n, s);
            case Node::K::Star: return n->a.isEmpty() ? QStringLiteral("*") : ident(n->a) + QStringLiteral(".*");
            case Node::K::Str: return quoteText(n->a);
            case Node::K::Num: return n->a;
            case Node::K::Date: return quoteText(dateLiteral(n).storedText());
            case Node::K::Bool: return n->flag ? QStringLiteral("-1") : QStringLiteral("0");  // Jet's True
            case Node::K::Null: return QStringLiteral("NULL");
            case Node::K::Param: return param(n);
            case Node::K::Paren: return u'(' + expr(n->kids[0], s) + u')';
            // Passing this scope as parent does two things: the sub-select can name the outer
            // sources, and select knows that it is not the outermost one, which would record
            // outputs and add an order.
            case Node::K::Sub: return u'(' + select(n->sel, &s) + u')';
            case Node::K::Exists: return QStringLiteral("EXISTS (") + select(n->sel, &s) + u')';
            case Node::K::Unary:
                // On the server the operand is made a condition and put in parentheses, as NOT
                // there takes a boolean; on a file the operand follows as written.
                if (n->a == u"NOT") return QStringLiteral("NOT ") + (pg_ ? u'(' + cond(n->kids[0], s) + u')' : expr(n->kids[0], s));
                if (type(n, s) == Ty::Currency) return amountOf(units(n, s));
                return u'-' + numberExpr(n->kids[0], s);
            case Node::K::Binary: return binary(n, s);
            case Node::K::Func: return func(n, s);
            case Node::K::Between: return between(n, s);
            case Node::K::In: return in(n, s);
            case Node::K::IsNull:
                // A column is tested as stored, without the amount conversion around it, since a
                // Null needs no scaling.
                return (strip(n->kids[0])->k == Node::K::Col ? columnRef(strip(n->kids[0]), s) : operand(n->kids[0], s)) +
                       (n->flag ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
            case Node::K::Like: return like(n, s);
        }
        return QString();
    }

    // The tokenizer takes whatever stands between two # signs, so this is where a literal that is
    // no date is refused, with the syntax error quoting it.
    JetDateTime dateLiteral(const Node* n) {
        const auto d = parseDateLiteral(n->a);
        if (!d) throwSyntax(QStringLiteral("date incorrecte"), u'#' + n->a + u'#');
        return *d;
    }

    // Chooses the form of an operator by the types of its sides. Comparisons and logical operators
    // are settled first for both targets; the server's arithmetic follows, then the file's.
    // Joining texts must be tested before the amounts and the plain operators, as + serves both.
    QString binary(Node* n, const Scope& s) {
        Node* l = n->kids[0];
        Node* r = n->kids[1];
        const QString& op = n->a;
        if (isComparison(op)) return compare(op, l, r, s);
        // No parentheses are added: AND and OR bind in SQL as the tree was built, and those of the
        // text are kept as nodes.
        if (op == u"AND" || op == u"OR") return cond(l, s) + u' ' + op + u' ' + cond(r, s);
        // Both sides are reduced to a truth before they are compared, so 1 XOR 2 is false: both
        // are non-zero.
        if (op == u"XOR") return QStringLiteral("((%1) <> 0) <> ((%2) <> 0)").arg(pg_ ? asFloat(l, s) : expr(l, s), pg_ ? asFloat(r, s) : expr(r, s));
        if (pg_) {
            // A Null counts as an empty text with &, so 'a' & Null is a. The + below has no
            // coalesce, and a Null on either side makes the result Null.
            if (op == u"&") return QStringLiteral("(coalesce(%1, '') || coalesce(%2, ''))").arg(asText(l, s), asText(r, s));
            if (op == u"+" && concatenates(type(l, s), type(r, s)))
                return QStringLiteral("(%1 || %2)").arg(asText(l, s), asText(r, s));
            if (type(n, s) == Ty::Currency) return amountOf(units(n, s));
            // Both sides are cut to whole numbers: 7.9 MOD 3 is 7 % 3, that is 1. NULLIF turns a
            // zero divisor into Null, where the server would stop the statement with an error; the
            // divisions below do the same.
            if (op == u"MOD")
                return QStringLiteral("(trunc(%1)::bigint % NULLIF(trunc(%2)::bigint, 0))").arg(asFloat(l, s), asFloat(r, s));
            if (op == u"\\")
                return QStringLiteral("(mvx.clng(%1) / NULLIF(mvx.clng(%2), 0))").arg(asFloat(l, s), asFloat(r, s));
            if (op == u"^") return QStringLiteral("power(%1, %2)").arg(asFloat(l, s), asFloat(r, s));
            if (op == u"/") return QStringLiteral("(%1 / NULLIF(%2, 0))").arg(asFloat(l, s), asFloat(r, s));
            return numberExpr(l, s) + u' ' + op + u' ' + numberExpr(r, s);
        }
        if (op == u"&") return QStringLiteral("(ifnull(%1, '') || ifnull(%2, ''))").arg(expr(l, s), expr(r, s));
        if (op == u"+" && concatenates(type(l, s), type(r, s)))
            return QStringLiteral("(%1 || %2)").arg(expr(l, s), expr(r, s));
        if (type(n, s) == Ty::Currency) return amountOf(units(n, s));
        if (op == u"MOD") return numberExpr(l, s) + QStringLiteral(" % ") + numberExpr(r, s);
        if (op == u"\\")
            return QStringLiteral("(CAST(jet_clng(%1) AS INTEGER) / CAST(jet_clng(%2) AS INTEGER))")
                .arg(expr(l, s), expr(r, s));
        if (op == u"^") return QStringLiteral("pow(%1, %2)").arg(expr(l, s), expr(r, s));
        // The cast to REAL is what makes this a true division: SQLite divides two integers as
        // integers, so 7 / 2 would give 3.
        if (op == u"/")
            return numberExpr(l, s) + QStringLiteral(" / CAST(") + numberExpr(r, s) + QStringLiteral(" AS REAL)");
        return numberExpr(l, s) + u' ' + op + u' ' + numberExpr(r, s);
    }

    // Turns one side of a date comparison into a serial number. Both sides must go through here,
    // as a serial number on one side and a stored text on the other would not compare. Date
    // literals and readable texts are worked out now; the rest is left to a function at run time.
    QString dateOperand(Node* n, const Scope& s) {
        n = strip(n);
        const QString fn = pg_ ? QStringLiteral("mvx.datenum(") : QStringLiteral("jet_datenum(");
        switch (n->k) {
            case Node::K::Date: return numberText(dateLiteral(n).serial());
            case Node::K::Str:
                // A text that cannot be read as a date here is still handed over at run time
                // rather than refused.
                if (const auto d = parseDateText(n->a)) return numberText(d->serial());
                return fn + quoteText(n->a) + (pg_ ? QStringLiteral("::text)") : QStringLiteral(")"));
            case Node::K::Null: return QStringLiteral("NULL");
            // A plain number beside a date is taken as a serial number already.
            case Node::K::Num: return n->a;
            case Node::K::Param: return pg_ ? boundAs(n, Use::DateSerial, "float8") : QStringLiteral("jet_datenum(") + param(n) + u')';
            default:
                if (pg_) {
                    const Ty t = type(n, s);
                    // A number is passed on as a number and anything else as a text, so the
                    // function is called with one of two argument types.
                    return fn + (numeric(t) ? asFloat(n, s) : asText(n, s)) + u')';
                }
                return QStringLiteral("jet_datenum(") + expr(n, s) + u')';
        }
    }

    QString boolTest(const QString& x, const QString& op, bool value) const {
        // Four cases in one test: = True and <> False want non-zero, <> True and = False want
        // zero.
        const bool equal = (op == u"=") == value;  // = True, <> False: non-zero
        return x + (equal ? QStringLiteral(" <> 0") : QStringLiteral(" = 0"));
    }
    // The same on the server, where a test is already a truth.
    QString boolTestOf(Node* x, const QString& op, bool value, const Scope& s) {
        // A test is already a boolean on the server, so it is written as itself or negated;
        // comparing it with 0 would mix types.
        if (pg_ && isPredicateNode(strip(x))) {
            const bool equal = (op == u"=") == value;
            return equal ? QStringLiteral("(") + expr(x, s) + u')' : QStringLiteral("NOT (") + expr(x, s) + u')';
        }
        return boolTest(pg_ ? operandNumber(x, s) : operand(x, s), op, value);
    }
    // Leaves real numbers as they are, without a cast, so that a comparison on a column still
    // names the bare column; texts, dates and values of unknown type are converted.
    QString operandNumber(Node* x, const Scope& s) {
        const Ty t = type(x, s);
        return t == Ty::Text || t == Ty::Date || t == Ty::Unknown ? asFloat(x, s) : operand(x, s);
    }

    bool textColumn(Node* n, Ty t) const {
        // A column without facts is suspected of being a text if there is a schema to ask. Without
        // one, no column has facts, and converting them all would change each comparison with a
        // number.
        return n->k == Node::K::Col && (t == Ty::Text || (t == Ty::Unknown && schema_));
    }
    static bool numberValue(Node* n, Ty t) {
        // Columns and bound values are left out: the comparison of two columns is written as it
        // stands, and a bound value's type is not known here.
        return n->k == Node::K::Num || (t == Ty::Number && n->k != Node::K::Col && n->k != Node::K::Param);
    }

    // Gives an expression the French collation of the target, which makes its comparisons and
    // sorting follow the order of the columns.
    QString withCollation(Node* n, const Scope& s) {
        const QString e = expr(n, s);
        if (pg_) return QStringLiteral("(") + e + QStringLiteral(")::bpchar COLLATE ") + kServerCollation;
        // COLLATE binds tighter than the operators of SQLite, so without the parentheses it would
        // apply to the last operand alone.
        return (n->k == Node::K::Binary || n->k == Node::K::Unary ? u'(' + e + u')' : e) +
               QStringLiteral(" COLLATE JETFR");
    }

    // The server's text operand of a comparison: a column, literal or bound value as it is (the column brings
    // the practice's order); any other text in the practice's order.
    QString serverTextSide(Node* n, const Scope& s) {
        Node* x = strip(n);
        if (x->k == Node::K::Col || x->k == Node::K::Str || x->k == Node::K::Param || x->k == Node::K::Null)
            return operand(n, s);
        return withCollation(n, s);
    }

    // Writes a comparison after trying the special cases in a fixed order: dates, amounts, yes/no,
    // converted keys, then numbers against texts. The first that fits returns, so a later case can
    // count on the earlier ones having been ruled out. The stripped nodes serve the tests; the
    // originals are written, which keeps their parentheses.
    QString compare(const QString& op, Node* L, Node* R, const Scope& s) {
        Node* l = strip(L);
        Node* r = strip(R);
        const Ty lt = type(l, s), rt = type(r, s);
        const QString sp = u' ' + op + u' ';
        // Dates: both sides as serial numbers, whatever the stored form.
        auto dateSide = [](Node* n) { return n->k == Node::K::Str || n->k == Node::K::Param; };
        if (op == u"=") {
            // Tried with the column on either side, as equality has no direction. Other operators
            // go on to the serial numbers.
            if (auto day = dayEquality(l, r, s)) return *day;
            if (auto day = dayEquality(r, l, s)) return *day;
        }
        if (l->k == Node::K::Date || r->k == Node::K::Date || (lt == Ty::Date && (rt == Ty::Date || dateSide(r))) ||
            (rt == Ty::Date && dateSide(l)))
            return dateOperand(l, s) + sp + dateOperand(r, s);
        // Amounts: both sides in ten-thousandths, compared exactly.
        if (lt == Ty::Currency || rt == Ty::Currency) {
            // An amount beside a text is compared as amounts if that text is a literal holding a
            // number; any other text goes on to the cases below, since scaling it here would
            // presume that it is one.
            Node* other = lt == Ty::Currency ? r : l;
            if ((lt == Ty::Currency ? rt : lt) != Ty::Text || amountLiteral(other))
                return units(L, s) + sp + units(R, s);
        }
        // Yes/no: True is any non-zero value (the engine's True is -1).
        const bool equality = op == u"=" || op == u"<>";
        // A yes/no is tested against zero and not against the literal: a column stores 1 for true
        // and the literal is -1, so actif = True written as it stands would match no such row.
        if (equality && r->k == Node::K::Bool) return boolTestOf(L, op, r->flag, s);
        if (equality && l->k == Node::K::Bool) return boolTestOf(R, op, l->flag, s);
        // -1 is another spelling of True beside a yes/no, and would fail for the same reason.
        // Beside a plain number it stays the number -1.
        if (equality && lt == Ty::Bool && r->k == Node::K::Num && r->a == u"-1") return boolTestOf(L, op, true, s);
        if (equality && rt == Ty::Bool && l->k == Node::K::Num && l->a == u"-1") return boolTestOf(R, op, true, s);
        // clng(key) = '57': the key's index answers.
        if (Node* key = clngOfKey(l, s)) {
            // With the conversion gone the bare column is compared with a constant. If the other
            // side is no number literal, the comparison goes on to the cases below.
            if (auto num = numberLiteral(r)) return expr(key, s) + sp + *num;
        }
        if (Node* key = clngOfKey(r, s)) {
            if (auto num = numberLiteral(l)) return *num + sp + expr(key, s);
        }
        // A number compared with a text literal holding a number: compared as numbers.
        if (numeric(lt) && r->k == Node::K::Str) {
            // So qte = '57' is written qte = 57. A text that is not a number is left to the later
            // cases.
            if (const auto d = platform::parseNumber(r->a)) return operand(L, s) + sp + numberText(*d);
        }
        if (numeric(rt) && l->k == Node::K::Str) {
            if (const auto d = platform::parseNumber(l->a)) return numberText(*d) + sp + operand(R, s);
        }
        // A text column compared with a number: its value read as a number.
        if (textColumn(l, lt) && numberValue(r, rt))
            return (pg_ ? asFloat(l, s) : QStringLiteral("jet_cdbl(") + expr(l, s) + u')') + sp + operand(R, s);
        if (textColumn(r, rt) && numberValue(l, lt))
            return operand(L, s) + sp + (pg_ ? asFloat(r, s) : QStringLiteral("jet_cdbl(") + expr(r, s) + u')');
        if (pg_) {
            // A text beside a number: both read as numbers, as the files compare them.
            const bool lText = lt == Ty::Text || (lt == Ty::Unknown && l->k == Node::K::Col);
            // A column without facts counts as a text here, as it does in asFloat.
            const bool rText = rt == Ty::Text || (rt == Ty::Unknown && r->k == Node::K::Col);
            if ((lText && numeric(rt)) || (rText && numeric(lt))) return asFloat(L, s) + sp + asFloat(R, s);
            // Once one side is a test, both are written as values, so that -1 or 0 is compared
            // with -1 or 0 and not a boolean with a number.
            if (isPredicateNode(l) || isPredicateNode(r)) return valueOf(L, s) + sp + valueOf(R, s);
            if (lt == Ty::Text || rt == Ty::Text || lText || rText) return serverTextSide(L, s) + sp + serverTextSide(R, s);
            return operand(L, s) + sp + operand(R, s);
        }
        QString out = operand(L, s) + sp;
        // Texts compare in the practice's order; a column brings it, an expression needs it said.
        if (l->k != Node::K::Col && r->k != Node::K::Col && !numeric(lt) && !numeric(rt) && lt != Ty::Date &&
            rt != Ty::Date && (lt == Ty::Text || rt == Ty::Text))
            return out + withCollation(R, s);
        return out + operand(R, s);
    }

    // LIKE. A text column matched with a plain prefix ("DUP*") is first narrowed to the range of
    // texts that begin with it in the column's order, which its index answers; the LIKE itself then
    // decides, so the rows are exactly those it gives.
    QString like(Node* n, const Scope& s) {
        // The two styles differ in their wildcards; the flag tells the matching function which set
        // the pattern uses.
        const QString ado = style_ == LikeStyle::Ado ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        QString full;
        if (!pg_)
            full = QStringLiteral("jet_like(") + expr(n->kids[0], s) + QStringLiteral(", ") + expr(n->kids[1], s) +
                   (style_ == LikeStyle::Ado ? QStringLiteral(", 1)") : QStringLiteral(", 0)"));
        else if (strip(n->kids[1])->k == Node::K::Param)
            // A bound pattern: its regular expression made once for the statement, whatever plan it runs.
            full = QStringLiteral("mvx.like_match(%1, (SELECT mvx.like_pattern(%2, %3)))")
                       .arg(asText(n->kids[0], s), asText(n->kids[1], s), ado);
        else
            full = QStringLiteral("mvx.jet_like(%1, %2, %3)").arg(asText(n->kids[0], s), asText(n->kids[1], s), ado);
        // No range for a negated LIKE: the texts outside the pattern are not one stretch of the
        // order.
        if (n->flag) return QStringLiteral("NOT ") + full;
        Node* c = strip(n->kids[0]);
        Node* p = strip(n->kids[1]);
        // The range needs a text column on the left and a pattern known now. A bound pattern or an
        // expression keeps the plain call.
        if (c->k != Node::K::Col || p->k != Node::K::Str || type(c, s) != Ty::Text) return full;
        const QChar any = style_ == LikeStyle::Ado ? u'%' : u'*';
        const QString& pattern = p->a;
        // One wildcard at the end is required; one elsewhere is caught below, as it is neither a
        // letter nor a digit.
        if (!pattern.endsWith(any)) return full;
        const QString prefix = pattern.left(pattern.size() - 1);
        // Only plain letters and digits: their order is their case-folded code, so the texts that
        // begin with the prefix lie between it and the prefix with its last character's successor.
        if (prefix.isEmpty()) return full;
        for (QChar ch : prefix)
            if (ch.unicode() >= 128 || !ch.isLetterOrNumber()) return full;
        QString upper = prefix;
        // For DUP* the last character is lowered to p and followed by q, so the range runs from
        // 'DUP' to below 'DUq'. Lowering matters: the order folds case, and the successor of a
        // capital Z would be a bracket and not the sign after z.
        const char16_t last = prefix.back().toLower().unicode();
        upper.back() = QChar(char16_t(last + 1));
        const QString col = columnRef(c, s);
        return QStringLiteral("(%1 >= %2 AND %1 < %3 AND %4)").arg(col, quoteText(prefix), quoteText(upper), full);
    }

    // Follows the order of compare, and for the same reasons, with one form chosen for the value
    // and both bounds together. Mixing forms, such as a serial number between two stored texts,
    // would give wrong rows.
    QString between(Node* n, const Scope& s) {
        Node* x = strip(n->kids[0]);
        Node* lo = strip(n->kids[1]);
        Node* hi = strip(n->kids[2]);
        const Ty xt = type(x, s);
        const QString kw = n->flag ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ");
        // A date on any of the three places sends them all to serial numbers. So does a date
        // column with a text bound; bounds that are both bound values take this way on the server
        // alone.
        if (lo->k == Node::K::Date || hi->k == Node::K::Date || x->k == Node::K::Date ||
            (xt == Ty::Date && (lo->k == Node::K::Str || hi->k == Node::K::Str || lo->k == Node::K::Param ||
                                hi->k == Node::K::Param) && (pg_ || lo->k == Node::K::Str || hi->k == Node::K::Str)))
            return dateOperand(x, s) + kw + dateOperand(lo, s) + QStringLiteral(" AND ") + dateOperand(hi, s);
        if (Node* key = clngOfKey(x, s)) {
            // Both bounds are checked before either is written, because writing a bound value
            // records its use. clng(id) BETWEEN '5' AND 9 becomes id BETWEEN 5 AND 9.
            if (numberLike(lo) && numberLike(hi))
                return expr(key, s) + kw + *numberLiteral(lo) + QStringLiteral(" AND ") + *numberLiteral(hi);
        }
        // The server compares amounts in ten-thousandths; a file goes on to the next case and
        // compares their values.
        if (xt == Ty::Currency && pg_)
            return units(x, s) + kw + units(lo, s) + QStringLiteral(" AND ") + units(hi, s);
        if (numeric(xt)) {
            // A text bound is replaced by the number it holds, if it holds one. Bounds that are
            // not texts are written as they are, without recording anything.
            const auto a = lo->k == Node::K::Str ? numberLiteral(lo) : std::nullopt;
            const auto b = hi->k == Node::K::Str ? numberLiteral(hi) : std::nullopt;
            return operand(x, s) + kw + (a ? *a : operand(lo, s)) + QStringLiteral(" AND ") + (b ? *b : operand(hi, s));
        }
        QString left;
        // The column is read as a number if both bounds are numbers. With one text bound the
        // comparison stays one of texts.
        if (textColumn(x, xt) && numberValue(lo, type(lo, s)) && numberValue(hi, type(hi, s)))
            left = pg_ ? asFloat(x, s) : QStringLiteral("jet_cdbl(") + expr(x, s) + u')';
        else if (x->k != Node::K::Col && xt == Ty::Text)
            left = withCollation(x, s);
        else
            left = operand(x, s);
        return left + kw + operand(lo, s) + QStringLiteral(" AND ") + operand(hi, s);
    }

    QString in(Node* n, const Scope& s) {
        Node* x = strip(n->kids[0]);
        const QString kw = n->flag ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (");
        // With a sub-select the values are not known here, so no form can be chosen for the list
        // and the value is written plainly.
        if (n->sel) return operand(n->kids[0], s) + kw + select(n->sel, &s) + u')';
        std::vector<Node*> items;
        // The first child is the tested value; the list starts at the second.
        for (size_t i = 1; i < n->kids.size(); ++i) items.push_back(strip(n->kids[i]));
        const Ty xt = type(x, s);
        // Writes the items in the form the caller chose for the value, and closes the parenthesis
        // that the keyword opened. Each branch below must give both sides the same form.
        auto list = [&](auto each) {
            QStringList parts;
            for (Node* i : items) parts << each(i);
            return parts.join(QStringLiteral(", ")) + u')';
        };
        // One date in the list is enough to compare the value and the other items as serial
        // numbers.
        bool anyDate = xt == Ty::Date || x->k == Node::K::Date;
        // Both flags start false for an empty list, so that it is not mistaken for a list of
        // numbers.
        bool allNumbers = !items.empty(), allNumberLiterals = !items.empty();
        for (Node* i : items) {
            if (i->k == Node::K::Date) anyDate = true;
            if (i->k != Node::K::Num) allNumbers = false;
            if (!numberLike(i)) allNumberLiterals = false;
        }
        if (anyDate) return dateOperand(x, s) + kw + list([&](Node* i) { return dateOperand(i, s); });
        if (Node* key = clngOfKey(x, s); key && allNumberLiterals)
            return expr(key, s) + kw + list([&](Node* i) { return *numberLiteral(i); });
        if (xt == Ty::Currency && pg_) return units(x, s) + kw + list([&](Node* i) { return units(i, s); });
        if (numeric(xt))
            return operand(x, s) + kw + list([&](Node* i) {
                       // Asking numberLiteral twice is harmless here: the item is a text, and only
                       // bound values leave a record.
                       return i->k == Node::K::Str && numberLiteral(i) ? *numberLiteral(i) : operand(i, s);
                   });
        QString left;
        // The column is converted when the list is made of number literals alone. One text among
        // them keeps the comparison one of texts.
        if (textColumn(x, xt) && allNumbers)
            left = pg_ ? asFloat(x, s) : QStringLiteral("jet_cdbl(") + expr(x, s) + u')';
        else if (x->k != Node::K::Col && xt == Ty::Text)
            left = withCollation(x, s);
        else
            left = operand(x, s);
        return left + kw + list([&](Node* i) { return operand(i, s); });
    }

    // The server's call of one of the practice's functions, each argument in the form it takes: T a text,
    // N a number, A either (the function is given the form the value has).
    QString serverCall(Node* n, const Scope& s, const QString& name, const char* forms) {
        QStringList parts;
        const int nf = int(qstrlen(forms));
        for (size_t i = 0; i < n->kids.size(); ++i) {
            // The last letter serves for the arguments beyond the end of the forms: with TN,
            // mid(s, 2, 3) gets a text and two numbers.
            const char f = int(i) < nf ? forms[i] : forms[nf - 1];
            Node* k = n->kids[i];
            if (f == 'N') {
                parts << asFloat(k, s);
            } else if (f == 'A') {
                const Ty t = type(k, s);
                // Amounts and yes/no values count as numbers here. A bound value goes as a text,
                // its type not being known.
                parts << (numeric(t) && strip(k)->k != Node::K::Param ? asFloat(k, s) : asText(k, s));
            } else {
                parts << asText(k, s);
            }
        }
        return QStringLiteral("mvx.") + name + u'(' + parts.join(QStringLiteral(", ")) + u')';
    }

    // Writes a function call. The cases run from the particular to the general: conversions that
    // can be dropped or need amounts, aggregates by the type of their argument, then the
    // practice's own functions under their prefix, and last the functions passed on under their
    // own name. A new case must stand before the general ones that would also match it.
    QString func(Node* n, const Scope& s) {
        const QString f = funcName(n);
        // The arguments in their plain form, for the functions of a file, which sort out the types
        // of their values themselves.
        auto args = [&](int from = 0) {
            QStringList parts;
            for (size_t i = from; i < n->kids.size(); ++i) parts << expr(n->kids[i], s);
            return parts.join(QStringLiteral(", "));
        };
        // Refuses a wrong number of arguments with the syntax error, before the children are
        // indexed.
        auto arity = [&](size_t lo, size_t hi) {
            if (n->kids.size() < lo || n->kids.size() > hi)
                throwSyntax(QStringLiteral("nombre d'arguments incorrect"), n->a + QStringLiteral("(...)"));
        };
        if (f == u"clng" || f == u"cint") {
            arity(1, 1);
            // The column is written alone if the conversion would change nothing.
            if (Node* c = clngOfKey(n, s)) return columnRef(c, s);
            if (pg_) return serverCall(n, s, f, "A");
            return QStringLiteral("CAST(jet_%1(%2) AS INTEGER)").arg(f, args());
        }
        if (f == u"ccur") {
            arity(1, 1);
            return amountOf(units(n, s));
        }
        // Amounts are added up or compared as whole ten-thousandths and converted once at the end,
        // so a total has no rounding errors. 0.1 added ten times is 1000 ten times, 10000, exactly
        // 1.
        if ((f == u"sum" || f == u"max" || f == u"min" || f == u"nz") && !n->kids.empty() &&
            type(n->kids[0], s) == Ty::Currency) {
            if (f == u"nz")
                arity(1, 2);
            else
                arity(1, 1);
            return amountOf(units(n, s));
        }
        // A yes/no argument counts as -1, so sum over three rows that are true gives -3. The form
        // for both targets passes through numberExpr to get this.
        if ((f == u"sum" || f == u"avg") && n->kids.size() == 1 && n->kids[0]->k != Node::K::Star) {
            const QString arg = pg_ ? operandNumber(n->kids[0], s) : numberExpr(n->kids[0], s);
            return n->a + u'(' + (n->flag ? QStringLiteral("DISTINCT ") : QString()) +
                   (pg_ && type(n->kids[0], s) == Ty::Bool ? numberExpr(n->kids[0], s) : arg) + u')';
        }
        // With True as -1, the largest of True and False is False. Taken on the stored 1 and 0 it
        // would be the other way round.
        if ((f == u"max" || f == u"min") && n->kids.size() == 1 && type(n->kids[0], s) == Ty::Bool)
            return n->a + u'(' + numberExpr(n->kids[0], s) + u')';
        // The largest or smallest of texts made by an expression, in the practice's order.
        if ((f == u"max" || f == u"min") && n->kids.size() == 1 && strip(n->kids[0])->k != Node::K::Col &&
            type(n->kids[0], s) == Ty::Text)
            return n->a + u'(' + withCollation(n->kids[0], s) + u')';
        if (f == u"cdbl") {
            arity(1, 1);
            if (pg_) return asFloat(n->kids[0], s);
            return QStringLiteral("CAST(jet_%1(%2) AS REAL)").arg(f, args());
        }
        if (f == u"iif") {
            arity(3, 3);
            if (pg_) {
                const Ty a = type(n->kids[1], s), b = type(n->kids[2], s);
                // The branches of a CASE need one type on the server. If one is a text and the
                // other is something else, both are written as texts; a Null fits either and does
                // not count.
                const bool texts = (a == Ty::Text) != (b == Ty::Text) && strip(n->kids[1])->k != Node::K::Null &&
                                   strip(n->kids[2])->k != Node::K::Null;
                return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
                    .arg(cond(n->kids[0], s), texts ? asText(n->kids[1], s) : valueOf(n->kids[1], s),
                         texts ? asText(n->kids[2], s) : valueOf(n->kids[2], s));
            }
            return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
                .arg(expr(n->kids[0], s), expr(n->kids[1], s), expr(n->kids[2], s));
        }
        if (f == u"isnull") {
            arity(1, 1);
            // The parentheses keep the test whole when it becomes part of a comparison or a NOT.
            return u'(' + operand(n->kids[0], s) + QStringLiteral(" IS NULL)");
        }
        if (f == u"nz") {
            arity(1, 2);
            if (pg_) {
                const Ty t = type(n->kids[0], s);
                // coalesce wants its arguments in one type. Two of the same type need no
                // conversion; two numbers of different kinds meet as float8, and anything else as
                // texts.
                if (n->kids.size() == 2 && type(n->kids[1], s) == t) return QStringLiteral("coalesce(%1, %2)").arg(valueOf(n->kids[0], s), valueOf(n->kids[1], s));
                if (numeric(t) && (n->kids.size() == 1 || numeric(type(n->kids[1], s))))
                    return QStringLiteral("coalesce(%1, %2)").arg(asFloat(n->kids[0], s), n->kids.size() == 2 ? asFloat(n->kids[1], s) : QStringLiteral("0"));
                // Without a replacement a number falls back to 0 and a text to an empty text.
                return QStringLiteral("coalesce(%1, %2)").arg(asText(n->kids[0], s), n->kids.size() == 2 ? asText(n->kids[1], s) : QStringLiteral("''"));
            }
            return QStringLiteral("ifnull(%1, %2)")
                .arg(expr(n->kids[0], s), n->kids.size() == 2 ? expr(n->kids[1], s) : QStringLiteral("''"));
        }
        if (f == u"datevalue" || f == u"timevalue") {
            arity(1, 1);
            if (pg_) return serverCall(n, s, QStringLiteral("cdate"), "A");
            return QStringLiteral("jet_cdate(") + args() + u')';
        }
        if ((f == u"max" || f == u"min") && n->kids.size() == 1 && strip(n->kids[0])->k == Node::K::Col &&
            type(n->kids[0], s) == Ty::Date) {  // the latest date, not the largest text
            // Dates are held as texts, so they are turned into serial numbers, compared, and the
            // winner is turned back. The plain function would compare the texts.
            if (pg_) return QStringLiteral("mvx.cdate(%1(mvx.datenum(%2)))").arg(n->a, asText(n->kids[0], s));
            return QStringLiteral("jet_cdate(%1(jet_datenum(%2)))").arg(n->a, expr(n->kids[0], s));
        }
        // Functions that both targets provide under a prefix. A name that is missing here is
        // passed on to the database as it is, where it may mean something else or nothing.
        static const QStringList ours = {"ucase", "lcase",  "left",   "right", "mid",   "len",    "trim",
                                         "ltrim", "rtrim",  "str",    "cstr",  "cdate", "format", "val",
                                         "instr", "int",    "fix",    "round", "year",  "month",  "day",
                                         "hour",  "minute", "second", "now",   "date",  "time"};
        if (pg_ && ours.contains(f)) {
            // The form of each argument, as serverCall reads it. A function of the list above
            // without an entry would be given texts.
            static const QHash<QString, const char*> forms = {
                {"ucase", "T"}, {"lcase", "T"},  {"left", "TN"},  {"right", "TN"}, {"mid", "TN"},   {"len", "T"},
                {"trim", "T"},  {"ltrim", "T"},  {"rtrim", "T"},  {"str", "A"},    {"cstr", "A"},   {"cdate", "A"},
                {"format", "AT"}, {"val", "T"},  {"int", "N"},    {"fix", "N"},    {"round", "N"},  {"year", "A"},
                {"month", "A"}, {"day", "A"},    {"hour", "A"},   {"minute", "A"}, {"second", "A"}};
            // With three arguments or more the first is the starting position, so the two texts
            // move one place to the right.
            if (f == u"instr") return serverCall(n, s, f, n->kids.size() >= 3 ? "NTTN" : "TT");
            if (f == u"now" || f == u"date" || f == u"time") return QStringLiteral("mvx.") + f + QStringLiteral("()");
            // left and right are keywords on the server and must be quoted to be read as functions
            // of the schema.
            return serverCall(n, s, f == u"left" || f == u"right" ? u'"' + f + u'"' : f, forms.value(f, "T"));
        }
        if (ours.contains(f)) return QStringLiteral("jet_") + f + u'(' + args() + u')';
        if (n->kids.size() == 1 && n->kids[0]->k == Node::K::Star) return n->a + QStringLiteral("(*)");
        if (pg_) {
            if (f == u"sgn") return QStringLiteral("sign(%1)").arg(asFloat(n->kids[0], s));
            // SQLite's group_concat, which the practice's texts use: the server's string_agg, over the rows of one
            // table in the order they were written, as the file reads them.
            if (f == u"group_concat" && !n->kids.empty()) {
                // The order by row key is given up for DISTINCT, as the server accepts there an
                // order by the aggregated value alone, and for several tables, which have no
                // single order of writing.
                const QString key = !n->flag && s.entries.size() == 1 ? rowKeyOf(s.entries[0].table) : QString();
                return QStringLiteral("string_agg(%1%2, %3%4)")
                    .arg(n->flag ? QStringLiteral("DISTINCT ") : QString(), asText(n->kids[0], s),
                         n->kids.size() == 2 ? asText(n->kids[1], s) : QStringLiteral("','"),
                         key.isEmpty() ? QString()
                                       : QStringLiteral(" ORDER BY ") + ident(s.entries[0].alias) + u'.' + ident(key));
            }
            if (f == u"abs") return QStringLiteral("abs(%1)").arg(operandNumber(n->kids[0], s));
            if (f == u"replace" && n->kids.size() == 3)
                return QStringLiteral("replace(%1, %2, %3)").arg(asText(n->kids[0], s), asText(n->kids[1], s), asText(n->kids[2], s));
            if (f == u"space" && n->kids.size() == 1) return QStringLiteral("repeat(' ', mvx.clng(%1))").arg(asFloat(n->kids[0], s));
            if (f == u"chr" && n->kids.size() == 1) return QStringLiteral("chr(mvx.clng(%1))").arg(asFloat(n->kids[0], s));
            if (f == u"asc" && n->kids.size() == 1) return QStringLiteral("ascii(%1)").arg(asText(n->kids[0], s));
            QStringList parts;
            // A function without a case of its own keeps its name; its arguments are written as
            // values, so that a test among them arrives as -1 or 0.
            for (Node* k : n->kids) parts << valueOf(k, s);
            return n->a + u'(' + (n->flag ? QStringLiteral("DISTINCT ") : QString()) + parts.join(QStringLiteral(", ")) + u')';
        }
        return n->a + u'(' + (n->flag ? QStringLiteral("DISTINCT ") : QString()) + args() + u')';
    }

    // --- select -------------------------------------------------------------------------------

    void collect(TableRef* t, Scope& sc) {
        // Flattens the sources of a FROM into the scope, left before right, which is the order in
        // which unqualified columns are searched and * is spelled out. A sub-select enters with an
        // empty table name, which makes each look-up on it answer that nothing is known.
        switch (t->k) {
            case TableRef::K::Table: sc.entries.push_back({t->alias.isEmpty() ? t->name : t->alias, t->name}); break;
            case TableRef::K::Sub: sc.entries.push_back({t->alias, QString()}); break;
            case TableRef::K::Join:
                collect(t->left, sc);
                collect(t->right, sc);
                break;
            case TableRef::K::Paren: collect(t->inner, sc); break;
        }
    }

    // Writes a source of the FROM. The scope must already hold all the sources of the select,
    // since the ON conditions are typed against it.
    QString source(TableRef* t, const Scope& sc) {
        switch (t->k) {
            case TableRef::K::Table:
                return tableIdent(t->name) +
                       (t->alias.isEmpty() ? QString() : QStringLiteral(" AS ") + ident(t->alias));
            case TableRef::K::Sub: {
                QString alias = t->alias;
                // The server's form gives each sub-select a name; the counter belongs to the
                // emitter, so two of them in one statement do not share one.
                if (alias.isEmpty() && pg_) alias = QStringLiteral("MSysMvxSous%1").arg(++subAliases_);
                // The sub-select gets the parent of this scope and not the scope itself: it cannot
                // see its neighbours in the same FROM.
                return u'(' + select(t->sel, sc.parent) + u')' +
                       (alias.isEmpty() ? QString() : QStringLiteral(" AS ") + ident(alias));
            }
            case TableRef::K::Join:
                return source(t->left, sc) + u' ' + t->joinType + QStringLiteral(" JOIN ") + source(t->right, sc) +
                       QStringLiteral(" ON ") + cond(t->on, sc);
            case TableRef::K::Paren: return u'(' + source(t->inner, sc) + u')';
        }
        return QString();
    }

    QString orderTerm(const OrderItem& o, const Scope& sc, bool compound) {
        Node* x = strip(o.expr);
        QString e;
        // A number is the position of a column and must stay one. After a union the terms name
        // columns of the result, to which no conversion can be applied, so both are written as
        // they are.
        if (compound || x->k == Node::K::Num) {
            e = expr(o.expr, sc);
        } else {
            const Ty t = type(x, sc);
            if (x->k == Node::K::Col)
                e = t == Ty::Date ? (pg_ ? QStringLiteral("mvx.datenum(") + asText(x, sc) + u')'
                                         : QStringLiteral("jet_datenum(") + expr(x, sc) + u')')
                                  : columnRef(x, sc);
            else if (numeric(t) || t == Ty::Date)
                e = pg_ ? valueOf(o.expr, sc) : expr(o.expr, sc);
            else
                e = withCollation(o.expr, sc);
        }
        return o.dir.isEmpty() ? e : e + u' ' + o.dir;
    }

    // The columns a select gives, as its reader names them (the server's): an alias, a column as the text
    // names it, each column of `*` as its table spells it, Jet's ExprNNNN for an expression without a name.
    std::vector<Translation::Output> outputsOf(Select* sel, const Scope& sc) {
        std::vector<Translation::Output> out;
        // Counts the unaliased columns by name. select makes the same count, and the two must
        // agree, as the names given here are those the reader expects in the SQL.
        QHash<QString, int> names;
        for (const SelItem& i : sel->items)
            if (i.alias.isEmpty() && i.expr->k == Node::K::Col) ++names[i.expr->b.toLower()];
        // Counts from 1000, as select does. Both step for an unnamed expression and for nothing
        // else, so the first is Expr1000 in both places.
        int unnamed = 1000;
        for (const SelItem& i : sel->items) {
            Node* x = strip(i.expr);
            if (x->k == Node::K::Star) {
                for (const auto& e : sc.entries) {
                    if (!x->a.isEmpty() && e.alias.compare(x->a, Qt::CaseInsensitive) != 0) continue;
                    const auto cols = columnsOf(e.table);
                    // If the columns behind a * are not known the whole list is given up: a
                    // partial one would shift the columns after it.
                    if (!cols) return {};
                    for (const QString& c : *cols) out.push_back({c, e.table, c});
                }
                continue;
            }
            Translation::Output o;
            if (x->k == Node::K::Col) {
                o.name = i.alias.isEmpty() ? (!x->a.isEmpty() && names.value(x->b.toLower()) > 1 ? x->a + u'.' + x->b : x->b)
                                           : i.alias;
                // The table and column are filled if the source is known; a column of a sub-select
                // keeps its name alone.
                if (const Scope::Entry* e = entryOf(x, sc); e && !e->table.isEmpty()) {
                    o.table = e->table;
                    o.column = x->b;
                }
            } else {
                o.name = i.alias.isEmpty() ? QStringLiteral("Expr%1").arg(unnamed++) : i.alias;
            }
            out.push_back(o);
        }
        return out;
    }

    // `*` on the server: the columns of each table by name, so that the tables' hidden row keys stay hidden.
    QString starOnServer(Node* x, const Scope& sc) {
        QStringList cols;
        for (const auto& e : sc.entries) {
            if (!x->a.isEmpty() && e.alias.compare(x->a, Qt::CaseInsensitive) != 0) continue;
            const auto names = columnsOf(e.table);
            // If one table's columns are unknown, as for a sub-select, the * is left for the
            // server to resolve.
            if (!names) return expr(x, sc);
            for (const QString& c : *names) cols << ident(e.alias) + u'.' + ident(c);
        }
        return cols.isEmpty() ? expr(x, sc) : cols.join(QStringLiteral(", "));
    }

    // SELECT DISTINCT of one column that leads an index, over its whole table and in no order of its own (the
    // value lists of a window): on the server, the index walked from one value to the next, one look-up per
    // value, where a plain DISTINCT reads and hashes every row; past the first hundred values (a column of
    // many), the rest in one pass. The rows are the files' (their index gives them): the values in the
    // column's order, each in its first spelling written, and one Null first when any row holds none.
    std::optional<QString> distinctByIndex(Select* sel, const Scope& sc) {
        // The query below gives the same rows as the plain text for one shape alone, so anything
        // that filters, groups, limits, orders or joins turns it away. Extending the shape means
        // extending the query.
        if (!pg_ || !sel->distinct || sel->next || !sel->top.isEmpty() || sel->where || !sel->groupBy.empty() ||
            sel->having || !sel->orderBy.empty() || sel->items.size() != 1 || sel->from.size() != 1 ||
            sel->from[0]->k != TableRef::K::Table)
            return std::nullopt;
        Node* x = strip(sel->items[0].expr);
        if (x->k != Node::K::Col || rowIdRef(x, sc)) return std::nullopt;
        const auto f = facts(x, sc);
        // Without an index that starts with the column, each step of the walk would read the whole
        // table.
        if (!f || !f->leadsIndex) return std::nullopt;
        const QString table = tableIdent(sel->from[0]->name), col = ident(x->b), key = rowKeyOf(sel->from[0]->name);
        const QString name = ident(sel->items[0].alias.isEmpty() ? x->b : sel->items[0].alias);
        // The recursion starts at the smallest value as number 1 and looks up the next larger one,
        // until there is none or n reaches the limit. The second part works if row number 100
        // exists: it reads the values beyond it in one pass and numbers them from 101. A Null gets
        // number 0 and so comes first in the final order. With exactly 99 values, row 100 holds a
        // Null, and nothing is larger than that, so the second part adds no row.
        return QStringLiteral(
                   "WITH RECURSIVE msysmvxvaleurs(v, n) AS ((SELECT %1, 1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1 "
                   "LIMIT 1) UNION ALL SELECT (SELECT %1 FROM %2 WHERE %1 > d.v ORDER BY %1 LIMIT 1), d.n + 1 FROM "
                   "msysmvxvaleurs AS d WHERE d.v IS NOT NULL AND d.n < %4) "
                   "SELECT l.v AS %3 FROM (SELECT v, n FROM msysmvxvaleurs WHERE v IS NOT NULL "
                   "UNION ALL SELECT r.v, %4 + row_number() OVER (ORDER BY r.v) FROM (SELECT DISTINCT ON (%1) %1 FROM "
                   "%2 WHERE EXISTS (SELECT 1 FROM msysmvxvaleurs WHERE n = %4) AND %1 > (SELECT v FROM msysmvxvaleurs "
                   "WHERE n = %4) ORDER BY %1%5) AS r(v) "
                   "UNION ALL SELECT NULL, 0 WHERE EXISTS (SELECT 1 FROM %2 WHERE %1 IS NULL)) AS l(v, n) "
                   "ORDER BY l.n")
            .arg(col, table, name, QString::number(kWalkedValues), key.isEmpty() ? QString() : QStringLiteral(", ") + ident(key));
    }
    static constexpr int kWalkedValues = 100;

    // Writes a select and the unions that follow it. A null parent marks the statement's outermost
    // select, for which the server's extras are produced: output names, a fixed order and the
    // keyed twin. The parts depend on shared state, so their order counts: the scope is filled,
    // the bare columns are marked, then the items and the rows are written.
    QString select(Select* sel, const Scope* parent) {
        if (pg_ && parent == nullptr) {
            Scope sc;
            for (TableRef* t : sel->from) collect(t, sc);
            if (auto walked = distinctByIndex(sel, sc)) {
                outputs = outputsOf(sel, sc);
                return *walked;
            }
        }
        QString out;
        const QString limit = sel->top;
        const bool compound = sel->next != nullptr;
        const bool outerMost = parent == nullptr;
        // Goes along the chain of a union. Each select has its own scope; the list of output names
        // comes from the first, and the order is written with the last.
        for (Select* cur = sel; cur; cur = cur->next) {
            Scope sc;
            sc.parent = parent;
            for (TableRef* t : cur->from) collect(t, sc);
            const QString head = cur->distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
            out += head;
            // Must precede the items, the HAVING and the ORDER BY, which ask columnRef whether a
            // column goes through min().
            if (pg_) markBare(cur);
            // Two columns of one name from two tables are named "Table.Column", as the engine names them.
            QHash<QString, int> names;
            for (const SelItem& i : cur->items)
                if (i.alias.isEmpty() && i.expr->k == Node::K::Col) ++names[i.expr->b.toLower()];
            QStringList items;
            const bool outer = parent == nullptr && cur == sel;
            std::vector<Translation::Output> outs;
            // Taken before the items and the FROM are written, and stored after them: a sub-select
            // in the FROM has a null parent too and sets outputs for itself.
            if (pg_ && outer) outs = outputsOf(cur, sc);
            int unnamed = 1000;
            for (const SelItem& i : cur->items) {
                QString alias = i.alias;
                // If two tables both give nom, the columns come out as Clients.nom and
                // Visites.nom. A column that has an alias or no qualifier keeps the name it has.
                if (alias.isEmpty() && i.expr->k == Node::K::Col && !i.expr->a.isEmpty() &&
                    names.value(i.expr->b.toLower()) > 1)
                    alias = i.expr->a + u'.' + i.expr->b;
                if (pg_ && alias.isEmpty() && strip(i.expr)->k != Node::K::Col && strip(i.expr)->k != Node::K::Star)
                    alias = QStringLiteral("Expr%1").arg(unnamed++);
                items << item(i.expr, alias, sc);
                // A computed amount is listed under the name its column has in the result: its
                // alias, or else the text of the expression. Plain columns are left out, as their
                // own facts tell the reader that they are amounts.
                if (outer && strip(i.expr)->k != Node::K::Col && type(i.expr, sc) == Ty::Currency)
                    amountColumns << (alias.isEmpty() ? expr(i.expr, sc) : alias);
            }
            const QString rows = rowsOf(cur, sc);
            out += items.join(QStringLiteral(", ")) + rows;
            if (pg_ && outer) {
                outputs = outs;
                // One table read as it is stored: the same select with the table's row key first.
                if (!compound && cur->from.size() == 1 && cur->from[0]->k == TableRef::K::Table && !cur->distinct &&
                    cur->groupBy.empty() && !cur->having) {
                    // Rows that are grouped, distinct or aggregated do not correspond to stored
                    // rows, so they get no keyed form. Neither does a table without a row key.
                    bool aggregate = false;
                    for (const SelItem& i : cur->items) aggregate = aggregate || hasAggregate(i.expr);
                    const QString key = rowKeyOf(cur->from[0]->name);
                    if (!aggregate && !key.isEmpty()) {
                        keyedTable = cur->from[0]->name;
                        keyedQualifier = sc.entries.front().alias;
                        // The items and the rows are the very texts of the main query, so both
                        // queries give the same columns and rows; the key is put in front under a
                        // name of its own.
                        keyedSql = head + ident(keyedQualifier) + u'.' + ident(key) + QStringLiteral(" AS ") +
                                   ident(QStringLiteral("MSysMvxRowId")) + QStringLiteral(", ") +
                                   items.join(QStringLiteral(", ")) + rows;
                    }
                }
            }
            if (cur->next) {
                out += u' ' + cur->compound + u' ';
            } else if (!cur->orderBy.empty()) {
                // The order stands with the last select of a union but applies to the whole
                // result.
                QStringList o;
                for (const OrderItem& i : cur->orderBy) o << orderTerm(i, sc, compound);
                // The row keys settle ties, so that the order of the rows does not change from one
                // run to the next. With a limit they are left out: WITH TIES keeps the rows that
                // tie on the order, and keys in it would leave none tied.
                if (pg_ && outerMost && !compound && limit.isEmpty()) o << tieBreak(cur, sc);
                out += QStringLiteral(" ORDER BY ") + o.join(QStringLiteral(", "));
            } else if (pg_ && outerMost) {
                // A select without an order gets the one a file would give it, in the keyed form
                // as well.
                const QString order = storedOrder(sel, cur, sc, compound);
                out += order;
                if (!keyedSql.isEmpty()) keyedSql += order;
            }
            // The keyed query gets the same terms and the same tie-break as the main one, so that
            // the rows of the two line up.
            if (pg_ && outer && !keyedSql.isEmpty() && !cur->orderBy.empty()) {
                QStringList o;
                for (const OrderItem& i : cur->orderBy) o << orderTerm(i, sc, compound);
                if (limit.isEmpty()) o << tieBreak(cur, sc);
                keyedSql += QStringLiteral(" ORDER BY ") + o.join(QStringLiteral(", "));
            }
        }
        if (!limit.isEmpty()) {
            if (pg_) {
                // The server can add the tied rows itself, but that form needs an ORDER BY. A
                // union, a DISTINCT or a select without an order takes a plain LIMIT. On a file
                // topCount works the number out.
                const QString rows = !sel->next && !sel->orderBy.empty() && !sel->distinct
                                         ? QStringLiteral(" FETCH FIRST %1 ROWS WITH TIES").arg(limit)
                                         : QStringLiteral(" LIMIT ") + limit;
                out += rows;
                if (!keyedSql.isEmpty()) keyedSql += rows;
            } else
                out += QStringLiteral(" LIMIT ") + topCount(sel, parent, limit);
        }
        return out;
    }

    // The order the files give a select that names none (the server's): a table's rows in the order they were
    // written, groups in the order of their keys, the rows of a union in the order of their columns.
    QString storedOrder(Select* sel, Select* last, const Scope& sc, bool compound) {
        // Called for the server's outermost select when it has no ORDER BY. A union is ordered by
        // the positions of its columns, 1, 2, 3, which cannot be counted when a * stands in the
        // list; it then gets no order.
        if (compound) {
            if (sel->items.empty()) return {};
            for (const SelItem& i : sel->items)
                if (strip(i.expr)->k == Node::K::Star) return {};
            QStringList n;
            for (size_t i = 1; i <= sel->items.size(); ++i) n << QString::number(i);
            return QStringLiteral(" ORDER BY ") + n.join(QStringLiteral(", "));
        }
        if (!last->groupBy.empty()) {
            QStringList g;
            // groupTerm writes the terms exactly as the GROUP BY has them, as the server asks of
            // the order of a grouped select.
            for (Node* x : last->groupBy) g << groupTerm(x, sc);
            return QStringLiteral(" ORDER BY ") + g.join(QStringLiteral(", "));
        }
        // An empty list means that no table order applies, and then no clause is written.
        const QStringList keys = tieBreak(last, sc);
        return keys.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
    }

    // The row keys of the tables a select reads, in their order, up to the first without one: the order the
    // files give rows that its ORDER BY leaves tied (that of their writing). None for a select of distinct or
    // grouped rows.
    QStringList tieBreak(Select* sel, const Scope& sc) {
        // The keys of single rows mean nothing once rows are merged, and the server would refuse
        // them in such a select.
        if (sel->distinct || !sel->groupBy.empty() || sel->having) return {};
        for (const SelItem& i : sel->items)
            if (hasAggregate(i.expr)) return {};
        QStringList keys;
        for (const auto& e : sc.entries) {
            const QString key = rowKeyOf(e.table);
            // Stops at the first source without a key instead of skipping it: the keys after it
            // would order the rows by a later table alone.
            if (key.isEmpty()) break;
            keys << ident(e.alias) + u'.' + ident(key);
        }
        return keys;
    }

    // One column of a select list. A column stays as stored (its reader knows its type: an amount
    // in ten-thousandths, a yes/no as 0/1); a yes/no made by an expression reads as Jet's -1; a text
    // made by an expression carries the practice's order, so that DISTINCT, GROUP BY and ORDER BY
    // on it are case-blind. Such a column keeps the name it would have had without the collation.
    QString item(Node* e, const QString& alias, const Scope& sc) {
        // The kind is taken without parentheses, but expressions are written from the node as it
        // was given, with them.
        Node* x = strip(e);
        QString out;
        if (x->k == Node::K::Col) {
            out = columnRef(x, sc);
            // A column read through min() would be named after the function, so its own name is
            // put back.
            if (alias.isEmpty() && bare_.contains(x)) return out + QStringLiteral(" AS ") + ident(x->b);
        } else if (pg_ && x->k == Node::K::Star) {
            return starOnServer(x, sc);
        } else {
            const Ty t = type(x, sc);
            out = expr(e, sc);
            if (pg_ && isPredicateNode(x)) {
                // Turns the boolean into Jet's -1 or 0 for the reader.
                out = QStringLiteral("(-((") + out + QStringLiteral(")::int))");
            } else if (t == Ty::Bool && x->k != Node::K::Bool && x->k != Node::K::Func && !pg_) {  // a test: 1 for true
                out = QStringLiteral("-(") + out + u')';
            } else if (t == Ty::Text && x->k != Node::K::Str &&
                       !(x->k == Node::K::Func && (funcName(x) == u"max" || funcName(x) == u"min"))) {
                // Without an alias the SQL of the expression becomes the column's name.
                const QString name = alias.isEmpty() ? out : alias;
                if (pg_) return withCollation(e, sc) + QStringLiteral(" AS ") + ident(name);
                // An operator expression needs parentheses for COLLATE to cover the whole of it; a
                // text that already starts and ends with them, as the joining forms do, is not
                // given a second pair.
                const bool bare = out.startsWith(u'(') && out.endsWith(u')');
                return (e->k == Node::K::Binary && !bare ? u'(' + out + u')' : out) +
                       QStringLiteral(" COLLATE JETFR AS ") + ident(name);
            }
        }
        return alias.isEmpty() ? out : out + QStringLiteral(" AS ") + ident(alias);
    }

    // Groups texts made by an expression under the same collation as item gives them in the list,
    // so that Dupont and DUPONT fall into one group. A column brings its own collation and stays
    // as stored.
    QString groupTerm(Node* n, const Scope& sc) {
        Node* x = strip(n);
        if (x->k == Node::K::Col) return columnRef(x, sc);
        if (type(x, sc) == Ty::Text) return withCollation(n, sc);
        return pg_ ? valueOf(n, sc) : expr(n, sc);
    }

    // TOP n: with an order, the rows that tie with the n-th row come too, as in Jet. The count is
    // that of the rows ranked n or better (the rank of a row is one more than the rows before it).
    QString topCount(Select* sel, const Scope* parent, const QString& n) {
        // Example with TOP 3 over 10, 20, 20, 20, 30: the ranks are 1, 2, 2, 2, 5, four rows rank
        // 3 or better, and the limit becomes 4. A union, a DISTINCT or a select without an order
        // keeps the plain number.
        if (sel->next || sel->orderBy.empty() || sel->distinct) return n;
        Scope sc;
        sc.parent = parent;
        for (TableRef* t : sel->from) collect(t, sc);
        QStringList keys;
        for (const OrderItem& o : sel->orderBy) {
            // Copies the term, so the direction is kept while its expression may be replaced by
            // that of the column it points to. The ranking runs over the rows alone, without the
            // select list, and knows neither positions nor aliases.
            OrderItem k = o;
            // A position or the alias of a column: the column's own expression.
            Node* x = strip(o.expr);
            if (x->k == Node::K::Num) {
                const int i = x->a.toInt();
                // A position outside the list cannot be resolved, so the plain number is kept. The
                // same goes for a position that falls on a *.
                if (i < 1 || i > int(sel->items.size())) return n;
                k.expr = sel->items[size_t(i - 1)].expr;
            } else if (x->k == Node::K::Col && x->a.isEmpty() && !facts(x, sc)) {
                for (const SelItem& it : sel->items)
                    if (it.alias.compare(x->b, Qt::CaseInsensitive) == 0) k.expr = it.expr;
            }
            if (strip(k.expr)->k == Node::K::Star) return n;
            keys << orderTerm(k, sc, false);
        }
        // The count is a sub-select in the LIMIT and reads the same rows as the main query, as
        // both take their text from rowsOf.
        return QStringLiteral(
                   "(SELECT count(*) FROM (SELECT rank() OVER (ORDER BY %1) AS MSysMvxRang%2) WHERE MSysMvxRang <= %3)")
            .arg(keys.join(QStringLiteral(", ")), rowsOf(sel, sc), n);
    }

    // The rows a select reads: " FROM ... WHERE ... GROUP BY ... HAVING ...", each part when present.
    QString rowsOf(Select* sel, const Scope& sc) {
        // Shared by the main query, its keyed form and the ranking of topCount, which must read
        // the same rows. Each call writes the text afresh, so a bound value inside is recorded
        // again, without effect after the first time.
        QString out;
        if (!sel->from.empty()) {
            QStringList srcs;
            for (TableRef* t : sel->from) srcs << source(t, sc);
            out += QStringLiteral(" FROM ") + srcs.join(QStringLiteral(", "));
        }
        if (sel->where) out += QStringLiteral(" WHERE ") + cond(sel->where, sc);
        if (!sel->groupBy.empty()) {
            QStringList g;
            for (Node* x : sel->groupBy) g << groupTerm(x, sc);
            out += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
        }
        if (sel->having) out += QStringLiteral(" HAVING ") + cond(sel->having, sc);
        return out;
    }

    QStringList amountColumns;  // of the outer select, as Translation gives them
    std::vector<Translation::Output> outputs;
    // Filled for a plain select of one table with a row key, and empty otherwise. The qualifier is
    // the alias of the table, or its name if it has none.
    QString keyedSql, keyedTable, keyedQualifier;

private:
    const SchemaLookup* schema_;
    LikeStyle style_;
    std::vector<Dep>& deps_;
    bool pg_;
    int subAliases_ = 0;
    QSet<const Node*> bare_;  // the columns read through min() (markBare)
};

// --- statements ---------------------------------------------------------------------------

void flatten(TableRef* t, std::vector<TableRef*>& leaves, std::vector<Node*>& conds, JetParser& p) {
    // Takes the joins of an UPDATE or DELETE apart into tables and conditions, leaving the tree as
    // it was. The conditions are gathered so that they can be put into a WHERE, which is right for
    // inner joins alone: an outer join also keeps rows that match nothing, so it is refused.
    switch (t->k) {
        case TableRef::K::Table: leaves.push_back(t); break;
        case TableRef::K::Paren: flatten(t->inner, leaves, conds, p); break;
        case TableRef::K::Join:
            if (t->joinType != u"INNER")
                p.fail(QStringLiteral("jointure externe non prise en charge dans une mise à jour"));
            flatten(t->left, leaves, conds, p);
            flatten(t->right, leaves, conds, p);
            conds.push_back(t->on);
            break;
        case TableRef::K::Sub: p.fail(QStringLiteral("sous-requête non prise en charge ici"));
    }
}

// The name by which the text can refer to the table: the alias hides the table's own name.
QString leafName(const TableRef* t) { return t->alias.isEmpty() ? t->name : t->alias; }

// Reads the whole statement before writing any of it, because the table written is known only once
// the SET targets are. UPDATE a INNER JOIN b ON c SET a.x = b.y becomes UPDATE a SET x = b.y FROM
// b WHERE c.
Translation translateUpdate(JetParser& p, Emitter& e) {
    Translation tr;
    tr.kind = Translation::Kind::Update;
    p.expect("UPDATE");
    const std::vector<TableRef*> refs = p.parseFrom();
    p.expect("SET");
    std::vector<Assignment> sets;
    // The targets are kept as nodes: their qualifier is needed to find the table and is dropped
    // when the assignment is written.
    do {
        Assignment a;
        a.target = p.parseColumnRef();
        if (a.target->k != Node::K::Col) p.fail(QStringLiteral("nom de champ attendu"));
        if (!p.acceptOp("=")) p.fail(QStringLiteral("= attendu"));
        a.value = p.parseExpr();
        sets.push_back(a);
    } while (p.accept(Token::Type::Comma));
    Node* where = p.accept("WHERE") ? p.parseExpr() : nullptr;
    p.expectEnd();

    std::vector<TableRef*> leaves;
    std::vector<Node*> conds;
    // The scope takes the flattened tables, in the order of the text, so that both the SET values
    // and the conditions can name each of them.
    for (TableRef* r : refs) flatten(r, leaves, conds, p);
    Scope sc;
    for (TableRef* l : leaves) sc.entries.push_back({leafName(l), l->name});

    // The table written is the one the SET targets name.
    TableRef* target = nullptr;
    for (const Assignment& a : sets) {
        TableRef* t = nullptr;
        for (TableRef* l : leaves) {
            // With one table an unqualified target needs no look-up, so this works without a
            // schema too. With several, the first table that knows the column is taken; a
            // qualified target goes by the name alone.
            if (a.target->a.isEmpty() ? (leaves.size() == 1 || e.lookup(l->name, a.target->b).has_value())
                                      : leafName(l).compare(a.target->a, Qt::CaseInsensitive) == 0) {
                t = l;
                break;
            }
        }
        // An unqualified column that no table is known to have goes to the table found so far, or
        // else to the first. An unknown qualifier has no such fallback and is refused.
        if (!t && a.target->a.isEmpty()) t = target ? target : leaves.front();
        if (!t) p.fail(QStringLiteral("table inconnue « %1 »").arg(a.target->a));
        // The SQL written here updates one table, so targets in two tables are refused and not
        // split up.
        if (target && t != target) p.fail(QStringLiteral("une mise à jour n'écrit qu'une table"));
        target = t;
    }
    tr.table = target->name;
    QString sql = QStringLiteral("UPDATE ") + tableIdent(target->name) +
                  (target->alias.isEmpty() ? QString() : QStringLiteral(" AS ") + ident(target->alias)) +
                  QStringLiteral(" SET ");
    QStringList assigns;
    // The target is written without its qualifier, as SET takes a bare column name. The value is
    // converted with the facts of the column it goes into.
    for (const Assignment& a : sets)
        assigns << ident(a.target->b) + QStringLiteral(" = ") +
                       e.assigned(a.value, e.lookup(target->name, a.target->b), a.target->b, sc);
    sql += assigns.join(QStringLiteral(", "));
    // The other tables move to a FROM clause; the target must not be repeated there, or it would
    // be joined with itself.
    QStringList others;
    for (TableRef* l : leaves)
        if (l != target)
            others << tableIdent(l->name) + (l->alias.isEmpty() ? QString() : QStringLiteral(" AS ") + ident(l->alias));
    if (!others.isEmpty()) sql += QStringLiteral(" FROM ") + others.join(QStringLiteral(", "));
    QStringList filters;
    // The join conditions come first and then the text's own WHERE, now joined by AND.
    for (Node* c : conds) filters << e.cond(c, sc);
    if (where) filters << e.cond(where, sc);
    // One filter stands alone. With several each gets its parentheses: a OR b beside c must read
    // (a OR b) AND (c).
    if (filters.size() == 1)
        sql += QStringLiteral(" WHERE ") + filters.front();
    else if (filters.size() > 1)
        sql += QStringLiteral(" WHERE (") + filters.join(QStringLiteral(") AND (")) + u')';
    tr.sql = sql;
    tr.bound = e.bound;
    return tr;
}

// A single table gives a plain DELETE. Several tables give a DELETE whose rows are picked by key
// through a sub-select, as the statement itself names one table.
Translation translateDelete(JetParser& p, Emitter& e) {
    Translation tr;
    tr.kind = Translation::Kind::Delete;
    p.expect("DELETE");
    QString named;
    if (!p.peek().is("FROM")) {
        if (!p.acceptOp("*")) {
            Node* t = p.parseColumnRef();  // t.* or t
            // For t.* the table is the qualifier of the star; for a bare t the parser gives a
            // column, whose name is the table.
            named = t->k == Node::K::Star ? t->a : t->b;
        }
    }
    p.expect("FROM");
    const std::vector<TableRef*> refs = p.parseFrom();
    Node* where = p.accept("WHERE") ? p.parseExpr() : nullptr;
    p.expectEnd();
    Scope sc;
    for (TableRef* r : refs) e.collect(r, sc);
    if (refs.size() == 1 && refs[0]->k == TableRef::K::Table) {
        // Written through source, so that an alias of the text stays valid in its WHERE. A table
        // named before FROM is not looked at here, there being one candidate.
        TableRef* t = refs[0];
        tr.table = t->name;
        tr.sql = QStringLiteral("DELETE FROM ") + e.source(t, sc) +
                 (where ? QStringLiteral(" WHERE ") + e.cond(where, sc) : QString());
        tr.bound = e.bound;
        return tr;
    }
    // Rows of one table chosen through a join: by rowid.
    std::vector<TableRef*> leaves;
    std::vector<Node*> conds;
    // Called to list the tables and to refuse outer joins; the ON conditions are written by
    // source, inside the sub-select.
    for (TableRef* r : refs) flatten(r, leaves, conds, p);
    // If the text names no table, the first one loses its rows.
    TableRef* target = leaves.front();
    if (!named.isEmpty()) {
        target = nullptr;
        for (TableRef* l : leaves)
            if (leafName(l).compare(named, Qt::CaseInsensitive) == 0 ||
                l->name.compare(named, Qt::CaseInsensitive) == 0)
                target = l;
        if (!target) p.fail(QStringLiteral("table inconnue « %1 »").arg(named));
    }
    tr.table = target->name;
    QStringList srcs;
    for (TableRef* r : refs) srcs << e.source(r, sc);
    // A file's tables have SQLite's rowid. On the server the schema names the key, and a table
    // without one is refused, since its rows could not be told apart.
    QString key = QStringLiteral("rowid");
    if (e.server()) {
        key = e.rowKeyOf(target->name);
        if (key.isEmpty()) p.fail(QStringLiteral("la table « %1 » n'a pas de clé de ligne").arg(target->name));
        key = ident(key);
    }
    // The key is qualified by the target's name in the sub-select, where several tables may have a
    // column so called. A row that the join yields twice is still deleted once.
    tr.sql = QStringLiteral("DELETE FROM ") + tableIdent(target->name) + QStringLiteral(" WHERE ") + key +
             QStringLiteral(" IN (SELECT ") + ident(leafName(target)) + u'.' + key + QStringLiteral(" FROM ") +
             srcs.join(QStringLiteral(", ")) + (where ? QStringLiteral(" WHERE ") + e.cond(where, sc) : QString()) + u')';
    tr.bound = e.bound;
    return tr;
}

Translation translateInsert(JetParser& p, Emitter& e) {
    Translation tr;
    tr.kind = Translation::Kind::Insert;
    p.expect("INSERT");
    p.expect("INTO");
    tr.table = p.parseName("nom de table");
    QString sql = QStringLiteral("INSERT INTO ") + tableIdent(tr.table);
    QStringList names;
    // An opening parenthesis may start the column list or a SELECT in parentheses, so the token
    // after it is looked at before anything is consumed.
    if (p.peek().type == Token::Type::LParen && !p.peek(1).is("SELECT")) {
        p.next();
        QStringList cols;
        do {
            Node* c = p.parseColumnRef();
            cols << ident(c->b);
            names << c->b;
        } while (p.accept(Token::Type::Comma));
        p.expect(Token::Type::RParen, ")");
        sql += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
    }
    // Empty on purpose: the values of a VALUES list have no table to read from.
    Scope sc;
    if (p.accept("VALUES")) {
        p.expect(Token::Type::LParen, "(");
        QStringList vals;
        do {
            Node* v = p.parseExpr();
            // Values are matched with columns by position. Without a column list, or beyond its
            // end, there is no name and so no facts, and the value is written without conversion.
            const QString name = vals.size() < names.size() ? names[vals.size()] : QString();
            vals << e.assigned(v, name.isEmpty() ? std::nullopt : e.lookup(tr.table, name), name, sc);
        } while (p.accept(Token::Type::Comma));
        p.expect(Token::Type::RParen, ")");
        sql += QStringLiteral(" VALUES (") + vals.join(QStringLiteral(", ")) + u')';
    } else {
        // The parentheses around the SELECT are accepted and not written again.
        const bool paren = p.accept(Token::Type::LParen);
        Select* s = p.parseSelect();
        if (paren) p.expect(Token::Type::RParen, ")");
        sql += u' ' + e.select(s, nullptr);
    }
    p.expectEnd();
    if (e.server()) {
        const QString key = e.rowKeyOf(tr.table);
        if (!key.isEmpty()) {
            // The server hands back the key of the new row, which returnsKey announces to the
            // caller.
            sql += QStringLiteral(" RETURNING ") + ident(key);
            tr.returnsKey = true;
        }
        tr.bound = e.bound;
    }
    tr.sql = sql;
    return tr;
}

// --- data definition ------------------------------------------------------------------------

struct FieldType {
    QString jetType;
    int width = 0;
};

// Reads a type name and its size in parentheses. An unknown type is refused, so a caller can rely
// on a jetType from the list below. A size on a type other than TEXT is read and then dropped.
FieldType parseType(JetParser& p) {
    const QString name = p.parseName("type de champ").toUpper();
    // Stands for no size given, which a TEXT turns into its default width.
    int size = -1;
    if (p.accept(Token::Type::LParen)) {
        if (p.peek().type != Token::Type::Number) p.fail(QStringLiteral("taille attendue"));
        size = p.next().text.toInt();
        if (p.accept(Token::Type::Comma)) p.next();  // DECIMAL(p, s): the scale is not kept
        p.expect(Token::Type::RParen, ")");
    }
    static const struct {
        const char* name;
        const char* jet;
    } map[] = {
        {"TEXT", "TEXT"},
        {"VARCHAR", "TEXT"},
        {"CHAR", "TEXT"},
        {"CHARACTER", "TEXT"},
        {"STRING", "TEXT"},
        {"ALPHANUMERIC", "TEXT"},
        {"NVARCHAR", "TEXT"},
        {"NCHAR", "TEXT"},
        {"MEMO", "MEMO"},
        {"LONGTEXT", "MEMO"},
        {"LONGCHAR", "MEMO"},
        {"NOTE", "MEMO"},
        {"NTEXT", "MEMO"},
        // In Jet SQL, INTEGER and INT are the long integer; SHORT and SMALLINT the 16-bit one.
        {"LONG", "LONG"},
        {"INTEGER", "LONG"},
        {"INT", "LONG"},
        {"INTEGER4", "LONG"},
        {"LONGINT", "LONG"},
        {"SHORT", "INTEGER"},
        {"SMALLINT", "INTEGER"},
        {"INTEGER2", "INTEGER"},
        {"BYTE", "BYTE"},
        {"TINYINT", "BYTE"},
        {"INTEGER1", "BYTE"},
        {"DOUBLE", "DOUBLE"},
        {"FLOAT", "DOUBLE"},
        {"FLOAT8", "DOUBLE"},
        {"NUMBER", "DOUBLE"},
        {"NUMERIC", "DOUBLE"},
        {"DECIMAL", "DOUBLE"},
        {"IEEEDOUBLE", "DOUBLE"},
        {"SINGLE", "SINGLE"},
        {"REAL", "SINGLE"},
        {"FLOAT4", "SINGLE"},
        {"IEEESINGLE", "SINGLE"},
        {"CURRENCY", "CURRENCY"},
        {"MONEY", "CURRENCY"},
        {"BIT", "BIT"},
        {"YESNO", "BIT"},
        {"LOGICAL", "BIT"},
        {"LOGICAL1", "BIT"},
        {"BOOLEAN", "BIT"},
        {"COUNTER", "COUNTER"},
        {"AUTOINCREMENT", "COUNTER"},
        {"IDENTITY", "COUNTER"},
        {"DATETIME", "DATETIME"},
        {"DATE", "DATETIME"},
        {"TIME", "DATETIME"},
        {"TIMESTAMP", "DATETIME"},
    };
    for (const auto& m : map) {
        if (name == QLatin1String(m.name)) {
            FieldType t;
            t.jetType = QString::fromLatin1(m.jet);
            // TEXT(40) gives 40; TEXT alone, or with a size of zero, gives 255. Other types keep a
            // width of 0.
            if (t.jetType == u"TEXT") t.width = size > 0 ? size : 255;
            return t;
        }
    }
    p.fail(QStringLiteral("type de champ inconnu « %1 »").arg(name));
}

// The storage of a column in a file. The names tested are the ones parseType gives, not the
// spellings of the text, so INTEGER here is the 16-bit type.
QString sqliteType(const Translation::Column& c) {
    const QString& t = c.jetType;
    if (t == u"TEXT" || t == u"MEMO" || t == u"DATETIME") return QStringLiteral("TEXT COLLATE JETFR");
    if (t == u"LONG" || t == u"INTEGER" || t == u"BYTE") return QStringLiteral("INTEGER");
    if (t == u"CURRENCY") return QString();  // whole ten-thousandths, no conversion by SQLite (see columnDecl)
    if (t == u"DOUBLE" || t == u"SINGLE") return QStringLiteral("REAL");
    // The default is written into the type so that a yes/no is not Null; columnSql replaces the 0
    // when the text gives a default of its own.
    if (t == u"BIT") return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    if (t == u"COUNTER") return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    return QStringLiteral("BLOB");
}

// A column definition: name, type and constraints. Fills `c`; returns its DEFAULT text, if any.
QString parseColumnDef(JetParser& p, Translation::Column& c, bool& unique) {
    c.name = p.parseName("nom de champ");
    const FieldType t = parseType(p);
    c.jetType = t.jetType;
    c.width = t.width;
    // A counter is a key without being declared one; translateCreateTable counts it with the
    // others.
    c.primaryKey = c.jetType == u"COUNTER";
    QString def;
    for (;;) {
        if (p.accept("CONSTRAINT")) {
            // The name is read and dropped; the constraint that follows it is dealt with by the
            // next turn of the loop.
            p.parseName("nom de contrainte");
            continue;
        }
        // NOT is consumed only together with NULL, so a stray NOT is left for the caller to
        // refuse.
        if (p.peek().is("NOT") && p.peek(1).is("NULL")) {
            p.next();
            p.next();
            c.notNull = true;
            continue;
        }
        if (p.accept("NULL")) continue;
        if (p.accept("PRIMARY")) {
            p.expect("KEY");
            c.primaryKey = true;
            continue;
        }
        if (p.accept("UNIQUE")) {
            unique = true;
            continue;
        }
        if (p.accept("DEFAULT")) {
            const Token& v = p.next();
            if (v.type == Token::Type::String)
                def = quoteText(v.text);
            else if (v.type == Token::Type::Number)
                def = v.text;
            else if (v.is("TRUE"))
                def = QStringLiteral("1");
            else if (v.is("FALSE"))
                def = QStringLiteral("0");
            else if (v.isOp("-") && p.peek().type == Token::Type::Number)
                def = u'-' + p.next().text;
            else
                p.fail(QStringLiteral("valeur par défaut attendue"));
            continue;
        }
        if (p.accept("REFERENCES")) {  // relations are not kept
            p.parseName("nom de table");
            // Skips the referenced columns up to the closing parenthesis.
            if (p.accept(Token::Type::LParen)) {
                while (!p.accept(Token::Type::RParen)) p.next();
            }
            continue;
        }
        // What is no constraint ends the definition; the caller then expects a comma, a
        // parenthesis or the end.
        return def;
    }
}

// Puts one column together as name, type, constraints and default. inlineKey is the caller's
// decision and is not taken from primaryKey: a key of several columns must not be declared on each
// of them.
QString columnSql(const Translation::Column& c, bool inlineKey, bool unique, const QString& def) {
    QString s = ident(c.name);
    // An amount column has no type at all, so nothing follows its name at this point and no blank
    // is needed.
    if (!sqliteType(c).isEmpty() || c.jetType == u"COUNTER") s += u' ';
    if (c.jetType == u"COUNTER") {
        // A counter that is not the inline key becomes a plain whole number, as AUTOINCREMENT
        // cannot stand without PRIMARY KEY.
        s += inlineKey ? sqliteType(c) : QStringLiteral("INTEGER");
    } else {
        s += sqliteType(c);
        // A yes/no type already says NOT NULL.
        if (c.notNull && c.jetType != u"BIT") s += QStringLiteral(" NOT NULL");
        if (inlineKey) s += QStringLiteral(" PRIMARY KEY");
    }
    if (unique) s += QStringLiteral(" UNIQUE");
    // A yes/no type brings its own default, which is replaced and not added to: actif BIT DEFAULT
    // TRUE gives actif INTEGER NOT NULL DEFAULT 1.
    if (!def.isEmpty() && c.jetType != u"BIT")
        s += QStringLiteral(" DEFAULT ") + def;
    else if (!def.isEmpty())
        s.replace(QStringLiteral("DEFAULT 0"), QStringLiteral("DEFAULT ") + def);
    return s;
}

QStringList parseNameList(JetParser& p) {
    QStringList names;
    p.expect(Token::Type::LParen, "(");
    do {
        names << p.parseName("nom de champ");
        // The direction of each name is accepted and dropped.
        if (!p.accept("ASC")) p.accept("DESC");
    } while (p.accept(Token::Type::Comma));
    p.expect(Token::Type::RParen, ")");
    return names;
}

// Reads the columns and the table's constraints first and writes the SQL afterwards, because a
// PRIMARY KEY at the end of the text changes how the columns before it are declared.
Translation translateCreateTable(JetParser& p) {
    Translation tr;
    tr.kind = Translation::Kind::CreateTable;
    tr.table = p.parseName("nom de table");
    p.expect(Token::Type::LParen, "(");
    // uniques and defaults run parallel to tr.columns: entry i belongs to column i. A table
    // constraint must therefore add to none of the three.
    std::vector<bool> uniques;
    QStringList defaults;
    QStringList tableKey;
    std::vector<QStringList> tableUniques;
    do {
        if (p.accept("CONSTRAINT")) p.parseName("nom de contrainte");
        if (p.accept("PRIMARY")) {
            p.expect("KEY");
            tableKey = parseNameList(p);
            // In this kind of loop continue goes to the closing condition, which consumes the
            // comma before the next part.
            continue;
        }
        if (p.accept("UNIQUE")) {
            tableUniques.push_back(parseNameList(p));
            continue;
        }
        if (p.accept("FOREIGN")) {  // relations are not kept
            p.expect("KEY");
            parseNameList(p);
            p.expect("REFERENCES");
            p.parseName("nom de table");
            if (p.peek().type == Token::Type::LParen) parseNameList(p);
            continue;
        }
        Translation::Column c;
        bool unique = false;
        defaults << parseColumnDef(p, c, unique);
        uniques.push_back(unique);
        tr.columns.push_back(c);
    } while (p.accept(Token::Type::Comma));
    p.expect(Token::Type::RParen, ")");
    p.expectEnd();

    // Marks the columns that a table constraint names. A name that matches no column changes
    // nothing.
    for (const QString& k : tableKey)
        for (auto& c : tr.columns)
            if (c.name.compare(k, Qt::CaseInsensitive) == 0) c.primaryKey = true;
    int keys = 0;
    const Translation::Column* counter = nullptr;
    for (const auto& c : tr.columns) {
        keys += c.primaryKey ? 1 : 0;
        // The first counter is remembered by address; tr.columns does not grow any more, so the
        // pointer stays valid and can be compared below.
        if (c.jetType == u"COUNTER" && !counter) counter = &c;
    }
    QStringList defs;
    QStringList composite;
    for (size_t i = 0; i < tr.columns.size(); ++i) {
        const auto& c = tr.columns[i];
        // One key column is declared with its column (a counter or a long becomes the rowid); a
        // counter beside another key stays the key, the other key columns becoming unique.
        bool inlineKey = false, unique = uniques[i];
        if (c.primaryKey) {
            // With a counter id and PRIMARY KEY (code) there are two keys: id is the key of the
            // table and code becomes UNIQUE. With PRIMARY KEY (a, b) there are three, and a and b
            // together go into one UNIQUE clause, as neither need be unique alone.
            if (counter) {
                inlineKey = &c == counter;
                if (!inlineKey && keys == 2)
                    unique = true;
                else if (!inlineKey)
                    composite << ident(c.name);
            } else if (keys == 1) {
                inlineKey = true;
            } else {
                composite << ident(c.name);
            }
        }
        defs << columnSql(c, inlineKey, unique, defaults[i]);
    }
    // Without a counter the gathered columns are the key of the table; beside one they can be no
    // more than unique.
    if (!composite.isEmpty())
        defs << (counter ? QStringLiteral("UNIQUE (") : QStringLiteral("PRIMARY KEY (")) +
                    composite.join(QStringLiteral(", ")) + u')';
    for (const QStringList& u : tableUniques) {
        QStringList q;
        for (const QString& n : u) q << ident(n);
        defs << QStringLiteral("UNIQUE (") + q.join(QStringLiteral(", ")) + u')';
    }
    // The name is written without a schema prefix, unlike in the statements that read or write
    // rows.
    tr.sql = QStringLiteral("CREATE TABLE ") + ident(tr.table) + QStringLiteral(" (") +
             defs.join(QStringLiteral(", ")) + u')';
    return tr;
}

// One ADD, ALTER or DROP of a column for each statement; the word COLUMN is optional in all three.
// The column is handed back in tr.columns, so that the caller can bring its catalog up to date.
Translation translateAlter(JetParser& p) {
    Translation tr;
    tr.table = p.parseName("nom de table");
    if (p.accept("ADD")) {
        // Looked at before the word COLUMN is accepted, as otherwise the keyword would be read as
        // a column's name.
        if (p.peek().is("CONSTRAINT") || p.peek().is("PRIMARY"))
            p.fail(QStringLiteral("ajout de contrainte non pris en charge"));
        p.accept("COLUMN");
        Translation::Column c;
        bool unique = false;
        const QString def = parseColumnDef(p, c, unique);
        p.expectEnd();
        tr.kind = Translation::Kind::AlterAddColumn;
        tr.columns.push_back(c);
        // A column added to a table cannot be its key in SQLite: a counter is added as a whole number.
        tr.sql = QStringLiteral("ALTER TABLE ") + ident(tr.table) + QStringLiteral(" ADD COLUMN ") +
                 columnSql(c, false, false, def);
        return tr;
    }
    if (p.accept("ALTER")) {
        p.accept("COLUMN");
        Translation::Column c;
        c.name = p.parseName("nom de champ");
        const FieldType t = parseType(p);
        c.jetType = t.jetType;
        c.width = t.width;
        if (p.peek().is("NOT") && p.peek(1).is("NULL")) {
            p.next();
            p.next();
            c.notNull = true;
        }
        p.expectEnd();
        tr.kind = Translation::Kind::AlterColumn;
        tr.columns.push_back(c);
        // The SQL stays empty, which a caller must expect for this kind.
        return tr;  // no SQLite statement: the catalog records the new type and width
    }
    if (p.accept("DROP")) {
        if (p.peek().is("CONSTRAINT")) p.fail(QStringLiteral("suppression de contrainte non prise en charge"));
        p.accept("COLUMN");
        Translation::Column c;
        c.name = p.parseName("nom de champ");
        p.expectEnd();
        tr.kind = Translation::Kind::Other;
        tr.columns.push_back(c);
        tr.sql = QStringLiteral("ALTER TABLE ") + ident(tr.table) + QStringLiteral(" DROP COLUMN ") + ident(c.name);
        return tr;
    }
    p.fail(QStringLiteral("ADD, ALTER ou DROP attendu"));
}

// The table's columns are handed back with their names alone; their types and widths are not known
// from this text.
Translation translateCreateIndex(JetParser& p, bool unique) {
    Translation tr;
    tr.kind = Translation::Kind::CreateIndex;
    const QString name = p.parseName("nom d'index");
    p.expect("ON");
    tr.table = p.parseName("nom de table");
    const QStringList cols = parseNameList(p);
    if (p.accept("WITH")) {
        do {
            // PRIMARY makes the index unique and no more. DISALLOW NULL and IGNORE NULL are read
            // and leave no trace in the SQL or the result.
            if (p.accept("PRIMARY"))
                unique = true;
            else if (p.accept("DISALLOW") || p.accept("IGNORE"))
                p.expect("NULL");
            else
                p.fail(QStringLiteral("option d'index inconnue"));
        } while (p.peek().is("PRIMARY") || p.peek().is("DISALLOW") || p.peek().is("IGNORE"));
    }
    p.expectEnd();
    QStringList q;
    for (const QString& c : cols) {
        Translation::Column col;
        col.name = c;
        tr.columns.push_back(col);
        q << ident(c);
    }
    tr.sql = QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ") +
             ident(name) + QStringLiteral(" ON ") + ident(tr.table) + QStringLiteral(" (") +
             q.join(QStringLiteral(", ")) + u')';
    tr.indexName = name;
    tr.uniqueIndex = unique;
    return tr;
}

Translation translateStatement(const QString& text, const std::vector<Token>& tokens, LikeStyle style,
                               const SchemaLookup* schema, std::vector<Dep>& deps);

Translation translateText(const QString& text, LikeStyle style, const SchemaLookup* schema, std::vector<Dep>& deps) {
    std::vector<Token> tokens = tokenizeJet(text);
    // Ranks are given in order from 1, so the highest is also the count of markers.
    int params = 0;
    for (const Token& t : tokens)
        if (t.type == Token::Type::Param) params = std::max(params, t.param);
    Translation tr = translateStatement(text, std::move(tokens), style, schema, deps);
    tr.params = params;
    return tr;
}

Translation translateStatement(const QString& text, const std::vector<Token>& tokens, LikeStyle style,
                               const SchemaLookup* schema, std::vector<Dep>& deps) {
    // The nodes live in this arena until the method returns. The translation must therefore hold
    // texts and no pointers into the tree. The arena is declared first so that it outlives the
    // parser and the emitter.
    Arena arena;
    JetParser p(text, tokens, arena);
    Emitter e(schema, style, deps);
    // Refers to a token in the parser's list. It stays readable after next(), which the tests for
    // EXECUTE further down count on.
    const Token& first = p.peek();
    Translation tr;
    if (first.is("SELECT")) {
        Select* s = p.parseSelect();
        p.expectEnd();
        tr.kind = Translation::Kind::Select;
        // The emitter fills its result members while it writes, so they are copied after this
        // call.
        tr.sql = e.select(s, nullptr);
        tr.amountColumns = e.amountColumns;
        tr.bound = e.bound;
        tr.outputs = e.outputs;
        tr.keyedSql = e.keyedSql;
        tr.keyedTable = e.keyedTable;
        tr.keyedQualifier = e.keyedQualifier;
        return tr;
    }
    if (first.is("UPDATE")) return translateUpdate(p, e);
    if (first.is("DELETE")) return translateDelete(p, e);
    if (first.is("INSERT")) return translateInsert(p, e);
    if (first.is("CREATE")) {
        // The definition statements are given the parser past their first word, while UPDATE,
        // DELETE and INSERT read their own.
        p.next();
        if (p.accept("TABLE")) return translateCreateTable(p);
        const bool unique = p.accept("UNIQUE");
        if (p.accept("INDEX")) return translateCreateIndex(p, unique);
        p.fail(QStringLiteral("TABLE ou INDEX attendu"));
    }
    if (first.is("ALTER")) {
        p.next();
        p.expect("TABLE");
        return translateAlter(p);
    }
    if (first.is("DROP")) {
        p.next();
        if (p.accept("TABLE")) {
            tr.kind = Translation::Kind::DropTable;
            tr.table = p.parseName("nom de table");
            p.expectEnd();
            tr.sql = QStringLiteral("DROP TABLE ") + ident(tr.table);
            return tr;
        }
        if (p.accept("INDEX")) {
            tr.kind = Translation::Kind::DropIndex;
            const QString name = p.parseName("nom d'index");
            tr.indexName = name;
            if (p.accept("ON")) tr.table = p.parseName("nom de table");
            p.expectEnd();
            tr.sql = QStringLiteral("DROP INDEX ") + ident(name);
            return tr;
        }
        p.fail(QStringLiteral("TABLE ou INDEX attendu"));
    }
    // A saved action query named alone, or after EXECUTE.
    if (first.is("EXECUTE") || first.is("EXEC")) p.next();
    // The earlier keywords have been ruled out, so a lone name is taken for a saved query. The
    // rest must be empty: a misspelled statement such as SELEC x fails at expectEnd.
    if (p.peek().isName()) {
        tr.savedQuery = p.next().text;
        p.expectEnd();
        tr.kind = Translation::Kind::SavedQueryCall;
        return tr;
    }
    p.fail(QStringLiteral("instruction SQL attendue"));
}

// --- cache --------------------------------------------------------------------------------

struct CacheEntry {
    // The result and the schema answers it rests on; it may be used again as long as the schema
    // still gives the same answers.
    Translation translation;
    std::vector<Dep> deps;
    bool withSchema = false;
};

// Two absent answers are equal, and an absent one differs from a present one. A new field in
// ColumnFacts that changes the SQL must be compared here too, or old translations stay in use.
bool sameFacts(const std::optional<ColumnFacts>& a, const std::optional<ColumnFacts>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->jetType.compare(b->jetType, Qt::CaseInsensitive) == 0 && a->integerKey == b->integerKey &&
                  a->width == b->width && a->leadsIndex == b->leadsIndex);
}

bool stillValid(const CacheEntry& e, const SchemaLookup* schema) {
    // A text translated without a schema has no recorded answers and would pass the loop below for
    // a schema too, though the SQL could differ. The same test keeps the pointer from being null
    // in the loop.
    if (e.withSchema != (schema != nullptr)) return false;
    for (const Dep& d : e.deps) {
        if (d.list) {
            // The * and the row key depend on this: a column added to the table changes the list,
            // and the text is translated again.
            if (d.names != schema->columns(d.table) || d.column != schema->rowKey(d.table)) return false;
        } else if (!sameFacts(d.facts, schema->column(d.table, d.column))) {
            return false;
        }
    }
    return true;
}

}  // namespace
}  // namespace dialect

// The entry point: looks the text up in a cache shared by the threads, and translates it if it is
// missing or its schema answers have changed. A text that fails is not stored, so it is read again
// and refused again at each call.
Translation translateJet(const QString& jet, LikeStyle style, const SchemaLookup* schema) {
    using namespace dialect;
    static std::mutex mutex;
    static std::unordered_map<QString, CacheEntry> cache;
    constexpr size_t kMaxEntries = 4096;
    const QString schemaName = schema ? schema->schemaName() : QString();
    const bool server = schema && schema->target() == Target::Postgres;
    // All that changes the SQL besides the schema's answers must be in the key: the target, the
    // wildcard style, the schema name and the text. The first two letters have a fixed place, and
    // a control character separates the schema name from the text.
    const QString key = (server ? u'P' : u'S') + QString(style == LikeStyle::Ado ? u'A' : u'D') +
                        (schemaName.isEmpty() ? QString() : schemaName + u'\x01') + jet;
    {
        std::lock_guard lock(mutex);
        const auto it = cache.find(key);
        // The result is copied while the lock is held, since another thread may clear the cache as
        // soon as it is released. A stale entry is passed over here and overwritten further down.
        if (it != cache.end() && stillValid(it->second, schema)) return it->second.translation;
    }
    CacheEntry entry;
    entry.withSchema = schema != nullptr;
    // Sets the two thread-local settings for the time of one translation and resets them on the
    // way out, also when an exception passes. They must be set before translateText, whose emitter
    // and name functions read them. The reset goes to the defaults and not to earlier values, so
    // translations must not be nested on one thread.
    struct SchemaScope {
        SchemaScope(const QString& s, bool server) {
            tableSchema = s;
            forServer = server;
        }
        ~SchemaScope() {
            tableSchema.clear();
            forServer = false;
        }
    } scope(schemaName, server);
    try {
        entry.translation = translateText(jet, style, schema, entry.deps);
    } catch (const DbError&) {
        // Passed on unchanged, so that its number and message reach the caller; the handler below
        // would otherwise turn them into a syntax error if the type derives from the standard
        // exception.
        throw;
    } catch (const std::exception& e) {
        // A text the reader could not follow to its end: refused as one that cannot be read.
        throw DbError::make(DbError::Syntax, QString::fromUtf8(e.what()));
    }
    // Copied before the entry is moved into the cache. The translation itself ran without the
    // lock, so two threads may work on the same text at once; the later one replaces an equal
    // entry.
    Translation result = entry.translation;
    std::lock_guard lock(mutex);
    // A full cache is emptied as a whole. That costs new translations but needs no record of which
    // entries were used last.
    if (cache.size() >= kMaxEntries) cache.clear();
    cache[key] = std::move(entry);
    return result;
}

}  // namespace platform::db
