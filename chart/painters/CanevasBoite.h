#pragma once
// The canvas of one tooth picture box of the chart window: the box's drawing layer, in pixels. What is
// drawn lives in that layer: it is shown over the tooth's picture, survives the box being covered and
// shown again, and goes when the box is given another picture (the chart clears it then). Runs and lines
// are written straight into that layer, pixel for pixel; the box is repainted once per act (flush).
#include "chart/painters/ToothCanvas.h"

namespace platform::ui {
class PictureBox;
}

namespace chart {

namespace peintres {

class CanevasBoite : public ToothCanvas {
public:
    explicit CanevasBoite(platform::ui::PictureBox* boite) : boite_(boite) {}
    void run(int x1, int x2, int y, Couleur couleur) override;
    void line(int x1, int y1, int x2, int y2, Couleur couleur) override;
    void setFill(int style, Couleur remplissage) override;
    void disc(int x, int y, int rayon, Couleur couleur) override;
    void flush() override;

private:
    platform::ui::PictureBox* boite_;
};

}  // namespace peintres

}  // namespace chart
