#pragma once
// The data of the degraded-mode card image: the code lists of CarteVitaleDegradee.mdb and the image
// written over the shipped skeleton under a stored patient's number.
#include "common/programme/Session.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace patient {

struct ListesEmpreinte {
    QStringList regimes, gestions, rangs, qualites, alds;  // the labels, in code order
};
ListesEmpreinte LitListesEmpreinte();

struct SaisieEmpreinte {
    bool assure = true;                           // "Assuré" (TypeImmat "A"), else "Bénéficiaire" ("B")
    QString regime, gestion, rang, qualite, ald;  // labels chosen
    QString caisseGest, centreGest, codeSituation;
};
// Writes the image of patient `patient` (atomically); none, or 0, is refused. False with *erreur (French)
// when refused; raises Erreurs::PatientSupprime, nothing written, when TabPat no longer holds him (deleted
// on another workstation while his record was shown).
bool EnregistreEmpreinteDegradee(std::optional<common::NumeroPatient> patient, const SaisieEmpreinte& s,
                                 QString* erreur);

}  // namespace patient
