#pragma once
// For the dialect's tests: a column lookup given by hand, for the translator's texts; a practice
// database on the tests' engine, for what the texts do.
#include "platform/db/Database.h"
#include "platform/db/JetDialect.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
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

// A practice database on the engine the tests run on (a file, or a schema of the server that
// MOLVEX_TEST_SERVEUR names), for the dialect's behaviour: Jet texts run, their rows read as texts.
class JetDb {
public:
    ~JetDb() {
        db.close();
        Database::releaseAll();
    }

    // Runs a Jet statement (a table made from a Jet CREATE TABLE text among them).
    void exec(const QString& jet) {
        try {
            db.execute(jet);
        } catch (const DbError& e) {
            ADD_FAILURE() << e.what() << "\n  in: " << jet.toStdString();
        }
    }
    void create(const QString& jetDdl) { exec(jetDdl); }

    // The rows of a Jet select, the columns of a row joined by "|", Null as "NULL".
    QStringList rows(const QString& jet, LikeStyle style = LikeStyle::Dao, const Params& values = {}) {
        QStringList out;
        try {
            db.forEachRow(
                jet, values,
                [&](const Row& r) {
                    QStringList cols;
                    for (int i = 0; i < r.columnCount(); ++i) cols << (r.isNull(i) ? QStringLiteral("NULL") : r.text(i));
                    out << cols.join(u'|');
                },
                style);
        } catch (const DbError& e) {
            ADD_FAILURE() << e.what() << "\n  in: " << jet.toStdString();
        }
        return out;
    }

    // The value of one Jet expression, as text.
    QString value(const QString& jetExpr, LikeStyle style = LikeStyle::Dao) {
        const QStringList r = rows(QStringLiteral("SELECT ") + jetExpr, style);
        return r.isEmpty() ? QStringLiteral("<no row>") : r.front();
    }

    // The error number a Jet expression raises, 0 when none.
    long errorOf(const QString& jetExpr) {
        try {
            db.scalar(QStringLiteral("SELECT ") + jetExpr);
        } catch (const DbError& e) {
            return e.number();
        }
        return 0;
    }

    testsupport::TempRoot root;
    Database db{QStringLiteral("C:\\Molvex\\Fichiers\\Dialecte.mdb"), Database::OpenMode::Create};
};

}  // namespace dialect_test
