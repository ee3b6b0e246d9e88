/*
 * Assigns fresh default values over the shared state objects, then runs the resets that the areas
 * have registered, so one call brings back the start-up state.
 */
#include "common/programme/EtatProgramme.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/ModesLignes.h"
#include "common/programme/Remises.h"
#include "common/programme/Session.h"

namespace common {

void ReinitialiseEtatProgramme() {
    EtatChemins = CheminsPoste{};
    EtatTypeCabinet = TypeCabinet{};
    EtatPraticien = PraticienCourant{};
    EtatFenetre = FenetrePrincipaleEtat{};
    ReinitialiseModesLignes();
    sessionModifiable() = Session{};
    // Only the pointer is cleared; the window it named is not destroyed here.
    FenetrePrincipale = nullptr;
    ExecuteRemisesEnregistrees();
}

}  // namespace common
