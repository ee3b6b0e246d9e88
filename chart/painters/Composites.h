#pragma once
// The cavity filling painters: the left (g), right (d) and centre (c) zone of each tooth's crown, 96
// shapes from the shape data built into the program (FormesObturation.h). A zone is cut from the crown
// runs of its tooth (RunsCouronne) or given as its spans.
#include "chart/painters/FormesObturation.h"
#include "chart/painters/Peintres.h"

#include <vector>

namespace chart {

namespace peintres {

// The spans of a zone ('g', 'd', 'c') of a tooth, rows ascending and, within a row, left to right; each a
// horizontal line (y1 == y2). Empty for a tooth or zone that has no shape.
//   - a left zone: on each row of the cut, one span from the crown's leftmost column to the zone's edge;
//   - a right zone: one span from the zone's edge to the crown's rightmost column;
//   - the centre: each crown run of the row clipped to the columns between the two edges.
// A row where the crown does not reach the zone has no span.
const std::vector<Trait>& SpansZone(int dent, char zone);
// The cut of a zone from its tooth's crown, on the zone's rows and at its edges, as SpansZone describes it.
std::vector<Trait> CoupeZone(const ZoneCavite& zone);

// Registers the 96 painters behind Composite1faceg, Composite1faced and Composite1facec: each draws its
// zone's spans as runs, in the one colour of the call.
void InstalleComposites(RegistrePeintres& r);

}  // namespace peintres

}  // namespace chart
