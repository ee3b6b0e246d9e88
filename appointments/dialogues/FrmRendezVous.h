#pragma once
// The appointment dialog, in its two modes: FrmAjouter (" Ajouter un rendez-vous") and FrmEditer
// (" Édition d'un rendez-vous") share this class, as the main window's twins share theirs; the mode
// decides the few controls of each and what the last button writes.
//
// Add: one new appointment for the practitioner and chair on view, over the selection's range (moved
// by the up-downs) and the day chosen, for the patient handed over by Molvex, a patient found by the
// lookup (added at once) or a name typed. The range is checked against the stored appointments and
// the row written in one transaction; a range taken meanwhile is refused ("Horaire occupé") and
// nothing is written. A name or first name typed over the linked patient's unlinks the number: the
// row then goes to no patient record until one is picked from the lookup. The prefill (times, day,
// handed-over patient, red texts for a patient who does not honour appointments) is made when it
// opens; coming back from its own dialogs (description codes, new patient) repeats none of it, so a
// chosen description stays.
//
// Edit: the appointment under the selection, by its key (RefRDV), taken when it opens; it shows the
// appointment's stored texts, times and day, lets the lookup change the patient, and "Mettre à jour"
// rewrites the row (texts, patient, day, times; the practitioner, chair, Professionnel and Present
// stay) once the new range is free in the appointment's own practitioner and chair, the check and
// the rewrite in one transaction. A range taken is refused and the dialog stays; a row deleted or
// changed meanwhile is told, nothing is written.
//
// In both modes a patient the write links to the row (handed over, picked, or given by the edit) is
// read in TabPat inside the write: one deleted on another workstation is told under "Action
// Impossible", nothing is written, the dialog stays, and its names no longer go with his number.
//
// The book opens either with the appointment or free slot in hand, the up-downs' step and the
// patient Molvex offers, and reads back one result: whether to redraw, the patient still offered,
// and whether the pending hand-over is used up. Both modes check what was typed through SaisieValide.
#include "appointments/Creneaux.h"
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

enum class ModeRDV { Ajout, Edition };

class FrmRendezVous : public platform::ui::Form {
    Q_OBJECT
public:
    FrmRendezVous(const QString& nom, ModeRDV mode);

    const ModeRDV mode;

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
    platform::ui::CommandButton* PlusDeDesciption{};  // add only
    platform::ui::CheckBox* Check1{};                 // add only
    platform::ui::CommandButton* NouveauPatient{};    // add only
    platform::ui::CommandButton* BtnPatient{};        // add only
    platform::ui::TextBox* txtNumPatient{};           // edit only (hidden): shows the patient the row goes to
    platform::ui::CommandButton* BtnAjouter{};        // add only
    platform::ui::CommandButton* BtnMettreAJour{};    // edit only
    platform::ui::CommandButton* BtnAnnuler{};
    platform::ui::Label* LblNomPatient{};
    platform::ui::TextBox *TxtPatient1{}, *TxtPatient{};
    platform::ui::FlexGrid* Grille1{};

    struct Ouverture {
        // The free slot (its description the default; its Professionnel the row's) or the appointment.
        carnet::RendezVous selection;
        int intervalle = 15;               // the up-downs' step, in minutes
        carnet::PatientTransmis transmis;  // the patient offered (no Num: none)
        bool transmisCourant = false;      // add: Molvex has it current now, its name is proposed
    };
    struct Resultat {
        bool redessine = false;          // a row was written, or found gone or changed: the book is redrawn
        bool passationUtilisee = false;  // the pending hand-over is used up
        // The patient offered when it closed (nothing once another was typed or picked).
        std::optional<common::NumeroPatient> numTransmis;
    };
    // Fills the dialog, centred on `proprietaire`; the result is filled as the user acts.
    std::shared_ptr<const Resultat> ouvre(const Ouverture& o, const QWidget* proprietaire);

    // The dialog's own range.
    QTime debut, fin;

    void BtnAjouter_Click();
    void BtnMettreAJour_Click();
    void BtnInit_Click();
    void PlusDeDesciption_Click();
    void Grille1_Click();
    void UpDown(carnet::BorneRDV quoi, bool haut);
    // Position (from 1) of the first apostrophe of a text, 0 when none.
    static int WithCote(const QString& texte);

private:
    // What was typed can be written: a name, an end after the start. Told and false otherwise.
    bool SaisieValide();
    bool NomSaisi();
    void Prefill();
    void montre(const carnet::RendezVous& r);
    void afficheHeures();
    // The row goes to patient `n` (nothing: nobody); the hidden box shows it.
    void lie(const std::optional<common::NumeroPatient>& n);
    // A patient linked to the row is gone from TabPat: told, and the row no longer goes to him.
    void patientDisparu();

    Ouverture ouverture_;
    std::shared_ptr<Resultat> resultat_ = std::make_shared<Resultat>();
    // Add: name and first name of the patient the dialog links (handed over or picked); the number
    // goes with them only while the boxes still hold them.
    std::optional<std::pair<QString, QString>> nomLie;
    // The patient the row goes to (in add, unless one is offered); nothing: nobody.
    std::optional<common::NumeroPatient> numPatient_;
    // Edit: the row as the dialog opened on it (nothing: gone by then).
    std::optional<carnet::RendezVous> ouvert;
};

}  // namespace appointments
