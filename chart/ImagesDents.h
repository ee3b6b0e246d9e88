#pragma once
// The chart's tooth boxes and the pictures that fill them.
//
// Places: the 32 boxes in two arches, in twips of the chart window: upper arch at top 480, 2055 high,
// teeth 18 to 11 then 21 to 28 from left to right; lower arch at top 2520, 2295 high, 48 to 41 then
// 31 to 38.
//
// Pictures: one JPEG per tooth in each of the six fixed folders "C:\MolvexKorsa\Dents\Dents\" (the plain
// tooth), "Bridges\", "Extractions\", "Implants\", "Agénésie\" and "Incluses\", named by the tooth number
// ("36.jpg"). Each is as wide as its box, 144 pixels high for an upper tooth (crown on rows 81 to 130, root
// above it) and 156 for a lower one (crown on rows 9 to 57, root below it), so that the painters' shapes
// fall on the crown and the root. The roots are drawn around the bands of the root-canal fillings, over
// the gum and the crown's edge, so that every filling lies inside a root.
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <array>

namespace chart {

struct PlaceDent {
    int dent, left, top, width, height;  // twips
};
// The 32 boxes, upper arch first, each arch from left to right.
const std::array<PlaceDent, 32>& PlacesDents();

// The folders of the states, under "C:\MolvexKorsa\Dents\" ("Dents" is the plain tooth).
QString DossierImagesDents(const QString& etat);
// The picture file of a tooth in a state ("Extractions", 36): "C:\MolvexKorsa\Dents\Extractions\36.jpg".
QString FichierImageDent(const QString& etat, const QString& numeroDent);

// The outline of a tooth's roots, in pixels of its plain picture: the union of its root-canal bands, each
// widened by a margin and joined to the crown. Empty for a tooth without a root-canal shape.
QPainterPath ContourRacines(int dent);
// The colour inside the roots of the plain pictures.
QColor CouleurRacine();

// Our picture of a tooth in a state ("Dents", "Bridges", "Extractions", "Implants", "Agénésie",
// "Incluses").
QImage DessineImageDent(int dent, const QString& etat);
// Writes every tooth picture that is missing, and the chart window's background picture
// ("<programme>\Dents\Sreenshoot\plan_bouche.jpg") when missing; one line per file written. Throws
// std::runtime_error (French text) when a file cannot be written.
QStringList EcritImagesDents(const QString& programme);

}  // namespace chart
