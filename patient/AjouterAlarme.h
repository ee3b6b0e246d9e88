#pragma once
// The alarm creation window AjouterAlarme ("Création d'une Alarme"), modeless: a due date, a text, the
// author's practitioner code and two boxes, "Alarme liée au Patient ?" (the main window's current
// patient) and "Alarme affichée uniquement pour ce Patient ?" (reserved to him, which needs the link:
// ticking it ticks the link, unticking the link unticks it). Each save writes one row and prepares
// the next entry with both boxes cleared.
#include "platform/ui/Form.h"

namespace patient {

class AjouterAlarme : public platform::ui::Form {
    Q_OBJECT
public:
    AjouterAlarme();

    platform::ui::Label *lblDate{}, *lblDescription{}, *lblCodePrat{};
    platform::ui::MaskEdit* DateAlarme{};
    platform::ui::TextBox *DescriptionAlarme{}, *CodePrat{};
    platform::ui::CheckBox *LieePatient{}, *UniquementPat{};
    platform::ui::CommandButton *btn_enregistrer{}, *btn_sortie{};

    void btn_enregistrer_Click();
    void UniquementPat_Click();
    void LieePatient_Click();

protected:
    void onLoad() override;
};

}  // namespace patient
