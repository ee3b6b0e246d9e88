#pragma once
// The editor of one catalogue code (caption "Ecriture"), shown modally by the act catalogue window:
// a new code (AjoutCodeActe 1, with the choice of giving it to every practitioner) or the change of
// the code in txtActeModifié (AjoutCodeActe 0). An empty code, a code the current practitioner
// already has and a code or label longer than its column are refused with a message; the fields
// stay as typed and nothing is written. Validating and cancelling both go back to the catalogue
// (RetourGestActes), which shows its rows again.
#include "acts/ActesSoins.h"
#include "platform/ui/Form.h"

class EcritSoin : public platform::ui::Form {
public:
    EcritSoin();

    platform::ui::CheckBox* TOUS{};
    platform::ui::Label* Label11{};
    platform::ui::Label* Label1{};
    platform::ui::TextBox* Code{};
    platform::ui::Label* Label2{};
    platform::ui::TextBox* Libelle{};
    platform::ui::Label* Label3{};
    platform::ui::TextBox* Lib_Complet{};
    platform::ui::Label* Label4{};
    platform::ui::TextBox* SS{};
    platform::ui::Label* Label5{};
    platform::ui::TextBox* QTE{};
    platform::ui::Label* Label6{};
    platform::ui::TextBox* TxtMontantEuro{};
    platform::ui::Label* Label7{};
    platform::ui::TextBox* Mt{};
    platform::ui::Label* Label8{};
    platform::ui::ComboBox* CodeType{};
    platform::ui::Label* Label9{};
    platform::ui::ComboBox* ListeTeinte{};
    platform::ui::TextBox* couleur{};
    platform::ui::TextBox* txtActeModifie{};  // "txtActeModifié"
    platform::ui::CommandButton* cmdValider{};
    platform::ui::CommandButton* cmdAnnuler{};

    // Fills the fields from a catalogue row (a change).
    void remplit(const LigneCatalogue& ligne);

    void cmdValider_Click();
    void cmdAnnuler_Click();
    // Unloads the editor and shows the catalogue's rows again, scrolled back to the row last selected.
    void RetourGestActes();
};

// The names of the act families, by index (0 "Radios" to 19 "Assimilation").
const QStringList& NomsFamillesActes();
