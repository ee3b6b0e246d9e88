#pragma once
// The currency converter "Convertisseur Francs/Euros": an amount typed in euros shows in francs and one
// typed in francs shows in euros, at each key released (6.55957 francs to the euro, two decimals). A
// point typed at the end becomes the decimal comma; a box emptied, or holding no amount, leaves the
// other box as it was. Nothing is read or stored.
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
};

// The converted amount as the converter shows it: two decimals at most, no trailing zero, the
// decimal comma ("65,6"); nothing when the text is no amount.
std::optional<QString> ConvertitMontant(const QString& texte, bool eurosVersFrancs);

}  // namespace settings
