#pragma once
// The telephone directory FrmRepTel ("Répertoire Téléphonique"): every contact by name and first name,
// filtered by the beginning of the name as typed (case aside; "%", "_", "[", "*" and "?" are compared
// as themselves), with Ajouter, Modifier and Supprimer through the contact record. No window of the
// program shows it: the record's creation loads it hidden and puts the new contact in its place among
// the names. Each row carries its contact's row id in a hidden last column, so that Modifier and
// Supprimer reach that very row; Supprimer deletes it only while it still holds what the row shows
// (a contact changed, or another one under its row id, is told and shown instead). Laid out as designed on a 640 x 480 screen, in proportion otherwise.
#include "contacts/Contacts.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <map>
#include <optional>

namespace contacts {

class FrmRepTel : public platform::ui::Form {
    Q_OBJECT
public:
    FrmRepTel();

    platform::ui::FlexGrid* MSFlexGrid1{};
    platform::ui::CommandButton *cmdAjouter{}, *CmdModifier{}, *CmdSupprimer{}, *CmdQuitter{};
    platform::ui::Label* LblNom{};
    platform::ui::TextBox* TxtNomContact{};

    void MSFlexGrid1_Click();
    void CmdModifier_Click();
    void CmdSupprimer_Click();
    void cmdAjouter_Click();
    void TxtNomContact_Change();
    // A contact just created, put in its place among the names.
    void AjouteContact(const Contact& c);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void entete();
    void ecritLigne(int r, const Contact& c);
    void boutons(bool actifs);
    // The contact of grid row r as the list read it; none for an empty row.
    std::optional<Contact> contactDeLigne(int r) const;
    // The contacts of the grid's rows as read, by row id: what a deletion compares.
    std::map<long long, Contact> lus_;
};

}  // namespace contacts
