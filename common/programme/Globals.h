#pragma once
// The folder settings that the main window derives at start-up from the row of "C:\CheminMolvex.mdb"
// (and that the folder-selection window sets again), read by every part of the program. All are
// Windows path texts without a trailing "\"; they are empty until the main window has loaded.
#include <QString>

namespace common {

// The workstation's folders, one object (EtatChemins); each folder keeps its own name below.
struct CheminsPoste {
    QString CheminProgramme;   // the workstation's program folder (LeChemin)
    QString CheminDonnees;     // the data root shared by the workstations (CheminBase)
    QString CheminFichiers;    // the shared database folder: CheminDonnees followed by "\Fichiers"
    QString CheminXml;         // the claims exchange folder of the data root
    QString CheminImpression;  // the program folder's "Impression" folder (update installer, Existe.txt)
    QString CheminDocuments;   // the word-processor templates
    QString CheminAlbum;       // the photo album
    QString CheminPlanBouche;  // the chart pictures
    // The settings name this workstation a further one of a practice on a server (common::EstPostePrincipal).
    bool PosteSecondaire = false;
};
extern CheminsPoste EtatChemins;

// The practice type ("1" dentist, "2" orthodontist, "3" mixed), read from Cabinet by the start-up
// upgrade; the practice settings change it and set TypeCabinetModifie, which the main window's
// activation reads to lay itself out again.
struct TypeCabinet {
    QString TypeCabinetEnCours;
    bool TypeCabinetModifie = false;
};
extern TypeCabinet EtatTypeCabinet;

}  // namespace common
