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
// The book opens it with the free slot selected (day, range, practitioner, chair, hours, patient),
// the up-downs' step and the patient Molvex offers, and reads back what it did: the prefill (times,
// day, handed-over patient, red texts for a patient who does not honour appointments) is made then;
// coming back from its own dialogs (description codes, new patient) repeats none of it, so a chosen
// description stays.
#include "appointments/Selection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateControls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QTime>
#include <memory>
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

    struct Ouverture {
        carnet::RDVSelectionne selection;  // the free slot (its description is the default one)
        int intervalle = 15;               // the up-downs' step, in minutes
        carnet::PatientTransmis transmis;  // the patient offered (Num 0: none)
        bool transmisCourant = false;      // Molvex has it current now: its name is proposed
    };
    struct Resultat {
        bool ajoute = false;             // a row was written: the book is redrawn
        bool passationUtilisee = false;  // "&Ajouter" was clicked: the pending hand-over is used up
        qint64 numTransmis = 0;          // the patient offered when it closed (0 once another was typed or picked)
    };
    // Prefills the dialog, centred on `proprietaire`; the result is filled as the user acts.
    std::shared_ptr<const Resultat> ouvre(const Ouverture& o, const QWidget* proprietaire);

    // The dialog's own range.
    QTime debut, fin;

    void BtnAjouter_Click();
    void BtnInit_Click();
    void PlusDeDesciption_Click();
    void Grille1_Click();
    void UpDown(int quel, bool haut);

private:
    // Name and first name of the patient the dialog links (handed over or picked); the number goes
    // with them only while the boxes still hold them.
    std::optional<std::pair<QString, QString>> nomLie;
    void Prefill();
    void afficheHeures();
    Ouverture ouverture_;
    QString numPatient_ = QStringLiteral("0");  // the patient the row goes to, unless one is offered
    std::shared_ptr<Resultat> resultat_ = std::make_shared<Resultat>();
};

}  // namespace appointments
