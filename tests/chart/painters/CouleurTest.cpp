// The colour text of the painters: the number settings' decimal separator, halves to even, the 32 bits
// kept; what cannot be converted draws nothing of its act; a system colour paints its palette colour.
#include "HarnaisGoldens.h"
#include "chart/painters/CanevasEnregistreur.h"

#include "platform/ui/Colors.h"

#include <gtest/gtest.h>

namespace peintres = chart::peintres;

using namespace chart::peintres;

namespace {

TEST(CouleurTest, FrenchNumberSettingsHalvesToEvenWithinThirtyTwoBits) {
    const QLocale fr(QLocale::French, QLocale::France);
    const struct {
        const char* texte;
        std::optional<Couleur> couleur;
    } cas[] = {{"255", 255},
               {"12,5", 12},
               {"13,5", 14},
               {"12,6", 13},
               {"12,4999", 12},
               {"12,50001", 13},
               {"-12,5", -12},
               {"-13,5", -14},
               {"0,5", 0},
               {"-1", -1},
               {" 65280 ", 65280},
               {"2147483647", 2147483647},
               {"-2147483648", std::numeric_limits<Couleur>::min()},
               {"2147483647,4", 2147483647},
               {"2147483647,5", std::nullopt},
               {"2147483648", std::nullopt},
               {"-2147483649", std::nullopt},
               {"99999999999999999999999", std::nullopt},
               {"", std::nullopt},
               {"   ", std::nullopt},
               {"-", std::nullopt},
               {",", std::nullopt},
               {"rouge", std::nullopt},
               {"12a", std::nullopt},
               {"12.5", std::nullopt},  // the point is no decimal separator here
               {"1 000", std::nullopt},
               {"+5", std::nullopt},
               {"1e3", std::nullopt},
               {"--1", std::nullopt}};
    for (const auto& c : cas) EXPECT_EQ(ConvertitCouleur(QString::fromUtf8(c.texte), fr), c.couleur) << c.texte;
    // Under settings with a decimal point, the point is the separator and the comma is refused.
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(ConvertitCouleur(QStringLiteral("12.5"), en), 12);
    EXPECT_EQ(ConvertitCouleur(QStringLiteral("12,5"), en), std::nullopt);
    // The program's own settings are French.
    EXPECT_EQ(ConvertitCouleur(QStringLiteral("13,5")), 14);
}

class Remplissages : public ::testing::Test {
protected:
    void SetUp() override { ReinitialiseRegistre(); }
};

TEST_F(Remplissages, ARefusedColourDrawsNothingOfItsActAndTheNextActIsDrawn) {
    PlancheEnregistreuse planche;
    for (const char* c : {"", "bleu", "2147483648", "12.5"})
        EXPECT_EQ(Obturation3face(planche, QStringLiteral("16"), QString::fromUtf8(c)), Resultat::CouleurRefusee) << c;
    EXPECT_TRUE(planche.toiles[16].appels.isEmpty());
    EXPECT_EQ(Obturation1face(planche, QStringLiteral("16"), QStringLiteral("255")), Resultat::Dessine);
    EXPECT_EQ(planche.toiles[16].appels.size(), 54);
}

TEST_F(Remplissages, Colour255IsPureRedAndASystemColourPaintsItsPaletteColour) {
    goldens::BoiteVierge b(26);
    CanevasBoite toile(b.Boite);
    struct Une : PlancheDents {
        ToothCanvas* t;
        ToothCanvas* dent(int n) override { return n == 26 ? t : nullptr; }
    } planche;
    planche.t = &toile;
    ASSERT_EQ(Obturation1face(planche, QStringLiteral("26"), QStringLiteral("255")), Resultat::Dessine);
    EXPECT_EQ(QColor(b.image().pixel(24, 25)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(b.image().pixel(17, 82)), QColor(255, 0, 0));
    // The window text colour, 0x80000008, written as its signed 32-bit number.
    ASSERT_EQ(Obturation1face(planche, QStringLiteral("26"), QStringLiteral("-2147483640")), Resultat::Dessine);
    const QColor texte = platform::ui::toQColor(platform::ui::vbWindowText);
    EXPECT_EQ(QColor(b.image().pixel(24, 25)), texte);
    EXPECT_EQ(QColor(b.image().pixel(17, 82)), texte);
}

}  // namespace
