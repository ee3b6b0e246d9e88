#pragma once
// What the appointment book reads and writes: its database's upgrade at start, the hand-over from
// Molvex, the practitioners, the saved configurations and the appointments of a period.
#include "appointments/Carnet.h"
#include "common/donnees/Chemins.h"
#include "common/programme/Session.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace platform::db {
class Database;
}

namespace appointments {

namespace carnet {

// Brings an older CarnetRDV.mdb up to date: DateInv and Fauteuil added when missing, then every
// row without a DateInv or a chair back-filled. Running it again changes nothing. Returns the
// message to show ("Erreur ajout de champ dans la base RDV"/"... Config") when a table cannot be
// changed; nothing is written then.
QString MetAJourCarnet();

// The workstation's folder settings; nullopt when there is no row or they cannot be read.
std::optional<common::ReglageChemins> LitCheminsCarnet();

// The patient a stored NumPatient (an appointment's, the hand-over's) names, through the one reading;
// nothing for Null, 0 (no patient) or a value that is no patient number.
std::optional<common::NumeroPatient> PatientDuRDV(std::optional<common::NumeroPatient> numPatient);

// The patient and practitioner that Molvex handed over (PatientCarnetRDV.mdb); nobody when the
// workstation has no hand-over database.
struct Passation {
    // LePatient's row, when it names a patient (a number that is not 0); nothing otherwise.
    std::optional<common::NumeroPatient> NumPatient;
    QString NomPatient, PrenomPatient;
    std::optional<QString> NumPraticien;  // LePraticien's first row
};
Passation LitPassation();

struct Praticien {
    QString codeprat, Nom, Prenom, Word;
};
// The rows of Praticien (Param.mdb) in their stored order.
std::vector<Praticien> LitPraticiens();

struct ConfigEnregistree {
    QString NomConfig;
    bool DefaultConfig = false;
    int Fauteuil = 0;
    Configuration config;
};
// The Config rows of a practitioner (compared by value), in stored order.
std::vector<ConfigEnregistree> LitConfigsPraticien(const QString& numPraticien);
// ChargeConfiguration: "Défaut" by name, any other by practitioner and chair. False (the
// configuration untouched) when no row matches.
bool ChargeConfiguration(const QString& nom, int fauteuil, const QString& numPraticien, Configuration& enForce);

// One appointment: a row of RDV as read, or one not stored yet (the free slot the book has in hand, the
// row the add dialog writes). The book's grids, its selection, its dialogs and its writes all take it.
struct RendezVous {
    std::optional<qint64> RefRDV;  // the row's key; nothing: not stored
    QString Nom, Prenom, Telephone, Description;
    std::optional<common::NumeroPatient> NumPatient;  // nothing: no patient (stored as 0)
    QDate Date1;
    QTime HeureDebut, HeureFin;
    QString NumPraticien;  // as stored; compared by its numeric value
    int Fauteuil = 0;
    bool Professionnel = false;  // booked in working hours
    bool Present = false;
    bool stocke() const { return RefRDV.has_value(); }
};
// The appointments from du to au (by DateInv) of a practitioner and chair (kTousFauteuils: of every
// chair), by DateInv then start.
constexpr int kTousFauteuils = -1;
std::vector<RendezVous> LitRendezVous(const QDate& du, const QDate& au, const QString& numPraticien, int fauteuil);
// The appointment row of that key, read through the caller's database (inside its transaction) or on
// its own; nothing when the row is gone.
std::optional<RendezVous> LitRDV(platform::db::Database& db, qint64 refRDV);
std::optional<RendezVous> LitRDV(qint64 refRDV);
// The two readings hold the same appointment as the edit dialog shows and rewrites it (texts,
// patient, day and times, to the minute).
bool MemeRDV(const RendezVous& a, const RendezVous& b);

// Hands a patient back to Molvex: NumPatient of the one Carnet row of ChangePatient.mdb. False when
// the table has no row (nothing is written); a database failure goes to the caller.
bool EcritPatientRendu(common::NumeroPatient numPatient);

// Marks stored appointment `attendu` present, or absent when it was present (a null Present counts
// as absent), provided its row still holds what `attendu` says (name, first name, times, presence).
// Returns the new presence; nullopt, nothing written, when the row is gone or was changed meanwhile
// (or `attendu` is not stored).
std::optional<bool> BasculePresent(const RendezVous& attendu);

// A date or time as the database gives it ("dd/mm/yyyy", "hh:mm:ss", or both).
QDate LitDate(const QString& texte);
QTime LitHeure(const QString& texte);

}  // namespace carnet

}  // namespace appointments
