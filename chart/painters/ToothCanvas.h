#pragma once
// What a chart painter draws on: the picture of one tooth, in pixels of that picture (origin at its
// top-left corner, x to the right, y downwards). What falls outside the picture is not drawn.
//
// Colours are colour numbers, red + 256 x green + 65536 x blue, as the chart settings store them; a number
// with the high bit set (negative here) is a system colour, painted in the palette's matching colour.
#include <cstdint>

namespace chart {

namespace peintres {

using Couleur = std::int32_t;

class ToothCanvas {
public:
    virtual ~ToothCanvas() = default;
    // One scan row: the pixels x1 to x2 of row y, both ends included (x1 may be the larger).
    virtual void run(int x1, int x2, int y, Couleur couleur) = 0;
    // A straight one-pixel line from (x1, y1) to (x2, y2), both ends included.
    virtual void line(int x1, int y1, int x2, int y2, Couleur couleur) = 0;
    // The fill of the discs drawn next: style 0 solid in `remplissage`, 1 transparent (the start).
    virtual void setFill(int style, Couleur remplissage) = 0;
    // A circle of `rayon` pixels around (x, y), outlined in `couleur`, filled as the fill setting says.
    virtual void disc(int x, int y, int rayon, Couleur couleur) = 0;
    // Shows what one act drew: called once at the end of every act, whether its painter ended or failed.
    virtual void flush() {}
};

}  // namespace peintres

}  // namespace chart
