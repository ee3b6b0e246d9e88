// Each crown, post, post-crown, bridge piece and X-ray painter, drawn on a blank box of its tooth, matches
// its golden pixel for pixel.
#include "HarnaisProtheses.h"

#include <gtest/gtest.h>

namespace peintres = chart::peintres;

namespace {

// The parameter is the kind of painter, so each kind runs and fails as a test of its own, and goes
// through its teeth inside that test.
class GoldensProtheses : public ::testing::TestWithParam<peintres::Forme> {};

TEST_P(GoldensProtheses, EachPainterDrawsItsGoldenExactly) {
    peintres::ReinitialiseRegistre();
    const auto liste = goldens::PeintresProtheses(GetParam());
    // Not every kind exists for all 32 teeth: the bridge bar has 28 painters and each bridge side
    // 30. Adding or removing a painter means changing its number here.
    const std::size_t attendus =
        GetParam() == peintres::Forme::BarreBridge                                                          ? 28u
        : GetParam() == peintres::Forme::BridgeCoteDroit || GetParam() == peintres::Forme::BridgeCoteGauche ? 30u
                                                                                                            : 32u;
    ASSERT_EQ(liste.size(), attendus);
    for (const goldens::PeintreGolden& g : liste) {
        SCOPED_TRACE(g.nom.toStdString());
        QImage attendu(goldens::Fichier(g));
        ASSERT_FALSE(attendu.isNull()) << "golden absent : " << goldens::Fichier(g).toStdString();
        const QImage dessin = goldens::Dessine(g);
        attendu = attendu.convertToFormat(QImage::Format_RGB32);
        // Must come before the pixel loop, which uses the size of the drawing to read both images.
        ASSERT_EQ(dessin.size(), attendu.size());
        int differents = 0, rouges = 0;
        for (int y = 0; y < dessin.height(); ++y)
            for (int x = 0; x < dessin.width(); ++x) {
                differents += dessin.pixel(x, y) != attendu.pixel(x, y);
                rouges += dessin.pixel(x, y) == qRgb(255, 0, 0);
            }
        EXPECT_EQ(differents, 0);
        // A blank drawing would match a blank golden, so at least one pixel must have been
        // coloured.
        EXPECT_GT(rouges, 0);
    }
}

// The suffix names the kind in the test's name. It is taken from the painter of tooth 11: the
// first word, without "Dent11". GoogleTest accepts just letters, digits and underscores there and
// needs each name to be unique, so two kinds must not shorten to the same word.
INSTANTIATE_TEST_SUITE_P(Sortes, GoldensProtheses, ::testing::ValuesIn(goldens::FormesProtheses()),
                         [](const auto& info) {
                             return peintres::NomPeintre(info.param, 11)
                                 .section(QLatin1Char(' '), 0, 0)
                                 .remove(QStringLiteral("Dent11"))
                                 .toStdString();
                         });

}  // namespace
