#include "chart/painters/CanevasBoite.h"

#include "platform/ui/Controls.h"

#include <cstdint>
#include <cstdlib>

namespace chart {

namespace peintres {

namespace {

// The colour number of the box for a painter's colour: the same 32 bits, never a negative number that
// the box would take for its fore colour.
platform::ui::ColorNumber numero(Couleur c) {
    return static_cast<platform::ui::ColorNumber>(static_cast<std::uint32_t>(c));
}

}  // namespace

void CanevasBoite::run(int x1, int x2, int y, Couleur couleur) {
    boite_->setScaleMode(3);  // the box counts in pixels, as the painters do
    boite_->writeSpan(x1, x2, y, numero(couleur));
}

void CanevasBoite::line(int x1, int y1, int x2, int y2, Couleur couleur) {
    // Integer line, both ends lit: one pixel per step of the longer axis.
    boite_->setScaleMode(3);
    const platform::ui::ColorNumber c = numero(couleur);
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (int x = x1, y = y1;;) {
        boite_->writeSpan(x, x, y, c);
        if (x == x2 && y == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void CanevasBoite::setFill(int style, Couleur remplissage) {
    boite_->setFillStyle(style);
    boite_->setFillColor(numero(remplissage));
}

void CanevasBoite::disc(int x, int y, int rayon, Couleur couleur) {
    boite_->setScaleMode(3);
    boite_->circle(x, y, rayon, numero(couleur));
}

void CanevasBoite::flush() { boite_->updateDrawing(); }

}  // namespace peintres

}  // namespace chart
