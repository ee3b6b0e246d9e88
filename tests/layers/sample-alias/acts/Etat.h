// A sample area state header for the alias check.
#include <QString>

namespace acts {

struct EtatDuChoix {
    bool Cible = false;
};
extern EtatDuChoix EtatDesChoix;
// Refused: a pointer that another file defines and any code sets: a second name for the state's value.
extern bool* CiblePartagee;  // <- refused
extern QString *NomA, *NomB;  // <- refused
// Accepted: a pointer through which nothing can be changed.
extern const QString* const kNomFixe;

}  // namespace acts
