/*
 * Holds the line windows' mode flags in one structure and gives each a plain global name as well.
 * The names are references to the structure's members, so a write through either is seen through
 * the other.
 */
#include "common/ModesLignes.h"

namespace common {

ModesLignes EtatModesLignes;

bool& SaisieActeActive = EtatModesLignes.SaisieActeActive;
int& CibleRechercheCode = EtatModesLignes.CibleRechercheCode;
bool& RegleDentsSurCode = EtatModesLignes.RegleDentsSurCode;
bool& ModificationLigneEnCours = EtatModesLignes.ModificationLigneEnCours;
bool& ActeEnModification = EtatModesLignes.ActeEnModification;
bool& LigneEnModification = EtatModesLignes.LigneEnModification;
bool& PrescriptionEnModification = EtatModesLignes.PrescriptionEnModification;
int& LienFamilleTrouve = EtatModesLignes.LienFamilleTrouve;
bool& ChoixDevisAnnule = EtatModesLignes.ChoixDevisAnnule;
bool& AutreMontantPermis = EtatModesLignes.AutreMontantPermis;

// Assigns into the existing object instead of replacing it, so the references above stay bound and
// show the default values at once.
void ReinitialiseModesLignes() { EtatModesLignes = ModesLignes{}; }

}  // namespace common
