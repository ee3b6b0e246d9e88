/*
 * Copies the rows of one database into another and proves that two databases hold the same rows.
 * copyRows works table by table, matching tables and columns by name whatever their case, then
 * adds the missing saved queries. The fingerprints functions reduce each table to a row count and
 * a checksum that depend neither on row order nor on column order, and firstDifference compares
 * two such lists. A caller can therefore copy, fingerprint both sides and report the first table
 * that differs.
 */
#include "schema/Rows.h"

#include "platform/db/WriteCheck.h"

#include <QCryptographicHash>
#include <QStringList>

#include <algorithm>
#include <map>

namespace schema {

using platform::db::Database;

namespace {

// A value as both engines give it: numbers by their value, whatever their kind; texts as they are.
QByteArray valueText(const platform::Variant& v) {
    using K = platform::Variant::Kind;
    // The leading letter keeps kinds apart: the text "5" gives "t5" and the number 5 gives "n5".
    // Empty and Null share one mark, so a column left unset on one side equals a null on the
    // other.
    switch (v.kind()) {
        case K::Empty:
        case K::Null: return QByteArrayLiteral("\x01");
        case K::Text: return 't' + v.toText().toUtf8();
        default: break;
    }
    const double d = v.toDouble();
    // A whole number is written without decimals, so a LONG 5 and a DOUBLE 5.0 both give "n5".
    if (d == static_cast<double>(static_cast<long long>(d))) return 'n' + QByteArray::number(static_cast<long long>(d));
    // Fifteen significant digits drop the last-bit noise of a double: 0.1 + 0.2 gives "n0.3".
    return 'n' + QByteArray::number(d, 'g', 15);
}

}  // namespace

long long copyRows(Database& source, Database& target, bool emptyFirst) {
    long long copied = 0;
    // Read once, before any table is made: it lists what the target held at the start.
    const QStringList known = target.tableNames();
    // Every table of the target is emptied, also those the source lacks, which then stay empty.
    if (emptyFirst)
        for (const QString& t : known) {
            // The whole table replaced by a checked backup's, before any window shows it again.
            const platform::db::WriteWithoutComparison repair(platform::db::NoComparisonNeeded::Upgrade, {t});
            target.execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        }
    for (const QString& t : source.tableNames()) {
        const std::vector<platform::db::FieldDef> fields = source.fields(t);
        std::vector<platform::db::FieldDef> kept;
        if (!known.contains(t, Qt::CaseInsensitive)) {
            // The empty third member means that a table made here gets its columns but no index.
            target.createTable({t, fields, {}});
            kept = fields;
        } else {
            const std::vector<platform::db::FieldDef> there = target.fields(t);
            // Source columns that the target lacks are dropped; target columns that the source
            // lacks are not named in the INSERT.
            for (const auto& f : fields)
                if (std::any_of(there.begin(), there.end(),
                                [&](const auto& g) { return g.name.compare(f.name, Qt::CaseInsensitive) == 0; }))
                    kept.push_back(f);
        }
        QStringList names, marks;
        for (const auto& f : kept) {
            names << u'[' + f.name + u']';
            marks << QStringLiteral("?");
        }
        std::vector<platform::db::Params> rows;
        source.forEachRow(QStringLiteral("SELECT * FROM [%1]").arg(t), {}, [&](const platform::db::Row& r) {
            platform::db::Params v;
            // Values are fetched by column name, in the order of `kept`, so they line up with the
            // names and marks built above.
            for (const auto& f : kept) v.push_back(r.value(r.columnIndex(f.name)));
            rows.push_back(std::move(v));
        });
        // With no row or no shared column there is no valid INSERT to run.
        if (!rows.empty() && !kept.empty())
            target.executeMany(
                QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(t, names.join(u','), marks.join(u',')), rows);
        copied += static_cast<long long>(rows.size());
    }
    // Queries come after the tables they may read; one already in the target keeps its own text.
    const QStringList queries = target.queryNames();
    for (const QString& q : source.queryNames())
        if (!queries.contains(q, Qt::CaseInsensitive)) target.setQueryText(q, source.queryText(q));
    return copied;
}

std::vector<TableFingerprint> fingerprints(Database& db) {
    std::vector<TableFingerprint> v;
    for (const QString& t : db.tableNames()) {
        std::vector<QByteArray> rows;
        db.forEachRow(QStringLiteral("SELECT * FROM [%1]").arg(t), {}, [&](const platform::db::Row& r) {
            // The map sorts the columns by lower-case name, so two layouts that differ only in
            // column order or case hash alike.
            std::map<QString, QByteArray> byName;
            for (int i = 0; i < r.columnCount(); ++i) byName[r.columnName(i).toLower()] = valueText(r.value(i));
            QCryptographicHash h(QCryptographicHash::Sha256);
            for (const auto& [name, value] : byName) {
                // The zero byte separates name from value, so "ab" with "c" does not hash like "a"
                // with "bc".
                h.addData(name.toUtf8() + '\0');
                h.addData(value + '\0');
            }
            rows.push_back(h.result());
        });
        // Sorting the row digests removes the engine's row order, while duplicate rows still
        // count, each with its own digest.
        std::sort(rows.begin(), rows.end());
        QCryptographicHash all(QCryptographicHash::Sha256);
        for (const QByteArray& r : rows) all.addData(r);
        v.push_back({t.toLower(), static_cast<long long>(rows.size()), all.result().toHex()});
    }
    std::sort(v.begin(), v.end(), [](const TableFingerprint& a, const TableFingerprint& b) { return a.table < b.table; });
    return v;
}

std::vector<TableFingerprint> fingerprints(const QString& path) {
    std::vector<TableFingerprint> v;
    {
        // The inner block destroys the connection before the path is released.
        Database db(path);
        v = fingerprints(db);
        db.close();
    }
    Database::release(path);
    return v;
}

QString firstDifference(const std::vector<TableFingerprint>& expected, const std::vector<TableFingerprint>& found) {
    for (const TableFingerprint& e : expected) {
        const auto it = std::find_if(found.begin(), found.end(), [&](const TableFingerprint& x) { return x.table == e.table; });
        // A missing table differs even when zero rows were expected. With equal counts, as 3 and
        // 3, the contents differ. Tables found only in `found` are not reported.
        if (it == found.end() || !(*it == e))
            return QStringLiteral("la table « %1 » (%2 lignes attendues, %3 trouvées)")
                .arg(e.table)
                .arg(e.rows)
                .arg(it == found.end() ? 0 : it->rows);
    }
    return QString();
}

}  // namespace schema
