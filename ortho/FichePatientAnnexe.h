#pragma once
// The annex orthodontic record of a patient ("Fiche Patient Annexe"): diagnosis, dental assessment,
// treatment objectives (five criteria, "Plus" and "Moins"), treatment duration and the 26-line
// treatment plan with its appliances. One row of FichePatientAnnexe per patient.
//
// The window works on the patient current when it opens (the session's), whatever the main window
// makes current meanwhile: its opening reads his row (none: all empty, both editing boxes over row 0,
// column 0; a row: every column in its place, the plan's box over row 25, column 1 and the objectives'
// box over row 4, column 1). The two grids are edited through a text box laid over the current cell
// (30 characters in the plan, 9 in the objectives): a click on a grid moves its box there, each change
// of a box goes into its cell at once, the arrow keys move the box within the grid and stop at its
// edges. Valider writes the whole row as typed (ortho/FichesOrtho.h decides between insert and update)
// and closes after "Enregistrement réalisé avec succès."; Annuler or the close box write nothing. A row
// another workstation saved since the opening is not overwritten: the save is refused with the message of
// a row changed elsewhere, and the window shows the row as now stored. A row
// that cannot be read is told and the window is not shown (charge() false); a save that fails is told
// and the window stays with its values.
#include "ortho/FichesOrtho.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace ortho {

class FichePatientAnnexe : public platform::ui::Form {
public:
    FichePatientAnnexe();

    platform::ui::TextBox *Diagnostic{}, *Bilan{};
    platform::ui::FlexGrid* MSFlexEditor2{};
    platform::ui::TextBox* txtEditor2{};
    platform::ui::ComboBox* DureeTraite{};
    platform::ui::FlexGrid* MSFlexEditor{};
    platform::ui::TextBox* txtEditor{};
    platform::ui::CommandButton *btn_Valider{}, *btn_annuler{};
    platform::ui::Line* Separation{};
    platform::ui::ControlArray<platform::ui::Label> Libelle;

    // The objectives' columns, row by row ("Plus" then "Moins").
    static const char* const ColonnesObjectifs[5][2];

    bool charge() const { return charge_; }
    bool NouvelleFiche = true;
    long long numPatient() const { return common::NumeroOu(numPatient_, 0); }

    void PositionneEditeurPlan();
    void PositionneEditeurObjectifs();

protected:
    void onLoad() override;
    // The grids are laid out once shown: both boxes go over their current cells again.
    void onActivate() override;

private:
    void Affiche(const clsFichePatientAnnexe& f);
    // Reads the patient's row and shows it, every cell set from it.
    void ChargeFiche();
    void btn_Valider_Click();

    void placeEditeur(platform::ui::FlexGrid* grille, platform::ui::TextBox* editeur);

    std::optional<common::NumeroPatient> numPatient_;  // the current patient as the window opened
    FicheLue<clsFichePatientAnnexe> lue_;
    bool charge_ = true;
    bool placement_ = false;  // a box takes its cell's text: nothing goes back into the cell
};

}  // namespace ortho
