#pragma once
// The named preferences window "Choix des préferences", modeless: twelve yes/no questions and the
// quote model of one practitioner, the main window's current one when the window loads. The window
// shows whose answers they are, and "Enregistrer" stores them for that practitioner even when the
// main window has changed practitioner meanwhile; "Quitter" and the close box store nothing. Answers
// another workstation saved for him since the opening are not undone: the save is refused with the
// message of a row changed elsewhere, and the window shows the answers as now stored.
#include "platform/ui/Form.h"
#include "settings/PreferencesNommees.h"

namespace settings {

class NouvellesPreferences : public platform::ui::Form {
    Q_OBJECT
public:
    NouvellesPreferences();

    platform::ui::Label* Label1{};
    platform::ui::Label* lblPraticien{};  // "Praticien n° 01": whose answers are shown
    platform::ui::ControlArray<platform::ui::Label> lblQuestion;
    platform::ui::CheckBox* AutreActeVIde{};
    platform::ui::CheckBox* CompteReglementVide{};
    platform::ui::CheckBox* chkModifActe{};
    platform::ui::CheckBox* ImpressionLigneCommentaire{};
    platform::ui::CheckBox* ImpressionLigneCommentaire2{};
    platform::ui::CheckBox* ImpressionLigneCommentaire3{};
    platform::ui::CheckBox* CommNoteHono{};
    platform::ui::CheckBox* AfficheSolde{};
    platform::ui::CheckBox* ImprimeDouble{};
    platform::ui::CheckBox* DevisDouble{};
    platform::ui::CheckBox* Recu{};
    platform::ui::CheckBox* ModifPat{};
    // The question on automatic universal-coverage payments: nothing stores it, so it is not shown.
    platform::ui::CheckBox* CmuAuto{};
    platform::ui::OptionButton* Devis1{};
    platform::ui::OptionButton* Devis2{};
    platform::ui::OptionButton* Devis3{};
    platform::ui::CommandButton* btn_enreg{};
    platform::ui::CommandButton* btn_quiite{};

    // The practitioner whose answers the window holds.
    QString codePraticien() const { return code_; }

    void btn_enreg_Click();
    void btn_quiite_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    platform::ui::CheckBox* caseOption(std::size_t i) const;
    QString code_;
    PreferencesLues lues_;  // the answers as shown, the token of the save
    void ChargePreferences();
};

}  // namespace settings
