#pragma once
// The proportional layout of the two paper-form windows, the prior-agreement request FentN and the back
// page FrecT. Both are drawn for a 640 x 480 screen, where their controls keep the places of their
// design; on any other screen, at load, the window stretches over the screen (FrecT over a band of it)
// and every control takes fixed fractions of the window: left and top of the outer size, width and height
// of the client size, the font a fraction of the control's own height. The results are unrounded twips;
// the window system rounds them to whole pixels when they are applied.
#include <QSize>
#include <optional>

namespace platform::ui {
class Form;
}

namespace claims {

// A row of a layout table, in percent. kInchange: the dimension (or the font) is not set.
struct LigneMiseEnPage {
    const char* nom;
    int index;  // element of a control array, or -1
    double gauche, haut, largeur, hauteur, police;
};
constexpr double kInchange = -1;
constexpr double kLargeurClientPlus50 = -2;  // the client width and 50 twips
constexpr double kPoliceSelonEcran = -3;     // 4 % of the height on a large screen, 3.5 % otherwise

struct TaillesFenetre {
    double largeur, hauteur;              // outer, twips
    double largeurClient, hauteurClient;  // client, twips
};
struct PlaceCalculee {
    double gauche;
    std::optional<double> haut, largeur, hauteur;
};
PlaceCalculee CalculePlace(const LigneMiseEnPage& l, const TaillesFenetre& t);
// The font in points for a control of that height (twips); nothing when the row sets no font.
std::optional<double> CalculePolice(const LigneMiseEnPage& l, double hauteurControle, bool grandEcran);
// Only the exact 640 x 480 screen keeps the design.
bool MiseEnPageProportionnelle(QSize ecranPixels);
// At least 1024 wide or at least 768 high.
bool GrandEcran(QSize ecranPixels);
// The window's place on the screen (left, top, width, height in twips).
struct PlaceFenetre {
    double gauche, haut, largeur, hauteur;
};
PlaceFenetre CalculePlaceFentN(QSize ecranPixels, int twipsParPixel = 15);
PlaceFenetre CalculePlaceFrecT(QSize ecranPixels, int twipsParPixel = 15);

// The tables, in their order.
const LigneMiseEnPage* LignesMiseEnPage(const char* fenetre, int* nombre);

// The load steps: the design places (sizes of the 640 x 480 design), then, on any other screen, the
// proportional layout. FentN's step ends by putting "SPR" into CotTotal (its caller does).
void PlaceDessinFormulaire(platform::ui::Form& f);
void MetEnPageFormulaire(platform::ui::Form& f);

}  // namespace claims
