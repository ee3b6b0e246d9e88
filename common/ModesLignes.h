#pragma once
// The mode flags of the line windows: program-wide values that an opener of the main window (or of
// the dental chart, or of the quote) sets before it shows a line window, and that the window reads.
// Each keeps its value until an opener or a window changes it; all are False (0) at program start.

// The act windows' reactions to the code, tooth and quantity boxes (look-ups, calculations) run only
// while it is True.
extern bool SaisieActeActive;
// Which window the shared act-code look-ups fill: not 0 an act window, 0 the quote line window.
extern int CibleRechercheCode;
// A successful act-code look-up also sets the act window's tooth-entry mode from the act's family.
extern bool RegleDentsSurCode;
// True while the history's line change fills a line window: the act window then keeps the date it is
// given instead of putting today's date when it is activated.
extern bool ModificationLigneEnCours;
// The act window changes the act numbered in its txtNumLigneActe instead of adding one; the window
// clears it when it saves or unloads.
extern bool ActeEnModification;
// The comment and payment windows change the line named by their hidden number instead of adding one.
extern bool LigneEnModification;
// The prescription window changes the line numbered in its txtNumReglement instead of adding one.
extern bool PrescriptionEnModification;
// 1 when the current patient has a family link: the payment window's family label blinks.
extern int LienFamilleTrouve;
// True when the quote number dialog was cancelled (its close box leaves the last value).
extern bool ChoixDevisAnnule;
// The other-amount preference: the act windows show their box AutreM only while it is True. The
// preferences window sets it when it is confirmed.
extern bool AutreMontantPermis;

// Puts every flag back to its program-start value.
void ReinitialiseModesLignes();
