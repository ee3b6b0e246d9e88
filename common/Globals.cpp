#include "common/Globals.h"

#include "common/FenetrePrincipale.h"

namespace common {

CheminsPoste EtatChemins;
TypeCabinet EtatTypeCabinet;

QString& CheminProgramme = EtatChemins.CheminProgramme;
QString& CheminDonnees = EtatChemins.CheminDonnees;
QString& CheminFichiers = EtatChemins.CheminFichiers;
QString& CheminXml = EtatChemins.CheminXml;
QString& CheminImpression = EtatChemins.CheminImpression;
QString& CheminDocuments = EtatChemins.CheminDocuments;
QString& CheminAlbum = EtatChemins.CheminAlbum;
QString& CheminPlanBouche = EtatChemins.CheminPlanBouche;
QString& TypeCabinetEnCours = EtatTypeCabinet.TypeCabinetEnCours;
bool& TypeCabinetModifie = EtatTypeCabinet.TypeCabinetModifie;

FenetrePrincipaleInterface* FenetrePrincipale = nullptr;
QString CodePratEnCours() { return FenetrePrincipale ? session().codePraticien : QString(); }

}  // namespace common
