#pragma once
// Dexis (choice 10): the patient goes in the exchange file "c:\Dexis\XPATINF.0" (five quoted lines,
// Windows-1252, CR LF), then "c:\Dexis\Dexis.exe <number>" starts minimised. While Dexis still holds
// the file of the previous patient, the write is tried again within a bound, then the user is told and
// Dexis is not started.
// Trophy (choice 12): the patient's folder "<imaging folder>TW\<number on 8 digits>" is made, then
// "C:\TW\TW.exe -P<folder> -N<name> <first name>" starts minimised in it.
#include "imaging/Lancement.h"
#include "imaging/Plan.h"

namespace imaging {

// The content of XPATINF.0 for a patient row (nothing: no row).
QByteArray FichierDexis(const std::optional<PatientImagerie>& patient, const QString& codePraticien);
PlanImagerie PlanDexis(const ContexteLancement& c, const std::optional<PatientImagerie>& patient);

// The patient folder of Trophy; empty when the number cannot name a folder.
QString DossierTrophy(const QString& dossierImagerie, long long numero, const QString& cheminFichiers);
QString LigneTrophy(const QString& dossierPatient, const QString& nomPatient, const QString& prenomPatient);
PlanImagerie PlanTrophy(const ContexteLancement& c, const QString& cheminFichiers);

void BrancheDexis(const ContexteLancement& c);
void BrancheTrophy(const ContexteLancement& c);

}  // namespace imaging
