/*
 * Prepares the spans of every crown zone once and registers one painter per zone to draw them. The
 * shape data gives a zone either as ready spans or as a cut, which is worked out here from the
 * crown runs of its tooth. The results stay in one static map, shared by SpansZone and the
 * painters.
 */
#include "chart/painters/Composites.h"

#include "chart/painters/Protheses.h"

#include <algorithm>
#include <map>

namespace chart {

namespace peintres {

std::vector<Trait> CoupeZone(const ZoneCavite& z) {
    // The crown runs of each row of the cut, left to right, whatever way they were drawn.
    std::map<int, std::vector<std::pair<int, int>>> rangs;
    for (const Trait& t : RunsCouronne(z.dent))
        if (t.y1 == t.y2 && t.y1 >= z.y1 && t.y1 <= z.y2)
            rangs[t.y1].emplace_back(std::min(t.x1, t.x2), std::max(t.x1, t.x2));
    std::vector<Trait> v;
    for (auto& [y, runs] : rangs) {
        std::sort(runs.begin(), runs.end());
        if (z.zone == 'g') {
            // Starts one column past the edge, meaning nothing found. With the edge at 20, runs
            // 12-18 and 22-30 give the single span 12-20, gaps included; a row starting at 25
            // leaves 21 and gives no span. The right zone mirrors this.
            int debut = z.bord1 + 1;
            for (const auto& [a, b] : runs) debut = std::min(debut, a);
            if (debut <= z.bord1) v.push_back({debut, y, z.bord1, y});
        } else if (z.zone == 'd') {
            int fin = z.bord1 - 1;
            for (const auto& [a, b] : runs) fin = std::max(fin, b);
            if (fin >= z.bord1) v.push_back({z.bord1, y, fin, y});
        } else {
            for (const auto& [a, b] : runs) {
                // With edges 20 and 30, runs 12-22 and 25-40 become 20-22 and 25-30; a run wholly
                // outside has g > d and is dropped.
                const int g = std::max(a, z.bord1), d = std::min(b, z.bord2);
                if (g <= d) v.push_back({g, y, d, y});
            }
        }
    }
    return v;
}

namespace {

const std::map<std::pair<int, char>, std::vector<Trait>>& lesZones() {
    static const std::map<std::pair<int, char>, std::vector<Trait>> zones = [] {
        std::map<std::pair<int, char>, std::vector<Trait>> m;
        for (const auto& [cle, z] : FormesLivrees().zones()) m[cle] = z.coupee ? CoupeZone(z) : z.traits;
        return m;
    }();
    return zones;
}

Forme formeDe(char zone) {
    return zone == 'g' ? Forme::Composite1faceg : zone == 'd' ? Forme::Composite1faced : Forme::Composite1facec;
}

}  // namespace

const std::vector<Trait>& SpansZone(int dent, char zone) {
    static const std::vector<Trait> aucun;
    const auto& z = lesZones();
    const auto it = z.find({dent, zone});
    return it == z.end() ? aucun : it->second;
}

void InstalleComposites(RegistrePeintres& r) {
    // The painters hold a reference to the spans, not a copy; it stays valid because the map is
    // static and is not changed after it is built.
    for (const auto& [cle, spans] : lesZones())
        r.enregistre(formeDe(cle.second), cle.first, [&spans = spans](ToothCanvas& t, Couleur c) {
            for (const Trait& s : spans) t.run(s.x1, s.x2, s.y1, c);
        });
}

}  // namespace peintres

}  // namespace chart
