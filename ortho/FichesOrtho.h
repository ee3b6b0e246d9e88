#pragma once
// The data of the two orthodontic records of a patient, beside their windows: the clinical examination
// (FicheClinique of ExamClinique.mdb) and the annex record (FichePatientAnnexe of FichePatientOrtho.mdb),
// at most one row per patient each.
//
// Reading gives the patient's row, or nothing when he has none, with the token of a save: the record as
// the window read it (FicheLue, made only by reading). Saving writes the whole row inside one write
// transaction that first reads the patient's row again and compares it with the token: a row changed,
// added or removed by another workstation since the window read it is left as it is and nothing is
// written (FicheModifieeAilleurs); otherwise the row is updated, or inserted when he had none. Failures
// of the database layer go to the caller as DbError (a file kept busy or made read-only: nothing is
// written).
#include "common/programme/Session.h"
#include "ortho/clsFicheClinique.h"
#include "ortho/clsFichePatientAnnexe.h"

#include <QString>
#include <optional>

namespace ortho {

// A patient's record as a window read it: the record, nothing when he had none.
template <class Fiche>
class FicheLue {
public:
    const std::optional<Fiche>& fiche() const { return fiche_; }

private:
    friend struct LectureFiche;
    std::optional<Fiche> fiche_;
    bool lue_ = false;
};

enum class IssueFiche { Inseree, Modifiee, FicheModifieeAilleurs };

FicheLue<clsFicheClinique> LitFicheClinique(long long numPatient);
// Writes the 47 texts of `fiche` as the patient's row, if it still holds what `lue` read. A patient TabPat
// no longer holds is refused as DbError (common::Erreurs::PatientSupprime), nothing written.
IssueFiche EnregistreFicheClinique(const clsFicheClinique& fiche, common::NumeroPatient numPatient,
                                   const FicheLue<clsFicheClinique>& lue);

FicheLue<clsFichePatientAnnexe> LitFichePatientAnnexe(long long numPatient);
// Writes the 65 texts of `fiche` as the patient's row, if it still holds what `lue` read, the patient
// as the clinical record's write reads him.
IssueFiche EnregistreFichePatientAnnexe(const clsFichePatientAnnexe& fiche, common::NumeroPatient numPatient,
                                        const FicheLue<clsFichePatientAnnexe>& lue);

// A text column of a record by its name, read and written (the windows' mapping tables name columns).
QString ColonneFiche(const common::enregistrement::Enregistrement& e, const char* colonne);
void PoseColonneFiche(common::enregistrement::Enregistrement& e, const char* colonne, const QString& valeur);

// The treatment duration of the patient's annex record, as stored; empty without a record.
QString LitDureeTraitement(long long numPatient);
// The diagnosis of the patient's annex record, trimmed; nothing without a record.
std::optional<QString> LitDiagnosticOrtho(long long numPatient);

}  // namespace ortho
