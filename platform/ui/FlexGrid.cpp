/*
 * Presents a grid with fixed rows and columns over QTableView. The model stores all cells but
 * shows Qt just those after the fixed part, so a view row is the grid's row minus the fixed count;
 * fixed cells come out as header data and the corner. The grid itself keeps the current cell and
 * the selection's opposite corner: syncView() pushes them to the view, fromView() reads back what
 * the user did, and syncing_ stops the two from answering each other. Turning redraw off holds
 * back the model's change signals until one final reset.
 */
#include "platform/ui/FlexGrid.h"

#include "platform/core/Variant.h"
#include "platform/ui/Geometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace platform::ui {

// ---------------------------------------------------------------- model

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {
    // Starts with two rows. Each row vector has exactly cols_ cells and colAlign_ one entry per
    // column; cells are reached by plain indexing, so whatever changes cols_ must keep these
    // lengths equal.
    cells_.assign(2, std::vector<Cell>(std::size_t(cols_)));
    colAlign_.assign(std::size_t(cols_), flexAlignGeneral);
}

// n counts the fixed rows and can't go below them. Qt is told in view numbers: going from 2 rows
// to 5 with 1 fixed gives oldView 1 and newView 4, so view rows 1 to 3 are announced, before the
// cells change.
void FlexGridModel::setRows(int n) {
    n = qMax(n, fixedRows_);
    const int old = rows();
    if (n == old) return;
    const int oldView = qMax(0, old - fixedRows_), newView = qMax(0, n - fixedRows_);
    if (n > old) {
        if (redraw_ && newView > oldView) beginInsertRows({}, oldView, newView - 1);
        cells_.resize(std::size_t(n), std::vector<Cell>(std::size_t(cols_)));
        if (redraw_ && newView > oldView) endInsertRows();
    } else {
        if (redraw_ && newView < oldView) beginRemoveRows({}, newView, oldView - 1);
        cells_.resize(std::size_t(n));
        if (redraw_ && newView < oldView) endRemoveRows();
    }
}

// As setRows(), but each row is resized on its own. New columns get flexAlignGeneral; the cells
// cut off by a smaller count are lost.
void FlexGridModel::setCols(int n) {
    n = qMax(n, fixedCols_);
    if (n == cols_) return;
    const int oldView = qMax(0, cols_ - fixedCols_), newView = qMax(0, n - fixedCols_);
    const bool grow = n > cols_;
    if (redraw_ && grow && newView > oldView) beginInsertColumns({}, oldView, newView - 1);
    if (redraw_ && !grow && newView < oldView) beginRemoveColumns({}, newView, oldView - 1);
    for (auto& row : cells_) row.resize(std::size_t(n));
    colAlign_.resize(std::size_t(n), flexAlignGeneral);
    cols_ = n;
    if (redraw_ && grow && newView > oldView) endInsertColumns();
    if (redraw_ && !grow && newView < oldView) endRemoveColumns();
}

// Moving the border shifts the view's row numbers and the header texts together, so the model is
// reset. With n at rows(), the view has no rows left.
void FlexGridModel::setFixedRows(int n) {
    n = qBound(0, n, rows());
    if (n == fixedRows_) return;
    if (redraw_) beginResetModel();
    fixedRows_ = n;
    if (redraw_) endResetModel();
}

void FlexGridModel::setFixedCols(int n) {
    n = qBound(0, n, cols_);
    if (n == fixedCols_) return;
    if (redraw_) beginResetModel();
    fixedCols_ = n;
    if (redraw_) endResetModel();
}

// Takes grid numbers and picks the signal by region. The fixed rows are tested first, so a corner
// cell goes out as a horizontal header change with a negative section: cell (0, 0) with 1 fixed
// column gives -1. The corner is repainted on any headerDataChanged, whatever its section.
void FlexGridModel::cellChanged(int r, int c) {
    if (!redraw_) return;
    if (r < fixedRows_)
        emit headerDataChanged(Qt::Horizontal, c - fixedCols_, c - fixedCols_);
    else if (c < fixedCols_)
        emit headerDataChanged(Qt::Vertical, r - fixedRows_, r - fixedRows_);
    else {
        const QModelIndex i = index(r - fixedRows_, c - fixedCols_);
        emit dataChanged(i, i);
    }
}

// Cells outside the grid are ignored, and an unchanged text stops here without a repaint. The look
// setters that follow make no such comparison.
void FlexGridModel::setText(int r, int c, QString t) {
    if (!valid(r, c) || cells_[std::size_t(r)][std::size_t(c)].text == t) return;
    cells_[std::size_t(r)][std::size_t(c)].text = std::move(t);
    cellChanged(r, c);
}
void FlexGridModel::setBack(int r, int c, ColorNumber n) {
    if (!valid(r, c)) return;
    cells_[std::size_t(r)][std::size_t(c)].back = n;
    cellChanged(r, c);
}
void FlexGridModel::setFore(int r, int c, ColorNumber n) {
    if (!valid(r, c)) return;
    cells_[std::size_t(r)][std::size_t(c)].fore = n;
    cellChanged(r, c);
}
void FlexGridModel::setAlign(int r, int c, int a) {
    if (!valid(r, c)) return;
    cells_[std::size_t(r)][std::size_t(c)].align = a;
    cellChanged(r, c);
}
void FlexGridModel::setBold(int r, int c, bool b) {
    if (!valid(r, c)) return;
    cells_[std::size_t(r)][std::size_t(c)].bold = b;
    cellChanged(r, c);
}
void FlexGridModel::setPicture(int r, int c, const QImage& picture) {
    if (!valid(r, c)) return;
    cells_[std::size_t(r)][std::size_t(c)].picture = picture;
    cellChanged(r, c);
}
void FlexGridModel::setColAlignment(int c, int a) {
    if (c < 0 || c >= cols_) return;
    colAlign_[std::size_t(c)] = a;
    if (redraw_ && rows() > fixedRows_ && c >= fixedCols_)
        emit dataChanged(index(0, c - fixedCols_), index(rows() - fixedRows_ - 1, c - fixedCols_));
}

// Inserts one row of tab-separated texts. The position counts the fixed rows, and a negative or
// too large one appends. Texts beyond the last column are dropped, so three texts in 2 columns
// keep the first two; missing ones stay empty.
void FlexGridModel::addItem(const QString& tabbed, int at) {
    if (at < 0 || at > rows()) at = rows();
    std::vector<Cell> row(static_cast<std::size_t>(cols_));
    const QStringList parts = tabbed.split(QLatin1Char('\t'));
    for (int c = 0; c < cols_ && c < parts.size(); ++c) row[std::size_t(c)].text = parts[c];
    // A row put among the fixed ones pushes the last fixed row into the view and changes the
    // headers, which a plain row insertion can't express; hence the reset.
    const bool inView = at >= fixedRows_;
    if (redraw_) {
        if (inView)
            beginInsertRows({}, at - fixedRows_, at - fixedRows_);
        else
            beginResetModel();
    }
    cells_.insert(cells_.begin() + at, std::move(row));
    if (redraw_) {
        if (inView)
            endInsertRows();
        else
            endResetModel();
    }
}

bool FlexGridModel::removeItem(int at) {
    // Fixed rows can't be removed, nor the last row after them: with 2 rows, 1 of them fixed, 2 -
    // 1 <= 1 and the call fails.
    if (at < fixedRows_ || at >= rows() || rows() - 1 <= fixedRows_) return false;
    if (redraw_) beginRemoveRows({}, at - fixedRows_, at - fixedRows_);
    cells_.erase(cells_.begin() + at);
    if (redraw_) endRemoveRows();
    return true;
}

// Blanks the text and look of all cells, the fixed ones too, but keeps the row and column counts
// and the column alignments.
void FlexGridModel::clear() {
    for (auto& row : cells_)
        for (auto& c : row) c = Cell();
    if (!redraw_) return;
    if (rows() > fixedRows_ && cols_ > fixedCols_)
        emit dataChanged(index(0, 0), index(rows() - fixedRows_ - 1, cols_ - fixedCols_ - 1));
    if (cols_ > fixedCols_) emit headerDataChanged(Qt::Horizontal, 0, cols_ - fixedCols_ - 1);
    if (rows() > fixedRows_) emit headerDataChanged(Qt::Vertical, 0, rows() - fixedRows_ - 1);
}

// Sorts the rows after the fixed ones on the columns between the two bounds, the leftmost deciding
// first. The grid's current cell keeps its row number and doesn't follow the row it was on.
void FlexGridModel::sortRows(int from, int to, int how) {
    if (how == flexSortNone || rows() - fixedRows_ < 2) return;
    from = qBound(0, from, cols_ - 1);
    to = qBound(from, to, cols_ - 1);
    const bool descending = how == flexSortGenericDescending || how == flexSortNumericDescending ||
                            how == flexSortStringNoCaseDescending || how == flexSortStringDescending;
    auto compare = [&](const QString& a, const QString& b) -> int {
        const auto na = platform::parseNumber(a), nb = platform::parseNumber(b);
        const bool numeric = how == flexSortNumericAscending || how == flexSortNumericDescending;
        const bool generic = how == flexSortGenericAscending || how == flexSortGenericDescending;
        // In a generic sort two numbers compare as numbers, so "9" comes before "10"; if either
        // text is no number, both compare as text without regard to case. A numeric sort takes a
        // text that is no number as 0.
        if (numeric || (generic && na && nb)) {
            const double x = na.value_or(0), y = nb.value_or(0);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const bool caseSensitive = how == flexSortStringAscending || how == flexSortStringDescending;
        return a.compare(b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    };
    if (redraw_) beginResetModel();
    std::stable_sort(cells_.begin() + fixedRows_, cells_.end(),
                     [&](const std::vector<Cell>& x, const std::vector<Cell>& y) {
                         for (int c = from; c <= to; ++c) {
                             const int k = compare(x[std::size_t(c)].text, y[std::size_t(c)].text);
                             // Descending reverses the test rather than the sorted result, so with
                             // the stable sort rows that tie on all the columns keep their order
                             // in both directions.
                             if (k) return descending ? k > 0 : k < 0;
                         }
                         return false;
                     });
    if (redraw_) endResetModel();
}

// Off opens a model reset that stays open, and the other methods then change cells without
// signals. On closes it, and the view reads everything afresh once. redraw_ turns true before
// endResetModel(), because modelReset leads to syncView(), which does nothing while redraw is off.
void FlexGridModel::setRedraw(bool on) {
    if (on == redraw_) return;
    if (!on) {
        beginResetModel();
        redraw_ = false;
    } else {
        redraw_ = true;
        endResetModel();
    }
}

int FlexGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : qMax(0, rows() - fixedRows_);
}
int FlexGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : qMax(0, cols_ - fixedCols_);
}

namespace {
// Splits an alignment number of 0 to 8: a / 3 gives left, centre or right, a % 3 top, middle or
// bottom. For 7 that is 2 and 1, so right and middle. Callers filter out other numbers first.
Qt::Alignment qtAlignment(int a) {
    const Qt::Alignment h = a / 3 == 0 ? Qt::AlignLeft : a / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    const Qt::Alignment v = a % 3 == 0 ? Qt::AlignTop : a % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    return h | v;
}
// Colours and alignment of a fixed cell, as its header draws it (a null value: the header's own).
QVariant fixedCellLook(const FlexGridModel& m, int r, int c, int role) {
    if (!m.valid(r, c)) return {};
    const FlexGridModel::Cell& cl = m.cell(r, c);
    switch (role) {
        case Qt::TextAlignmentRole: {
            // Aligned by its own setting or its column's; else as the header aligns.
            const int a = cl.align >= 0 ? cl.align : m.colAlignment(c);
            if (a < 0 || a > 8) return {};
            return QVariant::fromValue(qtAlignment(a));
        }
        // -1 marks a cell without a colour of its own; other negative numbers are converted as
        // colours.
        case Qt::BackgroundRole: return cl.back != -1 ? QVariant(toQColor(cl.back)) : QVariant();
        case Qt::ForegroundRole: return cl.fore != -1 ? QVariant(toQColor(cl.fore)) : QVariant();
        default: return {};
    }
}
}  // namespace

// The cell's own alignment wins, then its column's. If that gives flexAlignGeneral or a number
// outside 0 to 8, the text decides: a number goes right, other text left, both centred vertically.
QVariant FlexGridModel::alignmentOf(int r, int c) const {
    const Cell& cl = cell(r, c);
    int a = cl.align >= 0 ? cl.align : colAlign_[std::size_t(c)];
    if (a == flexAlignGeneral || a < 0 || a > 8)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (platform::parseNumber(cl.text) ? Qt::AlignRight : Qt::AlignLeft));
    return QVariant::fromValue(qtAlignment(a));
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
    // From view numbers to grid numbers: with 1 fixed row, view row 0 is grid row 1.
    const int r = index.row() + fixedRows_, c = index.column() + fixedCols_;
    if (!index.isValid() || !valid(r, c)) return {};
    const Cell& cl = cell(r, c);
    switch (role) {
        case Qt::DisplayRole: return cl.text;
        case Qt::TextAlignmentRole: return alignmentOf(r, c);
        case Qt::BackgroundRole: return cl.back >= 0 || cl.back < -1 ? QVariant(toQColor(cl.back)) : QVariant();
        case Qt::ForegroundRole: return cl.fore >= 0 || cl.fore < -1 ? QVariant(toQColor(cl.fore)) : QVariant();
        case Qt::DecorationRole: return cl.picture.isNull() ? QVariant() : QVariant(cl.picture.image());
        case Qt::FontRole:
            if (cl.bold) {
                QFont f = font_;
                f.setBold(true);
                return f;
            }
            return {};
        default: return {};
    }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal) {
        const int c = section + fixedCols_;
        if (c < 0 || c >= cols_ || fixedRows_ == 0) return {};
        if (role == Qt::DisplayRole) {
            QStringList lines;
            // The fixed rows share one header section, so their texts are stacked as its lines,
            // row 0 on top.
            for (int r = 0; r < fixedRows_ && r < rows(); ++r) lines << cell(r, c).text;
            return lines.join(QLatin1Char('\n'));
        }
        if (role == Qt::TextAlignmentRole) {
            // Alignment and colours come from row 0 alone. Just the horizontal part of the
            // alignment is used; 0 to 2 and numbers out of range mean left.
            const int a = cell(0, c).align >= 0 ? cell(0, c).align : colAlign_[std::size_t(c)];
            const Qt::Alignment h = (a >= 0 && a <= 8) ? (a / 3 == 0   ? Qt::AlignLeft
                                                          : a / 3 == 1 ? Qt::AlignHCenter
                                                                       : Qt::AlignRight)
                                                       : Qt::AlignLeft;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        return fixedCellLook(*this, 0, c, role);
    }
    // The fixed columns are the row headers: their texts side by side, drawn in the first one's
    // colours, alignment and font.
    const int r = section + fixedRows_;
    if (r < 0 || r >= rows() || fixedCols_ == 0) return {};
    if (role == Qt::DisplayRole) {
        QStringList parts;
        for (int c = 0; c < fixedCols_; ++c) parts << cell(r, c).text;
        return parts.join(QLatin1Char(' '));
    }
    return fixedCellLook(*this, r, 0, role);
}

// ---------------------------------------------------------------- control

namespace {

// Draws the view's corner as a header section showing the grid's cell (0, 0).
class CornerPainter : public QObject {
public:
    CornerPainter(FlexGrid* grid, QWidget* corner) : QObject(corner), grid_(grid), corner_(corner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Paint is the one event taken over; returning true after drawing keeps the button from
        // painting its own face over this one.
        if (watched != corner_ || event->type() != QEvent::Paint) return false;
        QPainter p(corner_);
        QStyleOptionHeader opt;
        // initFrom() fills the option from the widget, so it must come before the values set by
        // hand, which would otherwise be lost.
        opt.initFrom(corner_);
        opt.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
        opt.rect = corner_->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.palette = grid_->view()->horizontalHeader()->palette();
        opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        const FlexGridModel& m = *grid_->model();
        if (m.fixedRows() > 0 && m.fixedCols() > 0) {
            opt.text = m.text(0, 0);
            if (const QVariant a = fixedCellLook(m, 0, 0, Qt::TextAlignmentRole); a.isValid())
                opt.textAlignment = a.value<Qt::Alignment>();
            if (const QVariant back = fixedCellLook(m, 0, 0, Qt::BackgroundRole); back.isValid()) {
                opt.palette.setBrush(QPalette::Button, back.value<QColor>());
                opt.palette.setBrush(QPalette::Window, back.value<QColor>());
            }
            if (const QVariant fore = fixedCellLook(m, 0, 0, Qt::ForegroundRole); fore.isValid())
                opt.palette.setBrush(QPalette::ButtonText, fore.value<QColor>());
        }
        corner_->style()->drawControl(QStyle::CE_Header, &opt, &p, corner_);
        return true;
    }

private:
    FlexGrid* grid_;
    QWidget* corner_;
};

}  // namespace

FlexGrid::FlexGrid(Form* form, QWidget* parent, const QString& name, int index)
    : Control(form, new QTableView(parent), name, index), model_(new FlexGridModel(this)) {
    QTableView* v = view();
    v->setModel(model_);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setWordWrap(false);
    v->setCornerButtonEnabled(false);
    v->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The scroll bar counts rows and not pixels in this mode, which setTopRow() relies on when it
    // writes a row number to it.
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(QFontMetrics(v->font()).height() + 4);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    v->horizontalHeader()->setHighlightSections(false);
    v->verticalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setSectionsClickable(true);
    watch(v->horizontalHeader());
    watch(v->verticalHeader());
    model_->setBaseFont(v->font());
    // One user action can send both signals; moveTo() ignores the second call when nothing
    // differs. The selection model exists only once setModel() has run, so these connections come
    // after it.
    connect(v->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { fromView(); });
    connect(v->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { fromView(); });
    // Runs after the view's own reset, connected earlier by setModel(), which drops the selection;
    // syncView() puts it back.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { syncView(); });
    // The view's corner shows cell (0, 0) as the headers show the other fixed cells.
    if (auto* corner = v->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        corner->installEventFilter(new CornerPainter(this, corner));
        connect(model_, &QAbstractItemModel::headerDataChanged, corner, [corner] { corner->update(); });
        connect(model_, &QAbstractItemModel::modelReset, corner, [corner] { corner->update(); });
    }
    // One width in twips per column, fixed ones included; a negative one means the default width
    // and 0 a hidden column.
    colWidth_.assign(std::size_t(model_->cols()), -1);
    syncView();
}

QTableView* FlexGrid::view() const { return static_cast<QTableView*>(widget()); }

void FlexGrid::setScrollBars(int s) {
    // The value 1 allows the horizontal bar and 2 the vertical one, so 3 allows both and 0
    // neither.
    scrollBars_ = s;
    view()->setHorizontalScrollBarPolicy((s & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view()->setVerticalScrollBarPolicy((s & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void FlexGrid::setHighLight(int h) {
    if (h == highLight_) return;
    highLight_ = h;
    QPalette pal = view()->palette();
    if (h == flexHighlightNever) {
        // A selected cell painted with a transparent highlight shows its own back and fore colours.
        pal.setBrush(QPalette::Highlight, Qt::transparent);
        pal.setBrush(QPalette::HighlightedText, pal.brush(QPalette::Text));
    } else {
        // The view's own palette may hold the transparent brush by now, so the highlight is taken
        // again from the application's palette.
        const QPalette standard = QApplication::palette(view());
        pal.setBrush(QPalette::Highlight, standard.brush(QPalette::Highlight));
        pal.setBrush(QPalette::HighlightedText, standard.brush(QPalette::HighlightedText));
    }
    view()->setPalette(pal);
    view()->viewport()->update();
}

// Brings the current cell and the opposite corner back inside the grid and out of the fixed part.
// With 5 rows, 1 fixed, row 9 becomes 4 and row 0 becomes 1; if all rows are fixed, the last one
// is taken. It goes through moveTo(), so a change raises the events.
void FlexGrid::clampCurrent() {
    const int lastRow = rows() - 1, lastCol = cols() - 1;
    const int minRow = qMin(fixedRows(), lastRow), minCol = qMin(fixedCols(), lastCol);
    auto clamp = [](int v, int lo, int hi) { return hi < lo ? lo : qBound(lo, v, hi); };
    moveTo(clamp(row_, minRow, lastRow), clamp(col_, minCol, lastCol), clamp(rowSel_, minRow, lastRow),
           clamp(colSel_, minCol, lastCol));
}

void FlexGrid::setRows(int n) {
    model_->setRows(n);
    // Clamped before the sync: with the current cell still beyond the last row, syncView() would
    // merely clear the selection.
    clampCurrent();
    syncView();
}
void FlexGrid::setCols(int n) {
    model_->setCols(n);
    colWidth_.resize(std::size_t(model_->cols()), -1);
    for (int c = 0; c < cols(); ++c) setColWidth(c, colWidth_[std::size_t(c)]);
    clampCurrent();
    syncView();
}
void FlexGrid::setFixedRows(int n) {
    model_->setFixedRows(n);
    view()->horizontalHeader()->setVisible(model_->fixedRows() > 0);
    clampCurrent();
    syncView();
}
void FlexGrid::setFixedCols(int n) {
    model_->setFixedCols(n);
    // Each column's view number shifts with the fixed count, so all widths and hidden states are
    // applied again from colWidth_.
    for (int c = 0; c < cols(); ++c) setColWidth(c, colWidth_[std::size_t(c)]);
    // Set after the loop, because setColWidth() touches the row header just for a fixed column 0
    // and so can't hide it when no column is fixed.
    view()->verticalHeader()->setVisible(model_->fixedCols() > 0 && (colWidth_.empty() || colWidth_[0] != 0));
    clampCurrent();
    syncView();
}

// Moves the cell and the opposite corner, raising events in a fixed order: handlers of leaveCell
// still see the old cell, those of rowColChange and enterCell the new one. When just the opposite
// corner moves, selChange comes alone; when nothing differs, no event does.
void FlexGrid::moveTo(int r, int c, int rs, int cs) {
    if (r == row_ && c == col_ && rs == rowSel_ && cs == colSel_) return;
    const bool cellMoved = r != row_ || c != col_;
    // A handler may delete the grid, so the pointer is tested after each event that is followed by
    // more work.
    QPointer<FlexGrid> self(this);
    if (cellMoved) emit leaveCell();
    if (!self) return;
    row_ = r;
    col_ = c;
    rowSel_ = rs;
    colSel_ = cs;
    if (cellMoved) {
        emit rowColChange();
        if (!self) return;
        emit enterCell();
        if (!self) return;
    }
    emit selChange();
}

// Setting the row shrinks the selection to one cell, since the opposite corner goes along. Fixed
// rows are accepted, but the view then shows no selection.
void FlexGrid::setRow(int r) {
    if (r < 0 || r >= rows()) return;
    syncing_ = true;  // the view follows below
    moveTo(r, col_, r, col_);
    syncing_ = false;
    syncView();
}
void FlexGrid::setCol(int c) {
    if (c < 0 || c >= cols()) return;
    syncing_ = true;
    moveTo(row_, c, row_, c);
    syncing_ = false;
    syncView();
}
// Moves just the opposite corner: the current cell stays, so selChange is the sole event.
void FlexGrid::setRowSel(int r) {
    if (r < 0 || r >= rows()) return;
    syncing_ = true;
    moveTo(row_, col_, r, colSel_);
    syncing_ = false;
    syncView();
}
void FlexGrid::setColSel(int c) {
    if (c < 0 || c >= cols()) return;
    syncing_ = true;
    moveTo(row_, col_, rowSel_, c);
    syncing_ = false;
    syncView();
}

// Pushes the grid's cell and selection to the view; syncing_ keeps the signals this causes from
// coming back through fromView().
void FlexGrid::syncView() {
    if (syncing_ || !model_->redraw()) return;
    syncing_ = true;
    const int fr = fixedRows(), fc = fixedCols();
    auto* sel = view()->selectionModel();
    if (row_ >= fr && col_ >= fc && row_ < rows() && col_ < cols()) {
        sel->setCurrentIndex(model_->index(row_ - fr, col_ - fc), QItemSelectionModel::NoUpdate);
        // The two corners may come in either order and may touch the fixed part, so they are
        // sorted and cut to the view. With 1 fixed row, row_ 4 and rowSel_ 0 give top 1 and bottom
        // 4, view rows 0 to 3.
        const int top = qMax(fr, qMin(row_, rowSel_)), bottom = qMin(rows() - 1, qMax(row_, rowSel_));
        const int left = qMax(fc, qMin(col_, colSel_)), right = qMin(cols() - 1, qMax(col_, colSel_));
        QItemSelection s(model_->index(top - fr, left - fc), model_->index(bottom - fr, right - fc));
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (selectionMode_ == flexSelectionByRow) flags |= QItemSelectionModel::Rows;
        if (selectionMode_ == flexSelectionByColumn) flags |= QItemSelectionModel::Columns;
        sel->select(s, flags);
    } else {
        sel->clearSelection();
    }
    syncing_ = false;
}

void FlexGrid::fromView() {
    if (syncing_ || !model_->redraw()) return;
    const QModelIndex cur = view()->selectionModel()->currentIndex();
    if (!cur.isValid()) return;
    const int fr = fixedRows(), fc = fixedCols();
    const int r = cur.row() + fr, c = cur.column() + fc;
    int rs = r, cs = c;
    bool contient = false;
    for (const QItemSelectionRange& range : view()->selectionModel()->selection()) {
        if (!range.contains(cur)) continue;
        contient = true;
        const int top = range.top() + fr, bottom = range.bottom() + fr;
        const int left = range.left() + fc, right = range.right() + fc;
        // The opposite corner is the end of the range that the current cell isn't on: with rows 3
        // to 6 selected, current row 3 gives 6 and current row 6 gives 3.
        rs = r == top ? bottom : top;
        cs = c == left ? right : left;
        break;
    }
    // Whole rows are selected in this mode, so the selection reaches the last column whatever the
    // range says.
    if (selectionMode_ == flexSelectionByRow) cs = cols() - 1;
    moveTo(r, c, rs, cs);
    // A selection that leaves out the current cell (the view selecting what the mouse pressed after a
    // handler moved the selection elsewhere) is drawn again as the grid holds it.
    if (!contient) syncView();
}

template <class Fn>
void FlexGrid::forTarget(Fn fn) {
    // With flexFillRepeat a setting goes to the whole selected block, whichever corner comes
    // first; otherwise to the current cell alone. setText() and the setCell methods come through
    // here.
    if (fillStyle_ == flexFillRepeat) {
        for (int r = qMin(row_, rowSel_); r <= qMax(row_, rowSel_); ++r)
            for (int c = qMin(col_, colSel_); c <= qMax(col_, colSel_); ++c) fn(r, c);
    } else {
        fn(row_, col_);
    }
}

void FlexGrid::setText(const QString& t) {
    forTarget([&](int r, int c) { model_->setText(r, c, t); });
}
// One index runs over the cells row by row, fixed ones included: with 4 columns, 6 is row 1,
// column 2. Testing cols() first avoids a division by zero.
QString FlexGrid::textArray(int i) const { return cols() ? model_->text(i / cols(), i % cols()) : QString(); }
void FlexGrid::setTextArray(int i, const QString& t) {
    if (cols()) model_->setText(i / cols(), i % cols(), t);
}
ColorNumber FlexGrid::cellBackColor() const {
    const ColorNumber n = model_->valid(row_, col_) ? model_->cell(row_, col_).back : -1;
    return n == -1 ? backColor() : n;
}
void FlexGrid::setCellBackColor(ColorNumber n) {
    forTarget([&](int r, int c) { model_->setBack(r, c, n); });
}
ColorNumber FlexGrid::cellForeColor() const {
    const ColorNumber n = model_->valid(row_, col_) ? model_->cell(row_, col_).fore : -1;
    return n == -1 ? foreColor() : n;
}
void FlexGrid::setCellForeColor(ColorNumber n) {
    forTarget([&](int r, int c) { model_->setFore(r, c, n); });
}
int FlexGrid::cellAlignment() const {
    const int a = model_->valid(row_, col_) ? model_->cell(row_, col_).align : -1;
    return a < 0 ? model_->colAlignment(col_) : a;
}
void FlexGrid::setCellAlignment(int a) {
    forTarget([&](int r, int c) { model_->setAlign(r, c, a); });
}
bool FlexGrid::cellFontBold() const { return model_->valid(row_, col_) && model_->cell(row_, col_).bold; }
void FlexGrid::setCellFontBold(bool b) {
    forTarget([&](int r, int c) { model_->setBold(r, c, b); });
}

QImage FlexGrid::cellPicture() const {
    return model_->valid(row_, col_) ? model_->cell(row_, col_).picture.image() : QImage();
}
void FlexGrid::setCellPicture(const QImage& picture) {
    forTarget([&](int r, int c) { model_->setPicture(r, c, picture); });
}
int FlexGrid::cellPictureAlignment() const {
    return model_->valid(row_, col_) ? model_->cell(row_, col_).pictureAlign : 1;
}
void FlexGrid::setCellPictureAlignment(int a) {
    forTarget([&](int r, int c) {
        if (model_->valid(r, c)) model_->cellRef(r, c).pictureAlign = a;
    });
}

// A stored width is rounded to whole pixels, as the view shows it. Without one, a fixed column
// answers with the row header's width and the others with the default section size.
int FlexGrid::colWidth(int c) const {
    if (c < 0 || c >= cols()) return 0;
    const int w = colWidth_[std::size_t(c)];
    if (w >= 0) return pixelsToTwips(twipsToPixels(w));
    if (c < fixedCols()) return pixelsToTwips(view()->verticalHeader()->width());
    return pixelsToTwips(view()->horizontalHeader()->defaultSectionSize());
}

void FlexGrid::setColWidth(int c, int twips) {
    if (c < 0 || c >= cols()) return;
    colWidth_[std::size_t(c)] = twips;
    const int fc = fixedCols();
    if (c < fc) {
        // The fixed columns share one row header, so column 0 alone sets its width; the widths of
        // the others are just remembered.
        if (c == 0) {
            view()->verticalHeader()->setVisible(twips != 0);
            if (twips > 0) view()->verticalHeader()->setFixedWidth(twipsToPixels(twips));
        }
        return;
    }
    const int vc = c - fc;
    view()->setColumnHidden(vc, twips == 0);
    if (twips > 0)
        view()->setColumnWidth(vc, twipsToPixels(twips));
    else if (twips < 0)
        view()->setColumnWidth(vc, view()->horizontalHeader()->defaultSectionSize());
}

int FlexGrid::textWidth(const QString& text) const {
    // A cell draws its text, to the fraction of a pixel, inside a margin on each side; the grid line
    // takes one more pixel.
    const int margin = view()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view()) + 1;
    // Rounded up so that the fraction of a pixel has room. With a margin of 3 and a text of 40.2
    // pixels, 41 + 6 and 1 for the grid line make 48 pixels.
    const int width = int(std::ceil(QFontMetricsF(view()->font()).horizontalAdvance(text)));
    return pixelsToTwips(width + 2 * margin + (view()->showGrid() ? 1 : 0));
}

int FlexGrid::textRoom(int r, int c) const {
    if (r < fixedRows() || c < fixedCols() || r >= rows() || c >= cols()) return 0;
    QTableView* v = view();
    const int vc = c - fixedCols();
    if (v->isColumnHidden(vc)) return 0;
    // As the view lays a cell out: the grid line, then the picture with a margin on each side, then the
    // text's place with a margin on each side, inside which the text is drawn with a margin again.
    const int margin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    const CellPicture& picture = model_->cell(r, c).picture;
    // For a column of 100 pixels with grid lines and a margin of 3, a picture 16 wide takes 22 and
    // leaves 100 - 1 - 22 - 12 = 65; without a picture, 87.
    const int pictureRoom = picture.isNull() ? 0 : picture.image().width() + 2 * margin;
    return std::max(0, v->columnWidth(vc) - (v->showGrid() ? 1 : 0) - pictureRoom - 4 * margin);
}

int FlexGrid::rowHeight(int r) const {
    if (r < 0 || r >= rows()) return 0;
    if (r < fixedRows()) return pixelsToTwips(view()->horizontalHeader()->height());
    return pixelsToTwips(view()->verticalHeader()->sectionSize(r - fixedRows()));
}
// The fixed rows share one column header, so the height set for one of them is the whole header's,
// and 0 hides it. For other rows 0 hides the row, and a negative height shows it again at the size
// it had.
void FlexGrid::setRowHeight(int r, int twips) {
    if (r < 0 || r >= rows()) return;
    if (r < fixedRows()) {
        view()->horizontalHeader()->setVisible(twips != 0);
        if (twips > 0) view()->horizontalHeader()->setFixedHeight(twipsToPixels(twips));
        return;
    }
    view()->setRowHidden(r - fixedRows(), twips == 0);
    if (twips > 0) view()->verticalHeader()->resizeSection(r - fixedRows(), twipsToPixels(twips));
}

// Column heads stand before the semicolon, row heads after it. With one fixed row and column,
// "<Nom|>Total;|A|B" sets 2 columns, the first left and the second right, writes Nom and Total in
// row 0, makes sure of 3 rows and writes A and B in column 0 of rows 1 and 2.
void FlexGrid::setFormatString(const QString& f) {
    formatString_ = f;
    const int semi = f.indexOf(QLatin1Char(';'));
    const QString colPart = semi >= 0 ? f.left(semi) : f;
    const QString rowPart = semi >= 0 ? f.mid(semi + 1) : QString();
    const QFontMetrics fm(view()->font());
    if (!colPart.isEmpty()) {
        const QStringList heads = colPart.split(QLatin1Char('|'));
        setCols(int(heads.size()));
        for (int c = 0; c < heads.size(); ++c) {
            QString h = heads[c];
            int align = -1;
            if (h.startsWith(QLatin1Char('^')))
                align = flexAlignCenterCenter;
            else if (h.startsWith(QLatin1Char('<')))
                align = flexAlignLeftCenter;
            else if (h.startsWith(QLatin1Char('>')))
                align = flexAlignRightCenter;
            if (align >= 0) {
                h = h.mid(1);
                model_->setColAlignment(c, align);
            }
            if (fixedRows() > 0) model_->setText(0, c, h);
            // Measured after the alignment mark is cut off, with 10 pixels to spare; an earlier
            // width of the column is overwritten.
            setColWidth(c, pixelsToTwips(fm.horizontalAdvance(h) + 10));
        }
    }
    if (!rowPart.isEmpty()) {
        const QStringList heads = rowPart.split(QLatin1Char('|'));
        // Rows are added but not taken away, and an empty head leaves the text already there.
        if (rows() < heads.size()) setRows(int(heads.size()));
        for (int r = 0; r < heads.size(); ++r)
            if (fixedCols() > 0 && !heads[r].isEmpty()) model_->setText(r, 0, heads[r]);
    }
}

void FlexGrid::addItem(const QString& tabbed, int index) { model_->addItem(tabbed, index); }
bool FlexGrid::removeItem(int index) {
    if (!model_->removeItem(index)) return false;
    clampCurrent();
    syncView();
    return true;
}

int FlexGrid::topRow() const {
    // rowAt() gives -1 when no row lies at the top, as in an empty view; the first row after the
    // fixed ones is then returned.
    const int r = view()->rowAt(0);
    return (r < 0 ? 0 : r) + fixedRows();
}
void FlexGrid::setTopRow(int r) {
    if (r < fixedRows() || r >= rows()) return;
    QTableView* v = view();
    // scrollTo() does nothing for a hidden column, so the first shown one is looked for.
    int firstCol = 0;
    while (firstCol < model_->columnCount() && v->isColumnHidden(firstCol)) ++firstCol;
    if (firstCol >= model_->columnCount()) return;
    v->scrollTo(model_->index(r - fixedRows(), firstCol), QAbstractItemView::PositionAtTop);
    v->verticalScrollBar()->setValue(r - fixedRows());
}

void FlexGrid::setRedraw(bool on) {
    model_->setRedraw(on);
    // syncView() did nothing while redraw was off, so moves made meanwhile reach the view now.
    if (on) syncView();
}

void FlexGrid::setSelectionMode(int m) {
    selectionMode_ = m;
    // The behaviour governs what the mouse selects; selections made by code get the same shape
    // from the flags in syncView().
    view()->setSelectionBehavior(m == flexSelectionByRow      ? QAbstractItemView::SelectRows
                                 : m == flexSelectionByColumn ? QAbstractItemView::SelectColumns
                                                              : QAbstractItemView::SelectItems);
    syncView();
}

bool FlexGrid::rowIsVisible(int r) const {
    if (r < fixedRows()) return true;
    // A row shown in part counts as visible. A row beyond the last gives an invalid index and an
    // empty rectangle, hence false.
    const QRect rect = view()->visualRect(model_->index(r - fixedRows(), 0));
    return rect.isValid() && view()->viewport()->rect().intersects(rect);
}

QRect FlexGrid::currentCellRect() const {
    if (row_ < fixedRows() || col_ < fixedCols()) return {};
    const QRect rect = view()->visualRect(model_->index(row_ - fixedRows(), col_ - fixedCols()));
    // visualRect() counts from the viewport, which lies beside the headers; the shift makes the
    // position relative to the whole table widget.
    return rect.translated(view()->viewport()->pos());
}
int FlexGrid::cellLeft() const { return pixelsToTwips(currentCellRect().x()); }
int FlexGrid::cellTop() const { return pixelsToTwips(currentCellRect().y()); }
int FlexGrid::cellWidth() const { return pixelsToTwips(currentCellRect().width()); }
int FlexGrid::cellHeight() const { return pixelsToTwips(currentCellRect().height()); }


// Notes the grid cell under the mouse, then passes the event on in all cases, so the base filter
// runs with mouseRow_ and mouseCol_ already set.
bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
    const auto t = event->type();

    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick ||
        t == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        QTableView* v = view();
        if (watched == v->viewport()) {
            const QModelIndex i = v->indexAt(pos);
            // Empty space past the cells counts as the last row and the last column at once, even
            // below an existing column.
            mouseRow_ = i.isValid() ? i.row() + fixedRows() : rows() - 1;
            mouseCol_ = i.isValid() ? i.column() + fixedCols() : cols() - 1;
        } else if (watched == v->horizontalHeader()->viewport()) {
            mouseRow_ = 0;
            mouseCol_ = v->horizontalHeader()->logicalIndexAt(pos) + fixedCols();
        } else if (watched == v->verticalHeader()->viewport()) {
            mouseCol_ = 0;
            mouseRow_ = v->verticalHeader()->logicalIndexAt(pos) + fixedRows();
        }
    }
    return Control::eventFilter(watched, event);
}

}  // namespace platform::ui
