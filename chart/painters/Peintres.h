#pragma once
// The chart's painters: the thirteen entries through which the chart's loaders draw an act on a tooth,
// and the registry of the per-tooth painters behind them.
//
// Each entry is given the texts of the chart's hidden fields NumeroDent (the tooth) and VarCouleur (the
// colour, the decimal text of a colour number), which it leaves as they are, so that a caller may call
// several entries in a row for one tooth and one colour. An entry:
//   - takes the tooth only when NumeroDent is exactly one of the 32 permanent tooth numbers "11" to
//     "48" (DentExacte): a deciduous tooth, a range, "036", " 36" or "36 " draw nothing (PasDeDent);
//   - converts VarCouleur once for the whole act (ConvertitCouleur); a text that is no colour draws nothing
//     of the act (CouleurRefusee), which the chart traces before it draws the next act;
//   - finds the tooth's painter of its shape in the registry and runs it on that tooth's canvas. A
//     shape that no painter was registered for yet draws nothing, and the trace file says so once per
//     shape and tooth (SansPeintre);
//   - never throws: a painter that fails is stopped there, what it drew stays, and the trace file says so
//     (Echec);
//   - has the canvas show what the act drew once, at its end (ToothCanvas::flush).
//
// The nine dispatchers stand for the kinds of work: crown, post, post-crown, root-canal filling of one,
// two or three canals, cavity filling in the left, right or centre zone of the crown. The root-canal
// dispatchers share shapes: an upper molar (16-18, 26-28) has a shape for each canal count, a lower molar
// (36-38, 46-48) draws three canals with its two-canal shape, every other tooth draws its one-canal shape
// for any count; the alias entries that say so (Obturation3faceDent13 calls Obturation1faceDent13) are
// registered with the painters, from the shape data (Obturations.cpp). The four bridge and X-ray painters draw the bar from the left edge, the bar to the right
// edge, the bar across the tooth and the X-ray mark.
#include "chart/painters/ToothCanvas.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace chart {

namespace peintres {

// The 32 tooth pictures of the chart: the canvas of a tooth, or null when it has none.
class PlancheDents {
public:
    virtual ~PlancheDents() = default;
    virtual ToothCanvas* dent(int numero) = 0;
};

enum class Resultat { Dessine, PasDeDent, CouleurRefusee, SansPeintre, Echec };

// The shapes a painter draws: one per dispatcher and canal count, and the four bridge and X-ray pieces.
enum class Forme {
    Couronne,
    Tenon,
    Richmond,
    Obturation1face,  // one canal (Obturation1faceDentNN)
    Obturation2face,  // two canals, molars only (Obturation2faceDentNN)
    Obturation3face,  // three canals, upper molars only (Obturation3faceDentNN)
    Composite1faceg,
    Composite1faced,
    Composite1facec,
    BridgeCoteGauche,
    BridgeCoteDroit,
    BarreBridge,
    Radio,
};
// The painter name of a shape and tooth, as the trace file writes it ("CouronneDent36", "TraceRadio 36").
QString NomPeintre(Forme forme, int dent);

// The tooth of a NumeroDent text: one of the 32 permanent teeth, written exactly as its two digits.
std::optional<int> DentExacte(const QString& numeroDent);
// The colour of a VarCouleur text, read under the French number settings (decimal comma): a fraction is
// rounded half to even, a leading minus gives a negative number. Nothing for an empty text, a text that is
// no number, or a number beyond the signed 32-bit range.
std::optional<Couleur> ConvertitCouleur(const QString& varCouleur);
// The same under the number settings of `locale` (its decimal separator); the text may have blanks around
// it, and no group separator, plus sign or exponent. The value keeps its 32 bits: a negative number is a
// system colour when its high bit is set (-2147483640 the window text).
std::optional<Couleur> ConvertitCouleur(const QString& varCouleur, const QLocale& locale);

// A painter of one shape on one tooth: it draws on that tooth's canvas in the colour given.
using Peintre = std::function<void(ToothCanvas&, Couleur)>;

class RegistrePeintres {
public:
    void enregistre(Forme forme, int dent, Peintre peintre);
    // The same painter for each of the 32 teeth, given its tooth.
    void enregistreToutes(Forme forme, const std::function<void(ToothCanvas&, Couleur, int dent)>& peintre);
    const Peintre* trouve(Forme forme, int dent) const;
    void vide();

private:
    std::map<std::pair<Forme, int>, Peintre> peintres_;
};

// Registers the root-canal filling painters of the 32 teeth (one, two and three canals) and their alias
// entries, from the shape data built into the program (Obturations.cpp).
void InstalleObturations(RegistrePeintres& r);
// Registers the crown, post, post-crown, bridge and X-ray painters (Protheses.cpp).
void InstalleProtheses(RegistrePeintres& r);
// Registers the cavity filling painters: the left, right and centre zones of the 32 teeth (Composites.cpp).
void InstalleComposites(RegistrePeintres& r);

// The program's registry (a member of EtatDuPlanBouche, chart/Etat.h), filled on first use by the
// painter sets delivered with the program (InstallePeintresLivres in Peintres.cpp).
RegistrePeintres& Registre();
// Empties the program's registry and what it has logged, then fills it again (tests).
void ReinitialiseRegistre();

// The thirteen entries.
Resultat Couronne(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);
Resultat Tenon(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);
Resultat Richmond(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);
Resultat Obturation1face(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);
Resultat Obturation2face(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);
Resultat Obturation3face(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);
Resultat Composite1faceg(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);
Resultat Composite1faced(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);
Resultat Composite1facec(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);
Resultat TraceBridgeCoteGauche(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);
Resultat TraceBridgeCoteDroit(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);
Resultat TraceBarreBridge(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);
Resultat TraceRadio(PlancheDents& planche, const QString& NumeroDent, const QString& VarCouleur);

// An entry by its name ("Couronne", "TraceRadio"...), for the loaders' drawing lists; null for another name.
using Entree = Resultat (*)(PlancheDents&, const QString&, const QString&);
Entree EntreeParNom(const QString& nom);

}  // namespace peintres

}  // namespace chart
