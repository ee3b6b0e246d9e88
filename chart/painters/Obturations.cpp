// The root-canal filling painters: one per entry of the built-in shape data. A painter entry draws its
// lines in order, horizontal ones as runs; an alias entry runs the painter of the entry it calls.
#include "chart/painters/FormesObturation.h"
#include "chart/painters/Peintres.h"

namespace chart {

namespace peintres {

namespace {

Forme formeObturation(int canaux) {
    return canaux == 1 ? Forme::Obturation1face : canaux == 2 ? Forme::Obturation2face : Forme::Obturation3face;
}

}  // namespace

void InstalleObturations(RegistrePeintres& r) {
    const FormesObturation& formes = FormesLivrees();
    for (const auto& [nom, e] : formes.entrees()) {
        if (!e.appelle.isEmpty()) {
            const EntreeObturation& cible = formes.entrees().at(e.appelle);
            const Forme f = formeObturation(cible.canaux);
            const int dent = e.dent;
            r.enregistre(formeObturation(e.canaux), e.dent, [&r, f, dent](ToothCanvas& t, Couleur c) {
                if (const Peintre* p = r.trouve(f, dent)) (*p)(t, c);
            });
            continue;
        }
        r.enregistre(formeObturation(e.canaux), e.dent, [traits = formes.traits(nom)](ToothCanvas& t, Couleur c) {
            for (const Trait& l : traits) {
                if (l.y1 == l.y2)
                    t.run(l.x1, l.x2, l.y1, c);
                else
                    t.line(l.x1, l.y1, l.x2, l.y2, c);
            }
        });
    }
}

}  // namespace peintres

}  // namespace chart
