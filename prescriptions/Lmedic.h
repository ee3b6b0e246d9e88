#pragma once
// The prescription window Lmedic ("Ordonnance"): up to seven drug lines for the current patient and
// practitioner, taken from today's prescriptions (all at once, or one drug of the day), or from a
// template of the practitioner (OrdoType); templates are saved, replaced and deleted here. The window
// prints the prescription (by the word processor or the report, with the duplicate of its box and the
// history comment) and previews it.
//
// A line is filled when its drug text, trimmed, is not empty; the first empty line ends the
// prescription for the template save and the print. The hidden quantity and posology of a line keep
// their values until something writes them.
//
// Print and preview start from the current patient as TabPat holds him at the click: one deleted on
// another workstation is refused (common::PatientOuvertLuOuMessage), nothing recorded, staged nor
// printed; a print with no line filled is refused (TexteOrdonnanceVide). When a template was picked,
// print and preview first check every filled line's drug against the patient's four contra-indications
// (one question naming the first flagged drug and its contra-indication, No by default; No records,
// stages and shows nothing). Once printed, the print records the lines as today's prescriptions with
// their history rows (a prescription the printer refused records nothing); a preview records nothing.
// A line recorded in this opening and unchanged since is not recorded again by a later print.
//
// Failures: database errors of a handler are told by the main window's error box; printing failures
// as ImpressionOrdonnance.h says. The window stays open after any failure.
#include "platform/ui/Form.h"
#include "prescriptions/Ordonnance.h"

#include <optional>

namespace prescriptions {

// What the window says above its lines, and each line under the pointer: where its drugs come from (a
// line is never typed).
QString AideLigneOrdonnance();
// The refusal of a print with no line filled.
QString TexteOrdonnanceVide();

class Lmedic : public platform::ui::Form {
    Q_OBJECT
public:
    Lmedic();

    platform::ui::Label* lblLignes{};  // how the lines are filled
    platform::ui::ControlArray<platform::ui::Label> Ligne;
    platform::ui::ControlArray<platform::ui::TextBox> txtQuantite;
    platform::ui::ControlArray<platform::ui::TextBox> POSOLOGIE;
    platform::ui::Label* lblMedicaimpr{};
    platform::ui::ComboBox* medicaimpr{};
    platform::ui::Label* Label1{};
    platform::ui::Label* messageordo{};
    platform::ui::TextBox* NomOrdoType{};
    platform::ui::ComboBox* ListNomOrdoType{};
    platform::ui::Label* Label2{};
    platform::ui::Label* LabelNomPatient{};
    platform::ui::Label* LabelContreIndic{};
    platform::ui::Label* LabelContreIndic2{};
    platform::ui::Label* LabelContreIndic3{};
    platform::ui::Label* LabelContreIndic4{};
    platform::ui::CheckBox* ImpressionEnDouble{};
    platform::ui::Label* Label3{};
    platform::ui::CommandButton* btn_tout{};
    platform::ui::CommandButton* btn_ordotype{};
    platform::ui::CommandButton* btn_creer{};
    platform::ui::CommandButton* btn_Supprimer{};
    platform::ui::CommandButton* btn_visua{};
    platform::ui::CommandButton* btn_imprim{};
    platform::ui::CommandButton* btn_sortie{};

    // The handlers.
    void btn_tout_Click();
    void medicaimpr_Click();
    void ListNomOrdoType_Click();
    void btn_creer_Click();
    void btn_Supprimer_Click();
    void btn_ordotype_Click();
    void btn_imprim_Click();
    void btn_visua_Click();
    void btn_sortie_Click();

    // The window's seven lines as they stand.
    std::vector<LigneOrdonnance> lignes() const;
    void poseLigne(int i, const LigneOrdonnance& l);

protected:
    void onLoad() override;

private:
    void remplitListeOrdoType();
    std::array<QString, 4> contreIndicationsPatient() const;
    // The template steps of print and preview: false when the user refused a contra-indicated drug.
    bool modeleChoisi() const;
    bool verifieModele();
    // Records the template's lines as the patient's prescriptions of the day; true when it wrote any.
    bool enregistreModele();
    bool imprime(bool apercu);

    // The template lines recorded in this opening, by line.
    std::array<std::optional<LigneOrdonnance>, NbLignesOrdonnance> enregistrees_;
    // The template last chosen in the list, as read: its save and its deletion check it still holds that.
    QString modeleLu_;
    std::optional<common::LigneSuivie> lignesModeleLues_;
    // The template names of the list as read.
    QStringList nomsLus_;
    bool nomLu(const QString& nom) const;
    // The template of that name as the window read it.
    common::LigneSuivie modeleTelQueLu(const QString& nom) const;
};

}  // namespace prescriptions
