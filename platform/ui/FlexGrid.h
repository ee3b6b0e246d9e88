#pragma once
// The grid of the listing and history windows, with the original grid's model: Rows and Cols
// counting the fixed rows and columns, the current cell Row/Col and the selection to RowSel/ColSel,
// Text of the current cell, TextMatrix of any cell, per-cell colours (colour numbers), alignment and
// bold, column widths in twips (0 hides the column), AddItem with tab-separated texts, RemoveItem,
// Clear. SelChange is raised at once when the code moves the current cell or the selection.
//
// The cells live in FlexGridModel; the control shows them through a QTableView whose headers are the
// fixed row (and fixed column), so that they stay in place while the rest scrolls.
#include "platform/ui/Control.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QImage>
#include <memory>
#include <vector>

class QTableView;

namespace platform::ui {

// Cell alignments (CellAlignment, ColAlignment).
enum FlexAlignment : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9
};
enum FlexFillStyle : int { flexFillSingle = 0, flexFillRepeat = 1 };
enum FlexSelectionMode : int { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };
// Whether the selection is shown: always (the default) or never (the cells show their own colours).
enum FlexHighLight : int { flexHighlightNever = 0, flexHighlightAlways = 1 };
enum FlexSort : int {
    flexSortNone = 0,
    flexSortGenericAscending = 1,
    flexSortGenericDescending = 2,
    flexSortNumericAscending = 3,
    flexSortNumericDescending = 4,
    flexSortStringNoCaseAscending = 5,
    flexSortStringNoCaseDescending = 6,
    flexSortStringAscending = 7,
    flexSortStringDescending = 8
};

// A cell's picture. Nearly every cell has none: a cell without one costs nothing to make, copy or
// drop (a grid of thousands of rows is made and dropped at every search).
class CellPicture {
public:
    CellPicture() = default;
    CellPicture(const QImage& image) : image_(image.isNull() ? nullptr : std::make_shared<const QImage>(image)) {}
    bool isNull() const { return !image_; }
    QImage image() const { return image_ ? *image_ : QImage(); }
    operator QImage() const { return image(); }
    QImage::Format format() const { return image_ ? image_->format() : QImage::Format_Invalid; }
    friend bool operator==(const CellPicture& a, const QImage& b) { return a.image() == b; }

private:
    std::shared_ptr<const QImage> image_;
};

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Cell {
        QString text;
        ColorNumber back = -1, fore = -1;  // -1: the grid's colours
        int align = -1;                    // -1: the column's alignment
        bool bold = false;
        CellPicture picture;   // drawn at the cell's left edge
        int pictureAlign = 1;  // CellPictureAlignment (left, centred vertically)
    };

    FlexGridModel(QObject* parent = nullptr);

    int rows() const { return int(cells_.size()); }
    int cols() const { return cols_; }
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setRows(int n);
    void setCols(int n);
    void setFixedRows(int n);
    void setFixedCols(int n);

    bool valid(int r, int c) const { return r >= 0 && r < rows() && c >= 0 && c < cols_; }
    const Cell& cell(int r, int c) const { return cells_[std::size_t(r)][std::size_t(c)]; }
    Cell& cellRef(int r, int c) { return cells_[std::size_t(r)][std::size_t(c)]; }
    QString text(int r, int c) const { return valid(r, c) ? cell(r, c).text : QString(); }
    void setText(int r, int c, QString t);  // taken over: a moved text costs no copy
    void setBack(int r, int c, ColorNumber n);
    void setFore(int r, int c, ColorNumber n);
    void setAlign(int r, int c, int a);
    void setBold(int r, int c, bool b);
    void setPicture(int r, int c, const QImage& picture);
    int colAlignment(int c) const { return c >= 0 && c < cols_ ? colAlign_[std::size_t(c)] : flexAlignGeneral; }
    void setColAlignment(int c, int a);

    // A row from tab-separated texts, at index (-1: at the end).
    void addItem(const QString& tabbed, int index = -1);
    // False (nothing removed) for a row out of range or when it would leave no row below the fixed ones.
    bool removeItem(int index);
    // Every text and every cell format goes; the numbers of rows and columns stay.
    void clear();
    // Sorts the rows below the fixed ones by the columns from..to.
    void sortRows(int fromCol, int toCol, int how);

    // Off: the view is not told of changes until it is switched on again.
    bool redraw() const { return redraw_; }
    void setRedraw(bool on);
    void setBaseFont(const QFont& f) { font_ = f; }

    // The view: the rows and columns below and right of the fixed ones; the fixed ones are headers.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    void cellChanged(int r, int c);
    QVariant alignmentOf(int r, int c) const;

    std::vector<std::vector<Cell>> cells_;
    std::vector<int> colAlign_;
    int cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    bool redraw_ = true;
    QFont font_;
};

class FlexGrid : public Control {
    Q_OBJECT
public:
    FlexGrid(Form* form, QWidget* parent, const QString& name, int index = -1);

    FlexGridModel* model() const { return model_; }
    QTableView* view() const;

    int rows() const { return model_->rows(); }
    int cols() const { return model_->cols(); }
    void setRows(int n);
    void setCols(int n);
    int fixedRows() const { return model_->fixedRows(); }
    int fixedCols() const { return model_->fixedCols(); }
    void setFixedRows(int n);
    void setFixedCols(int n);

    int row() const { return row_; }
    int col() const { return col_; }
    void setRow(int r);  // also collapses the selection to the current cell
    void setCol(int c);
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    void setRowSel(int r);
    void setColSel(int c);

    // The current cell (the whole selection with FillStyle flexFillRepeat).
    QString text() const { return model_->text(row_, col_); }
    void setText(const QString& t);
    QString textMatrix(int r, int c) const { return model_->text(r, c); }
    void setTextMatrix(int r, int c, QString t) { model_->setText(r, c, std::move(t)); }
    QString textArray(int i) const;
    void setTextArray(int i, const QString& t);
    ColorNumber cellBackColor() const;
    void setCellBackColor(ColorNumber n);
    ColorNumber cellForeColor() const;
    void setCellForeColor(ColorNumber n);
    int cellAlignment() const;
    void setCellAlignment(int a);
    bool cellFontBold() const;
    void setCellFontBold(bool b);
    // The current cell's picture (a null image removes it) and its alignment (stored; the picture
    // is drawn at the left edge, centred vertically).
    QImage cellPicture() const;
    void setCellPicture(const QImage& picture);
    int cellPictureAlignment() const;
    void setCellPictureAlignment(int a);
    int colAlignment(int c) const { return model_->colAlignment(c); }
    void setColAlignment(int c, int a) { model_->setColAlignment(c, a); }

    // Widths and heights in twips; -1 is the default width; 0 hides the column.
    int colWidth(int c) const;
    void setColWidth(int c, int twips);
    int rowHeight(int r) const;
    void setRowHeight(int r, int twips);
    // The width, in twips, that a column needs to show that text whole in the grid's font.
    int textWidth(const QString& text) const;
    // The pixels a cell's text has, as the view lays the cell out: its column's width less its
    // picture, the margins and the grid line. 0 for a fixed or hidden cell.
    int textRoom(int r, int c) const;

    // "^Date |<Libellé |>Montant": column headers with their alignment (^ centre, < left, > right).
    QString formatString() const { return formatString_; }
    void setFormatString(const QString& f);

    void addItem(const QString& tabbed, int index = -1);
    bool removeItem(int index);
    void clear() { model_->clear(); }
    void setSort(int how) { model_->sortRows(qMin(col_, colSel_), qMax(col_, colSel_), how); }

    int topRow() const;
    void setTopRow(int r);
    bool redraw() const { return model_->redraw(); }
    void setRedraw(bool on);
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }
    int fillStyle() const { return fillStyle_; }
    void setFillStyle(int f) { fillStyle_ = f; }
    int selectionMode() const { return selectionMode_; }
    void setSelectionMode(int m);
    // The selection and the current cell stay what they are; only their showing changes.
    int highLight() const { return highLight_; }
    void setHighLight(int h);
    bool rowIsVisible(int r) const;
    // The scroll bars: 0 none, 1 horizontal, 2 vertical, 3 both as the cells need (the default).
    int scrollBars() const { return scrollBars_; }
    void setScrollBars(int s);
    // Position and size of the current cell in the grid, in twips.
    int cellLeft() const;
    int cellTop() const;
    int cellWidth() const;
    int cellHeight() const;

signals:
    void selChange();
    void rowColChange();
    void enterCell();
    void leaveCell();

protected:
    bool clickOnMouseRelease() const override { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    ColorNumber defaultBackColor() const override { return vbWindowBackground; }
    ColorNumber defaultForeColor() const override { return vbWindowText; }
    QPalette::ColorRole backRole() const override { return QPalette::Base; }
    QPalette::ColorRole foreRole() const override { return QPalette::Text; }

private:
    template <class Fn>
    void forTarget(Fn fn);
    void moveTo(int r, int c, int rs, int cs);
    void syncView();
    void fromView();
    void clampCurrent();
    QRect currentCellRect() const;

    FlexGridModel* model_;
    QString formatString_;
    std::vector<int> colWidth_;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int mouseRow_ = 0, mouseCol_ = 0;
    int fillStyle_ = flexFillSingle, selectionMode_ = flexSelectionFree;
    bool syncing_ = false;
    int scrollBars_ = 3;
    int highLight_ = flexHighlightAlways;
};

}  // namespace platform::ui
