#pragma once
// The history colours window "Paramétrage des couleurs de l'historique": the nine colours of the
// current practitioner's history lines, one sample box each. "Changer" asks the colour dialog (its
// cancel leaves the box as it was), "Tester" paints the sample grid, "Par défaut" puts the default
// colours back without storing, "Enregistrer" stores the nine colours and closes. The close box
// stores nothing. The history shows stored colours from its next drawing. Colours another
// workstation saved for the practitioner since the opening are not undone: the save is refused with
// the message of a row changed elsewhere, and the window shows the colours as now stored.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "settings/CouleursHistorique.h"

#include <array>

namespace settings {

class TestCouleur1 : public platform::ui::Form {
    Q_OBJECT
public:
    TestCouleur1();

    platform::ui::Label* Label8{};  // "Couleur Sélectionnée"
    platform::ui::ControlArray<platform::ui::Label> lblLigne;  // the captions, 0 to 8
    platform::ui::Label* RAS{};
    platform::ui::Label* RAP{};
    platform::ui::Label* RASV{};
    platform::ui::Label* RAPV{};
    platform::ui::Label* RAAF{};
    platform::ui::Label* RC{};
    platform::ui::Label* RR{};
    platform::ui::Label* RP{};
    platform::ui::Label* Entente{};
    platform::ui::CommandButton* btn_changersoin{};
    platform::ui::CommandButton* btn_changerprot{};
    platform::ui::CommandButton* btn_soinvali{};
    platform::ui::CommandButton* btn_prothvali{};
    platform::ui::CommandButton* btn_afaire{};
    platform::ui::CommandButton* btn_comm{};
    platform::ui::CommandButton* btn_regleme{};
    platform::ui::CommandButton* btn_prescrip{};
    platform::ui::CommandButton* btn_dement{};
    platform::ui::CommandButton* btn_tester{};
    platform::ui::CommandButton* btn_enregis{};
    platform::ui::CommandButton* btn_pardefaut{};
    platform::ui::Label* Label12{};  // "Paramétrage du praticien N° :"
    platform::ui::ComboBox* Pratencours1{};
    platform::ui::FlexGrid* TestCouleur{};

    // The sample box of line i (0 to 8, the window's order) and its change button.
    platform::ui::Label* echantillon(int i) const;
    platform::ui::CommandButton* changer(int i) const;

    void change(int i);
    void btn_tester_Click();
    void btn_pardefaut_Click();
    void btn_enregis_Click();

protected:
    // Escape leaves the window as a cancel would: nothing saved.
    void keyPressEvent(QKeyEvent* e) override;
    void onLoad() override;
    void onActivate() override;

private:
    void remplitGrille(const std::array<long, 9>& couleurs);
    // Shows the colours as read (samples and grid).
    void montre(const JeuCouleurs& couleurs);

    CouleursHistoriqueLues lues_;  // the current practitioner's colours as shown, the token of the save
};

}  // namespace settings
