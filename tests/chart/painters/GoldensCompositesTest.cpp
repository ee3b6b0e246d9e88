// Each cavity filling painter, drawn on a blank box of its tooth, matches its golden pixel for pixel, and
// colours exactly the pixels of its zone's spans.
#include "HarnaisComposites.h"
#include "chart/painters/Composites.h"

#include <gtest/gtest.h>

#include <set>

namespace peintres = chart::peintres;

namespace {

TEST(GoldensCompositesTest, EachPainterDrawsItsGoldenExactly) {
    peintres::ReinitialiseRegistre();
    const auto liste = goldens::PeintresComposites();
    // Without this count a shortened list would pass, since the loop checks just what it is given.
    ASSERT_EQ(liste.size(), 96u);
    for (const goldens::PeintreGolden& g : liste) {
        SCOPED_TRACE(g.nom.toStdString());
        QImage attendu(goldens::Fichier(g));
        ASSERT_FALSE(attendu.isNull()) << "golden absent : " << goldens::Fichier(g).toStdString();
        const QImage dessin = goldens::Dessine(g);
        // Brings the golden to a plain 32-bit format, so that the way its file stores colours
        // plays no part in the comparison.
        attendu = attendu.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(dessin.size(), attendu.size());
        // The zone letter follows the fourteen characters of "Composite1face", as in
        // Composite1faceg.
        const char zone = g.nom.at(14).toLatin1();
        int differents = 0, rouges = 0, dansLaBoite = 0;
        for (int y = 0; y < dessin.height(); ++y)
            for (int x = 0; x < dessin.width(); ++x) {
                differents += dessin.pixel(x, y) != attendu.pixel(x, y);
                rouges += dessin.pixel(x, y) == qRgb(255, 0, 0);
            }
        // A set, because spans of one zone can overlap: row 15 of 48 c has 25-37 and 36-44, which
        // share columns 36 and 37. Pixels beyond the box are left out, as they cannot appear in
        // the image.
        std::set<std::pair<int, int>> pixels;
        for (const peintres::Trait& s : peintres::SpansZone(g.dent, zone))
            for (int x = s.x1; x <= s.x2; ++x)
                if (x < dessin.width() && s.y1 < dessin.height()) pixels.insert({x, s.y1});
        dansLaBoite = int(pixels.size());
        EXPECT_EQ(differents, 0);
        // Holds the drawing to the spans themselves, so a golden and a painter that were wrong in
        // the same way would still be caught by a different number of red pixels.
        EXPECT_EQ(rouges, dansLaBoite);
    }
}

}  // namespace
