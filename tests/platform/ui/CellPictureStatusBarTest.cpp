// Cell pictures of the grid (shown as the cell's decoration, cleared with the grid) and the status
// bar's panels, tool tips and clock panel.
#include "UiFixture.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/StatusBar.h"

#include <QDateTime>

using namespace platform::ui;

namespace {

// Fills a grid and a status bar by code and reads back what they show. Pictures go in through the
// grid's model, by coordinates, or through the current cell, and are read from the model's
// decoration role or the cell itself. The clock panel takes its text from the fixture's services,
// whose time the test sets by hand, so the expected hours are fixed.
class Carnet : public Form {
public:
    FlexGrid* Grille{};
    StatusBar* Barre{};
    Carnet() : Form("Carnet", "Carnet", 12000, 8000) {
        build({{Grille, "Grille", "", 0, 0, 12000, 7000}, {Barre, "Barre", "", 0, 7600, 12000, 375}});
    }
};

using CellPictureStatusBar = UiTest;

TEST_F(CellPictureStatusBar, PicturesByCoordinatesOrCurrentCellAndClearedWithTheGrid) {
    FlexGrid& g = *form<Carnet>().Grille;
    g.setRows(5);
    g.setCols(4);
    QImage img(6, 12, QImage::Format_RGB32);
    img.fill(Qt::blue);
    g.model()->setPicture(2, 3, img);
    // Grid coordinates count the fixed row and column, model indexes do not: with one of each,
    // cell (2, 3) is index (1, 2).
    EXPECT_EQ(g.model()->data(g.model()->index(1, 2), Qt::DecorationRole).value<QImage>(), img);
    EXPECT_FALSE(g.model()->data(g.model()->index(1, 1), Qt::DecorationRole).isValid());
    EXPECT_EQ(g.row(), 1);  // written by coordinates: the current cell did not move

    g.setRow(3);
    g.setCol(1);
    g.setCellPicture(img);
    g.setCellPictureAlignment(4);
    EXPECT_EQ(g.cellPicture(), img);
    EXPECT_EQ(g.cellPictureAlignment(), 4);
    g.setCellPicture(QImage());
    EXPECT_TRUE(g.cellPicture().isNull());

    g.model()->setPicture(9, 9, img);  // outside: ignored
    g.clear();
    EXPECT_TRUE(g.model()->cell(2, 3).picture.isNull());
    EXPECT_EQ(g.rows(), 5);
}

TEST_F(CellPictureStatusBar, PanelsTipsAndClock) {
    StatusBar& b = *form<Carnet>().Barre;
    b.setPanelCount(5);
    EXPECT_EQ(b.panelCount(), 5);
    b.setPanelText(2, QStringLiteral("docteur DURAND Anne"));
    b.setPanelToolTip(2, QStringLiteral("Praticien"));
    // With five panels, 5 is the last valid number, as the clock below shows; text for 6 is
    // dropped and reads back empty.
    b.setPanelText(6, QStringLiteral("ignoré"));
    EXPECT_EQ(b.panelText(2), QStringLiteral("docteur DURAND Anne"));
    EXPECT_EQ(b.panelToolTip(2), QStringLiteral("Praticien"));
    EXPECT_EQ(b.panelText(6), QString());
    sv().setNow(QDateTime(QDate(2003, 1, 15), QTime(9, 5, 30)));
    b.setClockPanel(5);
    EXPECT_EQ(b.panelText(5), QStringLiteral("09:05"));
    sv().setNow(QDateTime(QDate(2003, 1, 15), QTime(14, 0, 0)));
    // The new time is read here; 09:05:30 above showed that seconds are cut off, not rounded.
    b.updateClock();
    EXPECT_EQ(b.panelText(5), QStringLiteral("14:00"));
    // Shrinking the bar keeps the texts of the panels that remain.
    b.setPanelCount(3);
    EXPECT_EQ(b.panelCount(), 3);
    EXPECT_EQ(b.panelText(2), QStringLiteral("docteur DURAND Anne"));
}

}  // namespace
