#include "chart/painters/CanevasBoite.h"

#include "platform/ui/Controls.h"

#include <algorithm>

namespace peintres {

void CanevasBoite::run(int x1, int x2, int y, Couleur couleur) {
    boite_->setScaleMode(3);
    // A filled box one pixel high covers exactly the pixels x1 to x2 of row y.
    boite_->line(std::min(x1, x2), y, std::max(x1, x2) + 1, y + 1, couleur, true, true);
}

void CanevasBoite::line(int x1, int y1, int x2, int y2, Couleur couleur) {
    boite_->setScaleMode(3);
    boite_->setDrawWidth(1);
    boite_->line(x1, y1, x2, y2, couleur);
    boite_->pset(x2, y2, couleur);
}

void CanevasBoite::setFill(int style, Couleur remplissage) {
    boite_->setFillStyle(style);
    boite_->setFillColor(remplissage);
}

void CanevasBoite::disc(int x, int y, int rayon, Couleur couleur) {
    boite_->setScaleMode(3);
    boite_->circle(x, y, rayon, couleur);
}

}  // namespace peintres
