#pragma once
// The main window's controls that hold the current patient and practitioner, the header, the history
// grid and its totals, the menus the history display changes and the imaging programs' exchange
// boxes. They are the main window's own: the rest of the program reads the session
// (common/programme/Session.h) and calls the main window's named operations (common/programme/FenetrePrincipale.h). The
// history displays (HistoDisplay.h) work on them; a stand-in main window of a test or a benchmark
// may fill only those it needs (the others stay null).
#include "common/programme/FenetrePrincipale.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Menu.h"

namespace mainwindow {

struct ControlesHisto {
    // ---- The current patient and practitioner ----
    platform::ui::TextBox* NumPatientEnCours = nullptr;  // hidden: Cptid of TabPat, as text (a mirror, never read)
    platform::ui::TextBox* PratEnCours = nullptr;        // the practitioner code, "01" to "20"
    platform::ui::TextBox* txtNomPatient = nullptr;      // hidden: Nom
    platform::ui::TextBox* txtPrenomPatient = nullptr;   // hidden: Prenom
    platform::ui::TextBox* txtAgePatient = nullptr;      // hidden: age in whole years
    platform::ui::TextBox* Anniv = nullptr;              // hidden: "Anniv" once the birthday was wished

    // ---- Header ----
    platform::ui::Label* lblPatient = nullptr;           // "Nom  Prénom  Age : n ans  n° N"
    platform::ui::Label* lblPraticienEnCours = nullptr;  // "Titre  Nom  Prenom" of the practitioner
    platform::ui::Label* LabelPatientDuPraticien = nullptr;
    platform::ui::Label* LabelPatientCMU = nullptr;
    platform::ui::Label* DateDuJour = nullptr;
    platform::ui::Label* Heuredujour = nullptr;
    common::EtiquetteLienDde* Antecedants = nullptr;            // medical-file indicator (clickable); Flash-dent's link
    platform::ui::ControlArray<platform::ui::Label> HistoCiAm;  // (0) antecedents, (1) other notes
    common::VoyantLed* akLED2 = nullptr;                                // the patient's own alarms
    common::VoyantLed* akLED1 = nullptr;                                // the current patient's insurance card image
    platform::ui::PictureBox* PictureAlarme = nullptr;          // the practice's alarms
    platform::ui::PictureBox* PictureCamera = nullptr;

    // ---- History ----
    platform::ui::FlexGrid* HistoGrid = nullptr;
    platform::ui::TextBox* txtSolde = nullptr;
    platform::ui::TextBox* txtTotActes = nullptr;
    platform::ui::TextBox* txtTotReglements = nullptr;
    platform::ui::Label* Tsoins = nullptr;  // category totals, or the orthodontic state
    platform::ui::Label* Tprotheses = nullptr;
    platform::ui::Label* Todf = nullptr;
    platform::ui::Label* Tautres = nullptr;
    platform::ui::CommandButton* cmdActesEncours = nullptr;  // "Tous", or "En cours" in the open-acts view
    platform::ui::TextBox* txtNumDent = nullptr;             // the tooth filter
    platform::ui::TextBox* txtDateDebutHono = nullptr;       // fee-note period, "yyyymmdd"
    platform::ui::TextBox* txtDateFinHono = nullptr;
    platform::ui::TextBox* txtHonoraire = nullptr;  // "VRAI" or "FAUX"

    // ---- Menus read or written by other windows ----
    platform::ui::Menu* menuHistoComplet = nullptr;  // "&Histo Complet" / "&Histo Limité"
    platform::ui::Menu* MClotur = nullptr;           // "Clô&turer" / "Déclô&turer"
    platform::ui::Menu* menuOrtho = nullptr;
    platform::ui::Menu* menuDerniereSauvegarde = nullptr;

    // ---- Exchange boxes of the imaging programs (hidden) ----
    common::BoiteLienDde* Text1 = nullptr;
    common::BoiteLienDde* Text3 = nullptr;
    common::EtiquetteLienDde* NomH = nullptr;
    common::EtiquetteLienDde* PrenomH = nullptr;
};

// The session's current patient into the hidden boxes (number, names, age, the birthday mark) and the
// header's marks (CMU, the patient's practitioner); the controls a stand-in lacks are passed over. The
// boxes follow the session, never the other way round.
void MiroirPatientSession(ControlesHisto& f);

}  // namespace mainwindow
