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
#include "platform/core/Variant.h"

#include <QString>
#include <optional>

namespace common {

// The history shows every line, or only the acts still open ("En cours" on the main window's button).
enum class VueActes { Tous, EnCours };

class NumeroPatient;
// The one reading of a patient number typed or stored as text: digits only (blanks around them
// ignored); a blank text, or anything else ("12,5", "1e1", "-3"), is no patient.
std::optional<NumeroPatient> LitNumeroPatient(const QString& texte);
// The same for a value read from a database: a whole number as stored, or its text read as above;
// Null, empty, a fraction or anything else is no patient.
std::optional<NumeroPatient> LitNumeroPatient(const platform::Variant& valeur);

// A patient number (TabPat's Cptid, and the NumPatient of the rows that name a patient) as the one
// reading gave it. LitNumeroPatient's two overloads are its only makers: a number parsed any other way
// (toLongLong, std::stoll, atoll...) is a plain long long and cannot become one, so a function that
// takes a NumeroPatient never writes a number read by a second parser. A patient read from his row
// (PatientLu) holds his Cptid read the same way.
//
// What it guarantees is the reading, not the patient: the number is whole and not negative, and may
// name nobody (0 is the stored mark of no patient; a number no row has names nobody either). Whether
// TabPat holds him is for the write to check (common/programme/PatientOuvert.h). It converts to its
// long long wherever a number is bound or compared.
class NumeroPatient {
public:
    long long valeur() const { return valeur_; }
    operator long long() const { return valeur_; }
    QString texte() const { return QString::number(valeur_); }
    friend bool operator==(const NumeroPatient&, const NumeroPatient&) = default;

private:
    explicit NumeroPatient(long long n) : valeur_(n) {}
    friend std::optional<NumeroPatient> LitNumeroPatient(const QString& texte);
    friend std::optional<NumeroPatient> LitNumeroPatient(const platform::Variant& valeur);

    long long valeur_;
};

// The number read, or `sinon` when the reading gave none (0: the rows' mark of no patient).
inline long long NumeroOu(const std::optional<NumeroPatient>& n, long long sinon) { return n ? n->valeur() : sinon; }

class PatientLu;
// The row of TabPat whose Cptid is `numero`, as read now; nothing when no patient has that number
// (0 names nobody and is not looked up). Errors of the database layer go to the caller.
std::optional<PatientLu> LitPatientLu(NumeroPatient numero);

// A patient of TabPat as read from his row: his number, names and the header's fields. LitPatientLu is
// the only way to make one, so a value of this type always names a patient that existed when it was
// read (a deletion on another workstation is caught by the openers' check, common/programme/PatientOuvert.h).
class PatientLu {
public:
    NumeroPatient numero() const { return numero_; }
    QString numeroTexte() const { return numero_.texte(); }
    const QString& nom() const { return nom_; }
    const QString& prenom() const { return prenom_; }
    const QString& dateNais() const { return dateNais_; }
    bool cmu() const { return cmu_; }                        // "Patient CMU" (cmu "O")
    const QString& praticien() const { return praticien_; }  // NumPraticien, trimmed; blank when none
    const platform::Variant& montantHis() const { return montantHis_; }  // the balance as stored

private:
    explicit PatientLu(NumeroPatient numero) : numero_(numero) {}
    friend std::optional<PatientLu> LitPatientLu(NumeroPatient numero);

    NumeroPatient numero_;
    QString nom_, prenom_, dateNais_, praticien_;
    bool cmu_ = false;
    platform::Variant montantHis_;
};

// The session's current patient: a patient read from TabPat, or none (a new practice, the current
// patient deleted, a remembered number that no patient has). The age and the birthday mark are what
// the header computed for him.
struct PatientCourant {
    std::optional<PatientLu> lu;  // nothing: no patient
    std::optional<int> age = std::nullopt;  // whole years; nothing when the birth date is not a date
    bool anniversaireSouhaite = false;

    bool present() const { return lu.has_value(); }
    std::optional<NumeroPatient> numero() const {
        return lu ? std::optional<NumeroPatient>(lu->numero()) : std::nullopt;
    }
    // The number as text ("58"); blank with no patient.
    QString numeroTexte() const { return lu ? lu->numeroTexte() : QString(); }
    QString nom() const { return lu ? lu->nom() : QString(); }
    QString prenom() const { return lu ? lu->prenom() : QString(); }
    bool cmu() const { return lu && lu->cmu(); }
    // The practitioner's number the patient belongs to; blank when none.
    QString praticienDuPatient() const { return lu ? lu->praticien() : QString(); }
    // "Nom  Prénom  Age : n ans  n° N" as the main window's header shows it, without the age part when
    // the birth date is not a date; blank with no patient, or with a patient without names.
    QString libelle() const;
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
inline std::optional<NumeroPatient> NumeroPatientEnCours() { return session().patient.numero(); }
// The balance the history shows for the current patient; nothing before a display computed it.
inline std::optional<platform::Currency> SoldeAffiche() {
    const ChiffresPatient& c = session().chiffres;
    return c.calcules ? std::optional<platform::Currency>(c.solde) : std::nullopt;
}

}  // namespace common
