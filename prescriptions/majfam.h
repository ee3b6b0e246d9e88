#pragma once
// The drug family editor majfam (caption "Mise à jour des Familles de Médicaments"): lists the
// families and adds one or renames one; families are not deleted here. A double click on the list
// switches to rename mode (cmdOKMedic "Modif."); each GO that writes, or that finds the old name gone,
// ends in add mode ("Enreg."). Names are stored trimmed; a blank name, or one another family bears
// (trimmed, case aside), is refused with a message and stays typed for correction, in its mode.
// A renamed family keeps its number, so its drugs stay filed under it. Loaded at each opening.
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace prescriptions {

class majfam : public platform::ui::Form {
public:
    majfam();

    platform::ui::FlexGrid* ListeFamilles{};
    platform::ui::TextBox* txtNomFamille{};
    platform::ui::TextBox* txtAncienNomFamille{};
    platform::ui::Label* lblNomF{};
    platform::ui::Label* cmdOKMedic{};
    platform::ui::Label* btn_go{};
    platform::ui::Label* btn_stop{};

    void rafraichitListe();
    void ListeFamilles_DblClick();
    void btn_go_Click();
    void btn_stop_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void modeAjout();
};

}  // namespace prescriptions
