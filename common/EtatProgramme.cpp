/*
 * Resets the program's shared state by assigning fresh values to the global objects, then runs the
 * resets that the areas have registered.
 */
#include "common/EtatProgramme.h"

#include "common/FenetrePrincipale.h"
#include "common/Globals.h"
#include "common/ModesLignes.h"
#include "common/Remises.h"
#include "common/Session.h"

namespace common {

void ReinitialiseEtatProgramme() {
    EtatChemins = CheminsPoste{};
    EtatTypeCabinet = TypeCabinet{};
    EtatPraticien = PraticienCourant{};
    EtatFenetre = FenetrePrincipaleEtat{};
    ReinitialiseModesLignes();
    sessionModifiable() = Session{};
    // Only the pointer is cleared; the window itself is not destroyed here.
    FenetrePrincipale = nullptr;
    ExecuteRemisesEnregistrees();
}

}  // namespace common
