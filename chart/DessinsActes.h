#pragma once
// What the chart draws for one act: from the kind of drawing of its rule (TypeActe), its tooth field
// (NumerosDent) and its faces (laface), the list of calls in order, each on the tooth it names. A call is
// a painter entry ("Couronne", "TraceBarreBridge"...) or a picture load ("ChargeImageBridges",
// "ChargeImageExtractions", "ChargeImageImplants", "ChargeImageAgenesie", "ChargeImageIncluses"), which
// replaces the tooth's picture and so what was drawn on it.
//
// TypeActe and laface are compared exactly (case and accents count). A tooth is one of the 32 texts
// "11" to "48", compared exactly. A kind that draws on one tooth takes the whole field: a range, a
// deciduous tooth or blanks around the number draw nothing, and `anomalie` says why (the caller logs it).
// A kind the table does not know ("Partiels", or any other text) draws nothing and says nothing.
//
// Bridges: the first tooth is the field's first two characters, the last its last two. Within one
// quadrant the end pieces and the teeth between follow the numbers (a range written higher number first
// draws only its end pieces). Ends in two quadrants of one arch walk the chart's order between them
// (... 12, 11, 21, 22 ...), each end's piece pointing towards the other. Ends in two arches draw their end
// pieces only, and `anomalie` says so.
#include <QString>
#include <vector>

namespace chart {

struct AppelDessin {
    QString appel;       // entry or picture load
    QString NumeroDent;  // the text the call is given
    bool operator==(const AppelDessin&) const = default;
};

struct DessinsActe {
    bool enCouleur = false;  // the kind is drawn in the act's colour (VarCouleur is set before the calls)
    std::vector<AppelDessin> appels;
    QString anomalie;  // why a kind of the table drew less than its act asks; empty otherwise
};

DessinsActe CalculeDessinsActe(const QString& typeActe, const QString& numerosDent, const QString& laface);

// The zones of a cavity filling ("Composite1faceg", "Composite1faced", "Composite1facec") for its faces,
// by the tables of one, two and three faces (nombreFaces 1 to 3).
std::vector<QString> CalculeZonesCavite(int nombreFaces, const QString& laface);

}  // namespace chart
