// A sample area header for the alias check: the first three declarations bind a program-wide name
// to a value kept elsewhere; the rest do not.
#include <QString>

namespace acts {

extern bool& CibleDent;
extern QString &CodeA, &CodeB;

class Choix {
public:
    static QString& dernier;
    static const int Largeur = 3;
    QString& texte();
};

extern int Compteur;
bool& Reference(bool& b);

}  // namespace acts
