#pragma once
// The imaging launch: the imaging button and the camera picture of the main window hand the current
// patient to the imaging program that the current practitioner's settings choose on this workstation.
//
// A launch prepares its values once (the practitioner's imaging settings, the patient's row), then
// runs the one branch that the choice names in the dispatch table (imaging/TableImagerie.h). Each
// branch builds what it does as a plan (files, then one program start; imaging/Plan.h), which one
// executor carries out. One launch runs at a time: while one runs, waits included, another does
// nothing. A patient that does not reach the program is told in one box (imaging/Signalement.h); the
// trace file names the launch ("LanceImagerie") and then the branch that ran ("BrancheFlashDent"...).
#include "imaging/ValeursLancement.h"

#include <QString>
#include <optional>

namespace imaging {

// Which main window launches: the 800x600 one serves fewer choices from its imaging button.
enum class FenetreImagerie { Histo, Histo2 };

// What a branch reads: the launch values and the current patient and practitioner as the main window
// shows them at the launch.
struct ContexteLancement {
    ValeursLancement valeurs;
    long long numero = 0;         // the current patient's number (a 32-bit whole number)
    QString numeroTexte;          // the number as the main window shows it
    QString nomPatient;           // the names as shown
    QString prenomPatient;
    QString codePraticien;        // "01".."20"
    QString libellePraticien;     // "Titre  Nom  Prenom" as the main window shows it
};

// The patient's row as the branches read it; every Null column reads as the empty text, but the birth
// date, kept as stored (Null stays Null) for the branches that tell blank from Null.
struct PatientImagerie {
    long long cptid = 0;
    QString nom, prenom, titre, numeroSS, adresse1, codePostal, ville;
    platform::Variant dateNais;
};
// The TabPat row of a patient; nothing when there is none. Raises the database's error.
std::optional<PatientImagerie> LitPatientImagerie(long long numero);

// The current patient's number for a launch: the session's number as a 32-bit whole number; nothing
// otherwise, with "Il n'y a de patient sélectionné !" when there is no patient, or "Type incompatible :
// le n° de patient « … » n'est pas un nombre." for a number past 32 bits.
std::optional<long long> NumeroPatientLancement();

// Prepares a launch from the settings of `source`: nothing when a database fails (its message shown)
// or when there is no current patient (the message above shown); then no branch may run.
std::optional<ContexteLancement> PrepareLancement(SourceImagerie source);

// The launch of the imaging button (Radio) or the camera picture (Camera) of a main window: prepares
// and runs the branch of the choice (the camera's, every choice of the list from either window). Does
// nothing while another launch runs; with no patient open, says "Il n'y a de patient sélectionné !"
// before anything else.
void LanceImagerie(SourceImagerie source, FenetreImagerie fenetre);

// True while a launch runs (its waits and boxes included).
bool LancementEnCours();

}  // namespace imaging
