#include "platform/db/Recordset.h"

#include "platform/db/RecordsetData.h"

namespace platform::db {

using namespace detail;
using platform::Variant;

std::shared_ptr<const PlanColumns> Handle::planColumns(const QString& planKey, Plan plan, sqlite3_stmt* s) {
    const int first = plan.rowIdColumn ? 1 : 0;
    const int n = sqlite3_column_count(s);
    if (plan.columns && int(plan.columns->cols.size()) == n - first) {
        // The statement may have been prepared again since (another connection changed the table):
        // the layout is kept only while every name is the same.
        bool same = true;
        for (int i = first; i < n && same; ++i)
            same = plan.columns->names[size_t(i - first)] == sqlite3_column_name(s, i);
        if (same) return plan.columns;
    }
    auto pc = std::make_shared<PlanColumns>();
    for (int i = first; i < n; ++i) {
        ColMeta m;
        pc->names.emplace_back(sqlite3_column_name(s, i));
        m.name = QString::fromUtf8(pc->names.back());
        const char* ot = sqlite3_column_table_name(s, i);
        const char* oc = sqlite3_column_origin_name(s, i);
        if (ot && oc) {
            const QString otn = QString::fromUtf8(ot), ocn = QString::fromUtf8(oc);
            if (TableInfo* t = table(otn)) {
                if (const ColInfo* c = t->col(ocn)) {
                    m.type = c->type;
                    m.width = c->width;
                    if (!plan.baseTable.isEmpty() && otn.compare(plan.baseTable, Qt::CaseInsensitive) == 0) {
                        m.baseColumn = c->name;
                        m.counter = c->name == t->counter;
                    }
                }
            }
        }
        if (!m.type && plan.amountColumns.contains(m.name, Qt::CaseInsensitive)) m.type = JetType::Currency;
        const QString k = lower(m.name);
        if (!pc->byName.contains(k)) pc->byName.insert(k, int(pc->cols.size()));
        pc->cols.push_back(std::move(m));
    }
    // Looking up the tables may have read the catalog again (and dropped the plans): stored anew.
    plan.columns = pc;
    plans.insert(planKey, plan);
    return pc;
}

Recordset RecordsetData::make(Database& db, Handle& h, const QString& planKey, const Params& params) {
    auto d = std::make_shared<RecordsetData>();
    const Plan plan = h.plans.value(planKey);
    Stmt s(h, plan.sql);
    s.bind(params);
    const int first = plan.rowIdColumn ? 1 : 0;
    // The layout is read after the first step: a statement prepared again on the way (the table
    // changed since) has its new columns only then.
    bool row = s.step();
    h.refreshSchemaAfterStep();
    const int n = sqlite3_column_count(s);
    const std::shared_ptr<const PlanColumns> columns = h.planColumns(planKey, plan, s);
    d->db = db;
    d->baseTable = plan.baseTable;
    d->cols = columns->cols;
    d->byName = columns->byName;
    for (; row; row = s.step()) {
        std::vector<Variant> row;
        row.reserve(d->cols.size());
        for (int i = first; i < n; ++i) row.push_back(readColumn(s, i, d->cols[size_t(i - first)].type));
        d->rows.push_back(std::move(row));
        d->rowIds.push_back(plan.rowIdColumn ? sqlite3_column_int64(s, 0) : 0);
    }
    d->deleted.assign(d->rows.size(), 0);
    d->liveRows = long(d->rows.size());
    d->pos = d->rows.empty() ? -1 : 0;
    return Recordset(d);
}

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(const Recordset&) = default;
Recordset& Recordset::operator=(const Recordset&) = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::Recordset(std::shared_ptr<RecordsetData> d) : d_(std::move(d)) {}

namespace {

RecordsetData& data(const std::shared_ptr<RecordsetData>& d) {
    if (!d || !d->open) throw DbError::make(DbError::InvalidObject);
    return *d;
}

}  // namespace

bool Recordset::isOpen() const { return d_ && d_->open; }

void Recordset::close() {
    if (!d_) return;
    d_->open = false;
    d_->db.close();
    d_->rows.clear();
    d_->rowIds.clear();
    d_->deleted.clear();
}

bool Recordset::bof() const {
    const RecordsetData& d = data(d_);
    return d.liveRows == 0 || d.pos < 0;
}

bool Recordset::eof() const {
    const RecordsetData& d = data(d_);
    return d.liveRows == 0 || d.pos >= long(d.rows.size());
}

bool Recordset::hasCurrentRow() const {
    if (!isOpen()) return false;
    const RecordsetData& d = *d_;
    return d.pos >= 0 && d.pos < long(d.rows.size()) && !d.deleted[size_t(d.pos)];
}

void Recordset::moveFirst() {
    RecordsetData& d = data(d_);
    if (d.liveRows == 0) throw DbError::make(DbError::NoCurrentRecord);
    d.mode = EditMode::None;
    d.pos = 0;
    while (d.deleted[size_t(d.pos)]) ++d.pos;
}

void Recordset::moveLast() {
    RecordsetData& d = data(d_);
    if (d.liveRows == 0) throw DbError::make(DbError::NoCurrentRecord);
    d.mode = EditMode::None;
    d.pos = long(d.rows.size()) - 1;
    while (d.deleted[size_t(d.pos)]) --d.pos;
}

void Recordset::moveNext() {
    RecordsetData& d = data(d_);
    if (eof()) throw DbError::make(DbError::NoCurrentRecord);
    d.mode = EditMode::None;
    ++d.pos;
    while (d.pos < long(d.rows.size()) && d.deleted[size_t(d.pos)]) ++d.pos;
}

void Recordset::movePrevious() {
    RecordsetData& d = data(d_);
    if (bof()) throw DbError::make(DbError::NoCurrentRecord);
    d.mode = EditMode::None;
    --d.pos;
    while (d.pos >= 0 && d.deleted[size_t(d.pos)]) --d.pos;
}

long Recordset::recordCount() const { return data(d_).liveRows; }

int Recordset::fieldCount() const { return int(data(d_).cols.size()); }

QString Recordset::fieldName(int index) const {
    const RecordsetData& d = data(d_);
    if (index < 0 || index >= int(d.cols.size())) throw DbError::make(DbError::FieldNotFound, QString::number(index));
    return d.cols[size_t(index)].name;
}

int Recordset::fieldIndex(const QString& name) const {
    const RecordsetData& d = data(d_);
    return d.byName.value(lower(name), -1);
}

std::optional<JetType> Recordset::fieldType(int index) const {
    const RecordsetData& d = data(d_);
    if (index < 0 || index >= int(d.cols.size())) throw DbError::make(DbError::FieldNotFound, QString::number(index));
    const ColMeta& c = d.cols[size_t(index)];
    if (c.counter) return JetType::Counter;
    return c.type;
}

Variant Recordset::field(int index) const {
    const RecordsetData& d = data(d_);
    if (index < 0 || index >= int(d.cols.size())) throw DbError::make(DbError::FieldNotFound, QString::number(index));
    if (d.mode != EditMode::None) return d.buffer[size_t(index)];
    if (d.pos < 0 || d.pos >= long(d.rows.size())) throw DbError::make(DbError::NoCurrentRecord);
    if (d.deleted[size_t(d.pos)]) throw DbError::make(DbError::RecordDeleted);
    return d.rows[size_t(d.pos)][size_t(index)];
}

Variant Recordset::field(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw DbError::make(DbError::FieldNotFound, name);
    return field(i);
}

bool Recordset::isUpdatable() const {
    if (!isOpen() || !d_->db.isOpen() || d_->baseTable.isEmpty()) return false;
    for (const ColMeta& c : d_->cols)
        if (!c.baseColumn.isEmpty()) return true;
    return false;
}

QString Recordset::baseTable() const { return data(d_).baseTable; }
Recordset::EditMode Recordset::editMode() const { return isOpen() ? d_->mode : EditMode::None; }

void Recordset::edit() {
    RecordsetData& d = data(d_);
    if (!isUpdatable()) throw DbError::make(DbError::NotUpdatable);
    if (d.pos < 0 || d.pos >= long(d.rows.size())) throw DbError::make(DbError::NoCurrentRecord);
    if (d.deleted[size_t(d.pos)]) throw DbError::make(DbError::RecordDeleted);
    d.buffer = d.rows[size_t(d.pos)];
    d.touched.assign(d.cols.size(), 0);
    d.mode = EditMode::Edit;
}

void Recordset::addNew() {
    RecordsetData& d = data(d_);
    if (!isUpdatable()) throw DbError::make(DbError::NotUpdatable);
    d.buffer.assign(d.cols.size(), Variant::null());
    for (size_t i = 0; i < d.cols.size(); ++i)
        if (d.cols[i].type == JetType::Boolean && !d.cols[i].baseColumn.isEmpty()) d.buffer[i] = Variant(false);
    d.touched.assign(d.cols.size(), 0);
    d.mode = EditMode::AddNew;
}

void Recordset::setField(int index, const Variant& value) {
    RecordsetData& d = data(d_);
    if (index < 0 || index >= int(d.cols.size())) throw DbError::make(DbError::FieldNotFound, QString::number(index));
    if (d.mode == EditMode::None) throw DbError::make(DbError::UpdateWithoutEdit);
    const ColMeta& c = d.cols[size_t(index)];
    if (c.baseColumn.isEmpty())
        throw DbError(DbError::NotUpdatable,
                      QStringLiteral("Le champ « %1 » ne peut pas être mis à jour.").arg(c.name));
    Variant v = convertForColumn(value, c.type, c.width, c.name);
    // A field set back to the value it was read with is not written: the stored text keeps its
    // bytes (a text stored by another program in another encoding reads with replacement
    // characters, which must not be written back over it).
    if (d.mode == EditMode::Edit && d.rows[size_t(d.pos)][size_t(index)] == v) {
        d.buffer[size_t(index)] = std::move(v);
        d.touched[size_t(index)] = 0;
        return;
    }
    d.buffer[size_t(index)] = std::move(v);
    d.touched[size_t(index)] = 1;
}

void Recordset::setField(const QString& name, const Variant& value) {
    const int i = fieldIndex(name);
    if (i < 0) throw DbError::make(DbError::FieldNotFound, name);
    setField(i, value);
}

namespace {

// Reads the row again from the table after a write: values as stored (defaults, conversions,
// the new counter).
void reread(RecordsetData& d, Handle& h, long long rowId, std::vector<Variant>& row) {
    QStringList cols;
    std::vector<int> idx;
    for (int i = 0; i < int(d.cols.size()); ++i)
        if (!d.cols[size_t(i)].baseColumn.isEmpty()) {
            cols << quoteName(d.cols[size_t(i)].baseColumn);
            idx.push_back(i);
        }
    row.resize(d.cols.size());
    if (cols.isEmpty()) return;
    Stmt s(
        h,
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QStringLiteral(", ")), h.qual(d.baseTable)));
    s.bind({rowId});
    if (!s.step()) return;
    for (size_t k = 0; k < idx.size(); ++k) row[size_t(idx[k])] = readColumn(s, int(k), d.cols[size_t(idx[k])].type);
}

// Whether the row still holds, in every column of the table that the recordset read, the values it
// was read with (optimistic locking: nobody changed it since).
enum class RowSinceRead { Unchanged, Changed, Gone };

RowSinceRead rowSinceRead(RecordsetData& d, Handle& h, long long rowId, const std::vector<Variant>& read) {
    {
        Stmt s(h, QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(h.qual(d.baseTable)));
        s.bind({rowId});
        if (!s.step()) return RowSinceRead::Gone;
    }
    std::vector<Variant> now(d.cols.size(), Variant::null());
    reread(d, h, rowId, now);
    for (size_t i = 0; i < d.cols.size(); ++i)
        if (!d.cols[i].baseColumn.isEmpty() && !(now[i] == read[i])) return RowSinceRead::Changed;
    return RowSinceRead::Unchanged;
}

}  // namespace

void Recordset::update() {
    RecordsetData& d = data(d_);
    if (d.mode == EditMode::None) throw DbError::make(DbError::UpdateWithoutEdit);
    if (!d.db.isOpen()) throw DbError::make(DbError::NotUpdatable);
    Handle& h = *d.db.h_;
    h.get();
    QStringList names;
    Params values;
    for (size_t i = 0; i < d.cols.size(); ++i) {
        if (!d.touched[i]) continue;
        names << quoteName(d.cols[i].baseColumn);
        values.push_back(d.buffer[i]);
    }
    if (d.mode == EditMode::Edit) {
        const long long rowId = d.rowIds[size_t(d.pos)];
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : std::as_const(names)) sets << n + QStringLiteral(" = ?");
            values.push_back(rowId);
            // The row is written only if nobody changed it since it was read: the check and the write
            // in one write transaction, so that no other workstation's change falls between them.
            Database::WriteTransaction t(d.db);
            switch (rowSinceRead(d, h, rowId, d.rows[size_t(d.pos)])) {
                case RowSinceRead::Gone: throw DbError::make(DbError::RecordDeleted);
                case RowSinceRead::Changed: throw DbError::make(DbError::WriteConflict);
                case RowSinceRead::Unchanged: break;
            }
            {
                Stmt s(h, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                              .arg(h.qual(d.baseTable), sets.join(QStringLiteral(", "))));
                s.bind(values);
                s.step();
            }
            if (sqlite3_changes64(h.db) == 0) throw DbError::make(DbError::RecordDeleted);
            reread(d, h, rowId, d.rows[size_t(d.pos)]);
            t.commit();
        }
    } else {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(h.qual(d.baseTable));
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(h.qual(d.baseTable), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        {
            Stmt s(h, sql);
            s.bind(values);
            s.step();
        }
        const long long rowId = sqlite3_last_insert_rowid(h.db);
        std::vector<Variant> row;
        reread(d, h, rowId, row);
        d.rows.push_back(std::move(row));
        d.rowIds.push_back(rowId);
        d.deleted.push_back(0);
        ++d.liveRows;
        d.pos = long(d.rows.size()) - 1;
    }
    d.mode = EditMode::None;
    d.buffer.clear();
    d.touched.clear();
}

void Recordset::cancelUpdate() {
    RecordsetData& d = data(d_);
    if (d.mode == EditMode::None) throw DbError::make(DbError::UpdateWithoutEdit);
    d.mode = EditMode::None;
    d.buffer.clear();
    d.touched.clear();
}

void Recordset::deleteRow() {
    RecordsetData& d = data(d_);
    if (!isUpdatable()) throw DbError::make(DbError::NotUpdatable);
    if (d.pos < 0 || d.pos >= long(d.rows.size())) throw DbError::make(DbError::NoCurrentRecord);
    if (d.deleted[size_t(d.pos)]) throw DbError::make(DbError::RecordDeleted);
    Handle& h = *d.db.h_;
    h.get();
    {
        Stmt s(h, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(h.qual(d.baseTable)));
        s.bind({d.rowIds[size_t(d.pos)]});
        s.step();
    }
    d.deleted[size_t(d.pos)] = 1;
    --d.liveRows;
    d.mode = EditMode::None;
}

long long Recordset::rowId() const {
    if (!hasCurrentRow()) return 0;
    return d_->rowIds[size_t(d_->pos)];
}

std::vector<std::vector<Variant>> Recordset::getRows() {
    RecordsetData& d = data(d_);
    std::vector<std::vector<Variant>> out;
    for (long i = std::max(0L, d.pos); i < long(d.rows.size()); ++i)
        if (!d.deleted[size_t(i)]) out.push_back(d.rows[size_t(i)]);
    d.pos = long(d.rows.size());
    d.mode = EditMode::None;
    return out;
}

QString Recordset::getString(const QString& colSep, const QString& rowSep, const QString& nullText) {
    QString out;
    for (const auto& row : getRows()) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) out += colSep;
            out += row[i].isNull() ? nullText : row[i].toText();
        }
        out += rowSep;
    }
    return out;
}

void Recordset::detach() {
    if (d_) d_->db.close();
}

}  // namespace platform::db
