// A sample of another area reaching common's state.
#include "common/EtatCommun.h"

namespace quotes {

// Refused: a mutable reference into common's state handed out by another area.
QString& ChoixDevis() { return common::EtatDuCommun.Choix; }  // <- refused
// Accepted: a value.
QString LitChoix() { return common::EtatDuCommun.Choix; }
// Refused: the same reference handed out through a local bound to the state object, or through a local
// pointer to its member.
QString& ChoixParLocal() {  // <- refused
    auto& e = common::EtatDuCommun;
    return e.Choix;
}
QString* ChoixParPointeur() {  // <- refused
    QString* p = &common::EtatDuCommun.Choix;
    return p;
}
// Accepted: a value read through a local.
QString LitParLocal() {
    auto& e = common::EtatDuCommun;
    return e.Choix;
}

}  // namespace quotes
