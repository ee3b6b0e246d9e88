#pragma once
// What the request windows keep between calls, in one object (EtatDesDemandes), put back as at
// program start by the program's reset (common/programme/Remises.h). Each opener of a request sets what it
// needs before the windows load; the windows and the history actions read it.
#include "ortho/DemandesEntente.h"

#include <QString>

namespace ortho {

struct EtatDemandes {
    bool NouvelleDemandeEntente = false;  // the windows hold a request that has no row yet
    bool DemandeModifiable = false;       // the request in the windows may be saved and deleted
    int NumGroupeEntente = 0;             // the request's group (NumGroupe)
    int NumDemandeEntente = 0;            // its number in the group (NumDemande)
    bool PremiereDemandeEntente = false;  // the new request starts its group (start of treatment)
    long long NumCommentaireDemande = 0;  // key of the request's history comment
    // The patient the windows were opened for: the save, the comment, the reminder and the deletion
    // work on him, whatever the main window makes current meanwhile.
    std::optional<common::NumeroPatient> NumPatientDemande;  // nothing: none
    // The practitioner and the practice as the windows were filled (kept for the print).
    EnteteDemande Entete;
};
extern EtatDemandes EtatDesDemandes;

}  // namespace ortho
