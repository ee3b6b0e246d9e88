#pragma once
// The contact record FrmAjouterContact: "Création d'un Contact" adds rows (the window stays open, its
// boxes emptied but the profession, the focus in the name); any other caption modifies the contact in
// hand (EtatDesContacts.ContactChoisi), checking inside its write that the row still holds what the
// window read: a contact changed or deleted elsewhere meanwhile is refused with a message and nothing
// is written. A blank name is refused ("Le nom ne peut être vide."). Closing refreshes the listing.
#include "contacts/Contacts.h"
#include "platform/ui/Form.h"

namespace contacts {

class FrmAjouterContact : public platform::ui::Form {
    Q_OBJECT
public:
    FrmAjouterContact();

    platform::ui::Label *lblNom{}, *lblPrenom{}, *lblTel1{}, *lblTel2{}, *lblFax{}, *lblAdresse1{}, *lblAdresse2{},
        *lblCP{}, *lblVille{}, *lblProfession{}, *lblEmail{};
    platform::ui::TextBox *TxtNom{}, *TxtPrenom{}, *TxtTelephone{}, *TxtTelephone2{}, *TxtFax{}, *TxtAdresse1{},
        *TxtAdresse2{}, *TxtCodePostal{}, *TxtVille{}, *PROFESSION{}, *TxtEmail{};
    platform::ui::CommandButton *btn_sortie{}, *btn_enregistrer{};

    // Fills the boxes with the contact read (what the save then checks against).
    void Affiche(const ContactLu& lu);
    void CmdEnregistrer_Click();
    void CmdAnnuler_Click();

protected:
    void onLoad() override;
    void onUnload(int& cancel) override;

private:
    Contact saisie() const;
    void videBoites();
    std::optional<common::LigneLue> lue_;
};

}  // namespace contacts
