/*
 * Defines the program-wide folder and practice-type state, plus a practitioner-code reader that
 * gives empty text without a main window.
 */
#include "common/Globals.h"

#include "common/FenetrePrincipale.h"

namespace common {

CheminsPoste EtatChemins;
TypeCabinet EtatTypeCabinet;

FenetrePrincipaleInterface* FenetrePrincipale = nullptr;
QString CodePratEnCours() { return FenetrePrincipale ? session().codePraticien : QString(); }

}  // namespace common
