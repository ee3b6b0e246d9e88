#pragma once
// The painters of crowns, posts (and inlays), post-crowns, bridge pieces and X-ray marks, from the shape
// data built into the program (FormesObturation.h), and the runs of the crowns as the crown painters
// draw them, for whatever else is cut from a crown.
#include "chart/painters/FormesObturation.h"
#include "chart/painters/Peintres.h"

#include <vector>

namespace chart {

namespace peintres {

// The runs of a tooth's crown in the crown painter's order: upper teeth from the biting edge (largest y)
// up, lower teeth from the biting edge (smallest y) down, 16 and 26 from the top in three passes and 28
// in four (the k-th run of each row in pass k). Empty for a number that is no permanent tooth.
const std::vector<Trait>& RunsCouronne(int dent);
// What the post-crown painter of a tooth draws, in its order (runs only). Empty for no permanent tooth.
std::vector<Trait> TraitsRichmond(int dent);

// Registers the crown, post, post-crown, bridge and X-ray painters of the 32 teeth. A tooth that has no
// piece of a bridge painter (the row ends, the wisdom teeth for the bar) gets a painter that draws nothing.
void InstalleProtheses(RegistrePeintres& r);

}  // namespace peintres

}  // namespace chart
