#pragma once
// The password change window "Changement des mots de passe" (menu "&Mots de passe"): for the
// practitioner chosen in MotPasseCP, his practitioner and statistics passwords, and the practice's
// software password (settings/MotsDePasse.h). Stored passwords show "******" in their old box. Entering
// a new password box checks the old one of its column: "Mot de passe refusé" empties the new box and
// goes back to the old one; "Mot de passe accepté" lets the save write that column (the statistics
// column also asks the scope). Any change of MotPasseCP's text, typed or chosen, empties the boxes and
// the results and marks the stored passwords again; its code must be one of the list.
//
// btn_go saves the accepted columns for the code they were checked for, in one transaction that checks
// each old password again, and closes; a failure is told, nothing is written and the window stays
// open. btn_stop, or closing the window, writes nothing.
#include "platform/ui/Form.h"

namespace settings {

class ModifMotPasse : public platform::ui::Form {
    Q_OBJECT
public:
    ModifMotPasse();

    platform::ui::Label *lblCode{}, *lblPrat{}, *lblStat{}, *lblLog{}, *lblDernier{}, *lblNouveau{};
    platform::ui::ComboBox* MotPasseCP{};
    platform::ui::TextBox *DMotPassePrat{}, *NMotPassePrat{}, *DMotPassePratStat{}, *NMotPassePratStat{},
        *DMotPasseLog{}, *NMotPasseLog{};
    platform::ui::Label *ResultatPrat{}, *ResultatPratStat{}, *Resultatlog{};
    platform::ui::CommandButton *btn_go{}, *btn_stop{};

    void btn_go_Click();
    void btn_stop_Click();
    int portee() const { return portee_; }

protected:
    void onLoad() override;
    void onActivate() override;

private:
    enum Colonne { Prat, Stat, Log };
    void MotPasseCP_Change();
    void marque();
    void verifie(Colonne colonne);
    platform::ui::TextBox* ancienne(Colonne c) const;
    platform::ui::TextBox* nouvelle(Colonne c) const;
    platform::ui::Label* resultat(Colonne c) const;
    bool chargement_ = true;
    int portee_ = 0;
};

}  // namespace settings
