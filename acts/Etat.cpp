#include "acts/Etat.h"

#include "acts/EcritSoin.h"
#include "acts/GestActes.h"
#include "acts/ReglesActes.h"
#include "common/Remises.h"

namespace acts {

EtatActes EtatDesActes;

std::array<QString, 21>& CodesFamillesActes = EtatDesActes.CodesFamillesActes;
QString& CodeFamilleActe = EtatDesActes.CodeFamilleActe;
bool& DeuxiemeExtraction = EtatDesActes.DeuxiemeExtraction;
int& AgePatientActe = EtatDesActes.AgePatientActe;
bool& CibleDent = EtatDesActes.CibleDent;
bool& CibleDentDevis = EtatDesActes.CibleDentDevis;
bool& IgnoreRechercheCode = EtatDesActes.IgnoreRechercheCode;
QString& CodeActeSelectionne = EtatDesActes.CodeActeSelectionne;
QString& CodeActeChoisi = EtatDesActes.CodeActeChoisi;
int& FamilleActeChoisie = EtatDesActes.FamilleActeChoisie;
int& CodeActeEnAjout = EtatDesActes.CodeActeEnAjout;

void ReinitialiseEtatActes() { EtatDesActes = EtatActes{}; }

namespace {
const common::EnregistrementRemise remiseActes{"acts", &ReinitialiseEtatActes};
}  // namespace

}  // namespace acts
