#pragma once
namespace prescriptions {

// Opens the prescription window Lmedic ("Ordonnance") for the current patient and practitioner of the
// main window (FenetrePrincipale), modally: the window loads (its template list and its duplicate box
// from the practitioner's preference), its list medicaimpr receives the Libellé of every prescription
// line of today in the workstation's history table (AffichageHisto, typeligne 3), LabelNomPatient reads
// "Contre Indication de " followed by the main window's patient label, and the four contra-indication
// labels take the patient's row of ContreIndication (Ordonnances.mdb), left empty when there is none.
//
// The main window's Btn_Ordo leaves its open-acts view first; the prescription line window's "Ordon."
// records its line first. Neither does anything with the window after it closes. Database failures
// while opening go to the caller (the main window's handlers tell them).
void OuvreOrdonnance();

}  // namespace prescriptions
