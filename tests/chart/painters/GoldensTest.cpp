// Each root-canal painter, drawn on a blank box of its tooth, matches its golden pixel for pixel.
#include "HarnaisGoldens.h"

#include <gtest/gtest.h>
#include <QFile>

namespace peintres = chart::peintres;

namespace {

TEST(GoldensObturationsTest, EachPainterDrawsItsGoldenExactly) {
    peintres::ReinitialiseRegistre();
    const auto peintres = goldens::LesPeintres();
    ASSERT_EQ(peintres.size(), 50u);
    for (const goldens::PeintreGolden& g : peintres) {
        SCOPED_TRACE(g.nom.toStdString());
        QImage attendu(goldens::Fichier(g));
        ASSERT_FALSE(attendu.isNull()) << "golden absent : " << goldens::Fichier(g).toStdString();
        const QImage dessin = goldens::Dessine(g);
        // pixel() returns the alpha too. In Format_RGB32 it reads as 255, as in the drawing, so
        // only colours are compared, whatever format the PNG loads in.
        attendu = attendu.convertToFormat(QImage::Format_RGB32);
        // The loops below take their bounds from dessin and read attendu at the same points, so
        // unequal sizes must stop the test here.
        ASSERT_EQ(dessin.size(), attendu.size());
        int differents = 0;
        for (int y = 0; y < dessin.height(); ++y)
            for (int x = 0; x < dessin.width(); ++x) differents += dessin.pixel(x, y) != attendu.pixel(x, y);
        EXPECT_EQ(differents, 0);
    }
}

}  // namespace
