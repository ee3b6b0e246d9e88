#pragma once
// The prescription line window LgMedic ("Ligne médicaments"): one drug line of the current patient's
// history, new or changed. The user picks a drug in the drug file (the picker FNOMMED, by family and
// by the start of its name), adjusts dosage, quantity, packaging and content, and saves.
//
// OK and "Autre M." check the line (a drug chosen, a practitioner code from 1 to 20, a real date),
// warn when one of the drug's four contra-indications is one of the patient's four (a No saves
// nothing and leaves the window as it was), then write the Prescriptions row and its history row as
// one unit (prescriptions/LignesPrescription.h), which the main window's history shows. OK closes the
// window; "Autre M." empties the drug fields for another line. A refusal or a failure writes nothing
// and keeps the window's fields.
//
// Modes: PrescriptionEnModification (common/programme/ModesLignes.h) set by the change opener makes the next
// save change the line numbered in txtNumReglement; it is cleared once that line is saved and
// whenever the window closes, so every later save adds a line. "Imp. Ordo." saves the line first:
// when the print then fails, the window stays open holding the saved line in change mode, so that OK
// or a new print rewrites it rather than writing it twice. A change whose line was removed or
// changed on another workstation since the window opened writes nothing and says so.
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "prescriptions/ChoixMedicament.h"
#include "prescriptions/LignesPrescription.h"

#include <optional>

namespace prescriptions {

class LgMedic : public platform::ui::Form {
    Q_OBJECT
public:
    LgMedic();

    // ---- Entry fields and their labels ----
    platform::ui::Label* lblFamille{};
    platform::ui::ComboBox* ListeFamilles{};
    platform::ui::Label* lblNom{};
    platform::ui::TextBox* LMnom{};
    platform::ui::Label* lblPosologie{};
    platform::ui::TextBox* LMposologie{};
    platform::ui::Label* lblQuantite{};
    platform::ui::TextBox* LmQuantite{};  // "LmQuantité"
    platform::ui::Label* lblConditionnement{};
    platform::ui::TextBox* LmConditionnement{};
    platform::ui::Label* lblContenance{};
    platform::ui::TextBox* LmContenance{};
    platform::ui::Label* lblCodePraticien{};
    platform::ui::TextBox* lmcp{};
    platform::ui::Label* lblDate{};
    platform::ui::MaskEdit* LmDate{};
    // The chosen drug's contra-indications and indication.
    platform::ui::Label* lblContreIndic{};
    platform::ui::Label* lmcontre_indic{};
    platform::ui::Label* lmcontre_indic2{};
    platform::ui::Label* lmcontre_indic3{};
    platform::ui::Label* lmcontre_indic4{};
    platform::ui::Label* lblIndication{};
    platform::ui::Label* lmindication{};
    // The patient's contra-indications.
    platform::ui::Label* LabelNomPatient{};
    platform::ui::Label* LabelContreIndic{};
    platform::ui::Label* LabelContreIndic2{};
    platform::ui::Label* LabelContreIndic3{};
    platform::ui::Label* LabelContreIndic4{};
    // Buttons (the click areas) and the hidden command buttons they stand for.
    platform::ui::CommandButton* BTN_OK{};
    platform::ui::CommandButton* BTN_AUTREMEDIC{};
    platform::ui::CommandButton* BTN_ordo{};
    platform::ui::CommandButton* btn_impordo{};
    platform::ui::CommandButton* btn_medic{};
    platform::ui::CommandButton* BTN_liste{};
    platform::ui::CommandButton* btn_anul{};
    platform::ui::CommandButton* cmdOKMedic{};
    platform::ui::CommandButton* cmdAutreMedic{};
    platform::ui::CommandButton* cmdOrdonnances{};
    platform::ui::CommandButton* cmdImprimer{};
    platform::ui::CommandButton* cmdMedic{};
    platform::ui::CommandButton* cmdRetourHisto{};
    // Hidden fields: the chosen drug's numpoint, the number of the line being changed, and the work
    // fields of the print.
    platform::ui::TextBox* txtNumMedic{};
    platform::ui::TextBox* txtNumReglement{};
    platform::ui::ControlArray<platform::ui::Label> Ligne;
    platform::ui::ControlArray<platform::ui::TextBox> txtQuantite;

    // ---- Openers (the main window's history) ----
    // Btn_medic: a new line for the current patient.
    static void OuvreNouvelleLigne();
    // The change of the prescription line `numero`; false, with a message and no window, when its row
    // no longer exists (the change mode is then cleared).
    static bool OuvreLigneModifiee(long long numero);

    // ---- Operations ----
    void cmdOKMedic_Click();
    void cmdAutreMedic_Click();
    void cmdOrdonnances_Click();
    void cmdImprimer_Click();
    void cmdRetourHisto_Click();
    // "Médic." and btn_medic: the drug file, whose choice comes back to this line.
    void cmdMedic_Click();
    void LMnom_Change();
    bool LmDate_LostFocus();
    void ListeFamilles_Click();
    // Empties the picker's search text and shows the picker over this window.
    void OuvreChoixMedicament(const QString& prefixe = QString());
    // Takes a drug chosen in the picker or the drug file: its number, its name and, from its dosage
    // row, dosage, contra-indications, indication, packaging and content (all emptied when the drug
    // has none, so that nothing of a previous drug stays).
    void RecoitMedicament(const DonneesMedicament& d);
    // Saves the window's line (a new one, or the change of txtNumReglement in change mode) and tells
    // a failure; false when nothing was written. The checks are the caller's. A change whose line was
    // removed or changed on another workstation is told, the history drawn again from the files, and
    // the window closed.
    bool EnregistreLignePrescription();

    // What the window holds, as it would be saved.
    SaisiePrescription saisie() const;
    ContreIndications contreIndicationsMedicament() const;
    ContreIndications contreIndicationsPatient() const;

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload(int& cancel) override;

private:
    // The checks and the save of OK and "Autre M." (`titreAlerte` is the warning's title); false when
    // the line was not written.
    bool valideLigne(const QString& titreAlerte);
    void videMedicament();
    void remplitContreIndicationsPatient();
    bool chargement_ = false;
    // After a print that failed once the line was saved: the window changes that line from then on.
    void tiensLigneEnregistree();
    // The line as read when the window opened for a change.
    std::optional<LignePrescription> ligneLue_;
    // The number of the line the last save wrote.
    std::optional<long long> derniereEcrite_;
};

}  // namespace prescriptions
