#pragma once
// The patient listing ListingClient ("Listing des Patients"), opened modally from the patient record's
// menu "&Listing Patient". A criteria search (last visit or creation date, name letters, fund,
// telephone, post code, town, assigned practitioner) or an act search (patients with an act since a
// date, of a practitioner, of an act code) lists the patients by name with their count; a click marks a
// row in yellow; the letters go to the marked rows, printed or shown; the list prints every row.
//
// The rows listed are the window's own (kept in memory, never in a table another workstation fills):
// the grid, the count, the letters and the printed list always agree.
//
// Bad input: a date typed wrong is refused with its message and the focus goes back to it; a
// practitioner of the act search that is no number is refused; the list, its count and its marks stay.
// A database failure is told ("Erreur n° : ") and the list stays as it was.
#include "patient/ListingsPatients.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace patient {

class ListingClient : public platform::ui::Form {
    Q_OBJECT
public:
    ListingClient();

    platform::ui::Label *lblCritere{}, *lblCritDate{}, *lblNbr{}, *lblPratPat{}, *lblNonVus{}, *Label3{},
        *lblCreation{}, *lblMutuelle{}, *lblCam{}, *lblTel{}, *lblCritNom{}, *lblDe{}, *lblA{}, *lblOu{},
        *lblToute{}, *lblLieu{}, *lblCP{}, *lblVille{}, *lblActes{}, *lblPrat{}, *lblCode{};
    platform::ui::FlexGrid* FactImpayé{};
    platform::ui::TextBox *NbrPat{}, *telephone{}, *Lettre{}, *Lettre2{}, *Var{};
    platform::ui::ComboBox *NunPraticienDuPatient{}, *ListeCaMut{}, *ListCodePostal{}, *Listeville{}, *ListPraticien{},
        *CodeActe{};
    platform::ui::CheckBox *NonVus{}, *Option1{};
    platform::ui::MaskEdit *DateDer{}, *DateCréation{};
    platform::ui::CommandButton *btn_valides{}, *btn_cliqcrite{}, *btn_effacritere{}, *btn_imp{}, *Label19{},
        *btn_implettr{}, *btn_visu{};
    platform::ui::Menu *menuRecherche{}, *menuImprimer{}, *menuQuitter{}, *menuAide{};

    void btn_cliqcrite_Click();
    void btn_valides_Click();
    void btn_effacritere_Click();
    void DateDer_LostFocus() { completeAnnee(DateDer); }
    void DateCréation_LostFocus() { completeAnnee(DateCréation); }
    void NonVus_Click();
    void Option1_Click();
    void Lettre_Change();
    void FactImpayé_Click();
    void btn_imp_Click();
    void btn_implettr_Click() { lettres(true); }
    void btn_visu_Click() { lettres(false); }

    // The rows listed, as the grid shows them.
    const std::vector<LigneListing>& lignes() const { return lignes_; }

protected:
    void onLoad() override;

private:
    void completeAnnee(platform::ui::MaskEdit* m);
    void affiche(std::vector<LigneListing> lignes, bool criteres);
    void lettres(bool imprime);
    std::vector<LigneListing> lignes_;
};

}  // namespace patient
