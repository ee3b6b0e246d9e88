// A sample area header for the alias check: the declarations marked refused bind a lasting name to a
// value kept elsewhere; the rest do not.
#include <QString>

namespace acts {

extern bool& CibleDent;  // <- refused
extern QString &CodeA, &CodeB;  // <- refused

class Choix {
public:
    static QString& dernier;  // <- refused
    static const int Largeur = 3;
    QString& texte();
};

extern int Compteur;
bool& Reference(bool& b);
// extern bool& DansUnCommentaire;

// A macro standing for a state object's member, and one for another object's member.
#define CibleMacro EtatDesActes.CibleDent  // <- refused
#define DernierChoix (choix->dernier)  // <- refused
#define LARGEUR_DENT 3
#define CARRE(x) ((x) * (x))

}  // namespace acts
