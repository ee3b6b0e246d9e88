#pragma once
// The currency converter "Convertisseur Francs/Euros": an amount typed in euros shows in francs and one
// typed in francs shows in euros, at each key released (6.55957 francs to the euro, to the cent:
// common::FrancsDe and EurosDe). Each box is read once, by the one amount parser (common::LitMontantSaisi),
// and the other box gets the converted amount as plain number text ("65,6"). A point typed at the end
// becomes the decimal comma. A box emptied, or holding only the start of an amount (a sign, a decimal
// separator), leaves the other box as it was; a text that is no amount leaves it too, and is told once
// ("Ce n'est pas un chiffre", with what an amount is), the focus back on its box: the keys that change
// nothing after it (the one that closed the message among them) tell nothing more. Nothing is read or
// stored.
#include "platform/ui/Form.h"

namespace settings {

class FrmConvertisseurs : public platform::ui::Form {
    Q_OBJECT
public:
    FrmConvertisseurs();

    platform::ui::TextBox* TxtEuros{};
    platform::ui::Label* lblEuros{};
    platform::ui::TextBox* TxtFrancs{};
    platform::ui::Label* lblFrancs{};
    platform::ui::CommandButton* cmdAnnuler{};

    void TxtEuros_KeyUp();
    void TxtFrancs_KeyUp();

protected:
    void onActivate() override;

private:
    // After a key in `tape`: converts its amount into `autre`, or tells that it is none.
    void convertit(platform::ui::TextBox& tape, platform::ui::TextBox& autre, bool eurosVersFrancs);
    // The last text told as no amount, and its box.
    platform::ui::TextBox* boiteSignalee_{};
    QString texteSignale_;
};

}  // namespace settings
