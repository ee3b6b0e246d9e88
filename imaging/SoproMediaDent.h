#pragma once
// SOPRO (choice 18) and MédiaDent (choice 19): the patient on the program's command line, the program
// started minimised.
#include "imaging/Lancement.h"
#include "imaging/Plan.h"

namespace imaging {

// "C:\Program Files\Sopro Imaging\SOPRO Imaging.exe 123 \"BERNARD\" \"Luc\""
QString LigneSopro(const QString& numeroTexte, const QString& nomPatient, const QString& prenomPatient);
// "<imaging folder>\Mediadent.exe /P<name> <first name>/D<practitioner> /Fc:\Mediadent\Patients\<number> /B<ddmmyyyy>"
QString LigneMediaDent(const ContexteLancement& c, const platform::Variant& dateNais);
// The birth date as "ddmmyyyy"; empty when blank, Null or unreadable.
QString DateMediaDent(const platform::Variant& dateNais);

PlanImagerie PlanSopro(const ContexteLancement& c);
PlanImagerie PlanMediaDent(const ContexteLancement& c, const platform::Variant& dateNais);

void BrancheSopro(const ContexteLancement& c);
void BrancheMediaDent(const ContexteLancement& c);

}  // namespace imaging
