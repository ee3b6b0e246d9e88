/*
 * Makes a database misbehave on request: refuse writes, turn read-only, or disappear and come
 * back, whole or one table at a time. Where a function is given an open Database, it takes the
 * engine object from Opening::baseOf: a Handle is worked on here in SQLite's SQL, anything else
 * must be a PgBase, and the reference cast throws std::bad_cast if it is not. No state is kept
 * here: trigger names built from table and kind of write let lift find what plant made, and the
 * "~cache" suffix links hiding to putting back.
 */
#include "platform/db/Faults.h"

#include "platform/db/DbInternal.h"
#include "platform/db/Serving.h"
#include "platform/db/pg/PgBase.h"
#include "platform/fs/Paths.h"

#include <QFile>

namespace platform::db::faults {

using detail::Base;
using detail::Handle;
using detail::Opening;
using detail::pg::PgBase;

namespace {

// The word serves twice: inside the trigger's name, where plant and lift must agree, and in upper
// case as the SQL event, so it has to stay an SQL keyword.
QString writeName(Write w) {
    switch (w) {
        case Write::Insert: return QStringLiteral("insert");
        case Write::Update: return QStringLiteral("update");
        case Write::Delete: return QStringLiteral("delete");
    }
    return {};
}

QString literalOf(const platform::Variant& v) {
    if (v.isText()) return u'\'' + QString(*v.text()).replace(u'\'', QStringLiteral("''")) + u'\'';
    if (v.kind() == platform::Variant::Kind::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (v.isNull() || v.isEmpty()) return QStringLiteral("NULL");
    // 17 significant digits bring a double back unchanged: 0.1 is written 0.10000000000000001 and
    // reads as the same number.
    return QString::number(*v.tryDouble(), 'g', 17);
}

QString quotedText(const QString& t) { return u'\'' + QString(t).replace(u'\'', QStringLiteral("''")) + u'\''; }

}  // namespace

void plant(Database& db, const Refusal& r) {
    Base& b = Opening::baseOf(db);
    // An insert trigger has no OLD row; an update or a deletion is judged on the row as it stands
    // before the write.
    const QString row = r.write == Write::Insert ? QStringLiteral("NEW") : QStringLiteral("OLD");
    QStringList when;
    if (auto* h = dynamic_cast<Handle*>(&b)) {
        const QString name = detail::quoteName(QStringLiteral("faute_") + r.table + u'_' + writeName(r.write));
        if (!r.column.isEmpty()) when << row + u'.' + detail::quoteName(r.column) + QStringLiteral(" = ") + literalOf(r.value);
        // The trigger runs before the write, so the row being inserted is not counted: with
        // afterRows = 2 on an empty table, two inserts pass and the third is refused.
        if (r.afterRows > 0)
            when << QStringLiteral("(SELECT count(*) FROM %1) >= %2").arg(h->qual(r.table)).arg(r.afterRows);
        h->exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
        // ABORT undoes the failing statement but leaves the transaction and its earlier statements
        // in place. The arguments are filled in one pass, so a "%1" inside the message or the
        // value stays plain text.
        h->exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, %5); END")
                    .arg(name, writeName(r.write).toUpper(), h->qual(r.table),
                         when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when.join(QStringLiteral(" AND ")),
                         quotedText(r.message)));
        return;
    }
    auto& p = dynamic_cast<PgBase&>(b);
    p.plantRefusal(r.table, writeName(r.write), r.column, literalOf(r.value), r.afterRows, r.message);
}

void lift(Database& db, const QString& table) {
    Base& b = Opening::baseOf(db);
    if (auto* h = dynamic_cast<Handle*>(&b)) {
        for (const Write w : {Write::Insert, Write::Update, Write::Delete})
            h->exec(QStringLiteral("DROP TRIGGER IF EXISTS %1")
                        .arg(detail::quoteName(QStringLiteral("faute_") + table + u'_' + writeName(w))));
        return;
    }
    dynamic_cast<PgBase&>(b).liftRefusals(table);
}

void readOnly(Database& db, bool refuses) {
    Base& b = Opening::baseOf(db);
    if (auto* h = dynamic_cast<Handle*>(&b)) {
        // query_only belongs to the connection, not to the file: a handle closed and opened again
        // takes writes once more.
        h->exec(refuses ? QStringLiteral("PRAGMA query_only = 1") : QStringLiteral("PRAGMA query_only = 0"));
        return;
    }
    dynamic_cast<PgBase&>(b).setReadOnly(refuses);
}

void remove(const QString& windowsPath) {
    // A database that exists without a file is a schema on the server.
    if (Database::exists(windowsPath) && !platform::fs::fileExists(windowsPath)) {
        Database db(windowsPath);
        auto& p = dynamic_cast<PgBase&>(Opening::baseOf(db));
        db.close();
        p.dropSchema();
        return;
    }
    Database::release(windowsPath);
    const QString native = platform::fs::nativePath(windowsPath);
    // The journal goes first: left behind, it could be taken for that of a later database of the
    // same name and rolled back into it.
    QFile::remove(native + QStringLiteral("-journal"));
    QFile::remove(native);
}

void hide(const QString& windowsPath) {
    // The missing file alone decides here, so the server must hold the database when there is no
    // file.
    if (!platform::fs::fileExists(windowsPath)) {
        Database db(windowsPath);
        auto& p = dynamic_cast<PgBase&>(Opening::baseOf(db));
        db.close();
        p.renameSchema(p.schema + QStringLiteral("~cache"));
        return;
    }
    Database::release(windowsPath);
    const QString native = platform::fs::nativePath(windowsPath);
    QFile::rename(native, native + QStringLiteral("~cache"));
}

void unhide(const QString& windowsPath) {
    const QString native = platform::fs::nativePath(windowsPath);
    // The file put aside tells which engine hid the database; without one, the server's schema is
    // looked for.
    if (QFile::exists(native + QStringLiteral("~cache"))) {
        QFile::rename(native + QStringLiteral("~cache"), native);
        return;
    }
    detail::pg::unhideServerSchema(windowsPath);
}

void hideTable(Database& db, const QString& table) {
    Base& b = Opening::baseOf(db);
    if (auto* h = dynamic_cast<Handle*>(&b)) {
        h->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                    .arg(detail::quoteName(table), detail::quoteName(table + QStringLiteral("~cache"))));
        // The cached catalog still lists the old name and would go on finding the table.
        h->flushSchema();
        return;
    }
    dynamic_cast<PgBase&>(b).renameTable(table, table + QStringLiteral("~cache"));
}

void unhideTable(Database& db, const QString& table) {
    Base& b = Opening::baseOf(db);
    if (auto* h = dynamic_cast<Handle*>(&b)) {
        h->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                    .arg(detail::quoteName(table + QStringLiteral("~cache")), detail::quoteName(table)));
        h->flushSchema();
        return;
    }
    dynamic_cast<PgBase&>(b).renameTable(table + QStringLiteral("~cache"), table);
}

}  // namespace platform::db::faults
