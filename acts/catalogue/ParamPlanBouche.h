#pragma once
// The chart drawing settings (caption "Paramétrage Plan Bouche"), shown modally by the act
// catalogue: for the current practitioner, the kind of drawing and the colour of each act code, and
// the colour of each material, in each of the chart's three views (the modes "ACTES",
// "INITIALISATION" and "PLAN DE TRAITEMENT", shown in Label17). A red swatch means no colour stored.
//
// The code can be typed (its rule shows at each keystroke) or picked; the kind of drawing and the
// material are picked from their lists, never typed. Saving a rule without a code or a kind is
// refused with "Vous devez sélectionner un type d'acte et un code acte dans les listes
// correspondantes", a material colour without a material with "Vous devez saisir une matière dans
// la liste!"; nothing is written. A cancelled colour dialog leaves the swatch as it was.
#include "common/donnees/LigneLue.h"
#include "common/passerelles/ReglesPlanBouche.h"
#include "platform/ui/Form.h"

namespace acts {

class ParamPlanBouche : public platform::ui::Form {
public:
    ParamPlanBouche();

    platform::ui::Label* Label18{};
    platform::ui::Label* Label17{};
    platform::ui::Label* Label1{};
    platform::ui::ComboBox* ListActe{};
    platform::ui::Label* Label2{};
    platform::ui::TextBox* CouleurChoisie{};
    platform::ui::Label* Label3{};
    platform::ui::ComboBox* TypeActe{};
    platform::ui::CheckBox* TousPrat{};
    platform::ui::Label* Label16{};
    platform::ui::Label* Label4{};
    platform::ui::ComboBox* Matieres{};  // "Matières"
    platform::ui::TextBox* CodeMat{};
    platform::ui::Label* Label5{};
    platform::ui::TextBox* CouleurChoisie2{};
    platform::ui::Label* Btn_Acte{};
    platform::ui::Label* btn_iniyialisation{};
    platform::ui::Label* btn_plandetraitement{};
    platform::ui::Label* btn_changecoul1{};
    platform::ui::Label* btn_changecoul2{};
    platform::ui::Label* btn_go{};
    platform::ui::Label* btn_go2{};
    platform::ui::Label* Label19{};

    common::VuePlanBouche vue() const { return vue_; }

    void ChangeMode(common::VuePlanBouche vue);
    // The stored rule of the code in ListActe; `choisi` when it was picked from the list.
    void AfficheRegle(bool choisi);
    void btn_changecoul1_Click();
    void btn_changecoul2_Click();
    void btn_go_Click();
    void Matieres_Click();
    void btn_go2_Click();

protected:
    void onLoad() override;

private:
    common::VuePlanBouche vue_ = common::VuePlanBouche::Actes;
    std::optional<common::LigneSuivie> regleLue_;  // the rule of the code shown, as read
    QString codeLu_;
};

// The caption of Label17 in each mode.
QString LibelleModePlanBouche(common::VuePlanBouche vue);

}  // namespace acts
