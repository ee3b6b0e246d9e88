/*
 * Holds the single EtatDesActes shared by the act windows and registers, during static
 * initialisation, the function that resets it.
 */
#include "acts/Etat.h"

#include "acts/EcritSoin.h"
#include "acts/GestActes.h"
#include "acts/ReglesActes.h"
#include "common/programme/Remises.h"

namespace acts {

EtatActes EtatDesActes;

void ReinitialiseEtatActes() { EtatDesActes = EtatActes{}; }

namespace {
const common::EnregistrementRemise remiseActes{"acts", &ReinitialiseEtatActes};
}  // namespace

}  // namespace acts
