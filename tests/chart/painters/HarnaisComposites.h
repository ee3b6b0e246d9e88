#pragma once
// The goldens of the cavity filling painters, drawn and kept as the root-canal painters' are
// (HarnaisGoldens.h): "Composite1facegDent18.png" and so on, 96 files. Only chart_goldens_composites
// (target reecrit_goldens_composites) writes them.
#include "HarnaisGoldens.h"

namespace goldens {

inline std::vector<PeintreGolden> PeintresComposites() {
    static const int dents[] = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28,
                                31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48};
    std::vector<PeintreGolden> v;
    for (chart::peintres::Forme f : {chart::peintres::Forme::Composite1faceg, chart::peintres::Forme::Composite1faced,
                                     chart::peintres::Forme::Composite1facec})
        for (int d : dents) v.push_back({chart::peintres::NomPeintre(f, d), f, d});
    return v;
}

}  // namespace goldens
