#pragma once
// The openers of the request windows, for the main window (its orthodontics menu, its history line
// actions) and the care sheet's "Ent. Pré": each sets the request state (ortho/Etat.h) for the current
// patient, loads the back page hidden and shows the front page; the pages are shown in turn until the
// request's windows close. Database failures are told here; nothing is opened then.
#include "common/programme/Session.h"

#include <QString>

namespace ortho {

// A new request of group 1 for the current patient (with none open, "Il n'y a de patient sélectionné !"
// and nothing opens). From the menu (refuseCloturees) a patient whose
// latest request is closed is refused with "Les demandes sont clôturées. Vous ne pouvez pas créer une
// nouvelle demande d'entente."; the care sheet's button opens one all the same.
void OuvreNouvelleDemandeEntente(bool refuseCloturees);
// The saved request that a history comment names (its text, its tooth column holding the group, its
// key). False when the line names no request (an ordinary comment the caller opens as such).
bool OuvreDemandeEntenteDuCommentaire(const QString& libelle, const QString& dent, long long numCommentaire);
// The next request of a patient's group, as the follow-up listing starts it: numbered after the
// group's highest, its diagnosis copied from the previous one.
void OuvreDemandeSuivante(common::NumeroPatient numPatient, int groupe);
// The orthodontics menu's "Clô&turer" (cloturer) or "Déclô&turer": closes the current patient's latest
// request, or reopens it, and says which once it is written; nothing without a request, and the
// no-patient message without a patient. A request already so (another workstation closed or reopened
// it since the menu was shown) is told as changed elsewhere and left as it is.
void ClotureDemandes(bool cloturer);

}  // namespace ortho
