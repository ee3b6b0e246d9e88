#pragma once
// What a database holds, as bytes, whatever engine serves it: a file's own bytes; for a database on the
// practice's server, its tables' fields, every row of them as texts in their stored order, and its saved
// queries. For the tests that look for a text a database must never hold, or that see a second run write
// nothing. The handles are released first, so that a file is read as it stands.
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

inline QByteArray contenuBrut(const QString& chemin) {
    platform::db::Database::releaseAll();
    if (platform::fs::fileExists(chemin)) {
        QFile f(platform::fs::nativePath(chemin));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray out;
    platform::db::Database db(chemin);
    for (const QString& table : db.tableNames()) {
        out += table.toUtf8() + '\n';
        for (const auto& f : db.fields(table))
            out += f.name.toUtf8() + ' ' + QByteArray::number(int(f.type)) + ' ' + QByteArray::number(f.size) + '\n';
        db.forEachRow(table, {}, [&](const platform::db::Row& r) {
            for (int c = 0; c < r.columnCount(); ++c) out += (r.isNull(c) ? QByteArray("<null>") : r.text(c).toUtf8()) + '|';
            out += '\n';
        });
    }
    for (const QString& q : db.queryNames()) out += q.toUtf8() + ' ' + db.queryText(q).toUtf8() + '\n';
    db.close();
    platform::db::Database::releaseAll();
    return out;
}

}  // namespace testsupport
