#pragma once
// An in-memory SQLite handle with the Jet dialect installed, tables made from Jet DDL texts, and a
// column lookup built from those texts, for the dialect's tests.
#include "platform/db/JetDialect.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QHash>
#include <QStringList>

namespace dialect_test {

using namespace platform::db;

class MapSchema : public SchemaLookup {
public:
    std::optional<ColumnFacts> column(const QString& table, const QString& column) const override {
        const auto it = facts.find((table + u'.' + column).toLower());
        if (it == facts.end()) return std::nullopt;
        return *it;
    }
    bool isSavedQuery(const QString& name) const override { return views.contains(name.toLower()); }

    QHash<QString, ColumnFacts> facts;
    QStringList views;
};

class JetDb {
public:
    JetDb() {
        sqlite3_open(":memory:", &db);
        installJetDialect(db);
    }
    ~JetDb() { sqlite3_close(db); }
    JetDb(const JetDb&) = delete;
    JetDb& operator=(const JetDb&) = delete;

    void exec(const QString& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << (err ? err : "?") << "\n  in: " << sql.toStdString();
            sqlite3_free(err);
        }
    }

    // Creates a table from a Jet CREATE TABLE text and records its columns.
    void create(const QString& jetDdl) {
        const Translation t = translateJet(jetDdl, LikeStyle::Dao, &schema);
        ASSERT_EQ(t.kind, Translation::Kind::CreateTable) << jetDdl.toStdString();
        exec(t.sql);
        for (const auto& c : t.columns) {
            ColumnFacts f;
            f.jetType = c.jetType;
            f.width = c.width;
            f.integerKey = c.primaryKey && (c.jetType == u"COUNTER" || c.jetType == u"LONG");
            schema.facts.insert((t.table + u'.' + c.name).toLower(), f);
        }
    }

    // Runs a Jet text (translated) and returns its rows, the columns of a row joined by "|",
    // Null as "NULL".
    QStringList rows(const QString& jet, LikeStyle style = LikeStyle::Dao) {
        return sqlRows(translateJet(jet, style, &schema).sql);
    }

    QStringList sqlRows(const QString& sql) {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db) << "\n  in: " << sql.toStdString();
            return out;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cols;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                cols << (t ? QString::fromUtf8(t) : QStringLiteral("NULL"));
            }
            out << cols.join(u'|');
        }
        sqlite3_finalize(st);
        return out;
    }

    // The value of one SQLite expression, as text.
    QString value(const QString& sqlExpr) {
        const QStringList r = sqlRows(QStringLiteral("SELECT ") + sqlExpr);
        return r.isEmpty() ? QStringLiteral("<no row>") : r.front();
    }

    sqlite3* db = nullptr;
    MapSchema schema;
};

}  // namespace dialect_test
