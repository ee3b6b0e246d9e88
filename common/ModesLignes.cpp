#include "common/ModesLignes.h"

bool SaisieActeActive = false;
int CibleRechercheCode = 0;
bool RegleDentsSurCode = false;
bool ModificationLigneEnCours = false;
bool ActeEnModification = false;
bool LigneEnModification = false;
bool PrescriptionEnModification = false;
int LienFamilleTrouve = 0;
bool ChoixDevisAnnule = false;
bool AutreMontantPermis = false;

void ReinitialiseModesLignes() {
    SaisieActeActive = false;
    CibleRechercheCode = 0;
    RegleDentsSurCode = false;
    ModificationLigneEnCours = false;
    ActeEnModification = false;
    LigneEnModification = false;
    PrescriptionEnModification = false;
    LienFamilleTrouve = 0;
    ChoixDevisAnnule = false;
    AutreMontantPermis = false;
}
