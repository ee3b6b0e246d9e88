// Database, the front of the database layer: what every engine does alike (the catalog's questions, the
// protocols, the transactions' bookkeeping) is written here once; the rest goes to the engine that serves
// the database (Engine.h).
#include "platform/db/Database.h"

#include "platform/db/Engine.h"
#include "platform/db/RecordsetData.h"
#include "platform/db/Serving.h"
#include "platform/db/WriteCheck.h"
#include "platform/db/WriteCheckInner.h"

namespace platform::db {

using detail::Base;
using detail::CellNull;
using detail::CellText;
using detail::ColInfo;
using detail::Lookup;
using detail::PlanColumns;
using detail::QueryInfo;
using detail::ReadCell;
using detail::ReadRows;
using detail::TableInfo;
using detail::baseReferenceCount;
using detail::decodeText;
using detail::lower;
using detail::openBase;
using detail::openBaseCount;
using detail::openOwnBase;
using detail::readCell;
using detail::releaseAllBases;
using detail::releaseBase;
using detail::sqliteHandleOf;
using platform::Variant;

// ---------------------------------------------------------------------------------------------
// Opening

Database::Database() = default;

// The engine's Base is shared between Database objects, and refs counts those objects on top of
// the shared pointer's own count. Each place that gives an object a handle must add one here,
// because close() takes one off for every handle held.
Database::Database(const QString& windowsPath, OpenMode mode) : path_(windowsPath) {
    h_ = openBase(windowsPath, mode == OpenMode::Create);
    ++h_->refs;
}

// Starts from an empty Database, so nothing has to be released first, and counts itself in refs
// just as the public constructor does. Only the source of the Base differs: openOwnBase instead of
// openBase.
Database Database::openOwn(const QString& windowsPath) {
    Database d;
    d.h_ = openOwnBase(windowsPath);
    ++d.h_->refs;
    d.path_ = windowsPath;
    return d;
}

Database::Database(const Database& o) : h_(o.h_), path_(o.path_) {
    if (h_) ++h_->refs;
}

Database& Database::operator=(const Database& o) {
    // Without this test, close() would drop the handle of the very object being copied from, and
    // the copy would end up closed.
    if (this == &o) return *this;
    close();
    h_ = o.h_;
    path_ = o.path_;
    if (h_) ++h_->refs;
    return *this;
}

// The reference moves with the pointer, so refs stays as it is. The moved-from object holds a null
// handle, and its later close() takes nothing off.
Database::Database(Database&& o) noexcept : h_(std::move(o.h_)), path_(std::move(o.path_)) {}

Database& Database::operator=(Database&& o) noexcept {
    if (this == &o) return *this;
    close();
    h_ = std::move(o.h_);
    path_ = std::move(o.path_);
    return *this;
}

Database::~Database() { close(); }

void Database::close() {
    // The count goes down before the pointer is let go, since the Base may disappear with it. A
    // second close() finds a null handle and does nothing; path_ is kept, so path() still answers
    // after closing.
    if (h_) --h_->refs;
    h_.reset();
}

bool Database::isOpen() const { return h_ != nullptr; }
QString Database::path() const { return path_; }
QString Database::nativeFile() const { return h_ ? h_->identity() : QString(); }

namespace {

// The gate in front of nearly every operation: a closed Database raises InvalidObject here instead
// of dereferencing null, and ready() runs before the engine is used. The reference it returns is
// borrowed, so it must not outlive the handle.
Base& live(const std::shared_ptr<Base>& h) {
    if (!h) throw DbError::make(DbError::InvalidObject);
    h->ready();
    return *h;
}

}  // namespace

// Wraps a Base that already exists and takes its place in refs, so the result closes like one
// opened by path. b must not be null, as the count is raised without a test.
Database detail::Opening::adopt(std::shared_ptr<Base> b, const QString& path) {
    Database d;
    d.h_ = std::move(b);
    ++d.h_->refs;
    d.path_ = path;
    return d;
}

Base& detail::Opening::baseOf(const Database& db) { return live(db.h_); }

bool Database::exists(const QString& windowsPath) { return detail::databaseExists(windowsPath); }

bool Database::createWhole(const QString& windowsPath, const std::function<void(Database&)>& fill) {
    return detail::createDatabaseWhole(windowsPath, fill);
}

void Database::release(const QString& windowsPath) { releaseBase(windowsPath); }
void Database::releaseAll() { releaseAllBases(); }
int Database::cachedHandleCount() { return openBaseCount(); }
int Database::referenceCount(const QString& windowsPath) { return baseReferenceCount(windowsPath); }

sqlite3* Database::handle() const { return sqliteHandleOf(live(h_)); }
const SchemaLookup& Database::schemaLookup() const { return live(h_).lookup; }

// ---------------------------------------------------------------------------------------------
// SQL

long long Database::execute(const QString& jetSql, const Params& params, LikeStyle style) {
    Base& h = live(h_);
    // The check comes first, so when it throws, the engine has run nothing.
    detail::checkStatement(h, jetSql, style);
    return h.execute(*this, jetSql, params, style);
}

long long Database::executeMany(const QString& jetSql, const std::vector<Params>& rows, LikeStyle style) {
    Base& h = live(h_);
    // One check covers the whole batch, because every set of values goes through the same
    // statement text.
    detail::checkStatement(h, jetSql, style);
    return h.executeMany(jetSql, rows, style);
}

Variant Database::scalar(const QString& jetSelect, const Params& params, LikeStyle style) {
    return live(h_).scalar(jetSelect, params, style);
}

long long Database::lastInsertRowId() const { return live(h_).lastInsertRowId(); }

Recordset Database::openRecordset(const QString& source, const Params& params, LikeStyle style) {
    return live(h_).openRecordset(*this, source, params, style);
}

long Database::forEachRow(const QString& source, const Params& params, const std::function<void(const Row&)>& onRow,
                          LikeStyle style) {
    // r owns the cells and the column plan that each Row points into, so it has to stay alive
    // until eachRow returns. The callback must copy whatever it wants to keep.
    const Base::Read r = live(h_).read(source, params, style);
    return Row::eachRow(r.rows, *r.columns, r.rowIdColumn, onRow);
}

long Database::forEachRowOfEach(const QString& source, const std::vector<Params>& each,
                                const std::function<void(size_t, const Row&)>& onRow, LikeStyle style) {
    // With no parameter sets the answer is 0 before the handle is looked at, so even a closed
    // Database raises no error here.
    if (each.empty()) return 0;
    const std::vector<Base::Read> reads = live(h_).readEach(source, each, style);
    long n = 0;
    // All the reads are finished before the first callback. The index i passed on tells the caller
    // which parameter set a row belongs to; a set without rows gives no call.
    for (size_t i = 0; i < reads.size(); ++i)
        n += Row::eachRow(reads[i].rows, *reads[i].columns, reads[i].rowIdColumn,
                          [&](const Row& r) { onRow(i, r); });
    return n;
}

long Database::forEachRowTogether(const std::vector<Reading>& readings) {
    // The base of the first reading is asked to do all of them at once. If it declines, or there
    // is only one reading, the loop at the end makes them one by one. The callbacks run in the
    // order of the readings either way, but in the loop a reading starts only after the callbacks
    // of the one before it.
    if (readings.size() >= 2) {
        std::vector<Base::ReadAsked> asked;
        asked.reserve(readings.size());
        for (const Reading& r : readings) asked.push_back({&live(r.db->h_), &r.source, &r.params, r.style});
        if (auto reads = asked.front().base->readTogether(asked)) {
            long n = 0;
            for (size_t i = 0; i < reads->size(); ++i)
                n += Row::eachRow((*reads)[i].rows, *(*reads)[i].columns, (*reads)[i].rowIdColumn, readings[i].onRow);
            return n;
        }
    }
    long n = 0;
    for (const Reading& r : readings) n += r.db->forEachRow(r.source, r.params, r.onRow, r.style);
    return n;
}

// The results keep the order of the parameter sets, which forEachRowOfEach relies on to number its
// callbacks.
std::vector<Base::Read> Base::readEach(const QString& source, const std::vector<Params>& each, LikeStyle style) {
    std::vector<Read> reads;
    reads.reserve(each.size());
    for (const Params& p : each) reads.push_back(read(source, p, style));
    return reads;
}

void Database::setScratch() { live(h_).setScratch(); }
bool Database::isScratch() const { return h_ && h_->isScratch(); }
void Database::setBusyTimeout(int milliseconds) { live(h_).setBusyTimeout(milliseconds); }

// ---------------------------------------------------------------------------------------------
// Rows of a streaming read

Row::Row(const ReadRows& rows, const PlanColumns& columns, bool rowIdColumn)
    : rows_(&rows), columns_(&columns), first_(rowIdColumn ? 1 : 0), recent_(columns.cols.size()) {}

long Row::eachRow(const ReadRows& rows, const PlanColumns& columns, bool rowIdColumn,
                  const std::function<void(const Row&)>& onRow) {
    Row row(rows, columns, rowIdColumn);
    for (size_t r = 0; r < rows.count; ++r) {
        // One Row object slides over the whole block: at_ is the index of the current row's first
        // cell, so with 3 columns row 2 starts at cell 6. A reference to the Row kept after the
        // callback would show a later row.
        row.at_ = r * size_t(rows.columns);
        onRow(row);
    }
    return long(rows.count);
}

int Row::column(int index) const {
    // Turns a caller's column number into a cell offset. When the row id leads, first_ is 1 and
    // column 0 sits in cell 1. The -1 that columnIndex gives for an unknown name is refused here
    // with FieldNotFound, instead of reaching a neighbouring row's cell.
    if (index < 0 || index >= int(columns_->cols.size()))
        throw DbError::make(DbError::FieldNotFound, QString::number(index));
    return index + first_;
}

int Row::columnCount() const { return int(columns_->cols.size()); }

// column() is called for its range check; first_ is then taken off again because the plan's
// columns do not count the row id.
QString Row::columnName(int index) const { return columns_->cols[size_t(column(index) - first_)].name; }

int Row::columnIndex(const QString& name) const { return columns_->byName.value(lower(name), -1); }

bool Row::isNull(int index) const { return rows_->cells[at_ + size_t(column(index))].type == CellNull; }

Variant Row::value(int index) const {
    // column() has checked the index by the time cols is read with it further down, so that access
    // needs no test of its own.
    const ReadCell& c = rows_->cells[at_ + size_t(column(index))];
    // A stored text reads as itself whatever the column's type (readCell): through the shared texts.
    if (c.type == CellText) return Variant(text(index));
    return readCell(*rows_, c, columns_->cols[size_t(index)].type);
}

QString Row::text(int index) const {
    const ReadCell& c = rows_->cells[at_ + size_t(column(index))];
    switch (c.type) {
        case CellNull: return QString();
        case CellText: {
            // A stored text reads as itself whatever the column's type. Texts repeat from row to row
            // (patient, practitioner, codes, states, dates): a plain ASCII text equal to one of the
            // column's recent ones shares it instead of being decoded again.
            const auto* t = reinterpret_cast<const unsigned char*>(rows_->text(c));
            const int n = c.bytes;
            Recent& recent = recent_[size_t(index)];
            // The sharing switches itself off for a column whose texts seldom repeat. After 32
            // looks, 7 hits give 28 < 32 and every further text is decoded directly; 8 hits give
            // 32 and the search goes on. Once off, the counters no longer move, so it stays off
            // for the rest of this read.
            if (recent.looks >= 32 && recent.hits * 4 < recent.looks)
                return decodeText(reinterpret_cast<const char*>(t), n);
            ++recent.looks;
            for (const QString& r : recent.texts) {
                // Compares UTF-16 units with bytes, which agree for ASCII. A slot not yet filled
                // is null and is skipped, otherwise an empty text would match it at once and count
                // as a hit.
                if (r.size() != n || r.isNull()) continue;
                const char16_t* u = reinterpret_cast<const char16_t*>(r.constData());
                if (n > 0 && u[n - 1] != t[n - 1]) continue;  // numbers and names differ at their end
                // A byte of 0x80 or more stops the comparison, so i reaches n only when the whole
                // text is ASCII and identical. Other texts are decoded each time.
                int i = 0;
                while (i < n && t[i] < 0x80 && u[i] == t[i]) ++i;
                if (i == n) {
                    ++recent.hits;
                    return r;
                }
            }
            // The slots are used in a ring, so the oldest text is replaced first. Texts already
            // handed out are unaffected, since QString shares its data and the slot merely lets go
            // of its own reference.
            QString& slot = recent.texts[recent.next];
            recent.next = (recent.next + 1) % kRecent;
            slot = decodeText(reinterpret_cast<const char*>(t), n);
            return slot;
        }
        default: return readCell(*rows_, c, columns_->cols[size_t(index)].type).toText();
    }
}

// The row id is in the row's first cell when the read asked for it; 0 means that it did not.
long long Row::rowId() const { return first_ ? rows_->cells[at_].i : 0; }

// ---------------------------------------------------------------------------------------------
// Saved queries

const QueryInfo* Base::query(const QString& name) {
    // The catalog is loaded before the lookup, and names are matched in lower case. The pointer
    // leads into the catalog's own container, so it must not be kept across anything that may
    // change the catalog.
    loadCatalog();
    auto it = queries.constFind(lower(name));
    return it == queries.constEnd() ? nullptr : &*it;
}

bool Database::hasQuery(const QString& name) const { return live(h_).query(name) != nullptr; }

QStringList Database::queryNames() const {
    Base& h = live(h_);
    h.loadCatalog();
    QStringList out;
    for (const auto& q : std::as_const(h.queries)) out << q.name;
    out.sort(Qt::CaseInsensitive);
    return out;
}

QString Database::queryText(const QString& name) const {
    const QueryInfo* q = live(h_).query(name);
    return q ? q->text : QString();
}

void Database::setQueryText(const QString& name, const QString& jetText, bool createIfMissing) {
    live(h_).setQueryText(name, jetText, createIfMissing);
}

void Database::deleteQuery(const QString& name) { live(h_).deleteQuery(name); }

long long Database::runQuery(const QString& name, const Params& params) {
    Base& h = live(h_);
    const QueryInfo* q = h.query(name);
    if (!q) throw DbError::make(DbError::ObjectNotFound, name);
    if (q->select) throw DbError::make(DbError::SelectNotExecutable, q->name);
    // Copied because q points into the catalog, which running the statement may replace. Going
    // through execute also gives the saved text the same check as any other statement.
    const QString text = q->text;
    return execute(text, params, LikeStyle::Dao);
}

// ---------------------------------------------------------------------------------------------
// Schema

bool Database::hasTable(const QString& name) const {
    TableInfo* t = live(h_).table(name);
    // The catalog's lookup finds views too, so a saved query that is kept as a view must be ruled
    // out here.
    return t && !t->view;
}

bool Database::readOnly() const { return live(h_).readOnly(); }

QStringList Database::tableNames() const {
    Base& h = live(h_);
    h.loadCatalog();
    QStringList out;
    for (const auto& t : std::as_const(h.tables))
        if (!t.view) out << t.name;
    out.sort(Qt::CaseInsensitive);
    return out;
}

std::vector<FieldDef> Database::fields(const QString& table) const {
    TableInfo* t = live(h_).table(table);
    if (!t) throw DbError::make(DbError::ObjectNotFound, table);
    std::vector<FieldDef> out;
    for (const ColInfo& c : t->cols) {
        // A column whose type the catalog does not know is reported as Text. Views are described
        // as well as tables.
        FieldDef f(c.name, c.type.value_or(JetType::Text), c.width, c.required);
        // The catalog may carry the numbering column as a plain Long; callers are told Counter, so
        // that they can tell it from an ordinary whole number.
        if (!t->view && c.name == t->counter && (c.type == JetType::Long || c.type == JetType::Counter))
            f.type = JetType::Counter;
        out.push_back(f);
    }
    return out;
}

std::optional<FieldDef> Database::field(const QString& table, const QString& name) const {
    // A missing table raises ObjectNotFound through fields(), whereas a missing column gives an
    // empty result. columnWidth inherits both.
    for (const FieldDef& f : fields(table))
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return f;
    return std::nullopt;
}

std::optional<int> Database::columnWidth(const QString& table, const QString& column) const {
    auto f = field(table, column);
    if (!f || f->type != JetType::Text) return std::nullopt;
    return f->size;
}

void Database::createTable(const TableDef& def) { live(h_).createTable(def); }

bool Database::createTableIfMissing(const TableDef& def) {
    // Unlike hasTable, this also counts a view as present, so no table is attempted under a view's
    // name.
    if (live(h_).table(def.name)) return false;
    createTable(def);
    return true;
}

void Database::dropTable(const QString& name) { live(h_).dropTable(name); }

void Database::addField(const QString& table, const FieldDef& field) { live(h_).addField(table, field); }

bool Database::addFieldIfMissing(const QString& table, const FieldDef& f) {
    try {
        addField(table, f);
        return true;
    } catch (const DbError& e) {
        // Only "the field exists" is turned into false. Any other failure, such as a missing
        // table, goes on to the caller.
        if (e.number() == DbError::FieldExists) return false;
        throw;
    }
}

void Database::dropField(const QString& table, const QString& name) { live(h_).dropField(table, name); }

void Database::widenColumn(const QString& table, const QString& column, int width) {
    live(h_).widenColumn(table, column, width);
}

void Database::createIndex(const QString& table, const IndexDef& index) { live(h_).createIndex(table, index); }

// ---------------------------------------------------------------------------------------------
// Transactions

// A compared write lasts as long as the transaction it compared in (WriteCheck.h).
void Database::beginTransaction() {
    Base& h = live(h_);
    // Only the outermost begin clears the compared writes; a nested one leaves those of the
    // running transaction in place.
    if (h.txDepth == 0) detail::endComparedWrites(h);
    h.beginTransaction();
}
void Database::commitTransaction() {
    Base& h = live(h_);
    // The destructor runs whether the commit returns or throws, and looks at the depth left
    // afterwards. A nested commit leaves it above 0, so the compared writes live on until the
    // outer transaction ends.
    struct End {
        Base& h;
        ~End() {
            if (h.txDepth == 0) detail::endComparedWrites(h);
        }
    } end{h};
    h.commitTransaction();
}
void Database::rollbackTransaction() {
    Base& h = live(h_);
    // Ended at whatever depth, and before the rollback, so they are gone even if the rollback
    // throws.
    detail::endComparedWrites(h);
    h.rollbackTransaction();
}
bool Database::inTransaction() const { return h_ && h_->txDepth > 0; }

Database::WriteTransaction::WriteTransaction(Database& db) : db_(&db) {
    // Joins a transaction that is already open instead of nesting one. Without owner_, neither
    // commit() nor the destructor touches it, and the outcome stays with whoever began it.
    if (!db.inTransaction()) {
        db.beginTransaction();
        owner_ = true;
    }
}

Database::WriteTransaction::~WriteTransaction() {
    if (owner_ && !done_) {
        // The destructor may run while another exception is on its way; one escaping from here
        // would end the program.
        try {
            db_->rollbackTransaction();
        } catch (...) {}
    }
}

void Database::WriteTransaction::commit() {
    if (done_) return;
    // Set before the commit itself, so the destructor attempts no rollback after it. A repeated
    // commit() does nothing.
    done_ = true;
    if (owner_) db_->commitTransaction();
}

// ---------------------------------------------------------------------------------------------
// Protocols

Recordset Database::selectWithParameter(long long number, const QString& selectSql, const Params& params,
                                        const QString& parameterTable, const QString& parameterField) {
    // The number is written and the query run in one write transaction, so that the query reads
    // this call's number and not one written in between by another workstation.
    return inWriteTransaction([&] {
        live(h_).writeParameter(number, parameterTable, parameterField);
        return openRecordset(selectSql, params);
    });
}

long Database::forEachWithParameter(long long number, const QString& selectSql,
                                    const std::function<void(const Row&)>& onRow, const Params& params,
                                    const QString& parameterTable, const QString& parameterField) {
    Base& h = live(h_);
    // Only the write of the number and the read are inside the transaction block. The rows are
    // held in r, and the callbacks run after the block, so slow work in onRow does not prolong it.
    const Base::Read r = inWriteTransaction([&] {
        h.writeParameter(number, parameterTable, parameterField);
        return h.read(selectSql, params, LikeStyle::Dao);
    });
    return Row::eachRow(r.rows, *r.columns, r.rowIdColumn, onRow);
}

bool Database::editThroughTwin(long long lineNumber, const TwinEdit& how,
                               const std::function<void(Recordset&)>& change) {
    return editEachThroughTwin({lineNumber}, how, change).front();
}

std::vector<bool> Database::editEachThroughTwin(const std::vector<long long>& lineNumbers, const TwinEdit& how,
                                                const std::function<void(Recordset&)>& change) {
    return inWriteTransaction([&] {
        Base& h = live(h_);
        std::vector<bool> edited(lineNumbers.size(), false);
        const QueryInfo* transfer = h.query(how.transferQuery);
        const QueryInfo* back = h.query(how.writeBackQuery);
        // The fast path needs both saved queries to exist and to be action queries. Otherwise the
        // lines go one by one through runQuery, which raises the proper error for a missing or
        // SELECT query.
        const bool together = transfer && !transfer->select && back && !back->select;
        // transferToTwin is handed the text directly and so bypasses execute, where runQuery's
        // statements are checked; hence the check here, once for all lines.
        if (together) detail::checkStatement(h, transfer->text, LikeStyle::Dao);
        // The line edited last, whose row and write-back go with the next line's transfer.
        std::optional<Recordset> pending;
        // Points into the data of the recordset held in pending, so the two are set and cleared
        // together.
        std::optional<Base::TwinWriteBack> before;
        const auto finish = [&](Recordset& twin) {
            // The callback may already have saved the row, in which case only the write-back
            // remains. The save has to come first, or the write-back query would not find the
            // change in the table.
            if (twin.editMode() != Recordset::EditMode::None) twin.update();
            runQuery(how.writeBackQuery);
        };
        for (size_t i = 0; i < lineNumbers.size(); ++i) {
            const long long line = lineNumbers[i];
            std::optional<Recordset> sent;
            if (together)
                sent = h.transferToTwin(*this, line, how.parameterTable, how.parameterField, transfer->text,
                                        how.twinTable, before ? &*before : nullptr);
            // The engine declined the combined step, so the previous line is still unsaved. It
            // must be finished before this line's transfer refills the twin table; the transfer is
            // then tried again on its own.
            if (pending && !sent) finish(*pending);
            pending.reset();
            before.reset();
            if (together && !sent)
                sent = h.transferToTwin(*this, line, how.parameterTable, how.parameterField, transfer->text,
                                        how.twinTable);
            if (!sent) {
                h.writeParameter(line, how.parameterTable, how.parameterField);
                runQuery(how.transferQuery);
                sent = openRecordset(how.twinTable);
            }
            Recordset& twin = *sent;
            // An empty twin, or one holding another line's number, means that this line was not
            // transferred. The change is not called and its flag stays false.
            if (twin.recordCount() == 0) continue;
            twin.moveFirst();
            if (twin.field(how.lineField).tryLong() != std::optional<std::int64_t>(line)) continue;
            twin.edit();
            if (change) change(twin);
            edited[i] = true;
            QStringList columns;
            Params values;
            // Null when the edit cannot be handed over as columns and values; the line is then
            // saved and written back at once, and nothing is left pending.
            RecordsetData* d = together ? twin.edited(columns, values) : nullptr;
            if (!d) {
                finish(twin);
                continue;
            }
            // Checked once the line's change is made, as its save and its write-back are when run one by one.
            detail::checkWrite(h, false, d->baseTable, "Recordset.Update");
            detail::checkStatement(h, back->text, LikeStyle::Dao);
            before = Base::TwinWriteBack{d, d->rowIds[size_t(d->pos)], columns, values, back->text};
            pending = std::move(sent);
        }
        // The last edited line has no following transfer to travel with, so its save and
        // write-back are sent here, or run separately if the engine declines.
        if (pending && !pending->updateThen(back->text)) finish(*pending);
        return edited;
    });
}

long long Database::nextNumber(const QString& table, const QString& field, const QString& jetWhere,
                               const Params& params) {
    // A number found outside a transaction could be taken by someone else before it is used, so
    // the call is refused.
    if (!inTransaction())
        throw DbError(DbError::TransactionMisuse,
                      QStringLiteral("La numérotation de « %1 » doit se faire dans une transaction.").arg(table));
    // Held before the maximum is read; the other way round, two workstations could read the same
    // maximum. clng makes the comparison numeric even when the field holds texts, where "9" would
    // sort after "10".
    live(h_).holdNumbering(table);
    QString jet = QStringLiteral("SELECT max(clng([%1])) FROM [%2]").arg(field, table);
    if (!jetWhere.trimmed().isEmpty()) jet += QStringLiteral(" WHERE ") + jetWhere;
    const Variant v = scalar(jet, params);
    // The maximum is Null when no row matches, and numbering starts at 1; a maximum of 41 gives
    // 42.
    return v.isNull() ? 1 : v.toLong() + 1;
}

// ---------------------------------------------------------------------------------------------
// Statements that change a table, written as Jet DDL

bool Base::runTableChange(const Translation& tr) {
    // Returns true when the statement was a table change and has been carried out, false when it
    // is of another kind and still has to be run by the caller.
    switch (tr.kind) {
        case Translation::Kind::CreateTable: {
            TableDef def;
            def.name = tr.table;
            IndexDef key;
            key.primary = true;
            for (const auto& c : tr.columns) {
                def.fields.push_back(
                    FieldDef(c.name, jetTypeFromName(c.jetType).value_or(JetType::Text), c.width, c.notNull));
                // Columns marked as key are gathered in their order of declaration into one
                // primary index, so a key of several columns works too. With none marked, no index
                // is added.
                if (c.primaryKey) key.fields << c.name;
            }
            if (!key.fields.isEmpty()) def.indexes.push_back(key);
            createTable(def);
            return true;
        }
        case Translation::Kind::AlterAddColumn:
            for (const auto& c : tr.columns)
                addField(tr.table,
                         FieldDef(c.name, jetTypeFromName(c.jetType).value_or(JetType::Text), c.width, c.notNull));
            return true;
        case Translation::Kind::AlterColumn:
            for (const auto& c : tr.columns) {
                const auto type = jetTypeFromName(c.jetType).value_or(JetType::Text);
                if (type == JetType::Memo) continue;
                if (type != JetType::Text)
                    throw DbError(
                        DbError::InvalidOperation,
                        QStringLiteral(
                            "Le type du champ « %1 » ne peut pas être changé ; seule sa taille peut être agrandie.")
                            .arg(c.name));
                // A text column given without a width takes 255, the widest a Jet text field can
                // be.
                widenColumn(tr.table, c.name, c.width > 0 ? c.width : 255);
            }
            return true;
        case Translation::Kind::DropTable: dropTable(tr.table); return true;
        default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Schema lookup for the translator

std::optional<ColumnFacts> Lookup::column(const QString& table, const QString& column) const {
    TableInfo* t = b_->table(table);
    if (!t) return std::nullopt;
    const ColInfo* c = t->col(column);
    if (!c) return std::nullopt;
    ColumnFacts f;
    // The type stays empty when the catalog knows none, and the width is 0 for anything but Text.
    if (c->type) f.jetType = jetTypeName(*c->type);
    f.width = c->type == JetType::Text ? c->width : 0;
    f.integerKey = c->primaryKey;
    f.leadsIndex = c->leadsIndex;
    // Must follow the general assignment above, which it overrides for the numbering column of a
    // table.
    if (!t->view && c->name == t->counter && c->type == JetType::Long) f.jetType = jetTypeName(JetType::Counter);
    return f;
}

std::optional<QStringList> Lookup::columns(const QString& table) const {
    TableInfo* t = b_->table(table);
    // No value means an unknown table, which the translator can tell from a known one by the
    // absence of a list.
    if (!t) return std::nullopt;
    QStringList names;
    for (const ColInfo& c : t->cols) names << c.name;
    return names;
}

bool Lookup::isSavedQuery(const QString& name) const { return b_->query(name) != nullptr; }

QString Lookup::schemaName() const { return b_->schemaName(); }

Target Lookup::target() const { return b_->target(); }

QString Lookup::rowKey(const QString& table) const { return b_->rowKey(table); }

}  // namespace platform::db
