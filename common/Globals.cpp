#include "common/Globals.h"

#include "common/FenetrePrincipale.h"

QString CheminProgramme;
QString CheminDonnees;
QString CheminFichiers;
QString CheminXml;
QString CheminImpression;
QString CheminDocuments;
QString CheminAlbum;
QString CheminPlanBouche;
QString TypeCabinetEnCours;
bool TypeCabinetModifie = false;

FenetrePrincipaleInterface* FenetrePrincipale = nullptr;
