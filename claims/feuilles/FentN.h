#pragma once
// The prior-agreement request FentN ("Demande d'entente préalable"), as far as the care sheet opens
// it: the patient's identity, the proposal date, the request section, the quotation (CotTotal), the
// prosthesis lines, the reasons, the other act and the observation. Its "Annuler" keeps the 39 values
// typed (BrouillonEntente) unless the request was printed; "Ent. Pré" of the care sheet puts them
// back. Leaving the quotation box writes it as the practitioner's last key letter (Fichlc).
// "Imprime" prints the request's front page once per copy asked for (claims/feuilles/ImpressionEntente.h); the
// history comment of the request and its back page come with the rest of the request window.
#include "platform/ui/Form.h"

namespace claims {

struct EntentePrealableImprimee;

class FentN : public platform::ui::Form {
    Q_OBJECT
public:
    FentN();

    platform::ui::Label *lblNomPren{}, *lblDateNais{}, *lblNumImmat{}, *lblDateProp{}, *lblCotTotal{};
    platform::ui::TextBox *nompren{}, *DateNais{}, *NumImmat{}, *CotTotal{}, *NbrDemande{};
    platform::ui::MaskEdit* DateProp{};
    platform::ui::Panel3D *Section1{}, *Section2{}, *Section3{};
    platform::ui::CheckBox *XR{}, *XHr{}, *XAtmp{}, *XAld{}, *XOui{}, *XNon{}, *ArcadeComp{};
    platform::ui::ControlArray<platform::ui::Label> FormulePth;
    platform::ui::CheckBox *X1{}, *X2{}, *XHaut{}, *XBas{}, *X4{}, *X5{}, *X6{};
    platform::ui::TextBox *Dent1{}, *Coeff1{}, *Dent2{}, *Coeff2{}, *Coeff3{}, *Dent4{}, *Coeff4{}, *Dent5{}, *Coeff5{},
        *Dent6{}, *Coeff6{};
    platform::ui::ControlArray<platform::ui::TextBox> Motif1, Motif2;
    platform::ui::TextBox *Nature{}, *Siege{}, *Coeff7{}, *observation{};
    platform::ui::ComboBox* ListTexteComm{};
    platform::ui::CommandButton *cmdImprimer{}, *cmdImpRecto{}, *cmdAnnuler{};

    // The 39 values kept by the cancel, in their order (check boxes by value, the rest by text).
    QStringList valeursBrouillon() const;
    void restaureBrouillon(const QStringList& valeurs);

    void cmdAnnuler_Click();
    void cmdImprimer_Click();

    // What "Imprime" prints: the boxes as shown and the main window's practitioner
    // (claims/feuilles/ImpressionEntente.h).
    EntentePrealableImprimee DemandeAImprimer() const;

private:
    std::vector<platform::ui::Control*> champsBrouillon() const;
};

}  // namespace claims
