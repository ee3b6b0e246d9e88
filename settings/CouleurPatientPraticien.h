#pragma once
// The practitioner colour window "Affectation d'une couleur à un Praticien": the colour of the current
// practitioner's patients in the patient list, and the list of every practitioner's colour. "Changer"
// asks the colour dialog (its cancel leaves the sample as it was); "Enregistrer" stores the sample's
// colour and the window stays open, its list unchanged until the next opening; "Fermer" or the close
// box closes it. The colour is stored for the practitioner the window shows, the one current at its
// opening. A colour another workstation saved for him since it was shown is not undone: the save is
// refused with the message of a row changed elsewhere, and the sample shows the colour as now stored.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "settings/CouleursPraticiens.h"

namespace settings {

class CouleurPatientPraticien : public platform::ui::Form {
    Q_OBJECT
public:
    CouleurPatientPraticien();

    platform::ui::Label* Label8{};  // "Couleur Sélectionnée"
    platform::ui::Label* Label1{};  // "Praticien n° 01"
    platform::ui::Label* CouleurDuPrat{};
    platform::ui::CommandButton* btn_changersoin{};
    platform::ui::CommandButton* btn_enregis{};
    platform::ui::CommandButton* btn_fermer{};  // closes, as the close box does
    platform::ui::Line* Line1{};
    platform::ui::FlexGrid* TestCouleur{};

    void btn_changersoin_Click();
    void btn_enregis_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    CouleurPraticienLue lue_;  // the colour as shown, the token of the save
};

}  // namespace settings
