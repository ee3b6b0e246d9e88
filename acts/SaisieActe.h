#pragma once
// The rules of act entry that work on a window's controls, written once for every window that has
// them: the act line (LgActe), the chart's act window (ActeInitialisation) and the quote line
// (ldevis). Each routine takes the controls it reads and writes; the window passes its own.
//
// Writing a text box runs that box's change handler when the text changes, as typing does: the
// order of the writes below is part of the behaviour (the coefficient written recomputes the amount).
#include "acts/ActesSoins.h"
#include "common/textes/ChampsSaisie.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Controls.h"

#include <QString>
#include <array>

namespace acts {

// The act fields of an act window.
struct ChampsActe {
    platform::ui::TextBox* LACodeSoin = nullptr;
    platform::ui::TextBox* LALibelle = nullptr;
    platform::ui::TextBox* LAcodeSS = nullptr;
    platform::ui::TextBox* Laqte = nullptr;
    platform::ui::TextBox* TxtMontantEuro = nullptr;
    platform::ui::TextBox* LAMontant = nullptr;
    platform::ui::TextBox* laface = nullptr;    // the face bits (read: blank or not)
    platform::ui::TextBox* lateinte = nullptr;  // the material code
    platform::ui::CheckBox* AutreT = nullptr;
    common::ChampsDents dents;
};

// The five face boxes with their bits and letters.
struct ChampsFaces {
    // In the order of the bits: vestibular, occlusal, lingual/palatal, mesial, distal.
    std::array<platform::ui::CheckBox*, 5> boites{};
    platform::ui::TextBox* laface = nullptr;
    platform::ui::TextBox* laface2 = nullptr;
};

// ---- Amounts ----
// Every amount the act windows compute is an amount down to its boxes: the code's own fee or its key
// letter's tariff times the coefficient, to the cent (CalculeMontantActe, CalculeMontantSS); only
// the boxes hold text.
// Sets the euro amount and its francs beside it (common::TexteFrancs, two decimals): the euros "#0.00", or
// with no forced decimals for the code's own fee as the code's look-up shows it ("45", "12,5").
void PoseMontants(const ChampsActe& c, platform::Currency euros, bool decimalesFixes = true);
// The coefficient's change: the amount from the key letter's tariff, as the "Autre Tarif" box says.
void RecalculeMontant(const ChampsActe& c);

// ---- Tooth-entry mode ----
// Single tooth for any family but 9 and 10 (an empty family opens the range), range and list for
// those; the target flag follows. `fermeSelecteurs` closes the act-code picker first.
void RegleSaisieDents(const QString& famindex, const common::ChampsDents& d, bool& cible, bool fermeSelecteurs = true);
// The act windows' form (LgActe, ActeInitialisation): target CibleDent, pickers closed.
void RegleSaisieDentsActe(const QString& famindex, const common::ChampsDents& d);
// The quote line's form: target CibleDentDevis, family taken as a whole number, pickers left alone.
void RegleSaisieDentsDevis(int famindex, const common::ChampsDents& d);

// ---- Shared look-up ----
// Looks the code up in the current practitioner's catalogue and fills the act window (CibleRechercheCode
// not 0) or the quote line (0). A blank code returns true and does nothing; an unknown one false.
bool RechercheActeParCode(const QString& code, const ChampsActe* acte, const common::ChampsLigneDevis* devis);
// The code box's own look-up of an act window (its change handler); `positionCurseur` runs after
// a successful look-up when the tooth mode follows the code.
void ChangeCodeActe(const ChampsActe& c, const std::function<void()>& positionCurseur);

// ---- Faces ----
// Rule 1: a face box changed.
void FaceChangee(const ChampsFaces& f, int position);
// Rules 3 and 4: the bits changed (`enModification`: a recorded act is being changed).
void LafaceChangee(const ChampsFaces& f, bool enModification);

// ---- Materials ----
// Rule 1: the material code changed: the list selects its entry (a code outside the ten changes nothing).
void LateinteChangee(platform::ui::ComboBox* ListeTeinte, const QString& code);
// Rule 2: an entry was selected: the code follows.
void MatiereChoisie(platform::ui::ComboBox* ListeTeinte, platform::ui::TextBox* lateinte);

// ---- Quick-code buttons ----
// Loads the captions and face colours of a window's buttons for the current practitioner; buttons
// without rows are left as they are.
void ChargeCodesRapides(platform::ui::ControlArray<platform::ui::CommandButton>& boutons, FenetreCodesRapides fenetre,
                        const QString& codePraticien);

}  // namespace acts
