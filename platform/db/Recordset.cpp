/*
 * Walks and edits rows held in memory and sends each change to the base table through the engine
 * behind the Database. The vectors rows, rowIds and deleted run in parallel, and pos indexes all
 * three. A deleted row keeps its slot and is only flagged, so liveRows, not rows.size(), tells
 * whether anything is left. An edit runs from edit() or addNew() through setField(), which fills
 * buffer and touched, to update() or cancelUpdate(). A successful move in between sets the mode to
 * None and so drops the edit.
 */
#include "platform/db/Recordset.h"

#include "platform/db/RecordsetData.h"
#include "platform/db/WriteCheck.h"
#include "platform/db/WriteCheckInner.h"

namespace platform::db {

using detail::Base;
using detail::ColMeta;
using detail::PlanColumns;
using detail::lower;
using detail::convertForColumn;
using platform::Variant;

Recordset RecordsetData::from(Database& db, const QString& baseTable, std::shared_ptr<const PlanColumns> columns,
                              std::vector<std::vector<Variant>> rows, std::vector<long long> rowIds,
                              std::uint64_t readMark) {
    auto d = std::make_shared<RecordsetData>();
    d->readMark = readMark;
    d->db = db;
    d->baseTable = baseTable;
    d->cols = columns->cols;
    d->byName = columns->byName;
    d->rows = std::move(rows);
    d->rowIds = std::move(rowIds);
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

// Fails alike for a recordset that was never opened and for one that was closed. Methods such as
// isOpen, close, detach and editMode do without it, so they can be called in either state.
RecordsetData& data(const std::shared_ptr<RecordsetData>& d) {
    if (!d || !d->open) throw DbError::make(DbError::InvalidObject);
    return *d;
}

}  // namespace

bool Recordset::isOpen() const { return d_ && d_->open; }

// The state is shared, so this closes every copy of the recordset at once. The second call on a
// closed one does no harm, since the vectors are then already empty.
void Recordset::close() {
    if (!d_) return;
    d_->open = false;
    d_->db.close();
    d_->rows.clear();
    d_->rowIds.clear();
    d_->deleted.clear();
}

// The liveRows test matters once the last row is deleted: pos may still be 0, yet both bof() and
// eof() must answer true.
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

// The liveRows test also bounds the loop: with at least one row not deleted, the scan stops before
// it leaves the vector. moveLast relies on the same test.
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

// From BOF (pos -1) this lands on the first row not deleted. With rows 0 to 3 and row 1 deleted, a
// move from 0 gives 2; from 3 it gives 4, which is EOF.
void Recordset::moveNext() {
    RecordsetData& d = data(d_);
    if (eof()) throw DbError::make(DbError::NoCurrentRecord);
    d.mode = EditMode::None;
    ++d.pos;
    while (d.pos < long(d.rows.size()) && d.deleted[size_t(d.pos)]) ++d.pos;
}

// From EOF, pos equals rows.size(), so the first step back reaches the last slot. When only
// deleted rows lie before the current one, pos ends at -1, which is BOF.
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

// The counter flag takes precedence over the type held for the column, so a counter is reported as
// Counter whatever c.type says.
std::optional<JetType> Recordset::fieldType(int index) const {
    const RecordsetData& d = data(d_);
    if (index < 0 || index >= int(d.cols.size())) throw DbError::make(DbError::FieldNotFound, QString::number(index));
    const ColMeta& c = d.cols[size_t(index)];
    if (c.counter) return JetType::Counter;
    return c.type;
}

// During an edit the buffer answers before the position is looked at, so fields can be read after
// addNew() even on an empty recordset.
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

// One column with a base column is enough here; setField still refuses the computed columns one by
// one.
bool Recordset::isUpdatable() const {
    if (!isOpen() || !d_->db.isOpen() || d_->baseTable.isEmpty()) return false;
    for (const ColMeta& c : d_->cols)
        if (!c.baseColumn.isEmpty()) return true;
    return false;
}

QString Recordset::baseTable() const { return data(d_).baseTable; }
Recordset::EditMode Recordset::editMode() const { return isOpen() ? d_->mode : EditMode::None; }

// Works on a copy of the row, so cancelUpdate() has nothing to restore. The row in rows keeps the
// values as read, which setField and update() need for comparison.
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
    // The False preset shows only in the buffer: touched stays 0, so a yes/no field that nobody
    // sets is not among the columns handed to insertRow.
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
    // Conversion comes before any change to the buffer, so a value that does not convert leaves
    // the field and its touched flag as they were.
    Variant v = convertForColumn(value, c.type, c.width, c.name);
    // A field set back to the value it was read with is not written: the stored text keeps its
    // bytes (a text stored by another program in another encoding reads with replacement
    // characters, which must not be written back over it).
    if (d.mode == EditMode::Edit && d.rows[size_t(d.pos)][size_t(index)] == v) {
        // Clearing the flag also undoes an earlier setField: a field read as 10, set to 12 and
        // then to 10 again, leaves nothing to write.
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

// The columns an edit set, and their values.
void setFields(const RecordsetData& d, QStringList& names, Params& values) {
    for (size_t i = 0; i < d.cols.size(); ++i) {
        if (!d.touched[i]) continue;
        // The name in the table is passed, not the name the select shows, so a column read under
        // an alias is written to its real column.
        names << d.cols[i].baseColumn;
        values.push_back(d.buffer[i]);
    }
}

}  // namespace

// The mode and buffer are reset only at the end. If a check or the engine throws, the edit stays
// pending, and the caller can call update() again or cancel it.
void Recordset::update() {
    RecordsetData& d = data(d_);
    if (d.mode == EditMode::None) throw DbError::make(DbError::UpdateWithoutEdit);
    if (!d.db.isOpen()) throw DbError::make(DbError::NotUpdatable);
    Base& h = *d.db.h_;
    h.ready();
    QStringList names;
    Params values;
    setFields(d, names, values);
    if (d.mode == EditMode::Edit) {
        // An edit that changed nothing ends without a write check or a statement. An AddNew with
        // no field set still inserts a row.
        if (!names.isEmpty()) {
            detail::checkWrite(h, false, d.baseTable, "Recordset.Update");
            h.updateRow(d, d.rowIds[size_t(d.pos)], names, values, d.rows[size_t(d.pos)]);
        }
    } else {
        std::vector<Variant> row;
        const long long rowId = h.insertRow(d, names, values, row);
        // The three parallel vectors grow together, and the new row goes last whatever the order
        // of the select.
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

// Both the row write and the action are checked before anything is sent. On false the edit is
// still pending with its buffer, so update() can follow.
bool Recordset::updateThen(const QString& jetSql) {
    QStringList names;
    Params values;
    RecordsetData* const edit = edited(names, values);
    if (!edit) return false;
    RecordsetData& d = *edit;
    Base& h = *d.db.h_;
    h.ready();
    detail::checkWrite(h, false, d.baseTable, "Recordset.Update");
    detail::checkStatement(h, jetSql, LikeStyle::Dao);
    if (!h.updateRowThen(d, d.rowIds[size_t(d.pos)], names, values, d.rows[size_t(d.pos)], jetSql)) return false;
    d.mode = EditMode::None;
    d.buffer.clear();
    d.touched.clear();
    return true;
}

// The pointer refers to the state that this recordset shares, so the caller must not delete it. A
// closed recordset throws instead of giving nullptr.
RecordsetData* Recordset::edited(QStringList& names, Params& values) {
    RecordsetData& d = data(d_);
    if (d.mode != EditMode::Edit || !d.db.isOpen()) return nullptr;
    setFields(d, names, values);
    return names.isEmpty() ? nullptr : &d;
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
    Base& h = *d.db.h_;
    h.ready();
    detail::checkWrite(h, true, d.baseTable, "Recordset.Delete");
    h.deleteRow(d, d.rowIds[size_t(d.pos)]);
    // Flagged only once the engine has returned, so a refused delete leaves the row live. Keeping
    // the slot leaves the positions of the other rows unchanged.
    d.deleted[size_t(d.pos)] = 1;
    --d.liveRows;
    d.mode = EditMode::None;
}

// Looks at pos alone: between addNew() and update() it still gives the id of the row the cursor
// was on before.
long long Recordset::rowId() const {
    if (!hasCurrentRow()) return 0;
    return d_->rowIds[size_t(d_->pos)];
}

// At BOF the reading starts from row 0. With five rows, pos 2 and row 3 deleted, it returns rows 2
// and 4 and leaves pos at 5.
std::vector<std::vector<Variant>> Recordset::getRows() {
    RecordsetData& d = data(d_);
    std::vector<std::vector<Variant>> out;
    for (long i = std::max(0L, d.pos); i < long(d.rows.size()); ++i)
        if (!d.deleted[size_t(i)]) out.push_back(d.rows[size_t(i)]);
    d.pos = long(d.rows.size());
    d.mode = EditMode::None;
    return out;
}

// Consumes the recordset through getRows(), so a second call gives an empty text until the cursor
// is moved back. The last row is followed by rowSep too.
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
