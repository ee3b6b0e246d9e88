#pragma once
// The orthodontic clinical examination of a patient ("Examen Clinique"): the interview, the extra-oral
// examination in its three planes and 21 findings, each a pair of tick boxes (normal or pathological,
// yes or no for the five parafunctions) with a short note. One row of FicheClinique per patient.
//
// The window works on the patient current when it opens (the session's), whatever the main window
// makes current meanwhile: its opening reads his row (none: all empty), Enregistrer writes the whole row
// (ortho/FichesOrtho.h decides there between insert and update) and closes after "Enregistrement réalisé
// avec succès."; Annuler or the close box write nothing. A row another workstation saved since the
// opening is not overwritten: the save is refused with the message of a row changed elsewhere, and the
// window shows the row as now stored. A row that cannot be read is told and the window
// is not shown (charge() false); a save that fails is told and the window stays as it was, values kept.
//
// Pair rule: ticking one box of a pair unticks its partner, unticking it ticks the partner; once a box of
// a pair was clicked exactly one box of the pair is ticked. A stored code ticks its box by an exact,
// case-sensitive comparison; any other value ticks neither.
#include "ortho/FichesOrtho.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

#include <vector>

namespace ortho {

class ExamClinique : public platform::ui::Form {
public:
    ExamClinique();

    platform::ui::TextBox *Antecedent{}, *EtatActu{}, *Sagittal{}, *Transversal{}, *Vertical{};
    platform::ui::CheckBox *ATMNormal{}, *ATMPatho{};
    platform::ui::TextBox* InfoATM{};
    platform::ui::CheckBox *TrajetNormal{}, *TrajetPatho{};
    platform::ui::TextBox* InfoTrajet{};
    platform::ui::CheckBox *TonusNormal{}, *TonusPatho{};
    platform::ui::TextBox* InfoTonus{};
    platform::ui::CheckBox *DentNormal{}, *DentPatho{};
    platform::ui::TextBox* InfoDent{};
    platform::ui::CheckBox *ParoNormal{}, *ParoPatho{};
    platform::ui::TextBox* InfoParo{};
    platform::ui::CheckBox *FreinVolNormal{}, *FreinVolPatho{};
    platform::ui::TextBox* InfoFreinVol{};
    platform::ui::CheckBox *FreinInsNormal{}, *FreinInsPatho{};
    platform::ui::TextBox* InfoFreinIns{};
    platform::ui::CheckBox *LangVolNormal{}, *LangVolPatho{};
    platform::ui::TextBox* InfoLangVol{};
    platform::ui::CheckBox *LangPosNormal{}, *LangPosPatho{};
    platform::ui::TextBox* InfoLangPos{};
    platform::ui::CheckBox *LangMobNormal{}, *LangMobPatho{};
    platform::ui::TextBox* InfoLangMob{};
    platform::ui::CheckBox *AmygdalNormal{}, *AmygdalPatho{};
    platform::ui::TextBox* InfoAmygdal{};
    platform::ui::CheckBox *VegetationNormal{}, *VegetationPatho{};
    platform::ui::TextBox* InfoVegetation{};
    platform::ui::CheckBox *VentilNormal{}, *VentilPatho{};
    platform::ui::TextBox* InfoVentil{};
    platform::ui::CheckBox *DeglutNormal{}, *DeglutPatho{};
    platform::ui::TextBox* InfoDeglut{};
    platform::ui::CheckBox *MasticNormal{}, *MasticPatho{};
    platform::ui::TextBox* InfoMastic{};
    platform::ui::CheckBox *PhonaNormal{}, *PhonaPatho{};
    platform::ui::TextBox* InfoPhona{};
    platform::ui::CheckBox *SuccionOui{}, *SuccionNon{};
    platform::ui::TextBox* InfoSuccion{};
    platform::ui::CheckBox *InterLangOui{}, *InterLangNon{};
    platform::ui::TextBox* InfoInterLang{};
    platform::ui::CheckBox *InterLevreOui{}, *InterLevreNon{};
    platform::ui::TextBox* InfoInterLevre{};
    platform::ui::CheckBox *OnychoOui{}, *OnychoNon{};
    platform::ui::TextBox* InfoOnycho{};
    platform::ui::CheckBox *BruxOui{}, *BruxNon{};
    platform::ui::TextBox* InfoBrux{};
    platform::ui::CommandButton *btn_enregistrer{}, *btn_annuler{};
    platform::ui::ControlArray<platform::ui::Label> Libelle;

    // One finding: its title, its two boxes with their captions and codes, its note.
    struct Item {
        const char* titre;
        platform::ui::CheckBox* ExamClinique::*premiere;
        const char* nomPremiere;
        const char* legendePremiere;
        int gauchePremiere;
        platform::ui::CheckBox* ExamClinique::*seconde;
        const char* nomSeconde;
        const char* legendeSeconde;
        int gaucheSeconde;
        const char* colonne;
        const char* codePremiere;
        const char* codeSeconde;
        platform::ui::TextBox* ExamClinique::*note;
        const char* nomNote;
        const char* colonneNote;
        int gauche, hautTitre, hautCases, hautNote, largeurNote;
    };
    static const std::vector<Item>& Items();

    bool charge() const { return charge_; }
    bool NouvelleFiche = true;
    // The patient of the opening.
    long long numPatient() const { return common::NumeroOu(numPatient_, 0); }

protected:
    void onLoad() override;

private:
    void Affiche(const clsFicheClinique& f);
    // Reads the patient's row and shows it, every box and note set from it.
    void ChargeFiche();
    void btn_enregistrer_Click();

    std::optional<common::NumeroPatient> numPatient_;  // the current patient as the window opened
    FicheLue<clsFicheClinique> lue_;
    bool charge_ = true;
};

}  // namespace ortho
