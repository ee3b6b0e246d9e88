// The grid's model: rows and columns with the fixed ones, AddItem, RemoveItem, Clear, the current
// cell and the selection, SelChange at once, widths in twips.
#include "UiFixture.h"
#include "platform/ui/FlexGrid.h"

#include <QHeaderView>
#include <QApplication>
#include <QMouseEvent>
#include <QTableView>

using namespace platform::ui;

namespace {

class Liste : public Form {
public:
    FlexGrid* HistoGrid{};
    Liste() : Form("Liste", "Liste", 12000, 8000) { build({{HistoGrid, "HistoGrid", "", 100, 100, 11000, 7000}}); }
};

using FlexGridTest = UiTest;

TEST_F(FlexGridTest, FormatStringAddItemAndRemoveItem) {
    FlexGrid& g = *form<Liste>().HistoGrid;
    g.setFixedCols(0);
    g.setFormatString(QStringLiteral("^Date |<Libellé |>Montant(€) |N°Ligne "));
    EXPECT_EQ(g.cols(), 4);
    EXPECT_EQ(g.textMatrix(0, 1), QStringLiteral("Libellé "));
    EXPECT_EQ(g.colAlignment(2), flexAlignRightCenter);
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Libellé "));
    EXPECT_EQ(g.rows(), 2);
    g.addItem(QStringLiteral("05/01/2026\tActe : Détartrage\t28,92\t7"));
    g.addItem(QStringLiteral("06/01/2026\tRèglement : chèque"));
    g.addItem(QStringLiteral("04/01/2026\tavant"), 2);
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(g.textMatrix(2, 1), QStringLiteral("avant"));
    EXPECT_EQ(g.textMatrix(3, 3), QStringLiteral("7"));
    EXPECT_EQ(g.textMatrix(4, 2), QString());
    EXPECT_EQ(g.model()->rowCount(), 4);  // the view shows the rows below the fixed one
    EXPECT_EQ(g.model()->data(g.model()->index(2, 1), Qt::DisplayRole).toString(), QStringLiteral("Acte : Détartrage"));
    EXPECT_TRUE(g.removeItem(1));  // the blank row
    EXPECT_EQ(g.textMatrix(1, 1), QStringLiteral("avant"));
    EXPECT_FALSE(g.removeItem(0));  // a fixed row
    EXPECT_FALSE(g.removeItem(9));
    while (g.rows() > 2) ASSERT_TRUE(g.removeItem(g.rows() - 1));
    EXPECT_FALSE(g.removeItem(1));  // the last row below the fixed ones stays
    EXPECT_EQ(g.rows(), 2);
}

TEST_F(FlexGridTest, CurrentCellSelectionAndSelChangeAtOnce) {
    FlexGrid& g = *form<Liste>().HistoGrid;
    g.setCols(4);
    g.setRows(6);
    int selChanges = 0, rowColChanges = 0;
    QObject::connect(&g, &FlexGrid::selChange, [&] { ++selChanges; });
    QObject::connect(&g, &FlexGrid::rowColChange, [&] { ++rowColChanges; });
    g.setRow(3);
    EXPECT_EQ(selChanges, 1);
    g.setRow(3);
    EXPECT_EQ(selChanges, 1);
    g.setCol(2);
    g.setText(QStringLiteral("x"));
    EXPECT_EQ(g.textMatrix(3, 2), QStringLiteral("x"));
    EXPECT_EQ(rowColChanges, 2);
    // The view follows the code.
    const QModelIndex cur = g.view()->selectionModel()->currentIndex();
    EXPECT_EQ(cur.row() + g.fixedRows(), 3);
    EXPECT_EQ(cur.column() + g.fixedCols(), 2);
    // A selection filled at once, then one cell coloured.
    g.setRowSel(5);
    g.setColSel(3);
    EXPECT_EQ(selChanges, 4);
    g.setFillStyle(flexFillRepeat);
    g.setCellBackColor(0x00FFC0);
    g.setFillStyle(flexFillSingle);
    g.setRow(1);  // collapses the selection
    EXPECT_EQ(g.rowSel(), 1);
    g.setCellForeColor(0xFF);
    EXPECT_EQ(g.model()->cell(4, 3).back, 0x00FFC0);
    EXPECT_EQ(g.model()->cell(2, 3).back, -1);
    EXPECT_EQ(g.model()->cell(1, 2).fore, 0xFF);
    EXPECT_EQ(g.model()->data(g.model()->index(4 - 1, 3 - 1), Qt::BackgroundRole).value<QColor>(),
              QColor(0xC0, 0xFF, 0));
    // A user click moves the current cell the same way.
    g.view()->selectionModel()->setCurrentIndex(g.model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 1);
    // Fewer rows bring the current row back in.
    g.setRow(5);
    g.setRows(3);
    EXPECT_EQ(g.row(), 2);
}

// A row the code refuses (a handler moving the selection up from a closing row) stays unselected in the
// view when the mouse pressed it: what is drawn selected is what the grid holds.
TEST_F(FlexGridTest, APressedRowAHandlerMovesAwayFromIsNotDrawnSelected) {
    FlexGrid& g = *form<Liste>().HistoGrid;
    g.setCols(3);
    g.setRows(6);
    g.setSelectionMode(flexSelectionByRow);
    form<Liste>().show();
    QObject::connect(&g, &FlexGrid::selChange, [&] {
        if (g.row() == 5) g.setRow(4);
    });
    QTableView* v = g.view();
    const QRect cellule = v->visualRect(g.model()->index(5 - g.fixedRows(), 0));
    const QPointF ici = cellule.center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, ici, v->viewport()->mapToGlobal(ici), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &e);
    }
    EXPECT_EQ(g.row(), 4);
    EXPECT_EQ(g.rowSel(), 4);
    const QModelIndexList choisis = v->selectionModel()->selectedRows();
    ASSERT_EQ(choisis.size(), 1);
    EXPECT_EQ(choisis[0].row() + g.fixedRows(), 4);
}

TEST_F(FlexGridTest, ColumnWidthsInTwipsAndZeroHides) {
    FlexGrid& g = *form<Liste>().HistoGrid;
    g.setFixedCols(0);
    g.setCols(11);
    g.setColWidth(1, 5000);
    g.setColWidth(7, 0);
    EXPECT_EQ(g.colWidth(1), 4995);  // 333.3 pixels, read back rounded
    EXPECT_EQ(g.view()->columnWidth(1), 333);
    EXPECT_TRUE(g.view()->isColumnHidden(7));
    EXPECT_EQ(g.colWidth(7), 0);
    g.setColWidth(7, 900);
    EXPECT_FALSE(g.view()->isColumnHidden(7));
}

TEST_F(FlexGridTest, ClearKeepsTheShapeAndSortOrdersRows) {
    FlexGrid& g = *form<Liste>().HistoGrid;
    g.setFixedCols(0);
    g.setCols(2);
    g.setRows(1);
    for (const char* s : {"b\t10", "a\t9", "c\t100"}) g.addItem(QString::fromUtf8(s));
    g.setCol(1);
    g.setSort(flexSortNumericAscending);
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("a"));
    EXPECT_EQ(g.textMatrix(3, 0), QStringLiteral("c"));
    g.setCol(0);
    g.setSort(flexSortStringNoCaseDescending);
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("c"));
    g.setRow(2);
    g.setCellBackColor(0xFF);
    g.clear();
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.textMatrix(1, 0), QString());
    EXPECT_EQ(g.model()->cell(2, 0).back, -1);
}

TEST_F(FlexGridTest, RedrawOffDefersTheViewAndThousandsOfRowsStayCheap) {
    FlexGrid& g = *form<Liste>().HistoGrid;
    g.setFixedCols(0);
    g.setCols(11);
    g.setRedraw(false);
    for (int i = 0; i < 5000; ++i) g.addItem(QStringLiteral("%1\tligne\t\t\t\t\t\t%1").arg(i));
    g.setRedraw(true);
    EXPECT_EQ(g.rows(), 5002);
    EXPECT_EQ(g.model()->rowCount(), 5001);
    EXPECT_EQ(g.view()->verticalHeader()->count(), 5001);
    g.setRow(5001);
    g.setCol(0);
    EXPECT_EQ(g.text(), QStringLiteral("4999"));
}

}  // namespace

TEST_F(FlexGridTest, FixedCellsAndTheCornerAreDrawnInTheirOwnColoursAndAlignment) {
    Liste& l = form<Liste>();
    FlexGrid& g = *l.HistoGrid;
    g.setCols(3);
    g.setRows(4);
    g.setColWidth(0, 1500);
    FlexGridModel* m = g.model();
    for (int r = 0; r < 4; ++r) {
        m->setText(r, 0, r == 0 ? QStringLiteral("Heure") : QStringLiteral("08:%1").arg(r * 10));
        m->setBack(r, 0, 0xA0A0A0);
        m->setFore(r, 0, 0xF0F0F0);
        m->setAlign(r, 0, flexAlignCenterCenter);
    }
    m->setText(0, 1, QStringLiteral("lundi"));
    m->setAlign(0, 1, flexAlignCenterCenter);  // the cell's own alignment, over its column's
    // The fixed column: each row header in its cell's colours and alignment.
    EXPECT_EQ(m->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("08:20"));
    EXPECT_EQ(m->headerData(1, Qt::Vertical, Qt::BackgroundRole).value<QColor>(), QColor(160, 160, 160));
    EXPECT_EQ(m->headerData(1, Qt::Vertical, Qt::ForegroundRole).value<QColor>(), QColor(240, 240, 240));
    EXPECT_EQ(m->headerData(1, Qt::Vertical, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    // A fixed cell left to the defaults keeps the header's own look.
    EXPECT_FALSE(m->headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());

    // The corner shows cell (0, 0): its grey, not the header's face.
    l.show();
    QCoreApplication::processEvents();
    const QImage vue = g.view()->grab().toImage();
    const QRect coin(0, 0, g.view()->verticalHeader()->width(), g.view()->horizontalHeader()->height());
    int gris = 0;
    for (int x = coin.left() + 2; x < coin.right() - 2; ++x) {
        const QColor c = vue.pixelColor(x, coin.top() + 3);
        if (qAbs(c.red() - 160) < 24 && qAbs(c.green() - 160) < 24 && qAbs(c.blue() - 160) < 24) ++gris;
    }
    EXPECT_GT(gris, coin.width() / 2);
}
