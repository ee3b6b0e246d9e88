/*
 * Holds the shared state of this area in one object, EtatDuCommun, and gives its fields short
 * global names. Writing through either name changes the same value.
 */
#include "common/EtatCommun.h"

#include "common/passerelles/Imagerie.h"
#include "common/passerelles/LectureCartes.h"
#include "common/Remises.h"
#include "common/passerelles/ServicesDevis.h"
#include "common/passerelles/ServicesPlanBouche.h"
#include "common/textes/Texte.h"

namespace common {

// Defined before the references below, which bind to its fields.
EtatCommun EtatDuCommun;

QString& TexteADecouper = EtatDuCommun.TexteADecouper;
QStringList& MorceauxTexte = EtatDuCommun.MorceauxTexte;
int& NbMorceaux = EtatDuCommun.NbMorceaux;
QString& TexteChampPrecedent = EtatDuCommun.TexteChampPrecedent;
QString& CodeRetourServiceFSE = EtatDuCommun.CodeRetourServiceFSE;
QString& LibelleRetourServiceFSE = EtatDuCommun.LibelleRetourServiceFSE;
std::chrono::milliseconds& delaiTemporise = EtatDuCommun.delaiTemporise;
// A reference to the pointer itself: setting ActesPourDevis changes the field, and a reset of the
// object is seen here.
ServicesActesDevis*& ActesPourDevis = EtatDuCommun.ActesPourDevis;
OuverturesActesPlanBouche*& ActesPourPlanBouche = EtatDuCommun.ActesPourPlanBouche;
ServicesPlanBouche*& PlanBoucheActes = EtatDuCommun.PlanBoucheActes;
JournalAppliRef& JournalAppli = EtatDuCommun.JournalAppli;

namespace {
// The reset assigns over the object instead of replacing it, so the references stay bound.
const EnregistrementRemise remiseCommun{"common", [] { EtatDuCommun = EtatCommun{}; }};
}  // namespace

}  // namespace common
