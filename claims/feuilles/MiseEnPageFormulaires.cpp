/*
 * Places and sizes the controls of the windows FentN and FrecT from tables of percentages.
 * PlaceDessinFormulaire applies the tables to fixed design sizes, then lets a list of exact places
 * override some controls. MetEnPageFormulaire sizes the window from the screen, applies the same
 * tables to that size and also scales the fonts; on a 640 x 480 screen it changes nothing, so the
 * places already there stay. Both treat a window not named FentN as FrecT.
 */
#include "claims/feuilles/MiseEnPageFormulaires.h"

#include "platform/ui/Control.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Services.h"

#include <QLatin1String>
#include <QFontMetrics>
#include <QLayout>
#include <QWidget>
#include <cmath>
#include <iterator>
#include <cstring>

namespace claims {

using platform::ui::Control;
using platform::ui::Form;

namespace {

// The four buttons of FentN stand 11.65 % of the outer height apart: at 12.58 % of the client height
// each would cover the top of the next by two pixels; 11.5 % leaves them side by side.
constexpr double kHauteurBoutonFentN = 11.5;

// What the frame and the title bar take around the client area: the design's borders, and a title
// bar of 24 pixels, so that the whole window with its title stays on the screen.
constexpr int kCadreLargeur = 120, kCadreHauteur = 420;

// A caption the font of its row would wrap or cut (the installed fonts are wider than the design's)
// takes the largest size, by half points, at which it stands whole in its label.
void ajustePoliceAuLibelle(Control* c, const QString& texte) {
    // Measures against the label's present contents area, so the label must already have its final
    // size.
    QWidget* w = c->widget();
    if (!w || texte.isEmpty()) return;
    // The text is wrapped at words in a rectangle tall enough that height does not restrict the
    // wrapping. The width test is still needed, because a single word longer than the label cannot
    // be wrapped and sticks out.
    auto tient = [&] {
        const QRect zone = w->contentsRect();
        const QRect r = QFontMetrics(w->font()).boundingRect(QRect(0, 0, zone.width(), 100000),
                                                             int(Qt::TextWordWrap | Qt::AlignLeft), texte);
        return r.width() <= zone.width() && r.height() <= zone.height();
    };
    const double depart = c->fontSize();
    // Each size is computed from the starting one, so rounding by the control does not add up.
    // From 8 points the loop tries 7.5, 7 and so on down to 4, and stops there even if the text
    // still does not fit.
    for (int k = 0; depart - 0.5 * k > 4 && !tient(); ++k) c->setFontSize(depart - 0.5 * (k + 1));
}

struct PlaceDessin {
    const char* fenetre;
    const char* nom;
    int gauche, haut, largeur, hauteur;
};

// Each row holds the control's name, its index in a control array (-1 for a single control), left
// and top in percent of the outer window, width and height in percent of the client area, and the
// font size in percent of the control's height. kInchange keeps the present value. The names must
// match the window's controls, since a row whose control is not found is skipped without a
// message.
const LigneMiseEnPage kLignesFentN[] = {
    {"ArcadeComp", -1, 67.5, 26.66, 20.1, 3.75, 3},
    {"cmdImpRecto", -1, 88.33, 24.4, 10.28, kHauteurBoutonFentN, kInchange},
    {"cmdImprimer", -1, 88.33, 47.91, 10.28, kHauteurBoutonFentN, kInchange},
    {"cmdPlanBouche", -1, 88.33, 36.25, 10.28, kHauteurBoutonFentN, kInchange},
    {"cmdAnnuler", -1, 88.33, 59.58, 10.28, kHauteurBoutonFentN, kInchange},
    {"Coeff1", -1, 75.93, 32.1, 10.92, 4.19, 2.8},
    {"Coeff2", -1, 75.93, 36.66, 10.92, 4.19, 2.8},
    {"Coeff3", -1, 75.93, 41.25, 10.92, 4.19, 2.8},
    {"Coeff4", -1, 75.93, 45.83, 10.92, 4.19, 2.8},
    {"Coeff5", -1, 75.93, 50.41, 10.92, 4.19, 2.8},
    {"Coeff6", -1, 75.93, 55, 10.92, 4.19, 2.8},
    {"Coeff7", -1, 75.93, 72.5, 10.92, 4.19, 2.8},
    {"CotTotal", -1, 25, 11.66, 74.36, 4.19, 2.8},
    {"DateNais", -1, 58.75, 20, 11.92, 4.19, 2.8},
    {"DateProp", -1, 25, 16.25, 12.13, 4.19, 2.8},
    {"Dent1", -1, 30.93, 32.1, 21, 4.19, 2.8},
    {"Dent2", -1, 30.93, 36.66, 21, 4.19, 2.8},
    {"Dent4", -1, 38.125, 45.83, 28, 4.19, 2.8},
    {"Dent5", -1, 38.125, 50.41, 28, 4.19, 2.8},
    {"Dent6", -1, 38.125, 55, 28, 4.19, 2.8},
    {"Etiquette2", -1, 6.56, 0.42, 30.54, 3.53, kInchange},
    {"Etiquette21", -1, 1.875, 20.41, 5.54, 3.53, kInchange},
    {"FormulePth", 0, 1.875, 24.58, 31.64, 3.75, 3.14},
    {"FormulePth", 1, 34.68, 24.58, 31.64, 3.75, 3.14},
    {"FormulePth", 2, 1.875, 27.91, 31.64, 3.75, 3.14},
    {"FormulePth", 3, 34.68, 27.91, 31.64, 3.75, 3.14},
    {"Label1", -1, 62.81, 0.42, 22, 3.53, kInchange},
    {"Label10", -1, 1.875, 32.5, 24.2, 3.53, kInchange},
    {"Label11", -1, 1.875, 37.1, 24.2, 3.53, kInchange},
    {"Label12", -1, 1.875, 41.66, 24.2, 3.53, kInchange},
    {"Label13", -1, 1.875, 45.83, 24.2, 3.53, kInchange},
    {"Label14", -1, 1.875, 50.41, 24.2, 3.53, kInchange},
    {"Label15", -1, 1.875, 55, 24.2, 3.53, kInchange},
    {"Label18", -1, 1.875, 72.5, 7.43, 3.53, kInchange},
    {"Label2", -1, 39.1, 0.41, 22, 3.53, kInchange},
    {"Label23", -1, 68.43, 70, 18.51, 0.44, kInchange},
    {"Label24", -1, 2.18, 70, 28.64, 0.44, kInchange},
    {"Label29", -1, 29.1, 45.83, 8.7, 3.53, kInchange},
    {"Label3", -1, 1.875, 4.16, 30.54, 3.53, kInchange},
    {"Label34", -1, 3.75, 59.58, 8.7, 3.53, kInchange},
    {"Label37", -1, 1.875, 82.92, 76.74, 0.44, kInchange},
    {"Label4", -1, 1.875, 7.91, 35.6, 3.53, kInchange},
    {"Label5", -1, 1.875, 12.1, 20.41, 3.53, kInchange},
    {"Label6", -1, 1.875, 16.25, 16.93, 3.53, kInchange},
    {"Label7", -1, 37.81, 16.25, 32.75, 3.53, kInchange},
    {"Label8", -1, 47.81, 20.41, 10.6, 3.53, kInchange},
    {"Label9", -1, 70.93, 20.41, 9.33, 3.53, kInchange},
    {"ListTexteComm", -1, 78.125, 85.41, 13.13, kInchange, kPoliceSelonEcran},
    {"Motif1", 0, 27.18, 59.58, 60.28, 4.19, 2.8},
    {"Motif1", 1, 27.18, 64.16, 60.28, 4.19, 2.8},
    {"Motif2", 0, 1.875, 76.66, 76.74, 4.19, 2.8},
    {"Motif2", 1, 1.875, 80.41, 76.74, 4.19, 2.8},
    {"Nature", -1, 9.68, 72.5, 26.42, 4.19, 2.8},
    {"NbrDemande", -1, 2.18, 0, 3, 4.19, 2.8},
    {"nompren", -1, 7.81, 20.83, 39.1, 2.87, 4.1},
    {"NumImmat", -1, 80.93, 20, 15.19, 4.19, 2.8},
    {"observation", -1, 1.875, 84.16, 76.74, 10.45, 1.13},
    {"saisiecode", -1, 83.125, 77.5, 13.13, 4.19, 2.8},
    {"saisielc", -1, 86.875, 81.25, 5.22, 4.19, 2.8},
    {"Siege", -1, 43.44, 72.5, 22, 4.19, 2.8},
    {"SSPanel1", -1, 31.25, 68.75, 37.18, 3.53, kInchange},
    {"SSPanel10", -1, 66.25, 45.83, 9.33, 3.53, kInchange},
    {"SSPanel11", -1, 66.25, 50.42, 9.33, 3.53, kInchange},
    {"SSPanel12", -1, 66.25, 55, 9.33, 3.53, kInchange},
    {"SSPanel13", -1, 55.31, 32.1, 7.12, 3.53, kInchange},
    {"SSPanel14", -1, 55.31, 36.66, 7.12, 3.53, kInchange},
    {"SSPanel2", -1, 36.25, 72.5, 6.48, 3.53, kInchange},
    {"SSPanel3", -1, 65.62, 72.5, 9.97, 3.53, kInchange},
    {"SSPanel4", -1, 29.1, 50.42, 8.7, 3.53, kInchange},
    {"SSPanel5", -1, 29.1, 55, 8.7, 3.53, kInchange},
    {"SSPanel6", -1, 66.25, 32.1, 9.33, 3.53, kInchange},
    {"SSPanel8", -1, 66.25, 36.66, 9.33, 3.53, kInchange},
    {"SSPanel9", -1, 66.25, 41.25, 9.33, 3.53, kInchange},
    {"TexteComm", -1, 78.125, 90.27, 10.6, 4.19, 2.8},
    {"X1", -1, 26.56, 32.92, kInchange, kInchange, kInchange},
    {"X2", -1, 26.56, 37.5, kInchange, kInchange, kInchange},
    {"X4", -1, 26.56, 46.25, kInchange, kInchange, kInchange},
    {"X5", -1, 26.56, 50.83, kInchange, kInchange, kInchange},
    {"X6", -1, 26.56, 55.41, kInchange, kInchange, kInchange},
    {"XAld", -1, 64.1, 7.92, 9.97, 3.75, 3.14},
    {"XAtmp", -1, 50, 7.92, 12.96, 3.75, 3.14},
    {"XBas", -1, 43.125, 42.1, 6.55, 3.1, 3.8},
    {"XHaut", -1, 33.75, 42.1, 8.38, 3.1, 3.8},
    {"XHr", -1, 64.1, 4.58, 6, 3.75, 3.14},
    {"XNon", -1, 77.81, 16.25, 7.44, 3.75, 3.14},
    {"XOui", -1, 71.25, 16.25, 6.8, 3.75, 3.14},
    {"XR", -1, 50, 4.58, 5.33, 3.75, 3.14},
};
// Same columns as kLignesFentN. The width of Etiquette6 is a marker, not a percentage:
// CalculePlace turns it into the client width plus 50 twips.
const LigneMiseEnPage kLignesFrecT[] = {
    {"cmdAnnuler", -1, 90.31, 69.63, 6.3, 11.27, kInchange},
    {"cmdImprimer", -1, 81.56, 69.63, 6.3, 11.27, kInchange},
    {"Etiquette1", -1, 0, 4.71, 16.56, 4.22, 3.1},
    {"Etiquette10", -1, 55.31, 49.21, 34, 4.79, 3.1},
    {"Etiquette11", -1, 39.1, 67, 26, 3.66, 4.1},
    {"Etiquette13", -1, 0, 68.58, 39.9, 0.56, kInchange},
    {"Etiquette16", -1, 55.31, 43.45, 21.6, 4.79, 3.1},
    {"Etiquette18", -1, 55.31, 30.9, 7.1, 4.79, 3.1},
    {"Etiquette19", -1, 55.31, 36.64, 14.67, 4.79, 3.1},
    {"Etiquette2", -1, 0, 14.66, 11.83, 4.22, 3.1},
    {"Etiquette3", -1, 0, 23, 8, 4.22, 3.1},
    {"Etiquette5", -1, 8.59, 37.7, 32.33, 3.66, 4.1},
    {"Etiquette6", -1, 0, 0, kLargeurClientPlus50, 3.66, 4.1},
    {"Etiquette7", -1, 55, 10.47, 16.24, 4.22, 3.4},
    {"Etiquette9", -1, 55.31, 25.65, 5.2, 4.22, 3.4},
    {"FSNAdr1", -1, 16.875, 23, 34.85, 5.35, 2.8},
    {"FSNAdr2", -1, 16.875, 27.75, 34.85, 5.35, 2.8},
    {"FSNAdr3", -1, 55, 53.92, 44.32, 5.35, 2.8},
    {"FSNAdr4", -1, 55, 58.64, 44.32, 5.35, 2.8},
    {"FSNAutreCas", -1, 27.81, 55.5, 23.82, 5.35, 2.8},
    {"FSNcle", -1, 36.46, 4.19, 3.94, 5.35, 2.8},
    {"FSNCpVille", -1, 16.875, 32.46, 34.85, 5.35, 2.8},
    {"FSNDateNais2", -1, 70.93, 36.65, 11.51, 5.35, 2.8},
    {"FSNDteAccident", -1, 78.75, 9.95, 11.51, 5.35, 2.8},
    {"FSNDteCessAct", -1, 40, 50.26, 11.51, 5.35, 2.8},
    {"FSNImmat", -1, 16.875, 4.19, 18.93, 5.35, 2.8},
    {"FSNnom2", -1, 64, 25.65, 35.17, 5.35, 2.8},
    {"FSNnomprenom1", -1, 16.875, 13.61, 34.85, 5.35, 2.8},
    {"FSNnomprenom2", -1, 16.875, 18.32, 34.85, 5.35, 2.8},
    {"FSNPrenom2", -1, 64, 30.36, 26.65, 5.35, 2.8},
    {"FssNDatenaisAss", -1, 16.875, 9.3, 11.7, 4.7, 2.8},
    {"FssNProfession", -1, 70.93, 4.19, 28.23, 5.35, 2.8},
    {"Label1", -1, 88.75, 80.63, 8, 4.79, 3.14},
    {"Label10", -1, 52.81, 23, 9, 0.56, kInchange},
    {"Label11", -1, 88.75, 23, 11.2, 0.56, kInchange},
    {"Label2", -1, 0, 9.42, 16.87, 4.79, 3.1},
    {"Label3", -1, 55, 4.71, 15.93, 3.66, 3.9},
    {"Label4", -1, 61.72, 21.46, 27.29, 3.66, 4.1},
    {"Label5", -1, 51.56, 3.14, 1.42, 66.9, kInchange},
    {"Label6", -1, 64.375, 68.58, 35.8, 0.56, kInchange},
    {"Label7", -1, 0, 87.43, 100, 3.66, 4.1},
    {"Label8", -1, 0, 39.26, 8.94, 0.56, kInchange},
    {"Label9", -1, 40.625, 39.26, 11.51, 0.56, kInchange},
    {"X1Non", -1, 91.25, 10.47, 7.41, 4.22, 3.55},
    {"X1Oui", -1, 71.3, 10.47, 7.41, 4.22, 3.55},
    {"X2Non", -1, 91.25, 43.45, 7.1, 4.22, 3.55},
    {"X2Oui", -1, 78.125, 43.45, 6.46, 4.22, 3.55},
    {"XActiviteNSal", -1, 31, 41.88, 19.71, 4.22, 3.55},
    {"XActiviteSal", -1, 0.625, 41.88, 29.5, 4.22, 3.55},
    {"XAutreCas", -1, 14, 54.45, 11.51, 4.79, 3.14},
    {"XmodeP", -1, 0.625, 74.87, 25.39, 4.22, 3.55},
    {"XPensione", -1, 0.625, 54.45, 13.4, 4.79, 3.14},
    {"XPensioneG", -1, 55, 16.23, 39.59, 4.79, 3.14},
    {"XSansEmploi", -1, 0.625, 50.26, 37.7, 4.79, 3.14},
    {"XVirement", -1, 0.625, 70.68, 61.35, 4.22, 3.55},
    // The Monaco form's town and post code, right of the number's key: the town on the number's row, the
    // post code on the birth date's, so that neither lies over the number nor over the other.
    {"Ville", -1, 42.5, 4.19, 7.75, 5.35, 2.8},
    {"CodeP", -1, 41.25, 9.3, 9.02, 4.22, 2.8},
};
// Exact places in twips, which win over the percentages in PlaceDessinFormulaire. For cmdImprimer
// of FentN the percentage gives a left edge of 88.33 % of 9600, about 8480, and this list sets it
// to 8400.
const PlaceDessin kPlacesDessin[] = {
    {"FentN", "cmdImpRecto", 8400, 1920, 1080, 735},
    {"FentN", "cmdImprimer", 8400, 3480, 1080, 735},
    {"FentN", "cmdPlanBouche", 8400, 2640, 915, 660},
    {"FentN", "cmdAnnuler", 8400, 4560, 1080, 735},
    {"FentN", "DateProp", 2400, 1160, 1095, 255},
    {"FentN", "NumImmat", 7770, 1440, 1660, 285},
    {"FentN", "X1", 2550, 2340, 225, 255},
    {"FentN", "X2", 2550, 2670, 225, 255},
    {"FentN", "X4", 2550, 3300, 225, 255},
    {"FentN", "X5", 2550, 3630, 225, 255},
    {"FentN", "X6", 2550, 3960, 225, 255},
    {"FentN", "XAtmp", 4800, 570, 1275, 255},
    {"FentN", "XBas", 4140, 3030, 645, 210},
    {"FentN", "XHaut", 3240, 3030, 825, 210},
    {"FentN", "XHr", 6150, 330, 705, 255},
    {"FentN", "XR", 4800, 330, 525, 255},
    {"FrecT", "cmdAnnuler", 8520, 3960, 960, 735},
    {"FrecT", "cmdImprimer", 7440, 3960, 960, 735},
    {"FrecT", "Etiquette10", 5310, 2820, 3075, 255},
    {"FrecT", "Etiquette2", 0, 840, 1125, 255},
    {"FrecT", "Etiquette3", 0, 1320, 765, 255},
    {"FrecT", "Etiquette6", 0, 0, 9585, 195},
    {"FrecT", "FssNDatenaisAss", 1620, 510, 1095, 285},
    {"FrecT", "Label5", 4950, 180, 135, 3705},
    {"FrecT", "Label7", 0, 5010, 9585, 195},
    {"FrecT", "X1Oui", 6870, 600, 645, 225},
    {"FrecT", "XActiviteNSal", 2790, 2400, 1875, 225},
    {"FrecT", "XActiviteSal", 60, 2400, 2715, 225},
    {"FrecT", "XVirement", 60, 4050, 5835, 225},
    {"FrecT", "Ville", 4080, 240, 735, 285},
    {"FrecT", "CodeP", 3960, 480, 855, 285},
};

// The sizes the design places are drawn from (outer, then client, in twips).
constexpr TaillesFenetre kDessinFentN{9600, 7200, 9480, 6795};
constexpr TaillesFenetre kDessinFrecT{9600, 5730, 9480, 5325};

bool estFentN(const Form& f) { return f.name() == QLatin1String("FentN"); }

// Rounding to whole twips waits until here. A missing top falls back on the control's present one,
// and -1 stands for a width or height to keep.
void place(Control* c, const PlaceCalculee& p) {
    auto r = [](double v) { return int(std::lround(v)); };
    c->move(r(p.gauche), p.haut ? r(*p.haut) : c->top(), p.largeur ? r(*p.largeur) : -1,
            p.hauteur ? r(*p.hauteur) : -1);
}

}  // namespace

// Left and top are shares of the outer window, width and height shares of the client area. For
// Coeff1 at FentN's design sizes, left is 75.93 % of 9600 = 7289.28, top 32.1 % of 7200 = 2311.2,
// width 10.92 % of 9480 = 1035.2 and height 4.19 % of 6795 = 284.7.
PlaceCalculee CalculePlace(const LigneMiseEnPage& l, const TaillesFenetre& t) {
    PlaceCalculee p{t.largeur * l.gauche / 100, {}, {}, {}};
    if (l.haut != kInchange) p.haut = t.hauteur * l.haut / 100;
    // The markers are tested before the percentage, otherwise they would be scaled as if they were
    // sizes.
    if (l.largeur == kLargeurClientPlus50)
        p.largeur = t.largeurClient + 50;
    else if (l.largeur != kInchange)
        p.largeur = t.largeurClient * l.largeur / 100;
    if (l.hauteur != kInchange) p.hauteur = t.hauteurClient * l.hauteur / 100;
    return p;
}

// The size in points is a share of the control's height: 285 twips at 2.8 give 7.98 points. With
// kPoliceSelonEcran a height of 200 gives 8 points on a large screen and 7 on another. Nothing is
// returned for kInchange, and the caller leaves the font alone.
std::optional<double> CalculePolice(const LigneMiseEnPage& l, double hauteurControle, bool grandEcran) {
    if (l.police == kPoliceSelonEcran) return hauteurControle * (grandEcran ? 4.0 : 3.5) / 100;
    if (l.police == kInchange) return std::nullopt;
    return hauteurControle * l.police / 100;
}

bool MiseEnPageProportionnelle(QSize e) { return !(e.width() == 640 && e.height() == 480); }
// One dimension is enough: 1024 x 600 counts as large, 800 x 600 does not.
bool GrandEcran(QSize e) { return e.width() >= 1024 || e.height() >= 768; }

PlaceFenetre CalculePlaceFentN(QSize e, int tpp) {
    return {0, 0, double(e.width()) * tpp, double(e.height()) * tpp};
}
// Takes the full width but only a band of the height. At 800 x 600 and 15 twips per pixel the
// screen is 9000 twips high, so the top falls at 824.4 and the height is 7162.2, which leaves
// about 11 % free below.
PlaceFenetre CalculePlaceFrecT(QSize e, int tpp) {
    const double h = double(e.height()) * tpp;
    return {0, h * 9.16 / 100, double(e.width()) * tpp, h * 79.58 / 100};
}

// The pointer leads to a static table that the caller must not free, and nombre must not be null
// because the row count is written through it.
const LigneMiseEnPage* LignesMiseEnPage(const char* fenetre, int* nombre) {
    if (std::strcmp(fenetre, "FentN") == 0) {
        *nombre = int(std::size(kLignesFentN));
        return kLignesFentN;
    }
    *nombre = int(std::size(kLignesFrecT));
    return kLignesFrecT;
}

void PlaceDessinFormulaire(Form& f) {
    const bool fentN = estFentN(f);
    int n = 0;
    const LigneMiseEnPage* lignes = LignesMiseEnPage(fentN ? "FentN" : "FrecT", &n);
    const TaillesFenetre& t = fentN ? kDessinFentN : kDessinFrecT;
    // The index is part of the lookup, so each of the four FormulePth controls gets its own row.
    for (int i = 0; i < n; ++i)
        if (Control* c = f.control(QString::fromLatin1(lignes[i].nom), lignes[i].index)) place(c, CalculePlace(lignes[i], t));
    // Runs second so that the exact places replace the computed ones. It also gives a size to
    // controls whose rows keep theirs, such as X1 with 225 x 255.
    for (const PlaceDessin& p : kPlacesDessin)
        if (f.name() == QLatin1String(p.fenetre))
            if (Control* c = f.control(QString::fromLatin1(p.nom))) c->move(p.gauche, p.haut, p.largeur, p.hauteur);
}

void MetEnPageFormulaire(Form& f) {
    const QSize ecran = platform::ui::services().screenSize();
    if (!MiseEnPageProportionnelle(ecran)) return;
    const bool fentN = estFentN(f);
    const PlaceFenetre w = fentN ? CalculePlaceFentN(ecran) : CalculePlaceFrecT(ecran);
    auto r = [](double v) { return int(std::lround(v)); };
    // The form receives the size less its frame, so 12000 x 9000 becomes 11880 x 8580, while the
    // left and top percentages below still refer to the full 12000 x 9000.
    f.move(r(w.gauche), r(w.haut), r(w.largeur) - kCadreLargeur, r(w.hauteur) - kCadreHauteur);
    // The client area takes its size now, before the window is first shown.
    if (QLayout* l = f.layout()) l->activate();
    int n = 0;
    const LigneMiseEnPage* lignes = LignesMiseEnPage(fentN ? "FentN" : "FrecT", &n);
    const bool grand = GrandEcran(ecran);
    for (int i = 0; i < n; ++i) {
        Control* c = f.control(QString::fromLatin1(lignes[i].nom), lignes[i].index);
        if (!c) continue;
        // The client size is read back from the form, which is why the form is moved and its
        // layout activated before this loop.
        const TaillesFenetre t{w.largeur, w.hauteur, f.scaleWidth(), f.scaleHeight()};
        place(c, CalculePlace(lignes[i], t));
        // Must follow place, because the font depends on the height the control has now. That also
        // covers rows that keep their height, such as ListTexteComm.
        if (const auto points = CalculePolice(lignes[i], c->height(), grand)) {
            c->setFontSize(*points);
            // The shrinking starts from the control's present font size, so the proportional size
            // has to be set first.
            if (auto* l = qobject_cast<platform::ui::Label*>(c)) ajustePoliceAuLibelle(c, l->caption());
        }
    }
    // The title band, 50 twips wider than the client area, and the rules that reach its edge end there.
    f.setKeepControlsInside(true);
    // Has to come after the loop, once the controls have their places. At the design sizes,
    // Label11 of FrecT would start at 8520 and be 1061.76 wide, ending near 9582 in a client area
    // of 9480.
    f.keepControlsInside();
}

}  // namespace claims
