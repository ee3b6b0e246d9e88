#pragma once
// The data of the two orthodontic records of a patient, beside their windows: the clinical examination
// (FicheClinique of ExamClinique.mdb) and the annex record (FichePatientAnnexe of FichePatientOrtho.mdb),
// at most one row per patient each.
//
// Reading gives the patient's row, or nothing when he has none. Saving writes the whole row inside one
// write transaction that first looks whether the patient has a row: it updates that row, or inserts
// one. Two workstations saving a patient who had no row when their windows opened thus leave one row,
// the last writer's, and no error. Failures of the database layer go to the caller as DbError (a file
// kept busy or made read-only: nothing is written).
#include "ortho/clsFicheClinique.h"
#include "ortho/clsFichePatientAnnexe.h"

#include <QString>
#include <optional>

namespace ortho {

std::optional<clsFicheClinique> LitFicheClinique(long long numPatient);
// Writes the 47 texts of `fiche` as the patient's row; true when a row was inserted.
bool EnregistreFicheClinique(const clsFicheClinique& fiche, long long numPatient);

std::optional<clsFichePatientAnnexe> LitFichePatientAnnexe(long long numPatient);
// Writes the 65 texts of `fiche` as the patient's row; true when a row was inserted.
bool EnregistreFichePatientAnnexe(const clsFichePatientAnnexe& fiche, long long numPatient);

// A text column of a record by its name, read and written (the windows' mapping tables name columns).
QString ColonneFiche(const common::enregistrement::Enregistrement& e, const char* colonne);
void PoseColonneFiche(common::enregistrement::Enregistrement& e, const char* colonne, const QString& valeur);

// The treatment duration of the patient's annex record, as stored; empty without a record.
QString LitDureeTraitement(long long numPatient);
// The diagnosis of the patient's annex record, trimmed; nothing without a record.
std::optional<QString> LitDiagnosticOrtho(long long numPatient);

}  // namespace ortho
