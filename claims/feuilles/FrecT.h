#pragma once
// FrecT: the back page of the paper forms, drawn like the paper and laid out over a band of the screen
// when it loads (claims/feuilles/MiseEnPageFormulaires.h): the insured person on the left, the patient on
// the right, the patient's situation and, for the care sheet, the refund. Its caption says whose back page
// it is: "Feuille de soins" (the care sheet's "Imp Recto") or "Feuille de traitements Bucco-Dentaires"
// (the request's), which hides the refund part. RemplitEnteteFeuilleSoins fills it for the current
// patient; the three date boxes are normalised on leaving (a blank one is left alone). "Imprimer" reads
// the patient it was filled for as TabPat holds him at the click: one deleted on another workstation is
// refused as common::SignalePatientDisparu tells it, nothing printed, the window left open; otherwise it
// prints the French or the Monaco back page (the care sheet's "Feuille de soins Monégasque", read for
// every copy) once per copy, then closes. "Annuler" closes. The window stores nothing.
#include "common/programme/Session.h"
#include "platform/ui/Form.h"

#include <optional>

namespace claims {

struct VersoImprime;

class FrecT : public platform::ui::Form {
    Q_OBJECT
public:
    FrecT();
    platform::ui::TextBox *FSNImmat{}, *FSNcle{}, *FssNDatenaisAss{}, *FSNAdr1{}, *FSNAdr2{}, *FSNCpVille{}, *CodeP{},
        *Ville{}, *FSNnomprenom1{}, *FSNnomprenom2{}, *FssNProfession{}, *FSNnom2{}, *FSNPrenom2{}, *FSNDateNais2{},
        *FSNAdr3{}, *FSNAdr4{}, *FSNDteAccident{}, *FSNDteCessAct{}, *FSNAutreCas{};
    platform::ui::Label *Etiquette1{}, *Etiquette2{}, *Etiquette3{}, *Etiquette5{}, *Etiquette6{}, *Etiquette7{},
        *Etiquette9{}, *Etiquette10{}, *Etiquette11{}, *Etiquette13{}, *Etiquette16{}, *Etiquette18{}, *Etiquette19{},
        *Label1{}, *Label2{}, *Label3{}, *Label4{}, *Label5{}, *Label6{}, *Label7{}, *Label8{}, *Label9{}, *Label10{},
        *Label11{};
    platform::ui::CheckBox *X1Oui{}, *X1Non{}, *XPensioneG{}, *XActiviteSal{}, *XActiviteNSal{}, *XSansEmploi{},
        *XPensione{}, *XAutreCas{}, *X2Oui{}, *X2Non{}, *XVirement{}, *XmodeP{};
    platform::ui::CommandButton *cmdImprimer{}, *cmdAnnuler{};

    // What "Imprimer" prints (claims/feuilles/ImpressionVerso.h).
    VersoImprime VersoAImprimer() const;
    void cmdImprimer_Click();
    // The patient the boxes were filled for (RemplitEnteteFeuilleSoins), none for a page filled for nobody.
    void posePatient(std::optional<common::NumeroPatient> patient) { patient_ = patient; }

protected:
    void onLoad() override;

private:
    std::optional<common::NumeroPatient> patient_;
};

// Fills FrecT (its caption set by the caller) for the main window's current patient; the Monaco layout
// when the care sheet's "Feuille de soins Monégasque" is ticked. A read that fails is told.
void RemplitEnteteFeuilleSoins();

}  // namespace claims
