#pragma once
// The folder settings that the main window derives at start-up from the row of "C:\CheminMolvex.mdb"
// (and that the folder-selection window sets again), read by every part of the program. All are
// Windows path texts without a trailing "\"; they are empty until the main window has loaded.
#include <QString>

// The workstation's program folder (LeChemin).
extern QString CheminProgramme;
// The data root shared by the workstations (CheminBase).
extern QString CheminDonnees;
// The shared database folder: CheminDonnees followed by "\Fichiers".
extern QString CheminFichiers;
// The claims exchange folder of the data root.
extern QString CheminXml;
// The program folder's "Impression" folder (update installer, Existe.txt).
extern QString CheminImpression;
// The folders of the word-processor templates, the photo album and the chart pictures.
extern QString CheminDocuments;
extern QString CheminAlbum;
extern QString CheminPlanBouche;

// The practice type ("1" dentist, "2" orthodontist, "3" mixed), read from Cabinet by the start-up
// upgrade; the practice settings change it and set TypeCabinetModifie, which the main window's
// activation reads to lay itself out again.
extern QString TypeCabinetEnCours;
extern bool TypeCabinetModifie;
