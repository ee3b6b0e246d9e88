#pragma once
// What common's helpers keep between calls, in one object (EtatDuCommun), put back as at program start
// by the program's reset (common/programme/Remises.h). Each value is read and written through this object only.
#include "common/programme/clsLogger.h"

#include <QString>
#include <QStringList>
#include <chrono>

namespace common {

class ServicesActesDevis;
class ServicesPlanBouche;
class OuverturesActesPlanBouche;

struct EtatCommun {
    // The sentence table of DecoupeTexte (Texte.h).
    QString TexteADecouper;
    QStringList MorceauxTexte;
    int NbMorceaux = 0;
    // The field text LimiteLongueurChamp puts back (Texte.h).
    QString TexteChampPrecedent;
    // The Code and Libelle of the last reply a card-reader operation read (LectureCartes.h).
    QString CodeRetourServiceFSE;
    QString LibelleRetourServiceFSE;
    // The wait of Temporise (Imagerie.h; tests shorten it): 0.00007 day.
    std::chrono::milliseconds delaiTemporise{6048};
    // The act area's services to the quotes and the chart, and the chart's to the act windows, as the
    // main window and the chart install them (ServicesDevis.h, ServicesPlanBouche.h).
    ServicesActesDevis* ActesPourDevis = nullptr;
    OuverturesActesPlanBouche* ActesPourPlanBouche = nullptr;
    ServicesPlanBouche* PlanBoucheActes = nullptr;
    // The program's trace file (clsLogger.h): the reset releases it, the next use makes a fresh one.
    JournalAppliRef JournalAppli;
};
extern EtatCommun EtatDuCommun;

}  // namespace common
