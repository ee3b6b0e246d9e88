#include "schema/Objects.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseFile.h"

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

using StoredObject = platform::db::StoredContent::Object;
using CatalogColumn = platform::db::StoredContent::Column;
using StoredQuery = platform::db::StoredContent::Query;

// What a file holds that says what it is, with its objects, columns and queries found by name.
struct Content {
    platform::db::StoredContent stored;
    std::map<QString, size_t> objectAt, columnAt, queryAt;  // by name, lower case ("table\ncolumn")

    Content() = default;
    explicit Content(platform::db::StoredContent s) : stored(std::move(s)) {
        for (size_t i = 0; i < stored.objects.size(); ++i) objectAt.emplace(key(stored.objects[i].name), i);
        for (size_t i = 0; i < stored.columns.size(); ++i)
            columnAt.emplace(key(stored.columns[i].table) + u'\n' + key(stored.columns[i].name), i);
        for (size_t i = 0; i < stored.queries.size(); ++i) queryAt.emplace(key(stored.queries[i].name), i);
    }
    template <class T>
    static const T* find(const std::vector<T>& v, const std::map<QString, size_t>& at, const QString& k) {
        const auto it = at.find(k);
        return it == at.end() ? nullptr : &v[it->second];
    }
    const StoredObject* object(const QString& name) const { return find(stored.objects, objectAt, key(name)); }
    const CatalogColumn* column(const QString& table, const QString& name) const {
        return find(stored.columns, columnAt, key(table) + u'\n' + key(name));
    }
    const StoredQuery* query(const QString& name) const { return find(stored.queries, queryAt, key(name)); }
};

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
    const auto declared = held.stored.declared.find(key(name));
    for (const auto& [column, notNull] : declared == held.stored.declared.end() ? none : declared->second) {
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
    for (const CatalogColumn& c : held.stored.columns) {
        const CatalogColumn* e = expected.column(c.table, c.name);
        if (!e) return describe(c) + kNotPart;
        if (e->type != c.type) return describe(c) + QStringLiteral(" est de type %1, et non %2").arg(c.type, e->type);
        if (e->width != c.width)
            return describe(c) + QStringLiteral(" a une largeur de %1, et non %2").arg(c.width).arg(e->width);
    }
    for (const CatalogColumn& e : expected.stored.columns)
        if (!held.column(e.table, e.name)) return describe(e) + QStringLiteral(" n'est pas décrite dans son catalogue");
    for (const StoredObject& o : held.stored.objects) {
        const StoredObject* e = expected.object(o.name);
        if (!e) return describe(o) + kNotPart;
        if (e->type != o.type || key(e->table) != key(o.table) || e->sql != o.sql)
            return describe(o) + QStringLiteral(" n'a pas la définition que lui donne le cabinet");
    }
    for (const StoredObject& e : expected.stored.objects)
        if (!held.object(e.name) && !mayBeMissing(e)) return QStringLiteral("il y manque ") + describe(e);
    for (const StoredQuery& q : held.stored.queries) {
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
        const auto content = made.unreadable ? std::nullopt : platform::db::readStoredContent(r);
        if (content) made.content = Content(*content);
        if (!made.unreadable && !content)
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

std::optional<QString> differenceFromDefinition(const DatabaseDef& def,
                                               const std::optional<platform::db::StoredContent>& file,
                                               const QString& workFolder) {
    if (!file)
        return QStringLiteral("ses tables %1 et %2 ne se lisent pas")
            .arg(platform::db::catalogTableName(), platform::db::queryTableName());
    const Content held(*file);

    // The definition in the shape the file holds it.
    std::vector<platform::db::TableDef> tables;
    for (const StoredObject& o : held.stored.objects) {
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
