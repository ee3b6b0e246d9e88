#pragma once
// What the act line window asks of the dental chart when it closes after being opened from it: the
// chart's chosen treatment-plan line and the redraw of its performed acts. The chart installs its
// services in PlanBoucheActes; until it does (or when it is closed) the act window has no chart to
// refresh.
#include <QString>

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

extern ServicesPlanBouche* PlanBoucheActes;
