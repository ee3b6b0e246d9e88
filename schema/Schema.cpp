/*
 * Turns the short column texts of the definitions into typed tables and gathers the databases of
 * all parts into one list. The helpers in defs take a table by value and return it changed, so
 * they nest: table() parses the columns, and withRows, withIndex and the others add to its result.
 * editTwin, parameterTable and lineQueries together build the tables and saved queries by which
 * one line is selected, edited and written back. allDatabases builds the list once, and
 * findDatabase and shownTable answer from it.
 */
#include "schema/Schema.h"

#include "schema/Definitions.h"

#include <QRegularExpression>
#include <stdexcept>

namespace schema {

FieldDef parseColumn(const QString& colonne, bool* key) {
    // Four parts: a name without blanks, a type, an optional width, then any run of KEY and
    // NOTNULL in capitals. "Cptid COUNTER KEY" gives Cptid, COUNTER, no width and KEY.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\S+)\s+([A-Za-z]+)(?:\((\d+)\))?((?:\s+(?:KEY|NOTNULL))*)\s*$)"));
    const auto m = form.match(colonne);
    if (!m.hasMatch()) throw std::invalid_argument("colonne mal décrite : " + colonne.toStdString());
    const auto type = platform::db::jetTypeFromName(m.captured(2));
    if (!type) throw std::invalid_argument("type inconnu : " + colonne.toStdString());
    FieldDef f(m.captured(1), *type);
    if (!m.captured(3).isEmpty()) {
        f.size = m.captured(3).toInt();
        // Only a TEXT may have a width: "Nom TEXT(150)" passes, "Nom TEXT(300)" and "Age LONG(4)"
        // throw. Digits too large for an int read as 0 and are refused too.
        if (f.type != JetType::Text || f.size < 1 || f.size > 255)
            throw std::invalid_argument("largeur invalide : " + colonne.toStdString());
    } else if (f.type == JetType::Text) {
        f.size = 255;
    }
    const QString flags = m.captured(4);
    const bool isKey = flags.contains(QLatin1String("KEY"));
    // A key column is required even without NOTNULL.
    f.required = isKey || flags.contains(QLatin1String("NOTNULL"));
    if (key) *key = isKey;
    return f;
}

// The pointer leads into `fields`, so it holds only until that vector changes.
const FieldDef* TableDef::field(const QString& n) const {
    for (const auto& f : fields)
        if (f.name.compare(n, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QStringList TableDef::keyFields() const {
    for (const auto& i : indexes)
        if (i.primary) return i.fields;
    return {};
}

const TableDef* DatabaseDef::table(const QString& n) const {
    for (const auto& t : tables)
        if (t.name.compare(n, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

namespace defs {

TableDef table(const QString& name, std::initializer_list<const char*> columns) {
    TableDef t;
    t.name = name;
    QStringList key;
    for (const char* colonne : columns) {
        bool isKey = false;
        t.fields.push_back(parseColumn(QString::fromUtf8(colonne), &isKey));
        if (isKey) key << t.fields.back().name;
    }
    // Several KEY columns form one primary index, in the order they are written.
    if (!key.isEmpty()) t.indexes.push_back({QStringLiteral("PrimaryKey"), key, true, true});
    return t;
}

TableDef createdOnDemand(TableDef t) {
    t.createdOnDemand = true;
    return t;
}

TableDef renamed(TableDef layout, const QString& name) {
    layout.name = name;
    return layout;
}

// Checks names and row lengths at the time of the call, so the columns must already be there. It
// replaces earlier rows and does not append to them.
TableDef withRows(TableDef t, const QStringList& columns, std::vector<Row> rows) {
    for (const auto& c : columns)
        if (!t.field(c))
            throw std::invalid_argument("colonne inconnue " + c.toStdString() + " dans " + t.name.toStdString());
    for (const auto& r : rows)
        if (r.size() != static_cast<size_t>(columns.size()))
            throw std::invalid_argument("ligne incomplète dans " + t.name.toStdString());
    t.rowColumns = columns;
    t.rows = std::move(rows);
    return t;
}

TableDef withIndex(TableDef t, const QString& name, const QStringList& columns, bool unique) {
    t.indexes.push_back({name, columns, false, unique});
    return t;
}

// The earlier form must carry the name of a present column, since the upgrade pairs the two by
// name.
TableDef withEarlierColumn(TableDef t, const char* column) {
    FieldDef f = parseColumn(QString::fromUtf8(column));
    if (!t.field(f.name))
        throw std::invalid_argument("colonne inconnue " + f.name.toStdString() + " dans " + t.name.toStdString());
    t.earlierFields.push_back(std::move(f));
    return t;
}

DatabaseDef database(const QString& fileName, unsigned places, std::vector<TableDef> tables,
                     std::vector<QueryDef> queries) {
    return DatabaseDef{fileName, places, std::move(tables), std::move(queries)};
}

// The twin keeps a single row, numbered 0, because the transfer query is an UPDATE: without a row
// to overwrite it would copy nothing.
TableDef editTwin(const TableDef& lines, const QString& twinName, const QString& lineNumber) {
    TableDef twin = lines;
    twin.name = twinName;
    twin.indexes.clear();
    for (auto& f : twin.fields) {
        // The transfer writes the line number too, so a counter becomes a plain LONG. No column
        // stays required, as the first row fills only the line number.
        if (f.type == JetType::Counter) f.type = JetType::Long;
        f.required = false;
    }
    twin.protocol = true;
    return withRows(std::move(twin), {lineNumber}, {{0}});
}

// Its one row holds the number both selections join on: a patient number for the first, a line
// number for the second.
TableDef parameterTable() {
    TableDef t = withRows(table("TEST", {"NumPatient LONG"}), {"NumPatient"}, {{0}});
    t.protocol = true;
    return t;
}

std::vector<QueryDef> lineQueries(const TableDef& lines, const QString& twin, const QString& lineNumber,
                                  const LineQueryNames& names) {
    const QString& t = lines.name;
    QStringList selected, toTwin, back;
    for (const auto& c : lines.fields) {
        selected << t + '.' + c.name;
        toTwin << QStringLiteral("%1.%2 = [%3].[%2]").arg(twin, c.name, names.lineSelection);
        // The line number is the join column of the write-back, so it is left out of the SET list.
        if (c.name.compare(lineNumber, Qt::CaseInsensitive) != 0)
            back << QStringLiteral("%1.%2 = [%3].[%2]").arg(t, c.name, twin);
    }
    const QString columns = selected.join(QStringLiteral(", "));
    return {
        select(names.patientSelection,
               QStringLiteral("SELECT DISTINCTROW %1 FROM %2 INNER JOIN TEST ON %2.NumPatient = TEST.NumPatient;")
                   .arg(columns, t)),
        select(names.lineSelection,
               QStringLiteral("SELECT DISTINCTROW %1 FROM %2 INNER JOIN TEST ON %2.%3 = TEST.NumPatient;")
                   .arg(columns, t, lineNumber)),
        action(
            names.transfer,
            QStringLiteral("UPDATE %1, %2 SET %3;").arg(names.lineSelection, twin, toTwin.join(QStringLiteral(", ")))),
        action(names.writeBack, QStringLiteral("UPDATE %1 INNER JOIN %2 ON %1.%3 = %2.%3 SET %4;")
                                    .arg(t, twin, lineNumber, back.join(QStringLiteral(", ")))),
    };
}

}  // namespace defs

const std::vector<DatabaseDef>& allDatabases() {
    // Built at the first call and kept until the program ends, so pointers from findDatabase stay
    // valid.
    static const std::vector<DatabaseDef> all = [] {
        std::vector<DatabaseDef> v;
        for (auto part :
             {defs::workstationDatabases, defs::patientDatabases, defs::actDatabases, defs::paymentDatabases,
              defs::prescriptionDatabases, defs::quoteDatabases, defs::claimDatabases, defs::appointmentDatabases,
              defs::followUpDatabases, defs::settingsDatabases}) {
            for (auto& db : part()) v.push_back(std::move(db));
        }
        return v;
    }();
    return all;
}

const DatabaseDef* findDatabase(const QString& fileName) {
    for (const auto& db : allDatabases())
        if (db.fileName.compare(fileName, Qt::CaseInsensitive) == 0) return &db;
    return nullptr;
}

bool shownTable(const QString& file, const QString& table) {
    // Keys are "file\ntable" in lower case, such as "devis.mdb\ndevis", so tables of the same name
    // in two files stay apart.
    static const QSet<QString> shown = [] {
        QSet<QString> s;
        for (const DatabaseDef& db : allDatabases()) {
            // Tests one flag, so a file that lies in both the data and the program folder counts.
            if (!(db.places & DataFiles)) continue;
            for (const TableDef& t : db.tables)
                if (!t.protocol) s.insert(db.fileName.toLower() + u'\n' + t.name.toLower());
        }
        return s;
    }();
    return shown.contains(file.toLower() + u'\n' + table.toLower());
}

QString installedVersion() { return QStringLiteral("1.0"); }

// Takes one place, not a combination of flags: DataFiles with the root "C:\Molvex" gives
// "C:\Molvex\Fichiers\Devis.mdb". Any value but the four gives an empty text.
QString databasePath(const DatabaseDef& db, Place place, const Folders& folders) {
    switch (place) {
        case FixedRoot: return QStringLiteral("C:\\") + db.fileName;
        case ProgramFiles: return folders.program + QStringLiteral("\\Fichiers\\") + db.fileName;
        case ProgramPrint: return folders.program + QStringLiteral("\\Impression\\") + db.fileName;
        case DataFiles: return folders.dataRoot + QStringLiteral("\\Fichiers\\") + db.fileName;
    }
    return {};
}

}  // namespace schema
