// The chart's canvas as the painters use it: a slanted line lights one pixel per step with both ends,
// and each act is shown by one repaint, whether its painter ends or fails.
#include "HarnaisGoldens.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace peintres = chart::peintres;

using namespace chart::peintres;

namespace {

int rouges(const QImage& i) {
    int n = 0;
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x) n += i.pixel(x, y) == qRgb(255, 0, 0);
    return n;
}

TEST(CanevasTest, ASlantedLineLightsBothEndsOnePixelPerStep) {
    for (const auto& [x1, y1, x2, y2] : {std::tuple{14, 31, 16, 34}, {16, 34, 14, 31}, {27, 31, 29, 34}}) {
        goldens::BoiteVierge b(27);
        CanevasBoite toile(b.Boite);
        toile.line(x1, y1, x2, y2, goldens::kRouge);
        const QImage i = b.image();
        EXPECT_EQ(i.pixel(x1, y1), qRgb(255, 0, 0));
        EXPECT_EQ(i.pixel(x2, y2), qRgb(255, 0, 0));
        EXPECT_EQ(rouges(i), 4) << x1 << "," << y1;  // three rows down: four pixels, one per row
    }
}

// A canvas that counts what it is asked.
struct Compteur : ToothCanvas {
    int runs = 0, flushes = 0;
    void run(int, int, int, Couleur) override { ++runs; }
    void line(int, int, int, int, Couleur) override {}
    void setFill(int, Couleur) override {}
    void disc(int, int, int, Couleur) override {}
    void flush() override { ++flushes; }
};
struct Planche : PlancheDents {
    Compteur toile;
    ToothCanvas* dent(int n) override { return n == 16 || n == 21 ? &toile : nullptr; }
};

TEST(CanevasTest, EachActIsShownOnceAtItsEndEvenWhenItsPainterFails) {
    ReinitialiseRegistre();
    Planche p;
    ASSERT_EQ(Obturation3face(p, QStringLiteral("16"), QStringLiteral("255")), Resultat::Dessine);
    EXPECT_EQ(p.toile.runs, 131);
    EXPECT_EQ(p.toile.flushes, 1);
    Registre().enregistre(Forme::Tenon, 21, [](ToothCanvas& t, Couleur c) {
        t.run(1, 3, 5, c);
        throw std::runtime_error("panne");
    });
    EXPECT_EQ(Tenon(p, QStringLiteral("21"), QStringLiteral("255")), Resultat::Echec);
    EXPECT_EQ(p.toile.flushes, 2);
    EXPECT_EQ(Obturation1face(p, QStringLiteral("16"), QStringLiteral("")), Resultat::CouleurRefusee);
    EXPECT_EQ(p.toile.flushes, 2);
    ReinitialiseRegistre();
}

}  // namespace
