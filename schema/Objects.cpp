#include "schema/Objects.h"

#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace schema {

namespace {

using platform::db::Database;
using platform::db::FieldDef;
using platform::db::JetType;

QString key(const QString& name) { return name.toLower(); }

// An object as SQLite keeps it: "table", "index", "trigger" or "view", its name, its table, its SQL.
struct StoredObject {
    QString type, name, table, sql;
};

// A column as the catalog describes it.
struct CatalogColumn {
    QString table, name, type;
    int width = 0;
};

// A saved query as the query table holds it.
struct StoredQuery {
    QString name, kind, text;
};

// What a file holds that says what it is.
struct Content {
    std::vector<StoredObject> objects;  // in SQLite's order
    std::vector<CatalogColumn> columns;
    std::vector<StoredQuery> queries;
    std::map<QString, size_t> objectAt, columnAt, queryAt;  // by name, lower case ("table\ncolumn")
    // Each table's columns as SQLite declares them, in order: name, and whether NOT NULL.
    std::map<QString, std::vector<std::pair<QString, bool>>> declared;

    template <class T>
    static const T* find(const std::vector<T>& v, const std::map<QString, size_t>& at, const QString& k) {
        const auto it = at.find(k);
        return it == at.end() ? nullptr : &v[it->second];
    }
    const StoredObject* object(const QString& name) const { return find(objects, objectAt, key(name)); }
    const CatalogColumn* column(const QString& table, const QString& name) const {
        return find(columns, columnAt, key(table) + u'\n' + key(name));
    }
    const StoredQuery* query(const QString& name) const { return find(queries, queryAt, key(name)); }
};

// Gives each row of a statement to `f`; false when the statement fails.
bool forEachRow(sqlite3* h, const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& f) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) f(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

QString text(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
}

// Reads what the file holds; false when a part of it cannot be read (a catalog or a query table that is not
// what the database layer makes).
bool read(sqlite3* h, Content& c) {
    using platform::db::detail::kCatalogTable;
    using platform::db::detail::kQueryTable;
    bool ok = forEachRow(h, "SELECT type, name, tbl_name, sql FROM sqlite_schema", [&](sqlite3_stmt* st) {
        c.objectAt.emplace(key(text(st, 1)), c.objects.size());
        c.objects.push_back({text(st, 0), text(st, 1), text(st, 2), text(st, 3)});
    });
    const auto isTable = [&](const char* name) {
        const StoredObject* o = c.object(QLatin1String(name));
        return o && o->type == QLatin1String("table");
    };
    if (ok && isTable(kCatalogTable))
        ok = forEachRow(h, QByteArray("SELECT NomTable, NomChamp, TypeJet, Largeur FROM ") + kCatalogTable,
                        [&](sqlite3_stmt* st) {
                            c.columnAt.emplace(key(text(st, 0)) + u'\n' + key(text(st, 1)), c.columns.size());
                            c.columns.push_back({text(st, 0), text(st, 1), text(st, 2), sqlite3_column_int(st, 3)});
                        });
    if (ok && isTable(kQueryTable))
        ok = forEachRow(h, QByteArray("SELECT Nom, Genre, Texte FROM ") + kQueryTable, [&](sqlite3_stmt* st) {
            c.queryAt.emplace(key(text(st, 0)), c.queries.size());
            c.queries.push_back({text(st, 0), text(st, 1), text(st, 2)});
        });
    if (ok)
        ok = forEachRow(h,
                        "SELECT t.name, c.name, c.\"notnull\" FROM sqlite_schema AS t, pragma_table_info(t.name) AS c "
                        "WHERE t.type = 'table' ORDER BY t.name, c.cid",
                        [&](sqlite3_stmt* st) {
                            c.declared[key(text(st, 0))].emplace_back(text(st, 1), sqlite3_column_int(st, 2) != 0);
                        });
    return ok;
}

QString describe(const StoredObject& o) {
    if (o.type == QLatin1String("table")) return QStringLiteral("la table « %1 »").arg(o.name);
    if (o.type == QLatin1String("index")) return QStringLiteral("l'index « %1 » de la table %2").arg(o.name, o.table);
    if (o.type == QLatin1String("trigger"))
        return QStringLiteral("le déclencheur « %1 » de la table %2").arg(o.name, o.table);
    if (o.type == QLatin1String("view")) return QStringLiteral("la vue « %1 »").arg(o.name);
    return QStringLiteral("l'objet « %1 » (%2)").arg(o.name, o.type);
}

QString describe(const CatalogColumn& c) {
    return QStringLiteral("la colonne « %1 » de la table %2").arg(c.name, c.table);
}

const QString kNotPart = QStringLiteral(" n'en fait pas partie");

// The table of the definition as the file holds it: the file's columns, in its order and spelling, each as the
// definition gives it or in its earlier form when the file holds that; a text no wider than the file's; without
// NOT NULL where the file has none (a column added to a table that had rows); the key and the indexes whose
// columns are all there. A column the definition does not have is the difference returned.
std::optional<QString> shapeHeld(const TableDef& def, const QString& name, const Content& held,
                                 platform::db::TableDef& shape) {
    shape.name = name;
    QStringList present;
    static const std::vector<std::pair<QString, bool>> none;
    const auto declared = held.declared.find(key(name));
    for (const auto& [column, notNull] : declared == held.declared.end() ? none : declared->second) {
        const FieldDef* f = def.field(column);
        if (!f) return describe(CatalogColumn{name, column, {}, 0}) + kNotPart;
        const CatalogColumn* described = held.column(name, column);
        if (described && described->type != platform::db::jetTypeName(f->type))
            for (const FieldDef& earlier : def.earlierFields)
                if (earlier.name.compare(f->name, Qt::CaseInsensitive) == 0 &&
                    described->type == platform::db::jetTypeName(earlier.type))
                    f = &earlier;
        FieldDef g = *f;
        g.name = column;
        if (g.type == JetType::Text && described && described->width > 0 && described->width < g.size)
            g.size = described->width;
        g.required = g.required && notNull;
        shape.fields.push_back(g);
        present << column;
    }
    for (const auto& index : def.indexes) {
        bool all = true;
        for (const QString& c : index.fields) all = all && present.contains(c, Qt::CaseInsensitive);
        if (all) shape.indexes.push_back(index);
    }
    return std::nullopt;
}

// An index the start-up makes when it finds it missing: any but a unique one.
bool mayBeMissing(const StoredObject& o) {
    return o.type == QLatin1String("index") && o.sql.startsWith(QLatin1String("CREATE INDEX "), Qt::CaseInsensitive);
}

// The first difference between what a file holds and its reference.
std::optional<QString> firstDifference(const Content& held, const Content& expected) {
    for (const CatalogColumn& c : held.columns) {
        const CatalogColumn* e = expected.column(c.table, c.name);
        if (!e) return describe(c) + kNotPart;
        if (e->type != c.type) return describe(c) + QStringLiteral(" est de type %1, et non %2").arg(c.type, e->type);
        if (e->width != c.width)
            return describe(c) + QStringLiteral(" a une largeur de %1, et non %2").arg(c.width).arg(e->width);
    }
    for (const CatalogColumn& e : expected.columns)
        if (!held.column(e.table, e.name)) return describe(e) + QStringLiteral(" n'est pas décrite dans son catalogue");
    for (const StoredObject& o : held.objects) {
        const StoredObject* e = expected.object(o.name);
        if (!e) return describe(o) + kNotPart;
        if (e->type != o.type || key(e->table) != key(o.table) || e->sql != o.sql)
            return describe(o) + QStringLiteral(" n'a pas la définition que lui donne le cabinet");
    }
    for (const StoredObject& e : expected.objects)
        if (!held.object(e.name) && !mayBeMissing(e)) return QStringLiteral("il y manque ") + describe(e);
    for (const StoredQuery& q : held.queries) {
        const StoredQuery* e = expected.query(q.name);
        if (!e) return QStringLiteral("la requête « %1 »").arg(q.name) + kNotPart;
        if (e->kind != q.kind || e->text != q.text)
            return QStringLiteral("la requête « %1 » n'a pas le texte que lui donne le cabinet").arg(q.name);
    }
    return std::nullopt;
}

// A shape of a definition as one text: the same text, the same reference.
QString shapeKey(const std::vector<platform::db::TableDef>& tables, const std::vector<QueryDef>& queries) {
    QStringList s;
    for (const auto& t : tables) {
        s << QStringLiteral("T") + t.name;
        for (const FieldDef& f : t.fields)
            s << QStringLiteral("C%1|%2|%3|%4").arg(f.name).arg(int(f.type)).arg(f.size).arg(f.required);
        for (const auto& i : t.indexes)
            s << QStringLiteral("I%1|%2|%3|%4")
                     .arg(i.name, i.fields.join(u','), QString::number(i.primary), QString::number(i.unique));
    }
    for (const QueryDef& q : queries) s << QStringLiteral("Q%1|%2|%3").arg(q.name).arg(q.action).arg(q.sql);
    return s.join(QChar(0));
}

struct Reference {
    Content content;
    std::optional<QString> unreadable;  // a query that does not read on the tables
};

// What the database layer makes of these tables and queries, in a file of `workFolder` made and removed.
Reference makeReference(const QString& fileName, const std::vector<platform::db::TableDef>& tables,
                        const std::vector<QueryDef>& queries, const QString& workFolder) {
    const QString path = QDir(workFolder).filePath(QStringLiteral("Référence ") + fileName);
    const auto remove = [&] {
        Database::release(path);
        for (const char* end : {"", "-journal", "-attente"}) QFile::remove(path + QLatin1String(end));
    };
    remove();
    Reference made;
    try {
        Database r(path, Database::OpenMode::Create);
        r.setScratch();
        r.inWriteTransaction([&] {
            for (const auto& t : tables) r.createTable(t);
            for (const QueryDef& q : queries) {
                try {
                    r.setQueryText(q.name, q.sql);
                } catch (const platform::db::DbError&) {
                    made.unreadable =
                        QStringLiteral("la requête « %1 » ne se lit pas sur les tables de la base").arg(q.name);
                    return;
                }
            }
        });
        if (!made.unreadable && !read(r.handle(), made.content))
            throw platform::db::DbError(platform::db::DbError::InvalidOperation,
                                        QStringLiteral("La base de référence « %1 » ne se lit pas.").arg(path));
        r.close();
    } catch (...) {
        remove();
        throw;
    }
    remove();
    return made;
}

}  // namespace

std::optional<QString> differenceFromDefinition(const DatabaseDef& def, sqlite3* file, const QString& workFolder) {
    Content held;
    if (!read(file, held))
        return QStringLiteral("ses tables %1 et %2 ne se lisent pas")
            .arg(QLatin1String(platform::db::detail::kCatalogTable), QLatin1String(platform::db::detail::kQueryTable));

    // The definition in the shape the file holds it.
    std::vector<platform::db::TableDef> tables;
    for (const StoredObject& o : held.objects) {
        // The database layer's own tables and SQLite's are the reference's to have.
        if (o.type != QLatin1String("table") || o.name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive) ||
            o.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue;
        const TableDef* t = def.table(o.name);
        if (!t) return describe(o) + kNotPart;
        tables.emplace_back();
        if (auto d = shapeHeld(*t, o.name, held, tables.back())) return d;
    }
    std::vector<QueryDef> queries;
    for (const bool action : {false, true})  // the action queries read the select ones
        for (const QueryDef& q : def.queries) {
            const StoredQuery* stored = held.query(q.name);
            if (q.action != action || !stored) continue;
            QueryDef shaped = q;
            shaped.name = stored->name;
            if (stored->text != q.sql && q.earlierTexts.contains(stored->text)) shaped.sql = stored->text;
            queries.push_back(shaped);
        }

    // The reference: what the database layer makes of it, made once for each shape in a program.
    const QString shape = shapeKey(tables, queries);
    static std::mutex guard;
    static std::map<QString, Reference> made;
    {
        std::lock_guard lock(guard);
        if (const auto it = made.find(shape); it != made.end())
            return it->second.unreadable ? it->second.unreadable : firstDifference(held, it->second.content);
    }
    const Reference reference = makeReference(def.fileName, tables, queries, workFolder);
    {
        std::lock_guard lock(guard);
        made.emplace(shape, reference);
    }
    return reference.unreadable ? reference.unreadable : firstDifference(held, reference.content);
}

}  // namespace schema
