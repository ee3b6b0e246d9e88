#pragma once
// The openers of the two orthodontic records of the current patient, for the main window's
// orthodontics menu, its patient button's right button and the patient record's questionnaire
// picture. Without a current patient: "Il n'y a de patient sélectionné !", nothing opened. A record that
// cannot be read is told by its window, which is then not shown.
namespace ortho {

void OuvreExamenClinique();
void OuvreFichePatientAnnexe();

}  // namespace ortho
