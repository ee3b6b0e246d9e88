#include "common/EtatCommun.h"

#include "common/Imagerie.h"
#include "common/LectureCartes.h"
#include "common/Remises.h"
#include "common/ServicesDevis.h"
#include "common/ServicesPlanBouche.h"
#include "common/Texte.h"

namespace common {

EtatCommun EtatDuCommun;

QString& TexteADecouper = EtatDuCommun.TexteADecouper;
QStringList& MorceauxTexte = EtatDuCommun.MorceauxTexte;
int& NbMorceaux = EtatDuCommun.NbMorceaux;
QString& TexteChampPrecedent = EtatDuCommun.TexteChampPrecedent;
QString& CodeRetourServiceFSE = EtatDuCommun.CodeRetourServiceFSE;
QString& LibelleRetourServiceFSE = EtatDuCommun.LibelleRetourServiceFSE;
std::chrono::milliseconds& delaiTemporise = EtatDuCommun.delaiTemporise;
ServicesActesDevis*& ActesPourDevis = EtatDuCommun.ActesPourDevis;
OuverturesActesPlanBouche*& ActesPourPlanBouche = EtatDuCommun.ActesPourPlanBouche;
ServicesPlanBouche*& PlanBoucheActes = EtatDuCommun.PlanBoucheActes;
JournalAppliRef& JournalAppli = EtatDuCommun.JournalAppli;

namespace {
const EnregistrementRemise remiseCommun{"common", [] { EtatDuCommun = EtatCommun{}; }};
}  // namespace

}  // namespace common
