#include "chart/painters/Protheses.h"

#include <algorithm>
#include <map>

namespace chart {

namespace peintres {

namespace {

bool estHauteProthese(int dent) { return dent < 30; }

// The crown runs as written (rows top down) put in the painter's order.
std::vector<Trait> ordonne(int dent, const std::vector<Trait>& ecrits) {
    // The runs of each row, left to right.
    std::map<int, std::vector<Trait>> rangs;
    for (const Trait& t : ecrits) rangs[t.y1].push_back(t);
    std::vector<Trait> r;
    r.reserve(ecrits.size());
    if (dent == 16 || dent == 26 || dent == 28) {
        // Passes from the top: on 28 the rows of one run first, then the k-th run of each split row; on 16
        // and 26 the k-th run of every row.
        if (dent == 28)
            for (const auto& [y, runs] : rangs)
                if (runs.size() == 1) r.push_back(runs[0]);
        for (std::size_t k = 0; k < 3; ++k)
            for (const auto& [y, runs] : rangs)
                if (k < runs.size() && (dent != 28 || runs.size() > 1)) r.push_back(runs[k]);
        return r;
    }
    if (estHauteProthese(dent)) {
        for (auto it = rangs.rbegin(); it != rangs.rend(); ++it)
            r.insert(r.end(), it->second.begin(), it->second.end());
    } else {
        for (const auto& [y, runs] : rangs) r.insert(r.end(), runs.begin(), runs.end());
    }
    return r;
}

const std::map<int, std::vector<Trait>>& couronnesOrdonnees() {
    static const std::map<int, std::vector<Trait>> c = [] {
        std::map<int, std::vector<Trait>> m;
        for (const auto& [dent, runs] : FormesLivrees().couronnes()) m[dent] = ordonne(dent, runs);
        return m;
    }();
    return c;
}

void dessine(ToothCanvas& t, const std::vector<Trait>& runs, Couleur c) {
    for (const Trait& l : runs) t.run(l.x1, l.x2, l.y1, c);
}

std::vector<Trait> rangeesProthese(const RectangleForme& r) {
    std::vector<Trait> v;
    for (int y = r.y1; y <= r.y2; ++y) v.push_back({r.x1, y, r.x2, y});
    return v;
}

Peintre peintreDe(std::vector<Trait> runs) {
    return [runs = std::move(runs)](ToothCanvas& t, Couleur c) { dessine(t, runs, c); };
}

// The X-ray disc: every pixel within 5 of the centre (dx² + dy² <= 25), as runs, in the one colour.
std::vector<Trait> disque(const CentreRadio& centre) {
    constexpr int rayon = 5;
    std::vector<Trait> v;
    for (int dy = -rayon; dy <= rayon; ++dy) {
        int h = 0;
        while ((h + 1) * (h + 1) + dy * dy <= rayon * rayon) ++h;
        v.push_back({centre.x - h, centre.y + dy, centre.x + h, centre.y + dy});
    }
    return v;
}

}  // namespace

const std::vector<Trait>& RunsCouronne(int dent) {
    static const std::vector<Trait> aucun;
    const auto& c = couronnesOrdonnees();
    const auto it = c.find(dent);
    return it == c.end() ? aucun : it->second;
}

std::vector<Trait> TraitsRichmond(int dent) {
    const FormesObturation& f = FormesLivrees();
    std::vector<Trait> v;
    const auto it = f.richmonds().find(dent);
    if (it == f.richmonds().end()) return v;
    for (const BlocRichmond& b : it->second) {
        if (b.couronne) {
            const auto& c = RunsCouronne(dent);
            v.insert(v.end(), c.begin(), c.end());
            continue;
        }
        // The post less its rows nearest the crown: its last rows on an upper tooth, its first on a lower.
        RectangleForme r = f.tenons().at(dent);
        if (estHauteProthese(dent))
            r.y2 -= b.sans;
        else
            r.y1 += b.sans;
        const auto rangs = rangeesProthese(r);
        v.insert(v.end(), rangs.begin(), rangs.end());
    }
    return v;
}

void InstalleProtheses(RegistrePeintres& r) {
    const FormesObturation& f = FormesLivrees();
    for (const auto& [dent, runs] : couronnesOrdonnees()) r.enregistre(Forme::Couronne, dent, peintreDe(runs));
    for (const auto& [dent, rect] : f.tenons()) r.enregistre(Forme::Tenon, dent, peintreDe(rangeesProthese(rect)));
    for (const auto& [dent, blocs] : f.richmonds())
        r.enregistre(Forme::Richmond, dent, peintreDe(TraitsRichmond(dent)));
    for (const auto& [dent, p] : f.ponts()) {
        const auto piece = [](const std::optional<RectangleForme>& rect) {
            return rect ? peintreDe(rangeesProthese(*rect)) : Peintre([](ToothCanvas&, Couleur) {});
        };
        r.enregistre(Forme::BridgeCoteDroit, dent, piece(p.droit));
        r.enregistre(Forme::BridgeCoteGauche, dent, piece(p.gauche));
        r.enregistre(Forme::BarreBridge, dent, piece(p.barre));
    }
    for (const auto& [dent, centre] : f.radios()) {
        r.enregistre(Forme::Radio, dent, [runs = disque(centre)](ToothCanvas& t, Couleur c) {
            // The box keeps the solid fill in the act's colour, as a filled circle would leave it.
            t.setFill(0, c);
            dessine(t, runs, c);
        });
    }
}

}  // namespace peintres

}  // namespace chart
