#pragma once
// The contacts listing ListingContact ("Listing des Contacts"), opened modally from the main window's
// "&Autres" > "Conctacts": the address book by name letters (or whole), post code and town, with its
// count; a click marks a row in yellow; the record window adds or (double click) modifies a contact;
// the marked contacts are deleted after a question each, written to (printed letters), or the topmost
// one written to and shown; the list prints every row.
//
// The set-up (MiseEnPlace) lists under the criteria on screen: at opening, when the record window
// closes, after a deletion. It refills the post-code and town lists and keeps their choices; with
// "Toute la liste" unticked and a letter box empty it refuses ("Vous devez saisir une lettre de début
// et une lettre de fin!") and keeps the list, less the contacts it was told were just deleted.
//
// The rows listed are the window's own (in memory, never a table another workstation fills), each
// with its contact's row id hidden in the last column: the grid, the count, the letters, the deletions
// and the printed list always agree and reach the very row shown.
#include "contacts/Contacts.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <set>

namespace contacts {

class ListingContact : public platform::ui::Form {
    Q_OBJECT
public:
    ListingContact();

    platform::ui::Label *lblSelection{}, *lblNom{}, *lblDe{}, *lblA{}, *lblOu{}, *lblToute{}, *lblLieu{}, *lblCP{},
        *lblVille{}, *lblNbr{};
    platform::ui::TextBox *Lettre{}, *Lettre2{}, *NbrPat{}, *Var{};
    platform::ui::CheckBox* Option1{};
    platform::ui::ComboBox *ListCodePostal{}, *Listeville{};
    platform::ui::CommandButton *cmdCritere{}, *Command1{}, *btn_ajouter{}, *btn_supp{}, *btn_imp{}, *btn_sortie{},
        *btn_imprlett{}, *btn_visu{};
    platform::ui::FlexGrid* FactImpayé{};
    platform::ui::Menu *menuRecherche{}, *menuImprimer{}, *menuQuitter{}, *menuAide{};

    // The set-up; `supprimes`: contacts just deleted, taken out of the list kept on a refusal.
    void MiseEnPlace(const std::set<long long>& supprimes = {});
    void cmdCritere_Click();
    void Command1_Click();
    void cmdAjouter_Click();
    void CmdSupprimer_Click();
    void cmdImprimer_Click();
    void Command2_Click();
    void btn_visu_Click();
    void FactImpayé_Click();
    void FactImpayé_DblClick();

    const std::vector<Contact>& lignes() const { return lignes_; }

protected:
    void onLoad() override { MiseEnPlace(); }

private:
    void affiche(std::vector<Contact> lignes);
    void remplitListes();
    std::optional<CriteresContacts> criteres(bool recherche);
    std::vector<Contact> lignes_;
};

}  // namespace contacts
