// A sample area source for the alias check: the definitions marked refused bind a lasting name to a
// value kept elsewhere; the rest do not.
#include "acts/Regles.h"
#include "common/EtatCommun.h"

namespace acts {

struct EtatActes {
    bool CibleDent = false;
    bool CibleDentDevis = false;
    QString dernier;
};
EtatActes EtatDesActes;
bool& CibleDent = EtatDesActes.CibleDent;  // <- refused
QString& Choix::dernier = EtatDesActes.dernier;  // <- refused
// A reference split over two lines is one declaration.
bool&
    CibleCoupee = EtatDesActes.CibleDent;  // <- refused
// A pointer to a state object's member.
bool* CiblePointee = &EtatDesActes.CibleDent;  // <- refused
const char* const kNoms[] = {"un", "deux"};

bool& Reference(bool& b) {
    bool& lie = b;
    return lie;
}

QString& Choix::texte() {
    static QString t;
    return t;
}

// A function of the area handing out its own state to the area itself.
bool& cibleLocale() { return EtatDesActes.CibleDent; }

void Pose(bool valeur);

void Regle() {
    EtatActes& e = EtatDesActes;  // local: lasts only for the call
    e.CibleDent = true;
    static bool& garde = EtatDesActes.CibleDentDevis;  // <- refused
    common::EtatDuCommun.Cible = &EtatDesActes.CibleDent;  // <- refused
    Pose(*&EtatDesActes.CibleDent);
}

// The quote's services, installed in common's interface (another area calls them).
class ServicesDevis final : public common::ServicesActesDevis {
public:
    bool& CibleDentDevis() override { return acts::EtatDesActes.CibleDentDevis; }  // <- refused
    bool CibleDevis() const override { return acts::EtatDesActes.CibleDentDevis; }
    void PoseCibleDevis(bool v) override { acts::EtatDesActes.CibleDentDevis = v; }
    const QString& Dernier() const override { return acts::EtatDesActes.dernier; }
};

}  // namespace acts
