#pragma once
// How the dental chart and the act windows reach each other, the chart and the act windows living in
// two areas that do not include one another.
//
// ServicesPlanBouche: what the act windows ask of the chart when they close after being opened from
// it: the chart's chosen treatment-plan line and the redraw of its views. The chart installs its
// services in PlanBoucheActes while it is loaded; without it (the chart closed) the act windows have no
// chart to refresh.
//
// OuverturesActesPlanBouche: how the chart opens the act windows for a new line. The act windows install
// theirs in ActesPourPlanBouche (InstalleOuverturesPlanBouche in acts/); without it the chart's "Acte"
// buttons open nothing.
#include <QString>

namespace common {

class ServicesPlanBouche {
public:
    virtual ~ServicesPlanBouche() = default;
    // The chart window is open.
    virtual bool estOuvert() const = 0;
    // Its plantritligne: the "N°Ligne" cell of the double-clicked plan line, or the header's own text
    // "N°Ligne" when the header row was double-clicked.
    virtual QString plantritligne() const = 0;
    // Shows the chart (modeless), switches it to its performed-acts view and reloads those acts.
    virtual void afficheActesEffectues() = 0;
    // The chart act window closed: reload and redraw the mouth's initial state (DébutInitialisation),
    // or show the chart and reload its treatment plan (DébutTraitement).
    virtual void DebutInitialisation() {}
    virtual void DebutTraitement() {}
};

class OuverturesActesPlanBouche {
public:
    virtual ~OuverturesActesPlanBouche() = default;
    // The act line window for a new performed act (Viensde "PB"), modeless.
    virtual void OuvreActe() = 0;
    // The chart's act window for a new line: "PB" the initial state (modal), "PT" the plan (modeless).
    virtual void OuvreLignePlan(const QString& mode) = 0;
    // The act line window for a plan line turned into an act of today (Viensde "PT"), modeless, with
    // the line's act code and teeth (a list with "-" goes to the tooth list, else to the one tooth).
    virtual void OuvreActeDuPlan(const QString& codeSoin, const QString& dents) = 0;
};

}  // namespace common
