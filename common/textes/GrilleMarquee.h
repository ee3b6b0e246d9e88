#pragma once
// The listing grids whose rows the user marks (the patient and contact listings): a click on a data row
// paints its columns 0 to 9 yellow (65535), a second click white again (16777215); the mark lives only
// in the grid, and every new filling of the grid takes all marks away. A row counts as marked when its
// column-0 cell is yellow.
#include "platform/ui/FlexGrid.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace common {

constexpr platform::ui::ColorNumber kMarqueJaune = 0x0000FFFF;
constexpr platform::ui::ColorNumber kMarqueBlanc = 0x00FFFFFF;

// Toggles the mark of the grid's current row (nothing on the heading row); column 9 stays current.
void BasculeMarque(platform::ui::FlexGrid& grille);
bool LigneMarquee(const platform::ui::FlexGrid& grille, int ligne);
std::vector<int> LignesMarquees(const platform::ui::FlexGrid& grille);

// Refills the grid: one heading row from the format text, one row per list of cells (none: the heading
// row and no data row), then the column widths in twips (0 hides a column). Every mark goes.
void RemplitGrilleListing(platform::ui::FlexGrid& grille, const QString& format, const std::vector<int>& largeurs,
                          const std::vector<QStringList>& lignes);

}  // namespace common
