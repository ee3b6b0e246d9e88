#pragma once
// A canvas and a set of 32 canvases that record what is drawn on them, one text per call
// ("run 3 10 40 255", "line 1 2 3 4 255", "fill 0 255", "disc 30 120 5 255"), for the painters' tests.
#include "chart/painters/Peintres.h"

#include <QString>
#include <QStringList>
#include <map>

namespace chart {

namespace peintres {

class CanevasEnregistreur : public ToothCanvas {
public:
    void run(int x1, int x2, int y, Couleur c) override {
        appels << QStringLiteral("run %1 %2 %3 %4").arg(x1).arg(x2).arg(y).arg(c);
    }
    void line(int x1, int y1, int x2, int y2, Couleur c) override {
        appels << QStringLiteral("line %1 %2 %3 %4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(c);
    }
    void setFill(int style, Couleur r) override { appels << QStringLiteral("fill %1 %2").arg(style).arg(r); }
    void disc(int x, int y, int rayon, Couleur c) override {
        appels << QStringLiteral("disc %1 %2 %3 %4").arg(x).arg(y).arg(rayon).arg(c);
    }
    QStringList appels;
};

// The 32 teeth, each with its recording canvas.
class PlancheEnregistreuse : public PlancheDents {
public:
    ToothCanvas* dent(int numero) override {
        if (!DentExacte(QString::number(numero))) return nullptr;
        return &toiles[numero];
    }
    std::map<int, CanevasEnregistreur> toiles;
};

}  // namespace peintres

}  // namespace chart
