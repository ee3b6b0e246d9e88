#pragma once
// The practice window "Paramétrage Cabinet" (menu "Paramètrage &Cabinet"): the practice's company name,
// address, telephone, type and "Cabinet situé en Polynésie" (settings/Cabinet.h). Opening fills it from
// the first Cabinet row (blank when there is none). Saving requires a company name that is not blank,
// writes the row (creating it with the start-up defaults when there is none) and closes; a changed type
// goes to TypeCabinetEnCours with TypeCabinetModifie set, which the main window applies on its next
// activation; the same type clears TypeCabinetModifie. A failed save is told, the window stays open.
// The three type boxes are exclusive, and may all be unticked.
#include "common/donnees/LigneLue.h"
#include "platform/ui/Form.h"

namespace settings {

class ParametrageCabinet : public platform::ui::Form {
    Q_OBJECT
public:
    ParametrageCabinet();

    platform::ui::Label *lblRaison{}, *lblAdresse1{}, *lblAdresse2{}, *lblCodePostal{}, *lblVille{}, *lblTelephone{},
        *lblType{}, *lblDentiste{}, *lblOrtho{}, *lblMixte{};
    platform::ui::TextBox *PCraisonsociale{}, *PCadresse1{}, *pcadresse2{}, *PCcodepostal{}, *PCVille{}, *PCTelephone{};
    platform::ui::CheckBox *TypeDentiste{}, *TypeOrtho{}, *TypeMixte{};
    platform::ui::Frame* FrameDivers{};
    platform::ui::CheckBox* chkPolynesie{};
    platform::ui::CommandButton *btn_enreg{}, *btn_sorte{};

    void btn_enreg_Click();
    void btn_sorte_Click();

protected:
    void onLoad() override;

private:
    void exclusif(platform::ui::CheckBox* coche);
    // Fills the boxes from the stored row, kept as read for the save's check.
    void afficheCabinet();
    std::optional<common::LigneSuivie> lue_;
};

}  // namespace settings
