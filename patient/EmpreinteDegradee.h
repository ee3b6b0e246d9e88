#pragma once
// The data of the degraded-mode card image: the code lists of CarteVitaleDegradee.mdb and the image
// written over the shipped skeleton under a stored patient's number.
#include <QString>
#include <QStringList>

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
// Writes the image of patient `cptid` (atomically). False with *erreur (French) when refused; raises
// Erreurs::PatientSupprime, nothing written, when TabPat no longer holds him (deleted on another
// workstation while his record was shown).
bool EnregistreEmpreinteDegradee(long long cptid, const SaisieEmpreinte& s, QString* erreur);

}  // namespace patient
