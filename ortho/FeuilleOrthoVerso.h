#pragma once
// The back page of an orthodontic agreement request ("Demande d'Entente - Verso"): the insured
// person, the situation at the date of the proposal, the patient when he is not the insured person,
// accident, war pension and pension. It stores nothing itself: the front page fills it at its opening
// and reads it at the save. Its buttons print (then save), save (then the request's windows close),
// delete, and bring the front page back.
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

namespace ortho {

class FeuilleOrthoVerso : public platform::ui::Form {
public:
    FeuilleOrthoVerso();

    platform::ui::TextBox *NumSSAssure{}, *NomPrenomAssure{}, *AdresseAssure1{}, *AdresseAssure2{}, *AdresseAssure3{};
    platform::ui::MaskEdit *DateNaissAssure{}, *DateCessActivite{}, *DateAccident{};
    platform::ui::CheckBox *ActiviteSalarie{}, *ActiviteNonSalarie{}, *SansEmploi{}, *Pensionne{}, *AutreCas{};
    platform::ui::TextBox* InfoAutreCas{};
    platform::ui::TextBox* ProfPat{};
    platform::ui::CheckBox *AccidentOUI{}, *AccidentNON{}, *PensionneGuerre{};
    platform::ui::TextBox *NomPat{}, *PrenomPat{}, *DateNaissPat{};
    platform::ui::CheckBox *PensionOUI{}, *PensionNON{};
    platform::ui::TextBox *AdressePatient1{}, *AdressePatient2{}, *AdressePatient3{};
    platform::ui::CommandButton *btn_imprime{}, *btn_enregistre{}, *btn_recto{}, *btn_supprim{};
    platform::ui::ControlArray<platform::ui::Label> Libelle;

    // The front page was asked for (btn_recto): the opener shows it again. Otherwise the back page
    // closed itself (after its save, or by its close box) and the request's windows close.
    bool rectoDemande = false;

    // The situation boxes in the order the save reads them, with their codes.
    struct Situation {
        platform::ui::CheckBox* FeuilleOrthoVerso::*boite;
        const char* code;
    };
    static const std::vector<Situation>& Situations();

protected:
    void onLoad() override;

private:
    void btn_imprime_Click();
    void SituationClick(platform::ui::CheckBox* boite);
};

}  // namespace ortho
