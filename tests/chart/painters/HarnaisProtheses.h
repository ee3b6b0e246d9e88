#pragma once
// The goldens of the crown, post, post-crown, bridge and X-ray painters, drawn and kept as the root-canal
// painters' are (HarnaisGoldens.h): "CouronneDent16.png", "TenonDent11.png", "RichmondDent42.png",
// "TraceBridgeCoteDroit_17.png", "TraceRadio_18.png". Only chart_goldens_protheses (target
// reecrit_goldens_protheses) writes them.
#include "HarnaisGoldens.h"

namespace goldens {

// The painters of one kind that draw something, by tooth.
inline std::vector<PeintreGolden> PeintresProtheses(peintres::Forme forme) {
    const peintres::FormesObturation& f = peintres::FormesLivrees();
    std::vector<PeintreGolden> v;
    for (const auto& [dent, pieces] : f.ponts()) {
        const bool dessine = forme == peintres::Forme::BridgeCoteDroit    ? pieces.droit.has_value()
                             : forme == peintres::Forme::BridgeCoteGauche ? pieces.gauche.has_value()
                             : forme == peintres::Forme::BarreBridge      ? pieces.barre.has_value()
                                                                          : true;
        if (dessine)
            v.push_back({peintres::NomPeintre(forme, dent).replace(QLatin1Char(' '), QLatin1Char('_')), forme, dent});
    }
    return v;
}

inline const std::vector<peintres::Forme>& FormesProtheses() {
    static const std::vector<peintres::Forme> f = {peintres::Forme::Couronne,
                                                   peintres::Forme::Tenon,
                                                   peintres::Forme::Richmond,
                                                   peintres::Forme::BridgeCoteGauche,
                                                   peintres::Forme::BridgeCoteDroit,
                                                   peintres::Forme::BarreBridge,
                                                   peintres::Forme::Radio};
    return f;
}

}  // namespace goldens
