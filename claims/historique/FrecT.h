#pragma once
// FrecT: the identification block of the front page of the paper forms, filled from the patient's
// record for "Imp Recto" of the care sheet ("Feuille de soins") or of the treatment request ("Feuille de
// traitements Bucco-Dentaires", whose payment elements are hidden). The user ticks the situation and
// payment boxes; printing the page comes with the prior-agreement forms: "Imprimer" is present and
// disabled. "Annuler" closes it.
#include "platform/ui/Form.h"

namespace claims {

class FrecT : public platform::ui::Form {
    Q_OBJECT
public:
    FrecT();
    platform::ui::TextBox *FSNImmat{}, *FSNcle{}, *FssNDatenaisAss{}, *FSNAdr1{}, *FSNAdr2{}, *FSNCpVille{}, *CodeP{},
        *Ville{}, *FSNnomprenom1{}, *FSNnomprenom2{}, *FssNProfession{}, *FSNnom2{}, *FSNPrenom2{}, *FSNDateNais2{},
        *FSNAdr3{}, *FSNAdr4{};
    platform::ui::Label *Label5{}, *Label6{}, *Etiquette11{}, *Etiquette13{}, *lblAssure{}, *lblPatient{};
    platform::ui::CheckBox *XVirement{}, *XmodeP{};
    platform::ui::CommandButton *cmdImprimer{}, *cmdAnnuler{};
};

// Fills FrecT (its caption set by the caller) for the main window's current patient; the Monaco layout
// when the care sheet's "Feuille de soins Monégasque" is ticked. A read that fails is told.
void RemplitEnteteFeuilleSoins();

}  // namespace claims
