#pragma once
// The mode flags of the line windows: program-wide values that an opener of the main window (or of
// the dental chart, or of the quote) sets before it shows a line window, and that the window reads.
// Each keeps its value until an opener or a window changes it; all are False (0) at program start.

namespace common {

struct ModesLignes {
    // The act windows' reactions to the code, tooth and quantity boxes (look-ups, calculations) run only
    // while it is True.
    bool SaisieActeActive = false;
    // Which window the shared act-code look-ups fill: not 0 an act window, 0 the quote line window.
    int CibleRechercheCode = 0;
    // A successful act-code look-up also sets the act window's tooth-entry mode from the act's family.
    bool RegleDentsSurCode = false;
    // True while the history's line change fills a line window: the act window then keeps the date it is
    // given instead of putting today's date when it is activated.
    bool ModificationLigneEnCours = false;
    // The act window changes the act numbered in its txtNumLigneActe instead of adding one; the window
    // clears it when it saves or unloads.
    bool ActeEnModification = false;
    // The comment and payment windows change the line named by their hidden number instead of adding one.
    bool LigneEnModification = false;
    // The prescription window changes the line numbered in its txtNumReglement instead of adding one.
    bool PrescriptionEnModification = false;
    // 1 when the current patient has a family link: the payment window's family label blinks.
    int LienFamilleTrouve = 0;
    // True when the quote number dialog was cancelled (its close box leaves the last value).
    // The other-amount preference: the act windows show their box AutreM only while it is True. The
    // preferences window sets it when it is confirmed.
    bool AutreMontantPermis = false;
};
extern ModesLignes EtatModesLignes;

// Puts every flag back to its program-start value.
void ReinitialiseModesLignes();

}  // namespace common
