/*
 * Defines the folder, practice-type and main-window globals; the practitioner's code is read from
 * the session only while a window is set.
 */
#include "common/programme/Globals.h"

#include "common/programme/FenetrePrincipale.h"

namespace common {

CheminsPoste EtatChemins;
TypeCabinet EtatTypeCabinet;

FenetrePrincipaleInterface* FenetrePrincipale = nullptr;
QString CodePratEnCours() { return FenetrePrincipale ? session().codePraticien : QString(); }

}  // namespace common
