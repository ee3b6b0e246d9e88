#pragma once
// The panoramic program of the menu "&Pano DImaxis": "<program folder>\DxStart.exe" started in a normal
// window with the current patient's number, name (in capitals), first name and birth date, whatever
// imaging program the practitioner's settings choose.
#include "imaging/Lancement.h"
#include "imaging/Plan.h"

namespace imaging {

QString LignePanoramique(const QString& cheminProgramme, const QString& numeroTexte, const QString& nomPatient,
                         const QString& prenomPatient, const platform::Variant& dateNais);
// The plan for the current patient: refused when there is none, or no row for him; a missing
// DxStart.exe is named in the box of a patient not handed over (imaging/Plan.h).
common::Resultat<PlanImagerie> PlanPanoramique(const QString& cheminProgramme, const std::optional<long long>& numero,
                                               const QString& nomPatient, const QString& prenomPatient,
                                               const std::optional<PatientImagerie>& patient);

// The menu's command (both main windows); with no patient open, "Il n'y a de patient sélectionné !" and
// nothing started.
void LancePanoramique();

}  // namespace imaging
