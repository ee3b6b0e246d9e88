#pragma once
// The drug editor EcritMed (caption "ECRITURE"): adds a drug to the drug file or changes one (name,
// up to four families, dosage row). A modal dialog of the drug file window, which prepares it for an
// add or a change (NouveauMedicament) and whose lists it reloads after each save. Loaded once, then
// hidden by save and cancel; its family and contra-indication lists are read again at each opening,
// so a family just added can be chosen at once.
//
// Refusals (nothing written, the editor open with what was typed): an empty or blank name, a name
// another drug bears, a changed drug no longer in the file.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "prescriptions/FichierMedicaments.h"

#include <array>

namespace prescriptions {

class EcritMed : public platform::ui::Form {
public:
    EcritMed();

    platform::ui::Label* Label1{};
    platform::ui::Label* Label2{};
    platform::ui::Label* Label3{};
    platform::ui::Label* Label4{};
    platform::ui::Label* Label5{};
    platform::ui::Label* Label6{};
    platform::ui::Label* Label7{};
    platform::ui::TextBox* EMnom{};
    platform::ui::TextBox* EmConditionnement{};
    platform::ui::TextBox* EmContenance{};
    platform::ui::TextBox* EMposologie{};
    platform::ui::ComboBox* EMcontre_indic{};
    platform::ui::ComboBox* EMcontre_indic2{};
    platform::ui::ComboBox* EMcontre_indic3{};
    platform::ui::ComboBox* EMcontre_indic4{};
    platform::ui::TextBox* EmIndication{};
    platform::ui::ComboBox* Famille1{};
    platform::ui::ComboBox* Famille2{};
    platform::ui::ComboBox* Famille3{};
    platform::ui::ComboBox* Famille4{};
    platform::ui::TextBox* NumMedicament{};
    platform::ui::Label* btn_go{};
    platform::ui::Label* btn_stop{};

    std::array<platform::ui::ComboBox*, 4> contreIndications() const {
        return {EMcontre_indic, EMcontre_indic2, EMcontre_indic3, EMcontre_indic4};
    }
    std::array<platform::ui::ComboBox*, 4> familles() const { return {Famille1, Famille2, Famille3, Famille4}; }

    // Reads the family and contra-indication lists again, each with its empty entry first.
    void rechargeListes();
    // The calling protocol of the drug file window: lists read again, then the fields emptied (add) or
    // filled from the drug (change: families by name, contra-indications at the entry equal to the
    // stored text, else the empty entry).
    void prepareAjout();
    void prepareModification(const FicheMedicament& fiche);

    void btn_go_Click();
    void btn_stop_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(int& cancel, int unloadMode) override;

private:
    void vide();
    std::vector<common::LigneSuivie> lues_;  // the drug changed, as read
};

}  // namespace prescriptions
