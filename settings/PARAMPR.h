#pragma once
// The practitioner record editor "Paramétrage Praticiens (Standard)": one practitioner's letterhead
// identity, claims, imaging, accounting and general settings (settings/Praticien.h says where each
// is kept). The choice window FparamNoPrat fills it (charge, or nouveau for a practitioner just
// created) and shows it modally; it is loaded afresh for each choice.
//
// OK (BTN_GO) refuses a product account that does not begin with "7"; otherwise it saves the four
// rows in one unit (EnregistrePraticien), then writes the two practitioner files, and closes. A shared
// row removed meanwhile by another workstation is told and nothing is written; one changed meanwhile
// by another workstation is told, nothing is written and the editor shows the practitioner as now
// stored; a file that cannot be written is told (the rows stay saved). Cancel saves nothing.
//
// The card button reads the practitioner's card and fills the name, the first name and the order
// number, and appends the card's invoicing identifiers to cmbNumFact; nothing is saved before OK, and a
// failed reading changes nothing.
//
// The access code box txtCodeFSE is never filled: left empty, the stored code stays.
#include "common/donnees/LigneLue.h"
#include "platform/ui/Form.h"

namespace settings {

struct ParametresPraticien;

class PARAMPR : public platform::ui::Form {
    Q_OBJECT
public:
    PARAMPR();

    // Identity.
    platform::ui::Label *lblCode{}, *PPcodeprat{}, *lblTitre{}, *lblNom{}, *lblPrenom{}, *lblTelephone{}, *lblOrdre{},
        *lblNumFact{};
    platform::ui::TextBox *PPtitre{}, *PPNom{}, *PPPrenom{}, *PPTelephone{}, *PPordre{};
    platform::ui::ComboBox* cmbNumFact{};
    platform::ui::Frame *FrameQualite{}, *FrameMessages{}, *FrameBas{}, *FrameCompta{}, *FrameRadios{},
        *FrameTeletrans{}, *FrameDivers{};
    platform::ui::TextBox* PPQualité{};
    platform::ui::TextBox *PPMessage1{}, *PPMessage2{}, *PPmessage3{}, *ppmessage4{}, *ppmessage5{}, *ppmessage6{},
        *ppmessage7{}, *ppmessage8{}, *ppmessage9{};
    // Accounting.
    platform::ui::Label *lblCompte{}, *lblDosCompta{}, *lblLogiciel{};
    platform::ui::TextBox *ComptePAssocie{}, *DosCompta{};
    platform::ui::ComboBox* LogicielCompta{};
    // Imaging.
    platform::ui::Label *lblRadio{}, *lblPano{}, *lblImages{}, *lblReperRvg{}, *lblCamera{}, *lblReperCamera{};
    platform::ui::TextBox *PPnoradio{}, *Pano{}, *ReperRvg{}, *ReperCaméra{};
    platform::ui::ComboBox *images{}, *LogicielsCaméra{};
    // Claims.
    platform::ui::Label *lblCodeFSE{}, *lblLecteur{}, *lblLatence{}, *lblCodePorteur{};
    platform::ui::TextBox *txtCodeFSE{}, *Lecteur{}, *txtLatence{};
    platform::ui::MaskEdit* CodePorteur{};
    // General.
    platform::ui::Label *lblSauvegarde{}, *lblSalarie{}, *lblWord{}, *lblNbLignes{}, *lblDesactive{};
    platform::ui::TextBox *txtCheminSauvegarde{}, *txtNbLignesHisto{};
    platform::ui::CheckBox *chkSalarie{}, *chcWord{}, *PraticienDésactivé{};
    // Hidden: print mode and style options, and the values that only pass from the load to the save.
    platform::ui::Frame* SSFrame1{};
    platform::ui::ControlArray<platform::ui::OptionButton> CmdChImp, CmdItGr, Cmdtaille;
    platform::ui::TextBox *Ptnp{}, *Pqualite{}, *Ptelephone{}, *Porra{};
    platform::ui::TextBox *PMessage1{}, *PMessage2{}, *PMessage3{}, *PMessage4{}, *PMessage5{}, *PMessage6{},
        *PMessage7{}, *PMessage8{}, *PMessage9{};
    // Buttons.
    platform::ui::CommandButton *btn_cps{}, *BTN_GO{}, *btn_annul{};

    // Fills the controls from a stored practitioner.
    void charge(const ParametresPraticien& fiche);
    // A practitioner just created: his code, the designed state otherwise.
    void nouveau(const QString& code);

    void btn_go_Click();
    void btn_annul_Click();
    void btn_cps_Click();
    int modeImpression() const { return modeImpression_; }

protected:
    void onLoad() override;
    void onActivate() override;

private:
    ParametresPraticien litControles() const;
    void limiteA(platform::ui::TextBox* boite, int maximum);
    void limiteB(platform::ui::TextBox* boite, int maximum);
    void remplitListesLogiciels();
    int modeImpression_ = 0;
    std::vector<common::LigneSuivie> lues_;  // the shared rows as the editor read them
    bool chargement_ = false;  // values put in by code: the input limits govern typing only
    QString tCodePorteur_ = QStringLiteral("____");
};

}  // namespace settings
