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
#include <type_traits>

namespace platform::db {
class Recordset;
class Row;
}  // namespace platform::db
namespace platform::ui {
class FlexGrid;
class Label;
class TextBox;
}  // namespace platform::ui
namespace testsupport {
struct NumerosPatientDesTests;
}

namespace common {

// The history shows every line, or only the acts still open ("En cours" on the main window's button).
enum class VueActes { Tous, EnCours };

class NumeroPatient;
// The one reading of a patient number, from where a number comes from outside the code: a field of a
// row as read (a whole number as stored, or a text read as below), or what a box shows (what the user
// typed, a cell of a grid filled from the rows). A text is digits only (blanks around them ignored); a
// blank text, or anything else ("12,5", "1e1", "-3"), is no patient; Null, empty, a fraction or a
// negative number as stored is no patient either. A number or a text made in the code (a Variant, a
// QString) is no door: a patient number comes from a row, a box or the session, never from a number
// written or converted in the code. The hand-over tables and the remembered patient are rows; no
// program reads a patient number from its command line.
std::optional<NumeroPatient> LitNumeroPatient(const platform::db::Recordset& ligne, int colonne);
std::optional<NumeroPatient> LitNumeroPatient(const platform::db::Recordset& ligne, const QString& colonne);
std::optional<NumeroPatient> LitNumeroPatient(const platform::db::Row& ligne, int colonne);
std::optional<NumeroPatient> LitNumeroPatient(const platform::ui::TextBox& saisie);
std::optional<NumeroPatient> LitNumeroPatient(const platform::ui::Label& affichage);
std::optional<NumeroPatient> LitNumeroPatient(const platform::ui::FlexGrid& grille, int ligne, int colonne);

// A patient number (TabPat's Cptid, and the NumPatient of the rows that name a patient) as the one
// reading gave it. LitNumeroPatient's overloads are its only makers: a number parsed any other way
// (toLongLong, std::stoll, atoll...) or written in the code is a plain long long and cannot become one,
// so a function that takes a NumeroPatient never writes a number read by a second parser. A patient
// read from his row (PatientLu) holds his Cptid read the same way.
//
// What it guarantees is the reading, not the patient: the number is whole and not negative, and may
// name nobody (0 is the stored mark of no patient; a number no row has names nobody either). Whether
// TabPat holds him is for the write to check (common/programme/PatientOuvert.h). Its number is taken
// out by name (valeur()), where it is bound to a statement or compared; it converts to nothing by
// itself.
class NumeroPatient {
public:
    long long valeur() const { return valeur_; }
    QString texte() const { return QString::number(valeur_); }
    friend bool operator==(const NumeroPatient&, const NumeroPatient&) = default;
    friend auto operator<=>(const NumeroPatient&, const NumeroPatient&) = default;

private:
    explicit NumeroPatient(long long n) : valeur_(n) {}
    // The readings behind the doors: a text, and a value as stored.
    static std::optional<NumeroPatient> lit(const QString& texte);
    static std::optional<NumeroPatient> lit(const platform::Variant& valeur);
    friend std::optional<NumeroPatient> LitNumeroPatient(const platform::db::Recordset&, int);
    friend std::optional<NumeroPatient> LitNumeroPatient(const platform::db::Recordset&, const QString&);
    friend std::optional<NumeroPatient> LitNumeroPatient(const platform::db::Row&, int);
    friend std::optional<NumeroPatient> LitNumeroPatient(const platform::ui::TextBox&);
    friend std::optional<NumeroPatient> LitNumeroPatient(const platform::ui::Label&);
    friend std::optional<NumeroPatient> LitNumeroPatient(const platform::ui::FlexGrid&, int, int);
    // The tests' door (tests/support/NumeroPatient.h): the numbers a test names, through the same readings.
    friend struct testsupport::NumerosPatientDesTests;

    long long valeur_;
};

// Anything else (a Variant, a QString, a number made in the code) is refused by the compiler, which shows
// this declaration: read the number where it comes in, at its row (LitNumeroPatient(recordset, column),
// LitNumeroPatient(row, column)) or its box (LitNumeroPatient(*box), LitNumeroPatient(*grid, row, column)),
// and pass on the NumeroPatient read, or the session's (NumeroPatientEnCours).
template <class Autre>
requires(!std::is_base_of_v<platform::ui::TextBox, Autre> &&
         !std::is_base_of_v<platform::ui::Label, Autre>) std::optional<NumeroPatient> LitNumeroPatient(const Autre&)
= delete;  // no door: read it at its row or box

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
