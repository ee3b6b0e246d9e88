#pragma once
// The data of the prescription window Lmedic: today's drug lines of the patient, the patient's
// contra-indications, the practitioner's templates (OrdoType of Ordonnances.mdb), the preferences of
// the print, the contra-indication check of a drug, and the recording of template lines as today's
// prescriptions.
//
// Templates have no line column: their rows are read back by ascending rowid, that is in the order
// the save inserted them (the save writes a template's rows in one transaction, line by line). A
// replacement (delete, then the new rows) is one transaction too, so another workstation reading the
// template sees it whole, old or new.
//
// Numbers: the patient and practitioner are whole numbers; the practitioner's code text ("01") is
// kept where the tables store it as text (OrdoType.NumPraticien, the preferences' CodePraticien).
// Database failures go to the caller as DbError; a write that fails keeps nothing of its unit.
#include "common/donnees/LigneLue.h"
#include "common/programme/Session.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace prescriptions {

// One of the seven lines of a prescription.
struct LigneOrdonnance {
    QString libelle;    // the drug text (Ligne)
    QString quantite;   // txtQuantite
    QString posologie;  // POSOLOGIE
    bool operator==(const LigneOrdonnance&) const = default;
};

// The number of lines of a prescription.
constexpr int NbLignesOrdonnance = 7;

// Today as the prescriptions store it ("yyyymmdd"), from the services' clock.
QString DateOrdonnance();
// The time as the prescriptions store it ("hhmmss").
QString HeureOrdonnance();
// PratEnCours read as a whole number ("01" gives 1); 0 when it is no number.
long long NumeroPraticienOrdo(const QString& pratEnCours);

// The Libellé of every prescription line of today in the workstation's history table (which holds
// the current patient only), in the table's order.
QStringList LitMedicamentsDuJourHisto();
// The patient's four contra-indications (ContreIndication of Ordonnances.mdb), as stored; empty texts
// when the patient has no row.
std::array<QString, 4> LitContreIndicationsOrdo(long long numPatient);

// Today's prescriptions of the patient by the practitioner, in the order they were recorded
// (NumPrescription): the drug text, the quantity text ("Quantité", a blank and "conditionnement"),
// the posology.
std::vector<LigneOrdonnance> LitLignesDuJour(long long numPatient, long long praticien);
// Today's first prescription of that label for the patient (any practitioner): its quantity and
// posology as recorded (empty when unknown); nothing when the patient has none today.
std::optional<LigneOrdonnance> LitLigneDuJourPatient(long long numPatient, const QString& libelle);
// The posology for a printed line of the line window: today's first prescription of that label of
// the patient and practitioner, else the drug file's first dosage row, else the empty text.
QString LitPosologieImpression(long long numPatient, long long praticien, const QString& libelle);

// ---- Templates ----
// The practitioner's template names, each once, in the list's alphabetical order.
QStringList LitNomsOrdoType(long long praticien);
// True when `nom` is one of `noms` as the table compares names (case and trailing blanks aside).
bool NomOrdoTypeParmi(const QStringList& noms, const QString& nom);
// The template's lines in saved order, at most seven.
std::vector<LigneOrdonnance> LitOrdoType(long long praticien, const QString& nom);
// Replaces the template (its rows of that practitioner and name, if any) by the lines from the first
// up to the first empty one: quantity "1" and posology " " when empty, drug text trimmed, name as
// typed, practitioner code as given. One transaction.
// Given the template's rows as the window read them (LitLignesOrdoType, or OrdoTypeAbsent for a name
// its list did not hold), nothing is written and false returned when another workstation saved,
// created or deleted that template meanwhile.
bool EnregistreOrdoType(const QString& pratEnCours, const QString& nom, const std::vector<LigneOrdonnance>& lignes,
                        const common::LigneSuivie* lue = nullptr);
// The practitioner's template of that name, the columns a save writes, every row as now stored.
common::LigneSuivie LitLignesOrdoType(long long praticien, const QString& nom);
// The template of a name the window's list of templates did not hold: read as no row, so that a save
// under that name refuses to replace one created elsewhere since, whose lines the window never showed.
common::LigneSuivie OrdoTypeAbsent(long long praticien, const QString& nom);
// Deletes the template as the window read it (LitLignesOrdoType), only while its rows still hold
// that: a name is given again, and the template under it may be another workstation's new one.
// LigneInchangee: deleted (or nothing there, as read); LigneAbsente: gone already;
// LigneChangeeAilleurs: changed or created elsewhere, nothing deleted.
common::EtatLigneLue SupprimeOrdoType(const common::LigneSuivie& lue);

// ---- Preferences of the practitioner (PreferencesKORSA.mdb) ----
// True when the table (ImprimeDouble, ImpressionLigneCommentaire) has a row for the code text whose
// ValeurBoolean is True.
bool LitPreferenceOrdonnance(const QString& table, const QString& pratEnCours);

// ---- Contra-indications ----
// The contra-indication of the drug of that NomMedicLong (its first dosage row) that is one of the
// patient's four, by the check every prescription window makes (CalculeContreIndicationCommune,
// prescriptions/LignesPrescription.h); nothing when none is, or with no drug or dosage row.
std::optional<QString> MedicamentDeconseilleOrdo(const QString& nomMedicLong,
                                                 const std::array<QString, 4>& contreIndicationsPatient);

// ---- Recording ----
// Each reads the patient in TabPat in its own unit: one deleted on another workstation is refused as
// DbError (common::Erreurs::PatientSupprime), nothing written.
// Records each line as today's prescription of the patient and practitioner with its history row of
// type 3 (each taking its own new key), all lines in one unit. Returns the new NumPrescription.
std::vector<long long> EnregistreLignesOrdonnance(common::NumeroPatient numPatient, long long praticien,
                                                  const std::vector<LigneOrdonnance>& lignes);
// The print's history comment: the Commentaires row and its history row of type 2, in one unit.
long long EnregistreCommentaireImpression(common::NumeroPatient numPatient, long long praticien, const QString& texte);

}  // namespace prescriptions
