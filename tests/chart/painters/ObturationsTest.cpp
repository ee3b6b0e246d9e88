// The root-canal painters as the chart reaches them: what each draws (count, first and last lines, the
// line where a canal begins), how the shapes relate, the alias entries and the dispatch by tooth text.
#include "chart/painters/CanevasEnregistreur.h"
#include "chart/painters/Peintres.h"

#include <gtest/gtest.h>

namespace peintres = chart::peintres;

using namespace chart::peintres;

namespace {

struct L {
    int x1, y1, x2, y2;
};

// A line as the recording canvas writes it, in red.
QString texte(const L& l) {
    if (l.y1 == l.y2) return QStringLiteral("run %1 %2 %3 255").arg(l.x1).arg(l.x2).arg(l.y1);
    return QStringLiteral("line %1 %2 %3 %4 255").arg(l.x1).arg(l.y1).arg(l.x2).arg(l.y2);
}

Entree dispatcher(int canaux) {
    return canaux == 1 ? &Obturation1face : canaux == 2 ? &Obturation2face : &Obturation3face;
}

class Obturations : public ::testing::Test {
protected:
    void SetUp() override { ReinitialiseRegistre(); }
    // What a dispatcher draws for a tooth text, on a fresh set of recording canvases.
    QStringList dessine(int canaux, int dent) {
        PlancheEnregistreuse planche;
        EXPECT_EQ(dispatcher(canaux)(planche, QString::number(dent), QStringLiteral("255")), Resultat::Dessine);
        for (auto& [d, t] : planche.toiles)
            if (d != dent) {
                EXPECT_TRUE(t.appels.isEmpty()) << "dent " << d << " touchée par " << dent;
            }
        return planche.toiles[dent].appels;
    }
    static QStringList decale(QStringList appels, int dx) {
        for (QString& a : appels) {
            QStringList p = a.split(QLatin1Char(' '));
            p[1] = QString::number(p[1].toInt() + dx);
            p[2] = QString::number(p[2].toInt() + dx);
            a = p.join(QLatin1Char(' '));
        }
        return appels;
    }
};

TEST_F(Obturations, EachPainterDrawsItsCountFromItsFirstToItsLastLine) {
    const struct {
        int canaux, dent, nombre;
        L premier, dernier;
        int n;  // a line further on (1 = the first), where a canal begins; 0 for none
        L nieme;
    } cas[] = {
        {1, 16, 54, {9, 29, 11, 29}, {12, 82, 14, 82}, 2, {8, 30, 10, 30}},
        {2, 16, 108, {9, 29, 11, 29}, {31, 82, 33, 82}, 55, {24, 29, 26, 29}},
        {3, 16, 131, {9, 29, 11, 29}, {19, 53, 21, 53}, 109, {18, 31, 20, 31}},
        {1, 17, 49, {22, 34, 24, 34}, {17, 82, 19, 82}, 0, {}},
        {2, 17, 98, {22, 34, 24, 34}, {38, 82, 40, 82}, 50, {35, 34, 37, 34}},
        {3, 17, 125, {22, 34, 24, 34}, {26, 60, 28, 60}, 99, {29, 34, 31, 34}},
        {1, 18, 35, {34, 48, 36, 48}, {31, 82, 33, 82}, 0, {}},
        {2, 18, 70, {34, 48, 36, 48}, {47, 82, 49, 82}, 36, {46, 48, 48, 48}},
        {3, 18, 94, {34, 48, 36, 48}, {39, 67, 41, 67}, 71, {41, 44, 43, 44}},
        {1, 26, 58, {24, 25, 26, 25}, {17, 82, 19, 82}, 0, {}},
        {2, 26, 112, {24, 25, 26, 25}, {37, 82, 39, 82}, 59, {40, 29, 42, 29}},
        {3, 26, 141, {24, 25, 26, 25}, {29, 55, 31, 55}, 113, {33, 27, 35, 27}},
        {1, 27, 49, {14, 31, 16, 34}, {10, 82, 12, 82}, 2, {14, 35, 16, 35}},
        {2, 27, 98, {14, 34, 16, 34}, {31, 82, 33, 82}, 50, {27, 31, 29, 34}},
        {3, 27, 125, {14, 34, 16, 34}, {22, 60, 24, 60}, 99, {21, 34, 23, 34}},
        {1, 28, 40, {15, 43, 17, 43}, {12, 82, 14, 82}, 0, {}},
        {2, 28, 78, {15, 43, 17, 43}, {31, 82, 33, 82}, 41, {28, 45, 30, 45}},
        {3, 28, 99, {15, 43, 17, 43}, {22, 66, 24, 66}, 79, {23, 46, 25, 46}},
        {1, 11, 63, {14, 16, 16, 16}, {18, 78, 20, 78}, 0, {}},
        {1, 12, 55, {10, 28, 12, 28}, {15, 82, 17, 82}, 2, {11, 29, 13, 29}},
        {1, 13, 63, {11, 16, 13, 16}, {15, 78, 17, 78}, 0, {}},
        {1, 14, 55, {10, 28, 12, 28}, {15, 82, 17, 82}, 0, {}},
        {1, 15, 55, {10, 28, 12, 28}, {15, 82, 17, 82}, 0, {}},
        {1, 21, 61, {37, 16, 39, 16}, {32, 76, 34, 76}, 0, {}},
        {1, 22, 45, {27, 32, 29, 32}, {22, 76, 24, 76}, 2, {26, 33, 28, 33}},
        {1, 23, 61, {27, 16, 29, 16}, {22, 76, 24, 76}, 0, {}},
        {1, 24, 54, {25, 27, 27, 27}, {20, 80, 22, 80}, 0, {}},
        {1, 25, 54, {25, 27, 27, 27}, {20, 80, 22, 80}, 0, {}},
        {1, 31, 40, {22, 57, 24, 57}, {22, 96, 24, 96}, 0, {}},
        {1, 32, 40, {22, 57, 24, 57}, {22, 96, 24, 96}, 0, {}},
        {1, 33, 71, {21, 60, 23, 60}, {23, 130, 25, 130}, 47, {22, 106, 24, 106}},
        {1, 34, 43, {24, 57, 26, 57}, {24, 99, 26, 99}, 0, {}},
        {1, 35, 45, {24, 57, 26, 57}, {24, 101, 26, 101}, 0, {}},
        {1, 36, 46, {16, 51, 18, 51}, {24, 96, 26, 96}, 0, {}},
        {2, 36, 93, {16, 51, 18, 51}, {52, 97, 54, 97}, 47, {41, 51, 43, 51}},
        {1, 37, 50, {12, 44, 14, 44}, {27, 93, 29, 93}, 0, {}},
        {2, 37, 97, {12, 44, 14, 44}, {45, 90, 47, 90}, 51, {37, 44, 39, 44}},
        {1, 38, 36, {11, 42, 13, 42}, {23, 77, 25, 77}, 4, {12, 45, 13, 45}},
        {2, 38, 72, {11, 42, 13, 42}, {39, 77, 41, 77}, 37, {32, 42, 34, 42}},
        {1, 41, 41, {14, 56, 16, 56}, {14, 96, 16, 96}, 0, {}},
        {1, 42, 40, {16, 57, 18, 57}, {16, 96, 18, 96}, 0, {}},
        {1, 43, 71, {15, 60, 17, 60}, {17, 130, 19, 130}, 58, {17, 117, 19, 117}},
        {1, 44, 43, {18, 57, 20, 57}, {18, 99, 20, 99}, 0, {}},
        {1, 45, 45, {18, 57, 20, 57}, {18, 101, 20, 101}, 0, {}},
        {1, 46, 48, {17, 50, 19, 50}, {4, 97, 6, 97}, 0, {}},
        {2, 46, 96, {17, 50, 19, 50}, {30, 97, 32, 97}, 49, {36, 50, 38, 50}},
        {1, 47, 49, {12, 44, 14, 44}, {5, 92, 7, 92}, 0, {}},
        {2, 47, 98, {31, 44, 33, 44}, {5, 92, 7, 92}, 50, {12, 44, 14, 44}},
        {1, 48, 38, {22, 42, 24, 42}, {15, 79, 17, 79}, 0, {}},
        {2, 48, 78, {22, 42, 24, 42}, {30, 81, 32, 81}, 39, {37, 42, 39, 42}},
    };
    ASSERT_EQ(std::size(cas), 50u);
    for (const auto& c : cas) {
        SCOPED_TRACE(NomPeintre(static_cast<Forme>(static_cast<int>(Forme::Obturation1face) + c.canaux - 1), c.dent)
                         .toStdString());
        const QStringList a = dessine(c.canaux, c.dent);
        ASSERT_EQ(a.size(), c.nombre);
        EXPECT_EQ(a.first(), texte(c.premier));
        EXPECT_EQ(a.last(), texte(c.dernier));
        if (c.n) {
            EXPECT_EQ(a[c.n - 1], texte(c.nieme));
        }
    }
}

TEST_F(Obturations, ShapesGrowByWholeCanalsLineForLine) {
    // Upper molars (but 27) and lower molars (but 47): two canals begin with the one-canal lines, three
    // canals (upper molars) with the two-canal lines.
    for (int dent : {16, 17, 18, 26, 28, 36, 37, 38, 46, 48}) {
        const QStringList un = dessine(1, dent), deux = dessine(2, dent);
        EXPECT_EQ(deux.mid(0, un.size()), un) << dent;
        if (dent < 30) {
            EXPECT_EQ(dessine(3, dent).mid(0, deux.size()), deux) << dent;
        }
    }
    // 47: canal b first, then the one-canal lines; 37: canal a first.
    const QStringList un47 = dessine(1, 47), deux47 = dessine(2, 47);
    EXPECT_EQ(deux47.mid(deux47.size() - un47.size()), un47);
    EXPECT_NE(deux47.first(), un47.first());
    EXPECT_EQ(dessine(2, 37).first(), dessine(1, 37).first());
}

TEST_F(Obturations, Tooth27ReplacesItsSlantedFirstLinesAndDrawsThemOnlyThere) {
    const QStringList un = dessine(1, 27), deux = dessine(2, 27), trois = dessine(3, 27);
    QStringList attendu = un;
    attendu[0] = texte({14, 34, 16, 34});
    EXPECT_EQ(deux.mid(0, un.size()), attendu);
    attendu = deux;
    attendu[49] = texte({27, 34, 29, 34});
    EXPECT_EQ(trois.mid(0, deux.size()), attendu);
    // The two slanted lines: the first of the one-canal shape, the 50th of the two-canal shape.
    QStringList obliques;
    for (const QStringList* s : {&un, &deux, &trois})
        for (const QString& l : *s)
            if (l.startsWith(QLatin1String("line"))) obliques << l;
    EXPECT_EQ(obliques, (QStringList{texte({14, 31, 16, 34}), texte({27, 31, 29, 34})}));
    EXPECT_EQ(un[0], obliques[0]);
    EXPECT_EQ(deux[49], obliques[1]);
}

TEST_F(Obturations, AliasesDrawTheShapeTheyCall) {
    // Teeth of one root: two and three canals draw the one-canal shape; lower molars: three canals the
    // two-canal shape.
    for (int dent : {11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 31, 32, 33, 34, 35, 41, 42, 43, 44, 45}) {
        const QStringList un = dessine(1, dent);
        EXPECT_EQ(dessine(2, dent), un) << dent;
        EXPECT_EQ(dessine(3, dent), un) << dent;
    }
    for (int dent : {36, 37, 38, 46, 47, 48}) EXPECT_EQ(dessine(3, dent), dessine(2, dent)) << dent;
    // The alias entries themselves are registered (Obturation3faceDent13 calls Obturation1faceDent13).
    for (const auto& [forme, dent, cible] : {std::tuple{Forme::Obturation3face, 13, Forme::Obturation1face},
                                             std::tuple{Forme::Obturation3face, 45, Forme::Obturation1face},
                                             std::tuple{Forme::Obturation3face, 47, Forme::Obturation2face}}) {
        CanevasEnregistreur alias, direct;
        ASSERT_NE(Registre().trouve(forme, dent), nullptr) << dent;
        (*Registre().trouve(forme, dent))(alias, 255);
        (*Registre().trouve(cible, dent))(direct, 255);
        EXPECT_EQ(alias.appels, direct.appels) << dent;
        EXPECT_FALSE(alias.appels.isEmpty());
    }
}

TEST_F(Obturations, LikeShapesOnTheirOwnBoxesAndShiftedShapes) {
    // 12a, 15a and the shape of 14 are alike; 24a = 25a; 31a = 32a. dessine() checks each stays on its box.
    EXPECT_EQ(dessine(1, 12), dessine(1, 14));
    EXPECT_EQ(dessine(1, 15), dessine(1, 14));
    EXPECT_EQ(dessine(1, 24), dessine(1, 25));
    EXPECT_EQ(dessine(1, 31), dessine(1, 32));
    // 11 is 13 three pixels to the right; 23a is 21a ten pixels to the left.
    EXPECT_EQ(dessine(1, 11), decale(dessine(1, 13), 3));
    EXPECT_EQ(dessine(1, 23), decale(dessine(1, 21), -10));
    // Row 45 of 38a spans columns 12 to 13, in the one- and two-canal shapes.
    EXPECT_TRUE(dessine(1, 38).contains(texte({12, 45, 13, 45})));
    EXPECT_TRUE(dessine(2, 38).contains(texte({12, 45, 13, 45})));
}

TEST_F(Obturations, OnlyTheExactToothTextDrawsAndOnlyOnItsBox) {
    for (int canaux = 1; canaux <= 3; ++canaux)
        for (const char* t : {"26", " 26", "26 ", "026", "65", "14-15", ""}) {
            PlancheEnregistreuse planche;
            const Resultat r = dispatcher(canaux)(planche, QString::fromUtf8(t), QStringLiteral("255"));
            const bool exact = QString::fromUtf8(t) == QLatin1String("26");
            EXPECT_EQ(r, exact ? Resultat::Dessine : Resultat::PasDeDent) << canaux << " '" << t << "'";
            for (auto& [dent, toile] : planche.toiles)
                EXPECT_EQ(toile.appels.isEmpty(), !(exact && dent == 26)) << canaux << " '" << t << "' " << dent;
        }
}

}  // namespace
