// A sample area file for the loose-state check: each of the first three declarations keeps a value
// between calls outside the area's state object; the rest are not loose state.
namespace acts {

int CodeEnCours = 0;

class Fenetre {
public:
    static int dernierChoix;
};

int Compte() {
    static int appels = 0;
    return ++appels;
}

struct EtatActes {
    int n = 0;
};
EtatActes EtatDesActes;
int& Lie = EtatDesActes.n;
constexpr int Largeur = 3000, Hauteur = 200, Marge = 10;
const int Profondeur = 4;
extern int Ailleurs;

int Lit() {
    static const int limite = 5;
    static int lu = 0;  // sans remise : a sample of a declared exception
    return limite + lu;
}

}  // namespace acts
