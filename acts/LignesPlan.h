#pragma once
// The lines of the chart's planning tables (Initialisation.mdb, the mouth's initial state, and
// Traitement.mdb, the treatment plan), as the chart's act window adds them. Failures of the database
// layer go to the caller as DbError.
#include "common/programme/Session.h"
#include "platform/core/Currency.h"

#include <QString>

namespace acts {

// One line of a planning table, as the window gives it.
struct LignePlanSaisie {
    QString dateSoin;  // "dd/mm/yyyy"
    QString praticien, codeSoin, libelle, codeSS, coefficient, dents;
    platform::Currency montant;  // TxtMontantEuro as the window read it (0 for an empty box)
    QString faces, matiere, teinte;
    std::optional<common::NumeroPatient> patient;  // the main window's patient (nothing: none)
    QString pratEnCours, heure;
};
// Adds the line to Traitement.mdb ("PT") or Initialisation.mdb (any other mode); its number. The
// patient is read in TabPat in the same unit: one deleted on another workstation (or none) is refused
// as DbError (common::Erreurs::PatientSupprime), nothing written.
long long EnregistreLignePlan(const QString& mode, const LignePlanSaisie& l);

}  // namespace acts
