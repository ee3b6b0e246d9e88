#pragma once
// Prescription lines of the history: rows of Prescriptions (Prescriptions.mdb, shared data folder)
// shown as history lines of type 3 (AffichageHisto of the workstation), and the checks made before
// one is written.
//
// A new line writes its Prescriptions row and its history row as one unit: the history row takes
// the number that its own insert gave (NumLigneHisto), never a largest number read afterwards. A
// changed line goes through the edit twin (Prescriptions1) and rewrites its history row in the same
// unit; it writes nothing when the row is gone, or differs from what the window read when it
// opened (another workstation changed it since). Database failures go to the caller as DbError,
// nothing of the unit kept.
#include "common/programme/Session.h"

#include <QString>
#include <array>
#include <optional>

namespace prescriptions {

using ContreIndications = std::array<QString, 4>;

// What the prescription line window holds when it saves.
struct SaisiePrescription {
    QString date;              // LmDate, "dd/mm/yyyy"
    QString praticien;         // lmcp, "01" to "20"
    QString nom;               // LMnom
    QString quantite;          // LmQuantité
    QString conditionnement;   // LmConditionnement
    QString contenance;        // LmContenance
    QString posologie;         // LMposologie
    QString indication;        // lmindication
    QString contreIndication;  // lmcontre_indic (the drug's first contra-indication)
};

// ---- Checks (pure) ----
// A real calendar date written "dd/mm/yyyy" (the mask's prompts, 31/02/2024 are not).
bool EstDatePrescriptionValide(const QString& date);
// The practitioner number of a code: a whole number from 1 to 20, surrounding spaces allowed.
std::optional<long long> CalculeNumeroPraticien(const QString& code);
// A quantity as the line box takes it: empty, or a number above 0 in digits, with a decimal comma
// ("2", "0,5"), surrounding spaces allowed.
bool EstQuantitePrescriptionValide(const QString& quantite);
// Why a line cannot be written, in the order the window asks: no drug name, a practitioner code
// that is no number from 1 to 20, a quantity that is no quantity, a date that is no date.
enum class ErreurLignePrescription { Aucune, Medicament, Praticien, Quantite, Date };
ErreurLignePrescription CalculeErreurLigne(const SaisiePrescription& s);
// The one contra-indication check of every prescription window: the first of the drug's labels that
// equals one of the patient's, both compared without their surrounding blanks and without regard to
// letter case (accents count), given trimmed; nothing when none does. A blank label (the editors
// store one blank for an unused slot) never matches.
std::optional<QString> CalculeContreIndicationCommune(const ContreIndications& medicament,
                                                      const ContreIndications& patient);
bool CalculeContreIndicationSignalee(const ContreIndications& medicament, const ContreIndications& patient);
// The warning before a flagged drug is prescribed, naming the contra-indication that matched (and the
// drug, when given), asked Yes/No under `titre` with No as the default button: Enter never prescribes
// it. True only for Yes.
QString MessageMedicamentDeconseille(const QString& contreIndication, const QString& medicament = QString());
bool ConfirmeMedicamentDeconseille(const QString& contreIndication, const QString& medicament, const QString& titre);

// ---- Reads ----
// The patient's four contra-indications (ContreIndication of Ordonnances.mdb, as stored); nothing
// when the patient has no row.
std::optional<ContreIndications> LitContreIndicationsPatient(long long numPatient);

// A recorded line as the change opener reads it (TEST, then RequeteModifPresc): its stored values.
struct LignePrescription {
    long long numero = 0;  // NumPrescription
    QString date;          // DatePrescription, "yyyymmdd"
    QString libelle;
    long long patient = 0;
    long long praticien = 0;
    QString quantite, conditionnement, contenance, posologie, indication, contreindic, heure;
    bool operator==(const LignePrescription&) const = default;
};
std::optional<LignePrescription> LitLignePrescription(long long numero);

// ---- Writes ----
// Each reads the patient in TabPat in its own unit: one deleted on another workstation is refused as
// DbError (common::Erreurs::PatientSupprime), nothing written.
// Adds the line (and its history row); returns its NumPrescription. `heure` is "hhmmss".
long long EnregistreNouvelleLignePrescription(const SaisiePrescription& s, common::NumeroPatient numPatient,
                                              const QString& heure);
// Rewrites the line `lue.numero` and its history row in place. False, writing nothing, when the row
// no longer exists or no longer holds what `lue` holds.
bool EnregistreLignePrescriptionModifiee(const LignePrescription& lue, const SaisiePrescription& s,
                                         common::NumeroPatient numPatient, const QString& heure);

}  // namespace prescriptions
