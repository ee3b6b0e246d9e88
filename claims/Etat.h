#pragma once
// What the care sheets, the agreement forms, the positional printing, the claims' state updates and
// the program update keep between calls, in one object (EtatDesFeuillesSoins), put back as at program
// start by the program's reset (common/Remises.h). Each value is read and written through this object
// (the prior-agreement print's prosthesis lines still through the names of ImpressionEntente.h).
#include "claims/historique/EtatsFSE.h"
#include "claims/feuilles/FeuilleSoins.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/transmission/MiseAJour.h"

#include <QString>
#include <QStringList>

namespace claims {

struct EtatFeuillesSoins {
    // The care sheet's key-letter table (FeuilleSoins.h).
    TableLettresCles TotauxLettresCles{};
    // The letter drawn by the last validation of this run ("" before the first).
    QString LettreFeuilleSoins;
    // Set by the sheet's "Duplicata" button; cleared by the print preparation.
    int DuplicataEnCours = 0;
    // The 39 values of the prior-agreement request kept by its cancel button, and whether the request
    // was printed since the last "Ent. Pré" (whether there are some is the main window's
    // SaisieEntenteConservee).
    QStringList BrouillonEntente;
    // The patient the kept request was made for: put back only for that patient.
    long long BrouillonEntentePatient = 0;
    bool EntenteImprimee = false;
    // The executed-agreement sheet's key-letter table (EntenteExecutee.h).
    TableLettresCles TotauxCoefficientsEntente{};
    // The prosthesis lines recorded by the last print of the prior-agreement request (ImpressionEntente.h).
    QString DentsPRH, DentsPRB, ArcadesPBM, DentsCPouDM, DentsCOI, DentsTEN;
    // The positional printing's state and the print dialog's copies (ImpressionPosition.h).
    EtatImpressionPosition Impression;
    int CopiesDialogueImpression = 1;
    // What the last MajEtat_FSE did (DernierBilanEtats).
    BilanEtats DernierBilan;
    // The program update's transfer deadlines (ChangeDelaisMiseAJour).
    DelaisMiseAJour Delais;
};
extern EtatFeuillesSoins EtatDesFeuillesSoins;

}  // namespace claims
