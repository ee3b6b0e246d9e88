#pragma once
// The chart's act window (caption "Actes Initialisation/Traitement"): the act line's controls and
// entry rules, writing one line into the chart's planning table of its mode `Viensde` only: "PB" the
// mouth's initial state (Initialisation.mdb, shown modally), "PT" the treatment plan (Traitement.mdb,
// modeless). No history line, no balance, no act of Actes.mdb. It always adds a line (its openers
// leave txtNumLigneActe empty). A date that is no date is refused before anything is written.
// Closing runs the chart's reload of its mode.
#include "acts/LgActe.h"
#include "acts/LignesPlan.h"

namespace acts {

class ActeInitialisation : public LgActe {
public:
    ActeInitialisation();

    void cmdValiderActe_Click() override;
    void cmdAutreActe_Click() override;
    void cmdAnnuler_Click() override;
    void cmdFichiersActes_Click() override;
    // A tooth button only fills the tooth fields: the mode stays the one the chart opened.
    void ListeDts_Click(int index) override;

protected:
    void onLoad() override;
    void onQueryUnload(int& cancel, int unloadMode) override;
    void onUnload(int& cancel) override;
    bool ValideActe() override;
};

// The chart's "Acte" buttons: "PB" (initial state, modal) or "PT" (treatment plan, modeless).
void OuvreActeInitialisation(const QString& mode);
// The captions of the window's 32 tooth buttons: the permanent teeth.
void PoseCaptionsDentsIni();

}  // namespace acts
