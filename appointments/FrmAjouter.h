#pragma once
// FrmAjouter, the add dialog: one new appointment for the practitioner and chair on view, over the
// selection's range (moved by the up-downs) and the day chosen, for the patient handed over by
// Molvex, a patient found by the lookup (added at once) or a name typed. The range is checked
// against the stored appointments and the row written in one transaction; a range taken meanwhile
// is refused ("Horaire occupé") and nothing is written. The view is redrawn after the add.
//
// A name or first name typed over the linked patient's unlinks the number: the row then goes to no
// patient record until one is picked from the lookup.
//
// The prefill (times, day, handed-over patient, red texts for a patient who does not honour
// appointments) is made when the dialog opens; coming back from its own dialogs (description
// codes, new patient) repeats none of it, so a chosen description stays.
#include "platform/ui/Controls.h"
#include "platform/ui/DateControls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QTime>
#include <optional>
#include <utility>

namespace appointments {

class FrmAjouter : public platform::ui::Form {
    Q_OBJECT
public:
    FrmAjouter();

    platform::ui::Frame* Frame2{};
    platform::ui::Label *LblHeureDebut{}, *LblHeureFin{}, *LblDate{};
    platform::ui::TextBox *TextHeureDebut{}, *TextHeureFin{};
    platform::ui::UpDown *UpDown1{}, *UpDown2{}, *UpDown3{};
    platform::ui::Line *Line1{}, *Line2{}, *Line3{};
    platform::ui::DTPicker* DTPicker1{};
    platform::ui::Frame* Frame1{};
    platform::ui::Label *LblNom{}, *LblPrenom{}, *LblTelephone{}, *LblDescription{};
    platform::ui::TextBox *Text1{}, *Text2{}, *Text3{}, *Text4{};
    platform::ui::CommandButton* PlusDeDesciption{};
    platform::ui::CommandButton* NouveauPatient{};
    platform::ui::CommandButton* BtnInit{};
    platform::ui::CheckBox* Check1{};
    platform::ui::CommandButton* BtnPatient{};
    platform::ui::CommandButton* BtnAjouter{};
    platform::ui::CommandButton* BtnAnnuler{};
    platform::ui::Label* LblNomPatient{};
    platform::ui::TextBox *TxtPatient1{}, *TxtPatient{};
    platform::ui::FlexGrid* Grille1{};

    // The dialog's own range.
    QTime debut, fin;

    void BtnAjouter_Click();
    void BtnInit_Click();
    void PlusDeDesciption_Click();
    void Grille1_Click();
    void UpDown(int quel, bool haut);

protected:
    void onLoad() override;

private:
    // Name and first name of the patient the dialog links (handed over or picked); the number goes
    // with them only while the boxes still hold them.
    std::optional<std::pair<QString, QString>> nomLie;
    void Prefill();
    void afficheHeures();
};

}  // namespace appointments
