#pragma once
// The account editor OpeCpte ("Opération sur les comptes"): adds an account of the current
// practitioner (txtVientDe "Ajouter") or changes the one numbered OCNum (any other text), binds it to
// a payment mode, and marks it as the account of the automatic universal-coverage payments. Its save
// refills the payment line's account list and empties LRcb; it is unloaded when it closes.
#include "acts/reglements/Comptes.h"
#include "platform/ui/Form.h"

namespace acts {

class OpeCpte : public platform::ui::Form {
    Q_OBJECT
public:
    OpeCpte();

    platform::ui::TextBox* txtVientDe{};
    platform::ui::Label* lblNum{};
    platform::ui::TextBox* OCNum{};
    platform::ui::Label* lblNom{};
    platform::ui::TextBox* OCNom{};
    platform::ui::Label* lblNumCB{};
    platform::ui::TextBox* OCNumCB{};
    platform::ui::Label* lblCptA{};
    platform::ui::TextBox* OCCptA{};
    platform::ui::Label* lblCptT{};
    platform::ui::TextBox* OCCptT{};
    platform::ui::Label* lblPourcentage{};
    platform::ui::TextBox* PourcentageRétrocession{};
    platform::ui::Frame* CadreMode{};
    platform::ui::ControlArray<platform::ui::OptionButton> ModePaiement;
    platform::ui::CheckBox* chkCMUAuto{};
    platform::ui::CommandButton* cmdEnregistrer{};
    platform::ui::CommandButton* cmdAnnuler{};

    // Fills the boxes from an account (the change of an account).
    void remplit(const Compte& c, bool compteCMU);

    void cmdEnregistrer_Click();
    void cmdAnnuler_Click();

private:
    std::vector<common::LigneSuivie> lues_;  // the change's rows as read
};

}  // namespace acts
