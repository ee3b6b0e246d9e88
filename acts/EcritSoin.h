#pragma once
// The editor of one catalogue code (caption "Ecriture"), shown modally by the act catalogue window
// in its management mode: a new code (CodeActeEnAjout 1, for the current practitioner or, with
// `TOUS`, for every practitioner who lacks it) or the change of the code in txtActeModifié
// (CodeActeEnAjout 0).
//
// Family and material are chosen from their lists, never typed: what is stored is what is shown. An
// add opens on the family last chosen here or in the family view (FamilleActeChoisie). The amount
// takes "," for a "." typed at its end and shows its value in francs.
//
// Refused with a message, the window staying open with its input and nothing written: an empty (or
// blank) code, an amount that is not empty and is not one (read once here through the one amount
// parser, common::LitMontantSaisi: "Ce n'est pas un chiffre"), a code the practitioner already has, a
// code or label longer than its column. A code to change that has
// vanished is told, and the editor goes back to the catalogue. Validating and cancelling both go
// back to the catalogue (RetourGestActes), which shows its rows again at the row it kept.
#include "acts/ActesSoins.h"
#include "platform/ui/Form.h"

namespace acts {

class EcritSoin : public platform::ui::Form {
public:
    EcritSoin();

    platform::ui::Label* Label1{};
    platform::ui::TextBox* Code{};
    platform::ui::Label* Label2{};
    platform::ui::TextBox* Libelle{};
    platform::ui::Label* Label8{};
    platform::ui::ComboBox* CodeType{};
    platform::ui::Label* Label3{};
    platform::ui::TextBox* Lib_Complet{};
    platform::ui::Label* Label4{};
    platform::ui::TextBox* SS{};
    platform::ui::Label* Label5{};
    platform::ui::TextBox* QTE{};
    platform::ui::Label* Label9{};
    platform::ui::ComboBox* ListeTeinte{};
    platform::ui::Label* Label6{};
    platform::ui::TextBox* TxtMontantEuro{};
    platform::ui::Label* Label7{};
    platform::ui::TextBox* Mt{};
    platform::ui::CheckBox* TOUS{};
    platform::ui::Label* Label11{};
    platform::ui::TextBox* couleur{};
    platform::ui::TextBox* txtActeModifie{};  // "txtActeModifié"
    platform::ui::Label* btn_valide{};
    platform::ui::Label* btn_annul{};

    // Fills the fields from a catalogue row (a change).
    void remplit(const LigneCatalogue& ligne);

    void btn_valide_Click();
    void btn_annul_Click();
    void TxtMontantEuro_Change();
    // Unloads the editor and shows the catalogue's rows again, scrolled back to the row last selected.
    void RetourGestActes();

protected:
    void onLoad() override;

private:
    std::optional<common::LigneSuivie> lue_;  // the row a change works on, as read
};

// The act families by index, as the editor's list shows them (0 "Radios" to 19 "Assimilation").
const QStringList& FamillesCodeType();
// The same as the family view shows them (accented: "Prothèses Partielles"...).
const QStringList& NomsFamillesActes();

}  // namespace acts
