// The crown, post, post-crown, bridge and X-ray painters as the chart reaches them: what each draws,
// in what order, on which tooth, and what a colour text that cannot be converted leaves.
#include "HarnaisProtheses.h"
#include "chart/DessinsActes.h"
#include "chart/painters/CanevasEnregistreur.h"
#include "chart/painters/Protheses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace peintres = chart::peintres;
using chart::CalculeDessinsActe;

using namespace chart::peintres;

namespace {

using Run = std::tuple<int, int, int>;  // y, x1, x2

// Puts the row first in the tuple, so that sorting goes by row and then by column. y2 is dropped,
// which loses nothing as long as the runs are horizontal; the crown table test checks that they
// are.
std::vector<Run> enRuns(const std::vector<Trait>& t) {
    std::vector<Run> v;
    for (const Trait& l : t) v.emplace_back(l.y1, l.x1, l.x2);
    return v;
}

// Takes its argument by value, so the caller's vector keeps the drawing order that the order
// checks still need.
std::vector<Run> tries(std::vector<Run> v) {
    std::sort(v.begin(), v.end());
    return v;
}

const std::vector<int>& lesDentsProtheses() {
    static const std::vector<int> d = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28,
                                       31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48};
    return d;
}

// Sets up the registry again before each test and holds the two helpers the tests share: dessine()
// records what an entry draws, and texte() writes the expected runs in the same form, so that two
// string lists can be compared line by line, order included.
class Protheses : public ::testing::Test {
protected:
    void SetUp() override { ReinitialiseRegistre(); }
    // What an entry draws for a tooth text and a colour text, on a fresh set of recording canvases; every
    // other tooth stays untouched.
    QStringList dessine(Entree e, const QString& dent, const QString& couleur = QStringLiteral("255"),
                        Resultat attendu = Resultat::Dessine) {
        PlancheEnregistreuse planche;
        EXPECT_EQ(e(planche, dent, couleur), attendu) << dent.toStdString();
        QStringList a;
        for (auto& [d, t] : planche.toiles) {
            // The text is compared, not its number. For "17 " or "51" no canvas matches, so each
            // one must be blank and the list returned stays empty.
            if (QString::number(d) != dent)
                EXPECT_TRUE(t.appels.isEmpty()) << "dent " << d << " touchée par " << dent.toStdString();
            else
                a = t.appels;
        }
        return a;
    }
    // Writes x1, x2, the row and the colour, in the order of the recording canvas. y2 is left out,
    // so this suits horizontal runs only.
    static QStringList texte(const std::vector<Trait>& t, int couleur = 255) {
        QStringList a;
        for (const Trait& l : t) a << QStringLiteral("run %1 %2 %3 %4").arg(l.x1).arg(l.x2).arg(l.y1).arg(couleur);
        return a;
    }
};

// ---------------------------------------------------------------------------------------------
// Crowns

TEST_F(Protheses, CrownsHoldTheirRunsRowsColumnsAndSplitRows) {
    // scindes counts the rows made of more than one run. For tooth 16, rows 89 to 125 are 37 rows
    // for 59 runs, 22 more than one each; 18 split rows give that with 14 rows of two runs and 4
    // of three.
    const struct {
        int dent, runs, y1, y2, x1, x2, scindes;
    } cas[] = {
        {11, 46, 85, 130, 3, 48, 0},  {12, 40, 90, 129, 3, 37, 0},   {13, 48, 81, 128, 3, 38, 0},
        {14, 44, 82, 125, 3, 36, 0},  {15, 43, 84, 126, 3, 38, 0},   {16, 59, 89, 125, 2, 49, 18},
        {17, 57, 90, 124, 1, 53, 19}, {18, 52, 87, 117, 14, 62, 19}, {21, 46, 85, 130, 3, 50, 0},
        {22, 40, 90, 129, 3, 37, 0},  {23, 48, 81, 128, 3, 38, 0},   {24, 44, 82, 125, 3, 36, 0},
        {25, 43, 84, 126, 2, 38, 0},  {26, 59, 89, 125, 2, 49, 18},  {27, 57, 90, 124, 1, 53, 19},
        {28, 48, 89, 117, 3, 48, 16}, {31, 40, 13, 52, 7, 34, 0},    {32, 42, 12, 53, 4, 31, 0},
        {33, 49, 9, 57, 6, 39, 0},    {34, 44, 10, 53, 4, 38, 0},    {35, 42, 10, 51, 3, 40, 0},
        {36, 51, 13, 46, 2, 55, 17},  {37, 41, 13, 41, 2, 52, 12},   {38, 35, 12, 39, 1, 44, 7},
        {41, 40, 13, 52, 3, 36, 0},   {42, 42, 12, 53, 4, 34, 0},    {43, 49, 9, 57, 3, 39, 0},
        {44, 44, 10, 53, 4, 39, 0},   {45, 42, 10, 51, 3, 40, 0},    {46, 50, 12, 45, 5, 56, 16},
        {47, 41, 13, 41, 2, 52, 12},  {48, 35, 12, 39, 13, 56, 7},
    };
    std::size_t total = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.dent);
        const auto& runs = RunsCouronne(c.dent);
        total += runs.size();
        ASSERT_EQ(int(runs.size()), c.runs);
        std::map<int, int> parRang;
        // The bounds start outside the values in the table, so the first run replaces both.
        int x1 = 1000, x2 = -1;
        for (const Trait& t : runs) {
            EXPECT_EQ(t.y1, t.y2);
            EXPECT_LT(t.x1, t.x2);
            ++parRang[t.y1];
            x1 = std::min(x1, t.x1);
            x2 = std::max(x2, t.x2);
        }
        // The map is ordered by row, so its first and last keys are the top and bottom rows of the
        // crown.
        EXPECT_EQ(parRang.begin()->first, c.y1);
        EXPECT_EQ(parRang.rbegin()->first, c.y2);
        EXPECT_EQ(int(parRang.size()), c.y2 - c.y1 + 1);  // no empty row inside a crown
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(x2, c.x2);
        EXPECT_EQ(std::count_if(parRang.begin(), parRang.end(), [](const auto& p) { return p.second > 1; }), c.scindes);
        EXPECT_TRUE(std::all_of(parRang.begin(), parRang.end(), [](const auto& p) { return p.second <= 3; }));
        // The painter draws exactly these runs, in red, on its own tooth.
        EXPECT_EQ(dessine(&Couronne, QString::number(c.dent)), texte(runs));
    }
    EXPECT_EQ(total, 1461u);
}

TEST_F(Protheses, OnlyThreePairsOfCrownsAreAlikeAndTheyDrawTheSameRunsInTheSameOrder) {
    // The smaller tooth number stands first in each pair. The loop below skips a >= b, so it looks
    // up pairs in that same form and compares each of the 496 pairs once.
    const std::set<std::pair<int, int>> pareilles = {{14, 24}, {17, 27}, {35, 45}};
    for (int a : lesDentsProtheses())
        for (int b : lesDentsProtheses()) {
            if (a >= b) continue;
            // Vector equality covers order as well as content: two crowns with the same runs drawn
            // in another sequence would count as different.
            const bool egales = RunsCouronne(a) == RunsCouronne(b);
            EXPECT_EQ(egales, pareilles.count({a, b}) == 1) << a << " et " << b;
        }
}

TEST_F(Protheses, CrownRowsRunFromTheBitingEdgeAndPassesCoverTheWrittenRuns) {
    // couronnes() gives the runs as written and RunsCouronne() gives them as drawn, so the two may
    // differ in order only.
    const FormesObturation& f = FormesLivrees();
    for (int dent : lesDentsProtheses()) {
        SCOPED_TRACE(dent);
        const auto dessines = enRuns(RunsCouronne(dent));
        // Whatever the order, the runs drawn are the runs written.
        EXPECT_EQ(tries(dessines), tries(enRuns(f.couronnes().at(dent))));
        // These three go back to an upper row at each new pass, so the one-way check below cannot
        // hold for them.
        if (dent == 16 || dent == 26 || dent == 28) continue;
        for (std::size_t i = 1; i < dessines.size(); ++i) {
            const int avant = std::get<0>(dessines[i - 1]), y = std::get<0>(dessines[i]);
            // Upper crowns are drawn from their largest y upwards and lower crowns from their
            // smallest y downwards: 11 goes from row 130 to 85, 41 from 13 to 52. Equal rows are
            // allowed because the runs of a split row may follow one another.
            if (dent < 30)
                EXPECT_LE(y, avant);
            else
                EXPECT_GE(y, avant);
        }
    }
    // 16 and 26 in three passes from the top, 28 in four: each pass goes down the rows.
    for (int dent : {16, 26, 28}) {
        const auto d = enRuns(RunsCouronne(dent));
        int passes = 1;
        // A run higher up than the one before it starts a new pass. The comparison adds 0 or 1,
        // and the count starts at 1 for the first pass.
        for (std::size_t i = 1; i < d.size(); ++i) passes += std::get<0>(d[i]) < std::get<0>(d[i - 1]);
        EXPECT_EQ(passes, dent == 28 ? 4 : 3) << dent;
        EXPECT_EQ(std::get<0>(d.front()), 89) << dent;
    }
}

TEST_F(Protheses, CrownRunsThatMeetLeaveNoGapAndOverlapsEndInTheCrownColour) {
    // Tooth 16, rows 110 to 117: the right run begins at the column after the left one ends.
    for (int y = 110; y <= 117; ++y) {
        std::vector<Trait> rang;
        for (const Trait& t : RunsCouronne(16))
            if (t.y1 == y) rang.push_back(t);
        // Runs come in drawing order, where the right one may precede the left, so they are sorted
        // before their ends are compared.
        std::sort(rang.begin(), rang.end(), [](const Trait& a, const Trait& b) { return a.x1 < b.x1; });
        ASSERT_EQ(rang.size(), 2u) << y;
        EXPECT_EQ(rang[1].x1, rang[0].x2 + 1) << y;
    }
    // On the box: 16 row 112 lit without a gap from x 2 to 48; 48 rows 15 to 18 lit from end to end; the
    // runs of 17 past the box's edge are cut there; 18's shortest run lights both its ends.
    const auto rouge = [](const QImage& i, int x, int y) { return i.pixel(x, y) == qRgb(255, 0, 0); };
    // Dessine() finds the painter by shape and tooth alone. The name serves only for the file
    // path, so it can stay empty here.
    const QImage i16 = goldens::Dessine({QString(), Forme::Couronne, 16});
    for (int x = 2; x <= 48; ++x) EXPECT_TRUE(rouge(i16, x, 112)) << x;
    EXPECT_FALSE(rouge(i16, 1, 112));
    const QImage i48 = goldens::Dessine({QString(), Forme::Couronne, 48});
    // First and last lit columns of rows 15 to 18, indexed by y - 15. The column before each start
    // must stay unlit.
    const int debut[] = {16, 15, 14, 14}, fin[] = {55, 55, 55, 56};
    for (int y = 15; y <= 18; ++y) {
        for (int x = debut[y - 15]; x <= fin[y - 15]; ++x) EXPECT_TRUE(rouge(i48, x, y)) << x << "," << y;
        EXPECT_FALSE(rouge(i48, debut[y - 15] - 1, y));
    }
    const QImage i17 = goldens::Dessine({QString(), Forme::Couronne, 17});
    // The box has columns 0 to 50 while the crown's runs reach column 53. The part past the edge
    // is lost, but column 50 must still be lit.
    EXPECT_EQ(i17.width(), 51);
    EXPECT_TRUE(rouge(i17, 50, 108));
    const QImage i18 = goldens::Dessine({QString(), Forme::Couronne, 18});
    // Both ends of a run are drawn: the run from 41 to 42 lights two pixels, and 43 stays white.
    EXPECT_TRUE(rouge(i18, 41, 87));
    EXPECT_TRUE(rouge(i18, 42, 87));
    EXPECT_FALSE(rouge(i18, 43, 87));
    EXPECT_TRUE(rouge(i18, 62, 105));
}

// ---------------------------------------------------------------------------------------------
// The colour text, for every kind

TEST_F(Protheses, AColourThatCannotBeConvertedDrawsNothingAndChangesNoFill) {
    // The X-ray entry is among them, and it records a "fill" line before its runs. An empty list
    // therefore shows that the fill was left alone as well as the pixels.
    const Entree entrees[] = {&Couronne,         &Tenon,     &Richmond, &TraceBridgeCoteDroit, &TraceBridgeCoteGauche,
                              &TraceBarreBridge, &TraceRadio};
    for (Entree e : entrees)
        for (const char* couleur : {"", "rouge", "2147483648", "-2147483649"})
            EXPECT_TRUE(
                dessine(e, QStringLiteral("17"), QString::fromUtf8(couleur), Resultat::CouleurRefusee).isEmpty())
                << couleur;
    // The post painter takes the colour as the number settings read it, 32 bits kept.
    const struct {
        // The comma is the decimal sign, and a half goes to the even neighbour: "12,5" gives 12
        // but "13,5" gives 14. "12,6" is no half and goes up to 13.
        const char* texte;
        int couleur;
    } cas[] = {{"0", 0},
               {"12,5", 12},
               {"13,5", 14},
               {"12,6", 13},
               {"-1", -1},
               {"2147483647", 2147483647},
               {"-2147483648", int(0x80000000)}};
    for (const auto& c : cas) {
        const QStringList a = dessine(&Tenon, QStringLiteral("11"), QString::fromUtf8(c.texte));
        // The post of tooth 11 has one run per row, from row 62 to row 88, hence 27.
        ASSERT_EQ(a.size(), 27);
        // The leading space makes the whole last field match. Without it, a colour of 112 would
        // pass for 12.
        for (const QString& l : a) EXPECT_TRUE(l.endsWith(QLatin1Char(' ') + QString::number(c.couleur))) << c.texte;
    }
}

// ---------------------------------------------------------------------------------------------
// Posts

TEST_F(Protheses, EachPostFillsItsRectangleTopDownAndInlaysDrawThePost) {
    // Each line holds the tooth, the first and last column, then the first and last row, all
    // inclusive. A post has the same width on each of its rows.
    const int t[32][5] = {
        {11, 20, 26, 62, 88}, {12, 18, 24, 66, 93}, {13, 18, 24, 58, 84}, {14, 14, 20, 62, 86}, {15, 14, 20, 62, 90},
        {16, 18, 26, 64, 94}, {17, 23, 31, 68, 93}, {18, 36, 44, 72, 93}, {21, 26, 32, 62, 92}, {22, 18, 24, 66, 93},
        {23, 18, 24, 58, 84}, {24, 18, 24, 62, 86}, {25, 18, 24, 62, 90}, {26, 22, 30, 64, 94}, {27, 20, 28, 68, 93},
        {28, 18, 24, 72, 93}, {31, 16, 22, 49, 76}, {32, 16, 22, 49, 76}, {33, 20, 28, 54, 76}, {34, 17, 25, 48, 68},
        {35, 17, 25, 47, 68}, {36, 25, 33, 41, 62}, {37, 24, 32, 34, 57}, {38, 18, 26, 34, 50}, {41, 16, 22, 49, 76},
        {42, 16, 22, 49, 76}, {43, 15, 23, 54, 76}, {44, 17, 25, 48, 68}, {45, 17, 25, 47, 68}, {46, 25, 33, 41, 62},
        {47, 21, 29, 34, 57}, {48, 28, 36, 34, 50},
    };
    for (const auto& r : t) {
        std::vector<Trait> attendu;
        // One run per row with y increasing. The post-crown test relies on this order when it cuts
        // rows from one end of the list.
        for (int y = r[3]; y <= r[4]; ++y) attendu.push_back({r[1], y, r[2], y});
        EXPECT_EQ(dessine(&Tenon, QString::number(r[0])), texte(attendu)) << r[0];
    }
    // "Tenons" and "Inlays" make the same call.
    EXPECT_EQ(CalculeDessinsActe(QStringLiteral("Inlays"), QStringLiteral("36"), QString()).appels,
              CalculeDessinsActe(QStringLiteral("Tenons"), QStringLiteral("36"), QString()).appels);
}

// ---------------------------------------------------------------------------------------------
// Bridges

TEST_F(Protheses, BridgePiecesAreTwoRowsAtTheBridgeLevelSmallerYFirst) {
    // droit, gauche (first x, last x; -1 for none) and barre (0 or 1) per tooth.
    const int t[32][6] = {
        {18, 23, 100, -1, -1, 0}, {17, 10, 100, 0, 46, 1}, {16, 9, 100, 0, 44, 1},  {15, 10, 100, 0, 31, 1},
        {14, 7, 100, 0, 34, 1},   {13, 9, 100, 0, 35, 1},  {12, 14, 100, 0, 30, 1}, {11, 14, 100, 0, 43, 1},
        {21, 10, 100, 0, 41, 1},  {22, 11, 100, 0, 29, 1}, {23, 7, 100, 0, 34, 1},  {24, 5, 100, 0, 33, 1},
        {25, 8, 100, 0, 31, 1},   {26, 7, 100, 0, 45, 1},  {27, 6, 100, 0, 44, 1},  {28, -1, -1, 0, 45, 0},
        {48, 17, 100, -1, -1, 0}, {47, 6, 100, 0, 50, 1},  {46, 7, 100, 0, 55, 1},  {45, 5, 100, 0, 38, 1},
        {44, 5, 100, 0, 36, 1},   {43, 5, 100, 0, 35, 1},  {42, 7, 100, 0, 33, 1},  {41, 5, 100, 0, 31, 1},
        {31, 7, 100, 0, 32, 1},   {32, 5, 100, 0, 30, 1},  {33, 7, 100, 0, 39, 1},  {34, 6, 100, 0, 37, 1},
        {35, 5, 100, 0, 39, 1},   {36, 5, 100, 0, 53, 1},  {37, 3, 100, 0, 49, 1},  {38, -1, -1, 0, 43, 0},
    };
    // Builds the two expected rows: 92 and 93 for upper teeth, 34 and 35 for lower ones. A first
    // column of -1 means that the tooth has no such piece, so the list is empty.
    const auto piece = [](int a, int b, int dent) {
        const int y = dent < 30 ? 92 : 34;
        if (a < 0) return QStringList();
        return QStringList{QStringLiteral("run %1 %2 %3 255").arg(a).arg(b).arg(y),
                           QStringLiteral("run %1 %2 %3 255").arg(a).arg(b).arg(y + 1)};
    };
    for (const auto& r : t) {
        const QString n = QString::number(r[0]);
        SCOPED_TRACE(r[0]);
        // dessine() expects Resultat::Dessine here even for a tooth without the piece, such as 18
        // for the left side: a known tooth with nothing to draw is still a success. PasDeDent is
        // the answer for texts that name no tooth.
        EXPECT_EQ(dessine(&TraceBridgeCoteDroit, n), piece(r[1], r[2], r[0]));
        EXPECT_EQ(dessine(&TraceBridgeCoteGauche, n), piece(r[3], r[4], r[0]));
        EXPECT_EQ(dessine(&TraceBarreBridge, n), r[5] ? piece(0, 100, r[0]) : QStringList());
    }
    // A text that is no tooth draws nothing and is no error.
    for (const char* n : {"", " 17", "17 ", "017", "7", "19", "51", "14-16"})
        for (Entree e : {&TraceBridgeCoteDroit, &TraceBridgeCoteGauche, &TraceBarreBridge})
            EXPECT_TRUE(dessine(e, QString::fromUtf8(n), QStringLiteral("255"), Resultat::PasDeDent).isEmpty()) << n;
}

TEST_F(Protheses, ABridgeOfThreeTeethIsOneBarAcrossTheirBoxes) {
    // 14-15-16 and 24-25-26: the pieces drawn on the chart's boxes, in window columns, make one bar.
    const struct {
        // Each bound is the left column of a box plus a column of the bridge table. In 14-15-16
        // the box of 16 starts at 138 and its right piece at 9; the box of 14 starts at 228 and
        // its left piece ends at 34.
        const char* champ;
        int debut, fin;  // window columns of the bar
    } cas[] = {{"14-15-16", 138 + 9, 228 + 34}, {"24-25-26", 537 + 5, 614 + 45}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.champ);
        const chart::DessinsActe d =
            CalculeDessinsActe(QStringLiteral("Bridges"), QString::fromUtf8(c.champ), QString());
        std::set<int> colonnes;
        int elements = 0;
        for (const chart::AppelDessin& a : d.appels) {
            // This call is not a line to measure, so it is counted apart. mid(3, 2) picks the
            // middle tooth of the text, 15 in "14-15-16".
            if (a.appel == QLatin1String("ChargeImageBridges")) {
                EXPECT_EQ(a.NumeroDent, QStringLiteral("%1").arg(QString::fromUtf8(c.champ).mid(3, 2)));
                ++elements;
                continue;
            }
            const int dent = a.NumeroDent.toInt();
            int gauche = 0, largeur = 0;
            // Both edges are divided before subtracting, so two boxes that touch in chart units
            // also touch in columns. Dividing the width alone could differ: with left 8 and width
            // 29 the edges give 2 - 0 = 2 columns, but 29 / 15 gives 1.
            for (const chart::PlaceDent& p : chart::PlacesDents())
                if (p.dent == dent) gauche = p.left / 15, largeur = (p.left + p.width) / 15 - p.left / 15;
            PlancheEnregistreuse planche;
            // The call name is turned into its entry and run on recording canvases, so the columns
            // come from what the painter draws and not from a second table.
            ASSERT_EQ(EntreeParNom(a.appel)(planche, a.NumeroDent, QStringLiteral("255")), Resultat::Dessine);
            for (const QString& l : planche.toiles[dent].appels) {
                // The fields are "run", first column, last column, row and colour, so p[3] is the
                // row.
                const QStringList p = l.split(QLatin1Char(' '));
                EXPECT_TRUE(p[3] == QLatin1String("92") || p[3] == QLatin1String("93"));
                // The two rows of a piece span the same columns, so one row is enough to measure
                // the bar.
                if (p[3] == QLatin1String("92"))
                    for (int x = p[1].toInt(); x <= std::min(p[2].toInt(), largeur - 1); ++x)
                        colonnes.insert(gauche + x);
            }
        }
        EXPECT_EQ(elements, 1);
        EXPECT_EQ(*colonnes.begin(), c.debut);
        EXPECT_EQ(*colonnes.rbegin(), c.fin);
        // The set is ordered and free of duplicates, so its size equals the span only if no column
        // is missing. For 14-15-16 the bar goes from 147 to 262, which is 116 columns.
        EXPECT_EQ(int(colonnes.size()), c.fin - c.debut + 1);  // no gap between the boxes
    }
}

// ---------------------------------------------------------------------------------------------
// X-ray marks

TEST_F(Protheses, AnXRayMarkIsASolidDiscOfRadiusFiveAtItsToothsCentre) {
    // Each entry holds the tooth, then the column and the row of the centre of its mark.
    const int t[32][3] = {{18, 38, 20},  {17, 26, 8},   {16, 15, 12},  {15, 10, 9},   {14, 11, 9},   {13, 9, 8},
                          {12, 9, 9},    {11, 14, 8},   {21, 34, 7},   {22, 26, 12},  {23, 30, 7},   {24, 25, 10},
                          {25, 25, 10},  {26, 32, 11},  {27, 21, 11},  {28, 19, 22},  {48, 23, 98},  {47, 24, 118},
                          {46, 18, 115}, {45, 18, 123}, {44, 15, 126}, {43, 15, 142}, {42, 13, 120}, {41, 10, 121},
                          {31, 23, 121}, {32, 24, 118}, {33, 27, 142}, {34, 22, 124}, {35, 24, 124}, {36, 38, 118},
                          {37, 35, 113}, {38, 32, 98}};
    for (const auto& r : t) {
        SCOPED_TRACE(r[0]);
        const QStringList a = dessine(&TraceRadio, QString::number(r[0]));
        ASSERT_FALSE(a.isEmpty());
        // The fill style and colour must be set before the first run, so this record comes first.
        // mid(1) then skips it to read the runs.
        EXPECT_EQ(a.first(), QStringLiteral("fill 0 255"));
        std::set<std::pair<int, int>> pixels;
        for (const QString& l : a.mid(1)) {
            const QStringList p = l.split(QLatin1Char(' '));
            ASSERT_EQ(p[0], QStringLiteral("run"));
            EXPECT_EQ(p[4], QStringLiteral("255"));
            // Runs are spread into single pixels, so the order, the cutting and the overlap of the
            // runs do not matter, only the area they cover.
            for (int x = p[1].toInt(); x <= p[2].toInt(); ++x) pixels.insert({x, p[3].toInt()});
        }
        std::set<std::pair<int, int>> attendu;
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx)
                if (dx * dx + dy * dy <= 25) attendu.insert({r[1] + dx, r[2] + dy});
        EXPECT_EQ(pixels, attendu);
    }
    // On the box: the fill stays solid in the act's colour.
    goldens::BoiteVierge b(18);
    // A real box is needed here: the recording canvas shows the fill request, but only the box can
    // tell which fill it is left with.
    CanevasBoite toile(b.Boite);
    (*Registre().trouve(Forme::Radio, 18))(toile, 255);
    EXPECT_EQ(b.Boite->fillStyle(), 0);
    EXPECT_EQ(b.Boite->fillColor(), 255);
}

TEST_F(Protheses, AnXRayTextThatIsNoToothChangesNothing) {
    // The list must lack even the "fill" record, so the text is refused before the painter sets
    // the fill. "18-28" names two teeth and is refused like the others.
    for (const char* n : {"", " 18", "18 ", "018", "18-28", "55"})
        EXPECT_TRUE(dessine(&TraceRadio, QString::fromUtf8(n), QStringLiteral("255"), Resultat::PasDeDent).isEmpty())
            << n;
}

// ---------------------------------------------------------------------------------------------
// Post-crowns

TEST_F(Protheses, APostCrownIsItsPostLessTheRowsNearestTheCrownAndTheCrownPaintersRuns) {
    const struct {
        // segments is the crown's runs plus poste: 46 + 23 = 69 for tooth 11. poste is the post's
        // rows less those left out, here 27 - 4 = 23.
        int dent, segments, poste;  // segments in all, of the post block
        bool couronneDabord;
    } cas[] = {
        {11, 69, 23, false}, {12, 64, 24, false}, {13, 71, 23, false}, {14, 65, 21, false}, {15, 68, 25, false},
        {16, 86, 27, false}, {17, 79, 22, false}, {18, 70, 18, false}, {21, 69, 23, false}, {22, 64, 24, false},
        {23, 71, 23, false}, {24, 65, 21, false}, {25, 68, 25, false}, {26, 86, 27, false}, {27, 79, 22, false},
        {28, 66, 18, true},  {31, 64, 24, true},  {32, 66, 24, false}, {33, 68, 19, false}, {34, 61, 17, false},
        {35, 60, 18, false}, {36, 69, 18, false}, {37, 61, 20, false}, {38, 48, 13, false}, {41, 64, 24, false},
        {42, 66, 24, false}, {43, 68, 19, false}, {44, 61, 17, false}, {45, 60, 18, false}, {46, 68, 18, false},
        {47, 61, 20, false}, {48, 48, 13, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.dent);
        const QStringList a = dessine(&Richmond, QString::number(c.dent));
        ASSERT_EQ(a.size(), c.segments);
        const QStringList couronne = texte(RunsCouronne(c.dent));
        const QStringList tenon = dessine(&Tenon, QString::number(c.dent));
        // Tooth 21 leaves out twice as many rows. Its post has 31 rows, 62 to 92, and keeps the 23
        // from 62 to 84, the same rows as tooth 11.
        const int sans = c.dent == 21 ? 8 : 4;
        ASSERT_EQ(tenon.size() - sans, c.poste);
        // The post rows kept: the upper teeth lose their last rows, the lower their first.
        const QStringList poste = c.dent < 30 ? tenon.mid(0, c.poste) : tenon.mid(sans);
        // Only 28 and 31 draw the crown before the post. The order is checked because the two
        // parts may overlap, and the lists are compared line by line.
        if (c.couronneDabord)
            EXPECT_EQ(a, couronne + poste);
        else
            EXPECT_EQ(a, poste + couronne);
    }
    // 42 draws its shared row twice, first and last.
    const QStringList a42 = dessine(&Richmond, QStringLiteral("42"));
    // The post of 42 loses rows 49 to 52, so it begins at row 53 with columns 16 to 22. The crown
    // ends with that very run.
    EXPECT_EQ(a42.first(), QStringLiteral("run 16 22 53 255"));
    EXPECT_EQ(a42.last(), QStringLiteral("run 16 22 53 255"));
    // 66 runs less the one repeated make 65, so no other run is drawn twice.
    EXPECT_EQ(QSet<QString>(a42.begin(), a42.end()).size(), 65);
}

TEST_F(Protheses, ThePostRowsLeftOutStayUnlitWhereTheCrownDoesNotCoverThem) {
    const struct {
        // Each case is a stretch of one row, x1 to x2, inside a post row that the post-crown
        // leaves out. For tooth 13 the rows left out are 81 to 84, and only column 24 of row 81 is
        // checked.
        int dent, y, x1, x2;
    } cas[] = {{11, 85, 20, 21}, {12, 90, 23, 24}, {13, 81, 24, 24}, {16, 91, 18, 20}, {16, 92, 18, 21},
               {21, 85, 31, 32}, {22, 90, 23, 24}, {31, 51, 16, 16}, {31, 52, 16, 17}, {31, 52, 22, 22},
               {43, 57, 15, 19}, {44, 51, 25, 25}, {45, 50, 17, 17}};
    for (const auto& c : cas) {
        // Dessine() starts from a white box, so a white pixel is one that neither the post part
        // nor the crown part reached.
        const QImage i = goldens::Dessine({QString(), Forme::Richmond, c.dent});
        for (int x = c.x1; x <= c.x2; ++x)
            EXPECT_EQ(i.pixel(x, c.y), qRgb(255, 255, 255)) << c.dent << " " << x << "," << c.y;
        // The post itself covers them.
        const QImage t = goldens::Dessine({QString(), Forme::Tenon, c.dent});
        // Only the first column of each stretch is looked at. It shows that the pixel belongs to
        // the full post, so its absence above comes from the rows left out.
        EXPECT_EQ(t.pixel(c.x1, c.y), qRgb(255, 0, 0)) << c.dent;
    }
}

}  // namespace
