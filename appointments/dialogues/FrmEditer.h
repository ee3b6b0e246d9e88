#pragma once
// FrmEditer, the edit dialog of the appointment under the selection. It acts on that appointment's
// key (RefRDV), taken when it opens; it shows the appointment's stored texts, times and day, lets the
// lookup change the patient, and "Mettre à jour" rewrites the row (texts, patient, day, times; the
// practitioner, chair, Professionnel and Present stay) once the new range is free in the
// appointment's own practitioner and chair, the check and the rewrite in one transaction. A range
// taken is refused and the dialog stays; a row deleted meanwhile is told, nothing is written.
// The book opens it with the appointment in hand (its value, shown as it was when the row is gone)
// and the up-downs' step, and reads back whether to redraw and what became of the hand-over.
#include "appointments/Creneaux.h"
#include "appointments/Selection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateControls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QTime>
#include <memory>

namespace appointments {

class FrmEditer : public platform::ui::Form {
    Q_OBJECT
public:
    FrmEditer();

    platform::ui::Frame* Frame2{};
    platform::ui::Label *LblHeureDebut{}, *LblHeureFin{}, *LblDate{};
    platform::ui::TextBox *TextHeureDebut{}, *TextHeureFin{};
    platform::ui::UpDown *UpDown1{}, *UpDown2{}, *UpDown3{};
    platform::ui::Line *Line1{}, *Line2{}, *Line3{};
    platform::ui::DTPicker* DTPicker1{};
    platform::ui::Frame* Frame1{};
    platform::ui::Label *LblNom{}, *LblPrenom{}, *LblTelephone{}, *LblDescription{};
    platform::ui::TextBox *Text1{}, *Text2{}, *Text3{}, *Text4{};
    platform::ui::CommandButton* BtnInit{};
    platform::ui::TextBox* txtNumPatient{};
    platform::ui::CommandButton* BtnMettreAJour{};
    platform::ui::CommandButton* BtnAnnuler{};
    platform::ui::Label* LblNomPatient{};
    platform::ui::TextBox *TxtPatient1{}, *TxtPatient{};
    platform::ui::FlexGrid* Grille1{};

    struct Resultat {
        bool redessine = false;          // the row was written, or found gone or changed: the book is redrawn
        bool transmisOublie = false;     // a patient was picked: the one offered by Molvex is no longer
        bool passationUtilisee = false;  // ... and the pending hand-over is used up
    };
    // Shows the appointment `s` (as its row holds it now), centred on `proprietaire`; `intervalle`
    // the up-downs' step.
    std::shared_ptr<const Resultat> ouvre(const carnet::RDVSelectionne& s, int intervalle, const QWidget* proprietaire);

    // The dialog's own range and the key of the appointment edited.
    QTime debut, fin;
    qint64 refRDV = 0;

    void BtnMettreAJour_Click();
    void BtnInit_Click();
    void Grille1_Click();
    void UpDown(int quel, bool haut);
    // Position (from 1) of the first apostrophe of a text, 0 when none.
    static int WithCote(const QString& texte);

private:
    bool CopieSaisieRDV();
    void montre(const carnet::RDVLu& r);
    std::optional<carnet::RDVLu> ouvert;  // the row as the dialog opened on it
    QString praticien;
    int fauteuil = 0;
    int intervalle_ = 15;
    std::shared_ptr<Resultat> resultat_ = std::make_shared<Resultat>();
};

}  // namespace appointments
