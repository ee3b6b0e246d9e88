// The painter entries: exact tooth match, colour conversion, the root-canal shape sharing, painters
// not registered yet, painters that fail.
#include "chart/painters/CanevasEnregistreur.h"
#include "chart/painters/Peintres.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace peintres = chart::peintres;

using namespace chart::peintres;

namespace {

// Tests the entries against a canvas that records calls as text. The registry is shared by the
// whole program and some tests empty it or fill it with their own painters, so it is reset on both
// sides of each test.
class Entrees : public ::testing::Test {
protected:
    PlancheEnregistreuse planche;
    void SetUp() override { ReinitialiseRegistre(); }
    void TearDown() override { ReinitialiseRegistre(); }
    // Every shape of every tooth registered as a painter that writes its name on the canvas.
    void enregistreTout() {
        // The painter hides its identity in the coordinates: shape number and tooth go in as the
        // first two numbers of a line, where dernier() finds them again.
        for (int f = 0; f <= static_cast<int>(Forme::Radio); ++f)
            Registre().enregistreToutes(static_cast<Forme>(f),
                                        [f](ToothCanvas& t, Couleur c, int dent) { t.line(f, dent, 0, 0, c); });
    }
    // The shape drawn by the last call on a tooth, as its painter name.
    QString dernier(int dent) {
        // Asking for a tooth that has not been drawn on gives an empty list of calls, hence an
        // empty name that matches no painter.
        const QStringList& a = planche.toiles[dent].appels;
        if (a.isEmpty()) return QString();
        const QStringList p = a.last().split(QLatin1Char(' '));
        // Word 0 is the call's name, word 1 the shape number and word 2 the tooth, in the order
        // enregistreTout() passes them.
        return NomPeintre(static_cast<Forme>(p[1].toInt()), p[2].toInt());
    }
};

// In the table 0 stands for no tooth. The first digit must be 1 to 4 and the second 1 to 8, with
// nothing around them: "19" and "40" fail on the second digit, "51" on the first, "036" and "36 "
// on length.
TEST(DentExacteTest, OnlyTheTwoDigitsOfAPermanentToothMatch) {
    const struct {
        const char* texte;
        int dent;
    } cas[] = {{"11", 11}, {"18", 18}, {"36", 36}, {"48", 48}, {"19", 0},    {"20", 0}, {"51", 0}, {"036", 0},
               {"36 ", 0}, {" 36", 0}, {"4 8", 0}, {"", 0},    {"14-15", 0}, {"3", 0},  {"40", 0}, {"49", 0}};
    for (const auto& c : cas) {
        const auto d = DentExacte(QString::fromUtf8(c.texte));
        EXPECT_EQ(d.value_or(0), c.dent) << c.texte;
    }
}

TEST(ConvertitCouleurTest, FrenchNumbersRoundedHalfToEvenWithinThirtyTwoBits) {
    // The halves show the rounding: 12,5 goes down to 12 and 13,5 up to 14, both even. 2147483647
    // is the largest signed 32-bit value, so one more is refused. As -1 is a valid colour, refusal
    // is an empty optional and not a special number.
    const struct {
        const char* texte;
        std::optional<Couleur> couleur;
    } cas[] = {{"255", 255},
               {"16777215", 16777215},
               {"-1", -1},
               {"12,5", 12},
               {"13,5", 14},
               {"2147483647", 2147483647},
               {"2147483648", std::nullopt},
               {"", std::nullopt},
               {"  ", std::nullopt},
               {"rouge", std::nullopt}};
    for (const auto& c : cas) EXPECT_EQ(ConvertitCouleur(QString::fromUtf8(c.texte)), c.couleur) << c.texte;
}

TEST_F(Entrees, RootCanalDispatchersShareShapesAsTheMolarsHaveThem) {
    enregistreTout();
    // The painter expected is often not the one the entry is named after. Teeth 45 and 11 use the
    // one-canal shape for two or three canals, the lower molars 36 and 48 use the two-canal shape
    // for three, and the upper molar 26 has a shape of its own for three.
    const struct {
        Entree entree;
        int dent;
        const char* peintre;
    } cas[] = {
        {&Obturation1face, 45, "Obturation1faceDent45"},
        {&Obturation2face, 45, "Obturation1faceDent45"},
        {&Obturation3face, 45, "Obturation1faceDent45"},
        {&Obturation2face, 36, "Obturation2faceDent36"},
        {&Obturation3face, 36, "Obturation2faceDent36"},
        {&Obturation3face, 26, "Obturation3faceDent26"},
        {&Obturation2face, 26, "Obturation2faceDent26"},
        {&Obturation3face, 11, "Obturation1faceDent11"},
        {&Obturation3face, 48, "Obturation2faceDent48"},
        {&Obturation2face, 18, "Obturation2faceDent18"},
        {&Couronne, 36, "CouronneDent36"},
        {&Tenon, 21, "TenonDent21"},
        {&Richmond, 11, "RichmondDent11"},
        {&Composite1faceg, 47, "Composite1facegDent47"},
        {&Composite1faced, 47, "Composite1facedDent47"},
        {&Composite1facec, 47, "Composite1facecDent47"},
        {&TraceRadio, 12, "TraceRadio 12"},
        {&TraceBarreBridge, 15, "TraceBarreBridge 15"},
        {&TraceBridgeCoteGauche, 14, "TraceBridgeCoteGauche 14"},
        {&TraceBridgeCoteDroit, 16, "TraceBridgeCoteDroit 16"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(c.entree(planche, QString::number(c.dent), QStringLiteral("255")), Resultat::Dessine);
        EXPECT_EQ(dernier(c.dent), QString::fromUtf8(c.peintre));
    }
}

TEST_F(Entrees, AnythingButAnExactToothOrAColourDrawsNothing) {
    // With a painter behind every shape, an empty canvas can only come from the refused tooth or
    // colour.
    enregistreTout();
    for (const char* t : {"036", "36 ", " 36", "51", "", "14-16", "19"})
        EXPECT_EQ(Couronne(planche, QString::fromUtf8(t), QStringLiteral("255")), Resultat::PasDeDent) << t;
    for (const char* c : {"", "bleu", "99999999999"})
        EXPECT_EQ(TraceRadio(planche, QStringLiteral("36"), QString::fromUtf8(c)), Resultat::CouleurRefusee) << c;
    // A canvas may exist for a tooth without having been drawn on, so the calls are checked and
    // not the number of canvases.
    for (auto& [dent, toile] : planche.toiles) EXPECT_TRUE(toile.appels.isEmpty()) << dent;
}

TEST_F(Entrees, AShapeWithoutPainterDrawsNothingAndAFailingPainterStopsWithoutThrowing) {
    // A registry without the cavity filling painters.
    Registre().vide();
    InstalleObturations(Registre());
    InstalleProtheses(Registre());
    EXPECT_EQ(Composite1facec(planche, QStringLiteral("36"), QStringLiteral("255")), Resultat::SansPeintre);
    // Asked twice to show that a first refusal leaves the registry answering the same way.
    EXPECT_EQ(Composite1facec(planche, QStringLiteral("36"), QStringLiteral("255")), Resultat::SansPeintre);
    // Replaces the painter of this one tooth by one that draws a run and then throws.
    Registre().enregistre(Forme::Tenon, 21, [](ToothCanvas& t, Couleur c) {
        t.run(1, 5, 10, c);
        throw std::runtime_error("panne");
    });
    EXPECT_EQ(Tenon(planche, QStringLiteral("21"), QStringLiteral("65535")), Resultat::Echec);
    // What was drawn before the exception stays on the canvas: a failure stops the painter but
    // does not undo its work.
    EXPECT_EQ(planche.toiles[21].appels, QStringList{QStringLiteral("run 1 5 10 65535")});
    EXPECT_TRUE(planche.toiles[36].appels.isEmpty());
}

TEST(EntreeParNomTest, NamesTheThirteenEntries) {
    int n = 0;
    for (const char* nom : {"Couronne", "Tenon", "Richmond", "Obturation1face", "Obturation2face", "Obturation3face",
                            "Composite1faceg", "Composite1faced", "Composite1facec", "TraceBridgeCoteGauche",
                            "TraceBridgeCoteDroit", "TraceBarreBridge", "TraceRadio"})
        n += EntreeParNom(QString::fromUtf8(nom)) != nullptr;
    EXPECT_EQ(n, 13);
    // An unknown name gives a null pointer, so a caller has to test the result before calling
    // through it.
    EXPECT_EQ(EntreeParNom(QStringLiteral("Partiels")), nullptr);
}

}  // namespace
