#pragma once
// The prior-agreement request FentN ("Demande d'entente préalable"), drawn like its paper form and laid
// out over the screen when it loads (claims/feuilles/MiseEnPageFormulaires.h). The care sheet's "Ent. Pré"
// opens it for the sheet's patient: the identity, the proposal date, "SPR" or the practitioner's default
// key letter in CotTotal, and the request kept by "Annuler" when it was kept for that same patient.
//
// The kind panels and NbrDemande set the key letter; leaving a coefficient box rebuilds the quotation
// (claims/feuilles/DemandeEntente.h); the dates are normalised on leaving; the motive lines hold 53 and 68
// characters. A double click on the other act's "Coefficient : " opens the code of the day, which unlocks
// the practitioner's default key letter (Fichlc, at most 6 characters: a longer one is refused and told).
//
// "Imprime" prints one job per copy; once at least one copy reached the printer it writes the request's
// comment for the patient of the last opening, with its history row only while that patient is the
// current one (whose history then shows it). A print that failed has said so and writes nothing; a database failure
// says that the comment was not recorded and leaves both tables as they were. "Imp Recto" opens the back
// page FrecT; "Plan B." the dental chart on its performed acts.
#include "common/programme/Session.h"
#include "platform/ui/Form.h"

namespace claims {

struct EntentePrealableImprimee;

class FentN : public platform::ui::Form {
    Q_OBJECT
public:
    FentN();

    platform::ui::TextBox *nompren{}, *DateNais{}, *NumImmat{}, *CotTotal{}, *NbrDemande{};
    platform::ui::MaskEdit* DateProp{};
    // The kind panels ("1 - PROTHESE(S) DENTAIRE(S)", "2 - AUTRE(S) ACTE(S)", "3 - ASSIMILATION(S)").
    platform::ui::Panel3D *Etiquette2{}, *Label2{}, *Label1{};
    // The form's captions.
    platform::ui::Panel3D *Label3{}, *Label4{}, *Label5{}, *Label6{}, *Label7{}, *Label8{}, *Label9{}, *Etiquette21{},
        *Label10{}, *Label11{}, *Label12{}, *Label13{}, *Label14{}, *Label15{}, *SSPanel13{}, *SSPanel14{},
        *Label29{}, *SSPanel4{}, *SSPanel5{}, *SSPanel6{}, *SSPanel8{}, *SSPanel9{}, *SSPanel10{}, *SSPanel11{},
        *SSPanel12{}, *Label34{}, *SSPanel1{}, *Label18{}, *SSPanel2{}, *SSPanel3{};
    platform::ui::Label *Label23{}, *Label24{}, *Label37{};
    platform::ui::CheckBox *XR{}, *XHr{}, *XAtmp{}, *XAld{}, *XOui{}, *XNon{}, *ArcadeComp{};
    platform::ui::ControlArray<platform::ui::Label> FormulePth;
    platform::ui::CheckBox *X1{}, *X2{}, *XHaut{}, *XBas{}, *X4{}, *X5{}, *X6{};
    platform::ui::TextBox *Dent1{}, *Coeff1{}, *Dent2{}, *Coeff2{}, *Coeff3{}, *Dent4{}, *Coeff4{}, *Dent5{}, *Coeff5{},
        *Dent6{}, *Coeff6{};
    platform::ui::ControlArray<platform::ui::TextBox> Motif1, Motif2;
    platform::ui::TextBox *Nature{}, *Siege{}, *Coeff7{}, *observation{}, *TexteComm{}, *saisiecode{}, *saisielc{};
    platform::ui::ComboBox* ListTexteComm{};
    platform::ui::CommandButton *cmdImprimer{}, *cmdImpRecto{}, *cmdPlanBouche{}, *cmdAnnuler{};

    // The 39 values kept by the cancel, in their order (check boxes by value, the rest by text).
    QStringList valeursBrouillon() const;
    // Puts them back as the opener does: the motive lines move no focus.
    void restaureBrouillon(const QStringList& valeurs);
    // The patient the window was last opened for.
    long long patient() const { return common::NumeroOu(patient_, 0); }
    void ouvrePour(std::optional<common::NumeroPatient> patient) { patient_ = patient; }

    void cmdAnnuler_Click();
    void cmdImprimer_Click();
    void cmdImpRecto_Click();
    void cmdPlanBouche_Click();
    void Coeff_LostFocus();
    void Coeff7_LostFocus();
    void Motif_Change(platform::ui::ControlArray<platform::ui::TextBox>& motif, int index, int limite);
    void SSPanel3_DblClick();
    void saisiecode_LostFocus();
    void saisielc_LostFocus();

    // What "Imprime" prints: the boxes as shown and the main window's practitioner
    // (claims/feuilles/ImpressionEntente.h).
    EntentePrealableImprimee DemandeAImprimer() const;

protected:
    void onLoad() override;

private:
    std::vector<platform::ui::Control*> champsBrouillon() const;
    std::optional<common::NumeroPatient> patient_;  // nothing: no patient
    bool remplissage_ = false;
    QString motifPrecedent_[2][2];
};

}  // namespace claims
