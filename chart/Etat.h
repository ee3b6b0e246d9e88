#pragma once
// What the dental chart keeps between calls, in one object (EtatDuPlanBouche), put back as at program
// start by the program's reset (common/programme/Remises.h): what the trace file was already told, and the
// painters' registry (chart/painters/Peintres.h), which the next use fills again.
#include "chart/painters/Peintres.h"

#include <QString>
#include <set>
#include <utility>

namespace chart {

struct EtatPlanBouche {
    // The tooth pictures the trace file was told it could not read, so that it is told once.
    std::set<QString> ImagesSignalees;
    // The shapes and teeth the trace file was told have no painter, so that it is told once.
    std::set<std::pair<peintres::Forme, int>> PeintresSignales;
    // The program's painters (peintres::Registre), and whether the sets delivered with the program
    // are in it yet.
    peintres::RegistrePeintres Peintres;
    bool PeintresLivresInstalles = false;
};
extern EtatPlanBouche EtatDuPlanBouche;

}  // namespace chart
