// A sample of another area reaching common's state.
#include "common/EtatCommun.h"

namespace quotes {

// Refused: a mutable reference into common's state handed out by another area.
QString& ChoixDevis() { return common::EtatDuCommun.Choix; }  // <- refused
// Accepted: a value.
QString LitChoix() { return common::EtatDuCommun.Choix; }

}  // namespace quotes
