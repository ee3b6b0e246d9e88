#pragma once
namespace acts {

// The chart's openers of the act windows (common/passerelles/ServicesPlanBouche.h): each sets the window's mode
// Viensde, the act-entry flags, the practitioner ("01" when the main window's is blank), the tooth
// buttons' captions and the "Autre Montant" box, first bringing the history back from its open-acts view.
// InstalleOuverturesPlanBouche puts them in ActesPourPlanBouche (the main window does at its start).
void InstalleOuverturesPlanBouche();

}  // namespace acts
