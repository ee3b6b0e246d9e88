// The rules every write into a column obeys, whatever path it takes (a recordset, a translated
// statement, SQL typed in another tool): text widths, and values converted as Jet converts them.
// Writes through SQL meet them in triggers that call jet_store, which runs the very conversion a
// recordset's field assignment runs (convertForColumn). Also the one-time upgrade of a file's storage.
#include "platform/db/ColumnRules.h"
#include "platform/db/DbInternal.h"
#include "platform/db/dialect/JetDates.h"

#include <QRegularExpression>

namespace platform::db::detail {

namespace {

QString sqlText(const QString& s) {
    QString t = s;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

platform::Variant variantOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: return platform::Variant(static_cast<long long>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT: return platform::Variant(sqlite3_value_double(v));
        case SQLITE_NULL: return platform::Variant::null();
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            return platform::Variant(QString::fromUtf8(p, sqlite3_value_bytes(v)));
        }
    }
}

void resultError(sqlite3_context* ctx, const DbError& e, const QString& field) {
    const QByteArray m = QStringLiteral("MVX|%1|%2").arg(e.number()).arg(field).toUtf8();
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

// jet_store(value, 'TYPE', 'field'): the value as it is stored in a column of that Jet type, or the
// error (3421, 3349, 6) naming the field. A whole number written into a currency column is already
// in ten-thousandths (what translated statements write); any other number is an amount.
void storeFn(sqlite3_context* ctx, int, sqlite3_value** a) {
    const QString typeName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(a[1])));
    const QString field = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(a[2])));
    const std::optional<JetType> type = jetTypeFromName(typeName);
    if (type == JetType::Currency && sqlite3_value_type(a[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, a[0]);
    platform::Variant in = variantOf(a[0]);
    // A date column keeps a number written into it as a text (its affinity): read as a serial number.
    if (type == JetType::Date && in.isText() && !dialect::parseDateText(*in.text()))
        if (const auto serial = platform::parseNumber(*in.text())) in = platform::Variant(*serial);
    platform::Variant v;
    try {
        v = convertForColumn(in, type, 0, field);
    } catch (const DbError& e) {
        return resultError(ctx, e, field);
    }
    switch (v.kind()) {
        case platform::Variant::Kind::Empty:
        case platform::Variant::Kind::Null: return sqlite3_result_null(ctx);
        case platform::Variant::Kind::Bool: return sqlite3_result_int(ctx, v.toBool() ? 1 : 0);
        case platform::Variant::Kind::Long: return sqlite3_result_int64(ctx, *v.tryLong());
        case platform::Variant::Kind::Double: return sqlite3_result_double(ctx, *v.tryDouble());
        case platform::Variant::Kind::Currency: return sqlite3_result_int64(ctx, v.tryCurrency()->raw());
        case platform::Variant::Kind::Text: {
            const QByteArray u = v.text()->toUtf8();
            return sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
    }
}

// The condition under which a new value of column `q` (as NEW.q) needs jet_store, for its type.
QString needsStore(const ColInfo& c, const QString& counter) {
    const QString n = QStringLiteral("NEW.") + quoteName(c.name);
    switch (*c.type) {
        case JetType::Boolean: return QStringLiteral("%1 NOT IN (0, 1)").arg(n);
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long: {
            const QString range = *c.type == JetType::Integer ? QStringLiteral("-32768 AND 32767")
                                  : *c.type == JetType::Byte  ? QStringLiteral("0 AND 255")
                                                              : QStringLiteral("-2147483648 AND 2147483647");
            if (c.name == counter) return QStringLiteral("typeof(%1) IN ('text', 'real')").arg(n);
            return QStringLiteral("(typeof(%1) IN ('text', 'real') OR (typeof(%1) = 'integer' AND %1 NOT BETWEEN %2))")
                .arg(n, range);
        }
        case JetType::Single:
            return QStringLiteral("(typeof(%1) = 'text' OR (typeof(%1) = 'real' AND abs(%1) > 3.4028234663852886e38))")
                .arg(n);
        case JetType::Double:
            return QStringLiteral("(typeof(%1) = 'text' OR (typeof(%1) = 'real' AND abs(%1) > 1.7976931348623157e308))")
                .arg(n);
        case JetType::Currency: return QStringLiteral("typeof(%1) IN ('text', 'real')").arg(n);
        // A date is kept in its one stored form: the test is the conversion itself.
        case JetType::Date: return QStringLiteral("%1 IS NOT jet_store(%1, 'DATETIME', %2)").arg(n, sqlText(c.name));
        default: return QString();
    }
}

}  // namespace

void installColumnRules(sqlite3* db) {
    sqlite3_create_function_v2(db, "jet_store", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, storeFn, nullptr,
                               nullptr, nullptr);
}

void Handle::dropTriggers(const QString& tableName) {
    QStringList names;
    {
        Stmt s(*this, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ? "
                                     "AND name LIKE 'MSysMvx%'"));
        s.bindOne(1, tableName);
        while (s.step()) names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    }
    for (const QString& n : std::as_const(names)) exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoteName(n)));
}

void Handle::rebuildTriggers(const QString& tableName) {
    TableInfo* t = table(tableName);
    if (!t || t->view) return;
    const TableInfo info = *t;  // copy: the statements below may reload the catalog
    dropTriggers(info.name);
    const QString tq = quoteName(info.name);
    auto message = [](long number, const QString& col, int width) {
        return sqlText(QStringLiteral("MVX|%1|%2|%3").arg(number).arg(col).arg(width));
    };

    // Widths, before the row is written: every text of a new row; on an update, only the columns it
    // sets (one trigger per column, so that an update of one column checks that one only). Triggers
    // made last fire first: made from the last column back, the first column too long is the one
    // reported, as for a new row. jet_width counts the whole text in UTF-16 units.
    QStringList widthCases;
    std::vector<const ColInfo*> widthCols;
    for (const ColInfo& c : info.cols)
        if (c.type == JetType::Text && c.width > 0) {
            widthCases << QStringLiteral("WHEN jet_width(NEW.%1) > %2 THEN RAISE(ABORT, %3)")
                              .arg(quoteName(c.name))
                              .arg(c.width)
                              .arg(message(DbError::FieldTooSmall, c.name, c.width));
            widthCols.push_back(&c);
        }
    if (!widthCases.isEmpty()) {
        const QString body = QStringLiteral("BEGIN SELECT CASE %1 END; END").arg(widthCases.join(u' '));
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 %3")
                 .arg(quoteName(QStringLiteral("MSysMvxLi_") + info.name), tq, body));
        for (auto it = widthCols.rbegin(); it != widthCols.rend(); ++it) {
            const ColInfo& c = **it;
            const QString q = quoteName(c.name);
            exec(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN jet_width(NEW.%2) > %4 BEGIN SELECT "
                                "RAISE(ABORT, %5); END")
                     .arg(quoteName(QStringLiteral("MSysMvxLu_") + info.name + u'.' + c.name), q, tq)
                     .arg(c.width)
                     .arg(message(DbError::FieldTooSmall, c.name, c.width)));
        }
    }

    // Values, once the row is written: a value that is not in its stored form (a text into a number,
    // a date in another spelling, an amount, a yes/no other than 0/1, a number out of range) goes
    // through jet_store, which stores it as a recordset would or refuses it.
    QStringList when, convert, converted;
    for (const ColInfo& c : info.cols) {
        if (!c.type) continue;
        const QString cond = needsStore(c, info.counter);
        if (cond.isEmpty()) continue;
        const QString q = quoteName(c.name);
        when << cond;
        converted << q;
        convert << QStringLiteral("%1 = CASE WHEN %2 THEN jet_store(%1, %3, %4) ELSE %1 END")
                       .arg(q, QString(cond).replace(QStringLiteral("NEW."), QString()), sqlText(jetTypeName(*c.type)),
                            sqlText(c.name));
    }
    if (when.isEmpty()) return;
    const QString body = QStringLiteral("BEGIN UPDATE %1 SET %2 WHERE rowid = NEW.rowid; END")
                             .arg(tq, convert.join(QStringLiteral(", ")));
    const QString cond = when.join(QStringLiteral(" OR "));
    exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN %3 %4")
             .arg(quoteName(QStringLiteral("MSysMvxVi_") + info.name), tq, cond, body));
    exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 %5")
             .arg(quoteName(QStringLiteral("MSysMvxVu_") + info.name), converted.join(QStringLiteral(", ")), tq, cond,
                  body));
}

}  // namespace platform::db::detail

namespace platform::db::detail {

namespace {

QString columnText(sqlite3_stmt* s, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return p ? QString::fromUtf8(p) : QString();
}

int intPragma(Handle& h, const QString& sql) {
    Stmt s(h, sql);
    return s.step() ? sqlite3_column_int(s, 0) : 0;
}

// The table again with its REAL currency columns declared INTEGER and their amounts turned into
// ten-thousandths: renamed aside, made anew from its own definition, copied (rowids kept), its
// indexes and its counter's last value given back. The saved queries (views) name it and stay.
void convertCurrencyColumns(Handle& h, const QString& table, const QStringList& columns) {
    QString create, seqName;
    QStringList indexes;
    {
        Stmt s(h, QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?"));
        s.bindOne(1, table);
        if (s.step()) create = columnText(s, 0);
    }
    {
        Stmt s(h, QStringLiteral(
                      "SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"));
        s.bindOne(1, table);
        while (s.step()) indexes << columnText(s, 0);
    }
    long long seq = -1;
    if (intPragma(h, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'sqlite_sequence'")) > 0) {
        Stmt s(h, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
        s.bindOne(1, table);
        if (s.step()) seq = sqlite3_column_int64(s, 0);
    }
    for (const QString& c : columns) {
        const QString e = QRegularExpression::escape(c);
        const QRegularExpression decl(QStringLiteral("([(,]\\s*(?:\"%1\"|\\[%1\\]|`%1`|%1))\\s+REAL\\b").arg(e),
                                      QRegularExpression::CaseInsensitiveOption);
        create.replace(decl, QStringLiteral("\\1"));
    }
    QStringList names, values;
    Stmt cols(h, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    cols.bindOne(1, table);
    while (cols.step()) {
        const QString n = columnText(cols, 0);
        const QString q = quoteName(n);
        names << q;
        values << (columns.contains(n, Qt::CaseInsensitive)
                       ? QStringLiteral("CASE WHEN typeof(%1) IN ('real', 'integer') AND abs(%1) < 922337203685477 "
                                        "THEN jet_store(CAST(%1 AS REAL), 'CURRENCY', %2) "
                                        "WHEN typeof(%1) IN ('real', 'integer') THEN NULL ELSE %1 END")
                             .arg(q, sqlText(n))
                       : q);
    }
    cols.reset();
    const QString aside = QStringLiteral("MSysMvxConversion");
    h.dropTriggers(table);
    h.exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));  // the views keep naming the table
    h.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteName(table), aside));
    h.exec(create);
    h.exec(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %3 FROM %4")
               .arg(quoteName(table), names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), aside));
    h.exec(QStringLiteral("DROP TABLE %1").arg(aside));
    h.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    for (const QString& i : std::as_const(indexes)) h.exec(i);
    if (seq >= 0)
        h.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, %1) WHERE name = %2; "
                              "INSERT INTO sqlite_sequence (name, seq) SELECT %2, %1 "
                              "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = %2)")
                   .arg(seq)
                   .arg(sqlText(table)));
}

}  // namespace

void upgradeStorage(Handle& h) {
    if (sqlite3_db_readonly(h.db, "main") == 1) return;
    if (intPragma(h, QStringLiteral("PRAGMA user_version")) >= kStorageVersion) return;
    h.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Another workstation may have done it while this one waited.
        if (intPragma(h, QStringLiteral("PRAGMA user_version")) < kStorageVersion) {
            h.flushSchema();
            h.loadCatalog();
            QStringList tables;
            for (const TableInfo& t : std::as_const(h.tables))
                if (!t.view) tables << t.name;
            for (const QString& name : std::as_const(tables)) {
                const TableInfo* t = h.table(name, false);
                if (!t) continue;
                QStringList realCurrency, dates;
                {
                    Stmt s(h, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
                    s.bindOne(1, t->name);
                    while (s.step()) {
                        const ColInfo* c = t->col(columnText(s, 0));
                        if (!c || !c->type) continue;
                        if (*c->type == JetType::Currency &&
                            columnText(s, 1).compare(QLatin1String("REAL"), Qt::CaseInsensitive) == 0)
                            realCurrency << c->name;
                        if (*c->type == JetType::Date) dates << c->name;
                    }
                }
                const QString table = t->name;
                if (!realCurrency.isEmpty()) convertCurrencyColumns(h, table, realCurrency);
                h.dropTriggers(table);
                for (const QString& d : std::as_const(dates))
                    h.exec(QStringLiteral(
                               "UPDATE %1 SET %2 = jet_cdate(%2) WHERE %2 IS NOT NULL AND jet_cdate(%2) IS NOT NULL "
                               "AND %2 IS NOT jet_cdate(%2)")
                               .arg(quoteName(table), quoteName(d)));
                h.flushSchema();
                h.rebuildTriggers(table);
            }
        }
        h.exec(QStringLiteral("PRAGMA user_version = %1").arg(kStorageVersion));
        h.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            h.exec(QStringLiteral("ROLLBACK"));
        } catch (...) {}
        h.flushSchema();
        throw;
    }
    h.flushSchema();
    h.checkSchemaVersion();
}

}  // namespace platform::db::detail
