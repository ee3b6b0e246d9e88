#include "claims/Etat.h"

#include "claims/feuilles/EntenteExecutee.h"
#include "claims/feuilles/ImpressionEntente.h"
#include "common/FenetrePrincipale.h"
#include "common/Remises.h"

namespace claims {

EtatFeuillesSoins EtatDesFeuillesSoins;

TableLettresCles& TotauxLettresCles = EtatDesFeuillesSoins.TotauxLettresCles;
QString& LettreFeuilleSoins = EtatDesFeuillesSoins.LettreFeuilleSoins;
int& DuplicataEnCours = EtatDesFeuillesSoins.DuplicataEnCours;
QStringList& BrouillonEntente = EtatDesFeuillesSoins.BrouillonEntente;
long long& BrouillonEntentePatient = EtatDesFeuillesSoins.BrouillonEntentePatient;
bool& BrouillonEntentePresent = common::SaisieEntenteConservee;
bool& EntenteImprimee = EtatDesFeuillesSoins.EntenteImprimee;
TableLettresCles& TotauxCoefficientsEntente = EtatDesFeuillesSoins.TotauxCoefficientsEntente;
QString& DentsPRH = EtatDesFeuillesSoins.DentsPRH;
QString& DentsPRB = EtatDesFeuillesSoins.DentsPRB;
QString& ArcadesPBM = EtatDesFeuillesSoins.ArcadesPBM;
QString& DentsCPouDM = EtatDesFeuillesSoins.DentsCPouDM;
QString& DentsCOI = EtatDesFeuillesSoins.DentsCOI;
QString& DentsTEN = EtatDesFeuillesSoins.DentsTEN;
EtatImpressionPosition& EtatImpression = EtatDesFeuillesSoins.Impression;
int& CopiesDialogueImpression = EtatDesFeuillesSoins.CopiesDialogueImpression;

namespace {
const common::EnregistrementRemise remiseFeuillesSoins{"claims", [] { EtatDesFeuillesSoins = EtatFeuillesSoins{}; }};
}  // namespace

}  // namespace claims
