#pragma once
// MailKORSA: "Envoi d'un Mail pour évolution ou correction bug Molvex", opened modally from the main
// window's menu "Envoyer un mail à MOLVEX". The user types a description and sends it to the
// installation's support address (adresseMail of Parametres, ParametresFTP.mdb: one address or two
// separated by ";"), the current practitioner's Nom as subject, through the workstation's mail client
// (claims/transmission/ModuleMail.h). No Parametres row or no Praticien row: "Action Impossible!", nothing sent.
// The outcome is told (placed in the outbox, handed to the mail client, or why not) and the window
// stays open with its text; btn_stop closes it.
#include "platform/ui/Form.h"

namespace claims {

class MailKORSA : public platform::ui::Form {
    Q_OBJECT
public:
    MailKORSA();

    platform::ui::Label* Label1{};
    platform::ui::TextBox* Descriptif{};
    platform::ui::Label* Label2{};
    platform::ui::CommandButton* btn_go{};
    platform::ui::CommandButton* btn_stop{};

    void btn_go_Click();
    void btn_stop_Click();

protected:
    void onLoad() override;
};

}  // namespace claims
