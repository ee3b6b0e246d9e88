#pragma once
// A DAO-like recordset: the rows are read when it is opened; walking, editing and deleting work on
// that copy and write through to the base table by rowid, so that walking and deleting never
// disturb each other. Copies of a Recordset share one cursor (as object references do).
#include "platform/core/Variant.h"
#include "platform/db/Schema.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform::db {

class Database;
struct RecordsetData;

class Recordset {
public:
    enum class EditMode { None, Edit, AddNew };

    Recordset();  // closed
    ~Recordset();
    Recordset(const Recordset&);
    Recordset& operator=(const Recordset&);
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    bool isOpen() const;
    void close();

    // Position. An empty recordset is at BOF and EOF at once. Moving before the first row gives
    // BOF, after the last EOF; moving further raises 3021. Deleted rows are skipped.
    bool bof() const;
    bool eof() const;
    bool hasCurrentRow() const;  // neither BOF nor EOF, and the row not deleted
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    long recordCount() const;  // rows not deleted (all rows are read at open)

    // Fields: by index from 0 or by name, case-blind (3265 for an unknown name). A Null field
    // reads as Null; yes/no as bool, counters and integers as Long, double as Double, currency as
    // Currency, texts and memos as Text, dates as their stored texts "dd/mm/yyyy", "hh:mm:ss" or
    // "dd/mm/yyyy hh:mm:ss". No current row: 3021.
    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const;          // -1 when none
    std::optional<JetType> fieldType(int index) const;  // nullopt for a computed column
    platform::Variant field(int index) const;
    platform::Variant field(const QString& name) const;
    platform::Variant operator[](const QString& name) const { return field(name); }
    platform::Variant operator[](int index) const { return field(index); }

    // Editing. setField needs Edit or AddNew first (3020). The value is converted to the column's
    // type as Jet converts it (a text "12,5" into a number column gives 12.5; what does not convert
    // raises 3421 naming the field); a text longer than its column raises 3163 at update().
    bool isUpdatable() const;   // false for joins, groupings and computed sources (3027 on write)
    QString baseTable() const;  // the one base table, or empty
    EditMode editMode() const;
    void edit();
    void addNew();
    void setField(int index, const platform::Variant& value);
    void setField(const QString& name, const platform::Variant& value);
    // Writes the edit buffer. After Edit the row is written only if it still holds, in every column
    // of the table read, the values it was read with (optimistic locking): a row changed since by
    // another workstation raises 3197, one deleted since 3167, and nothing is written. A field set
    // back to the value it was read with is not written (its stored bytes stay). After AddNew the
    // new row is appended to the recordset and becomes the current row, its counter field holding
    // the new key and its other fields as stored.
    void update();
    void cancelUpdate();
    void deleteRow();         // deletes the current row in the table; the cursor stays on it
                              // (no current row) until the next move
    long long rowId() const;  // the base-table rowid of the current row, 0 when none

    // Bulk reads (the ADO-style selects): the rows from the current one to the last, leaving the
    // recordset at EOF. getRows gives them row by row in the order of the recordset.
    std::vector<std::vector<platform::Variant>> getRows();
    // Columns separated by colSep, each row followed by rowSep, Null as nullText; values as CStr
    // writes them under the French settings.
    QString getString(const QString& colSep = QStringLiteral("\t"), const QString& rowSep = QStringLiteral("\r"),
                      const QString& nullText = QString());

    // Drops the recordset's reference to its database: the rows stay readable, writes raise 3027.
    void detach();

private:
    friend class Database;
    friend struct RecordsetData;
    explicit Recordset(std::shared_ptr<RecordsetData> d);
    // update() after Edit, then the action `jetSql` (a saved query's text), sent together where the engine can;
    // false, having written nothing, where it cannot (the caller then updates and runs it one after the other).
    bool updateThen(const QString& jetSql);
    // After Edit, the row's data with the columns set and their values; nullptr when nothing was set.
    RecordsetData* edited(QStringList& names, std::vector<platform::Variant>& values);
    std::shared_ptr<RecordsetData> d_;
};

}  // namespace platform::db
