#pragma once
// The session: who and what the workstation is working on, as a value. The current patient (his
// number, names, age and marks), the current practitioner, the view of the history (every act or the
// open ones) and the figures the history shows for the patient (totals and balance).
//
// The main window is the only writer: it sets the session where the patient, the practitioner or the
// view change, and mirrors it into its own boxes and captions (the hidden boxes stay, for the
// exchange links of the imaging programs). Every other window reads the session; none reads the main
// window's controls. A test's stand-in main window sets it directly.
#include "platform/core/Currency.h"

#include <QString>
#include <optional>

namespace common {

// The history shows every line, or only the acts still open ("En cours" on the main window's button).
enum class VueActes { Tous, EnCours };

struct PatientCourant {
    std::optional<long long> numero;  // Cptid of TabPat; nothing: no patient
    bool connu = false;               // the names and marks were read from a row of TabPat
    QString nom;
    QString prenom;
    int age = 0;                   // whole years; 0 when the birth date is not a date
    bool cmu = false;              // "Patient CMU"
    QString praticienDuPatient;    // the practitioner's number the patient belongs to, blank when none
    bool anniversaireSouhaite = false;

    // "Nom  Prénom  Age : n ans  n° N" as the main window's header shows it; blank with no names.
    QString libelle() const;
    // The number as text ("58"); blank with no patient.
    QString numeroTexte() const { return numero ? QString::number(*numero) : QString(); }
};

// The figures of the current patient's history as last shown: computed by the history refresh from
// the stored lines, never adjusted by hand.
struct ChiffresPatient {
    platform::Currency totalActes;
    platform::Currency totalReglements;
    platform::Currency solde;
    bool calcules = false;  // false until a refresh computed them for this patient
};

struct Session {
    PatientCourant patient;
    QString codePraticien;     // "01" to "20"; blank while no practitioner is chosen
    QString libellePraticien;  // "Titre  Nom  Prenom"
    VueActes vueActes = VueActes::Tous;
    ChiffresPatient chiffres;
};

// The session of the run, as the windows read it.
const Session& session();
// The session to change: for the main window (and a test's stand-in) only.
Session& sessionModifiable();

// The number of the current patient; nothing when there is none.
inline std::optional<long long> NumeroPatientEnCours() { return session().patient.numero; }
// The balance the history shows for the current patient; nothing before a display computed it.
inline std::optional<platform::Currency> SoldeAffiche() {
    const ChiffresPatient& c = session().chiffres;
    return c.calcules ? std::optional<platform::Currency>(c.solde) : std::nullopt;
}

// The one reading of a patient number typed or stored as text: digits only (blanks around them
// ignored); a blank text, or anything else, is no patient.
std::optional<long long> LitNumeroPatient(const QString& texte);

}  // namespace common
