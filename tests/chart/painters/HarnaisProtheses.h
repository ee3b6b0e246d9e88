#pragma once
// The goldens of the crown, post, post-crown, bridge and X-ray painters, drawn and kept as the root-canal
// painters' are (HarnaisGoldens.h): "CouronneDent16.png", "TenonDent11.png", "RichmondDent42.png",
// "TraceBridgeCoteDroit_17.png", "TraceRadio_18.png". Only chart_goldens_protheses (target
// reecrit_goldens_protheses) writes them.
#include "HarnaisGoldens.h"

namespace goldens {

// The painters of one kind that draw something, by tooth.
inline std::vector<PeintreGolden> PeintresProtheses(chart::peintres::Forme forme) {
    const chart::peintres::FormesObturation& f = chart::peintres::FormesLivrees();
    std::vector<PeintreGolden> v;
    for (const auto& [dent, pieces] : f.ponts()) {
        const bool dessine = forme == chart::peintres::Forme::BridgeCoteDroit    ? pieces.droit.has_value()
                             : forme == chart::peintres::Forme::BridgeCoteGauche ? pieces.gauche.has_value()
                             : forme == chart::peintres::Forme::BarreBridge      ? pieces.barre.has_value()
                                                                                 : true;
        if (dessine)
            v.push_back(
                {chart::peintres::NomPeintre(forme, dent).replace(QLatin1Char(' '), QLatin1Char('_')), forme, dent});
    }
    return v;
}

inline const std::vector<chart::peintres::Forme>& FormesProtheses() {
    static const std::vector<chart::peintres::Forme> f = {chart::peintres::Forme::Couronne,
                                                          chart::peintres::Forme::Tenon,
                                                          chart::peintres::Forme::Richmond,
                                                          chart::peintres::Forme::BridgeCoteGauche,
                                                          chart::peintres::Forme::BridgeCoteDroit,
                                                          chart::peintres::Forme::BarreBridge,
                                                          chart::peintres::Forme::Radio};
    return f;
}

}  // namespace goldens
