#pragma once
// The drug file window Medic (caption "Fichier Médicaments"): the practice's drugs by name, narrowed
// to one family on demand, beside the families and the contra-indication list. From it the user adds,
// changes and deletes drugs (the editor EcritMed), prints the drug list, and opens the family editor
// majfam. Opened modally by the main window's "Méd&icaments" (management: choose disabled) and by the
// prescription line's drug buttons (a pick: choose hands the drug to that line and hides the window).
//
// Hidden, never unloaded, by choose: its next opening shows the lists, the filter and the selection
// as they were left. Every action works on the drug of the row clicked, by its number (a hidden
// column), never on the first drug of that name. After deleting the last drug shown, the grid shows
// one empty row, as an empty file does. A deletion reaches the drug only while it still is what the
// list read of it, its name, families and dosage (another workstation may have changed it, or deleted it
// and given its number to a new drug, even one of the same name): otherwise it is told, nothing is
// deleted and the list shows the drugs as they are. A database failure is
// told and the window stays as it was.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "prescriptions/ChoixMedicament.h"
#include "prescriptions/FichierMedicaments.h"

namespace prescriptions {

// The line that receives the chosen drug (the prescription line window): its number and name, and
// the fields of its first dosage row trimmed, all empty for a drug without dosage row, so that
// nothing of a drug chosen before stays on the line.
class CibleMedicament {
public:
    virtual ~CibleMedicament() = default;
    virtual void recoitMedicament(const DonneesMedicament& medicament) = 0;
};

class LgMedic;

class Medic : public platform::ui::Form {
public:
    Medic();

    platform::ui::Label* Label1{};
    platform::ui::Label* Label2{};
    platform::ui::Label* Label3{};
    platform::ui::ComboBox* ListeFamilles{};
    platform::ui::FlexGrid* ListeMedicament{};
    platform::ui::FlexGrid* ListeFamilles1{};
    platform::ui::FlexGrid* ListeContreIndic{};
    platform::ui::Label* btn_sort{};
    platform::ui::Label* btn_go{};
    platform::ui::Label* btn_ajout{};
    platform::ui::Label* btn_supp{};
    platform::ui::Label* Btn_Modif{};
    platform::ui::Label* btn_impr{};
    platform::ui::Label* btn_ajoutmodif1{};
    platform::ui::Label* btn_ajoutmodif2{};

    // Shows the window modally: a pick for `cible` (choose enabled), management when null.
    void ouvre(CibleMedicament* cible);

    // Fills the four lists again (the editor calls it after a save).
    void chargementDonnées();
    // The drug of the grid's current row: its number, 0 when the row holds none.
    long long numeroSelectionne() const;
    QString nomSelectionne() const;

    void ListeFamilles_Click();
    void btn_go_Click();
    void btn_ajout_Click();
    void Btn_Modif_Click();
    void btn_supp_Click();
    // The drug list: Word\ImprimeMedicaments<ddmmyyyy><hhmmss>.doc, then printed; false (the user
    // told) when it could not be made. The saved file's path goes to *fichier.
    bool btn_impr_Click(QString* fichier = nullptr);
    void btn_ajoutmodif1_Click();
    // The contra-indication list editor comes with the practice settings: disabled until then.
    void btn_ajoutmodif2_Click();
    void btn_sort_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void afficheMedicaments(std::vector<LigneMedicament> lignes);
    // The drugs list shown again under its family filter.
    void rechargeMedicaments();
    // The drugs of the grid's rows as read, in the grid's order.
    std::vector<LigneMedicament> lignes_;
    CibleMedicament* cible_ = nullptr;
    bool remplissage_ = false;
};

// The main window's "Méd&icaments": the drug file for management.
void OuvreFichierMedicaments();
// The prescription line's drug buttons: the drug file as a pick for that line.
void ChoisitMedicamentPour(CibleMedicament& cible);
void ChoisitMedicamentPour(LgMedic& ligne);

}  // namespace prescriptions
