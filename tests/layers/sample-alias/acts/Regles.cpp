// A sample area source for the alias check: the first two definitions bind a name to a value kept
// elsewhere; the rest do not.
#include "acts/Regles.h"

namespace acts {

struct EtatActes {
    bool CibleDent = false;
};
EtatActes EtatDesActes;
bool& CibleDent = EtatDesActes.CibleDent;
QString& Choix::dernier = EtatDesActes.dernier;

bool& Reference(bool& b) {
    bool& lie = b;
    return lie;
}

QString& Choix::texte() {
    static QString t;
    return t;
}

}  // namespace acts
