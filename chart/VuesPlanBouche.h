#pragma once
// The chart's data: loading a view (the patient header, the view's staging table of the workstation's
// ActesPlanBouche.mdb refilled from its act database, and what each line draws), the tooth filter, the
// view's grid, and the deletion of initial-state and plan lines.
//
// A view's lines come from its act database (Actes.mdb, Initialisation.mdb or Traitement.mdb) through
// its TEST row and its saved query RequêteActe, the TEST write and the read in one write transaction of
// that file, so that another workstation choosing its own patient meanwhile cannot change whose lines
// are read. The staging table is emptied and refilled in one transaction. Every value goes in bound.
// Without a current patient a view is empty. Failures of the database layer go to the caller as DbError.
#include "chart/DessinsActes.h"
#include "common/passerelles/ReglesPlanBouche.h"
#include "common/programme/Session.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace chart {

// One line of a view as the chart draws it: its drawing rule found for its code and practitioner.
struct ActePlanBouche {
    long long NumActe = 0;
    QString NumerosDent;
    QString TypeActe;
    QString VarCouleur;  // the decimal text of the colour (material's, else rule's), for kinds drawn in colour
    DessinsActe dessins;
};

struct VuePlanBoucheChargee {
    std::optional<QString> entete;      // "Patient n° 12 : Paul DURAND", when the patient is found
    std::vector<ActePlanBouche> actes;  // the lines that have a drawing rule, by date then line number
    int lignes = 0;                     // the lines copied into the staging table
};

// Loads the view for the patient (nothing: the staging table is emptied, no header).
VuePlanBoucheChargee ChargeVuePlanBouche(common::VuePlanBouche vue, std::optional<common::NumeroPatient> patient);
// The tooth filter: the staging table refilled with the patient's lines whose tooth field is exactly
// `dent` ("36"), oldest first; nothing drawn. The header, when the patient is found.
std::optional<QString> FiltreVuePlanBouche(common::VuePlanBouche vue, std::optional<common::NumeroPatient> patient,
                                           const QString& dent);

// The view's grid: its columns' headings ("^Date |^Code Acte |..."), widths in twips (0 hides), and the
// rows of its staging table in the view's order (performed acts and initial state newest first, the plan
// oldest first).
struct GrillePlanBouche {
    QString format;
    std::vector<int> largeurs;
    std::vector<QStringList> lignes;
};
GrillePlanBouche LitGrillePlanBouche(common::VuePlanBouche vue);

// Deletes the lines of these numbers (NumActe) from the initial state or the plan, in one transaction;
// a number that names no line deletes nothing. The number of lines deleted.
long long SupprimeLignesPlanBouche(common::VuePlanBouche vue, const std::vector<long long>& numeros);

}  // namespace chart
