/*
 * Keeps row marks as cell colours in the grid itself, with no list beside it. BasculeMarque
 * paints, LigneMarquee reads column 0 back, and LignesMarquees collects the marked rows by asking
 * LigneMarquee about each data row. RemplitGrilleListing rebuilds the rows, so row numbers
 * collected earlier no longer designate the same lines after it.
 */
#include "common/textes/GrilleMarquee.h"

namespace common {

using platform::ui::FlexGrid;

bool LigneMarquee(const FlexGrid& grille, int ligne) {
    if (ligne < grille.fixedRows() || ligne >= grille.rows()) return false;
    return grille.model()->cell(ligne, 0).back == kMarqueJaune;
}

void BasculeMarque(FlexGrid& grille) {
    const int r = grille.row();
    if (r < grille.fixedRows() || r >= grille.rows()) return;
    const platform::ui::ColorNumber couleur = LigneMarquee(grille, r) ? kMarqueBlanc : kMarqueJaune;
    // Column 0 must be among the painted cells, since it alone decides whether the row is marked.
    for (int c = 0; c < 10 && c < grille.cols(); ++c) grille.model()->setBack(r, c, couleur);
    grille.setRow(r);
    grille.setCol(qMin(9, grille.cols() - 1));
}

std::vector<int> LignesMarquees(const FlexGrid& grille) {
    std::vector<int> l;
    for (int r = grille.fixedRows(); r < grille.rows(); ++r)
        if (LigneMarquee(grille, r)) l.push_back(r);
    return l;
}

void RemplitGrilleListing(FlexGrid& grille, const QString& format, const std::vector<int>& largeurs,
                          const std::vector<QStringList>& lignes) {
    grille.setRedraw(false);
    grille.setCols(int(largeurs.size()));
    grille.setRows(1);  // fresh rows: no mark is left
    grille.setFixedRows(1);
    grille.setFixedCols(0);
    grille.clear();
    grille.setRows(1 + int(lignes.size()));
    for (int r = 0; r < int(lignes.size()); ++r) {
        const QStringList& l = lignes[size_t(r)];
        // Cells beyond the number of widths are ignored; a shorter list leaves the rest of its row
        // unfilled.
        for (int c = 0; c < l.size() && c < int(largeurs.size()); ++c) grille.setTextMatrix(r + 1, c, l[c]);
    }
    grille.setFormatString(format);
    // Widths are set after the format text so that they have the last word on the columns.
    for (int c = 0; c < int(largeurs.size()); ++c) grille.setColWidth(c, largeurs[size_t(c)]);
    grille.setRedraw(true);
}

}  // namespace common
