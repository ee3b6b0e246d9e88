#pragma once
// The editor of a list of named families of the drug file (the drug families majfam, the
// contra-indication families MajContreIndic): lists the families and adds one or renames one; none is
// deleted here. A double click on the list switches to rename mode (cmdOKMedic "Modif."); each GO that
// writes, or that finds the old name gone, ends in add mode ("Enreg."). Names are stored trimmed; a
// blank name, or a new one another family bears (trimmed, case aside), is refused with a message and
// stays typed for correction, in its mode. A renamed family keeps its number. Loaded at each opening,
// the list filled again at each activation.
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "prescriptions/FichierMedicaments.h"

namespace prescriptions {

class EditeurFamilles : public platform::ui::Form {
public:
    // What sets one editor apart: its list, the grid's name, its prompts and messages, its colour.
    struct Modele {
        ListeFamilles liste;
        const char* nomGrille;
        QString consigneOuverture, consigneAjout, consigneModif;
        QString nomVide, nomExistant;
        platform::ui::ColorNumber fond;
    };
    EditeurFamilles(const QString& nom, const QString& titre, Modele modele);

    platform::ui::FlexGrid* grille{};
    platform::ui::TextBox* txtNomFamille{};
    platform::ui::TextBox* txtAncienNomFamille{};
    platform::ui::Label* lblNomF{};
    platform::ui::Label* cmdOKMedic{};
    platform::ui::Label* btn_go{};
    platform::ui::Label* btn_stop{};

    void rafraichitListe();
    void Liste_DblClick();
    void btn_go_Click();
    void btn_stop_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void modeAjout();
    Modele modele_;
};

}  // namespace prescriptions
