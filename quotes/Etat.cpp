#include "quotes/Etat.h"

#include "common/Remises.h"
#include "quotes/Fnumdev.h"
#include "quotes/ldevis.h"

namespace quotes {

EtatDevis EtatDesDevis;

int& ModeLigneDevis = EtatDesDevis.ModeLigneDevis;
bool& LigneDevisEnModification = EtatDesDevis.LigneDevisEnModification;
bool& NouvelleLigneDevis = EtatDesDevis.NouvelleLigneDevis;
QString& Fnumdev::numeroChoisi = EtatDesDevis.NumeroDevisChoisi;

namespace {
const common::EnregistrementRemise remiseDevis{"quotes", [] { EtatDesDevis = EtatDevis{}; }};
}  // namespace

}  // namespace quotes
