// The cavity filling painters: the 96 zone shapes against their table (rows, spans, columns, edges,
// layout), the zone rules between the three zones of a tooth and between teeth, the given shapes of 18
// and 48, and what the entries draw.
#include "tests/support/Construction.h"
#include "chart/painters/CanevasEnregistreur.h"
#include "chart/painters/Composites.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

namespace peintres = chart::peintres;

using namespace chart::peintres;

namespace {

using Pixels = std::set<std::pair<int, int>>;  // y, x

// Collects the pixels the spans cover, as (row, column) pairs. The ends of a span may come in
// either order, but its row is taken from y1 alone, so the spans must be horizontal. Overlapping
// spans count a shared pixel once: 25-37 and 36-44 on one row give 20 pixels, not 22.
Pixels pixels(const std::vector<Trait>& spans) {
    Pixels p;
    for (const Trait& s : spans)
        for (int x = std::min(s.x1, s.x2); x <= std::max(s.x1, s.x2); ++x) p.insert({s.y1, x});
    return p;
}

// "98: 16-26; 110: 26-35, 38-50" as spans.
std::vector<Trait> spansDe(const char* texte) {
    // The text goes through the real parser under a borrowed label, zone 11g, which serves just as
    // the key to read the spans back. The parser is local, so nothing here touches the built-in
    // shapes.
    FormesObturation f;
    f.lit(QStringLiteral("zone 11g: ") + QString::fromUtf8(texte), QStringLiteral("test"));
    return f.zones().at({11, 'g'}).traits;
}

// One line of the table: the first and last row, the number of spans over all rows, the outermost
// columns, then two free texts, the fixed edge and the layout, which the test below searches for
// set phrases.
struct LigneTable {
    int dent;
    char zone;
    int y1, y2, spans, xmin, xmax;
    QString bord, forme;
};

// Reads the table from the source tree. A function that returns a value cannot use ASSERT, so a
// file that does not open gives an empty list, and the caller's check on the size stops the test.
std::vector<LigneTable> laTable() {
    QFile f(testsupport::fichierSource(ZONES_TABLE));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<LigneTable> v;
    // Nine captures: tooth, zone letter, first and last row, span count, first and last column,
    // then the edge and layout texts, which may hold anything but a bar.
    static const QRegularExpression ligne(
        QStringLiteral("^\\|\\s*(\\d\\d)\\s*\\|\\s*([gdc])\\s*\\|\\s*(\\d+)-(\\d+)\\s*\\|\\s*(\\d+)\\s*\\|\\s*(\\d+)-("
                       "\\d+)\\s*\\|([^|]*)\\|([^|]*)\\|"));
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const auto m = ligne.match(l);
        // Headings, separators and prose do not have this form and are passed over. A shape line
        // written in another form is passed over too, and then the count of 96 fails.
        if (!m.hasMatch()) continue;
        v.push_back({m.captured(1).toInt(), m.captured(2).at(0).toLatin1(), m.captured(3).toInt(),
                     m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt(),
                     m.captured(8).trimmed(), m.captured(9).trimmed()});
    }
    return v;
}

// "115-119 and 123" as rows.
std::vector<int> rangs(const QString& texte) {
    std::vector<int> v;
    for (const QString& p : texte.split(QStringLiteral(" and "))) {
        const QStringList ab = p.trimmed().split(QLatin1Char('-'));
        // A part without a dash has no second number, so its first stands for both ends and the
        // loop runs once: "115-119 and 123" gives 115, 116, 117, 118, 119, 123.
        for (int y = ab[0].toInt(); y <= ab.value(1, ab[0]).toInt(); ++y) v.push_back(y);
    }
    return v;
}

// Each shape is checked against the numbers of its line and then against the phrases in its last
// two columns. Those phrases are matched word for word, so a new wording in the table needs a
// matching change in the expressions below.
TEST(ZonesCavite, EveryShapeMeetsItsLineOfTheTable) {
    const auto table = laTable();
    ASSERT_EQ(table.size(), 96u);
    int unPixel = 0, unPixelTable = 0;
    for (const LigneTable& t : table) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(t.dent).arg(QLatin1Char(t.zone)).toStdString());
        const auto& s = SpansZone(t.dent, t.zone);
        ASSERT_FALSE(s.empty());
        // Spans grouped by row in their listed order. With the ascending x checked below, the
        // front of a row is its leftmost span and the back its rightmost.
        std::map<int, std::vector<Trait>> parRang;
        int xmin = 999, xmax = -1;
        for (const Trait& l : s) {
            EXPECT_EQ(l.y1, l.y2);
            EXPECT_LE(l.x1, l.x2);
            parRang[l.y1].push_back(l);
            xmin = std::min(xmin, l.x1);
            xmax = std::max(xmax, l.x2);
            // Counted over all 96 shapes, not per shape, for the comparison that closes the test.
            unPixel += l.x1 == l.x2;
        }
        EXPECT_EQ(parRang.begin()->first, t.y1);
        EXPECT_EQ(parRang.rbegin()->first, t.y2);
        EXPECT_EQ(int(s.size()), t.spans);
        EXPECT_EQ(xmin, t.xmin);
        EXPECT_EQ(xmax, t.xmax);
        // Listed by ascending row, then ascending x.
        for (std::size_t i = 1; i < s.size(); ++i)
            EXPECT_TRUE(s[i - 1].y1 < s[i].y1 || (s[i - 1].y1 == s[i].y1 && s[i - 1].x1 < s[i].x1));

        // Fixed edges: named exactly when every span begins (left) or ends (right) on that column.
        std::set<int> debuts, fins;
        // One distinct value in a set means that side of the zone is a straight vertical edge. For
        // 18 g the ends are all 26 while the starts vary, so the right edge is fixed and the left
        // is not.
        for (const Trait& l : s) debuts.insert(l.x1), fins.insert(l.x2);
        static const QRegularExpression gauche(QStringLiteral("left x (\\d+)")),
            droite(QStringLiteral("right x (\\d+)"));
        const auto g = gauche.match(t.bord), d = droite.match(t.bord);
        // The comparison works both ways: a straight edge the table does not name fails just as a
        // named edge that is not straight.
        EXPECT_EQ(g.hasMatch(), debuts.size() == 1);
        EXPECT_EQ(d.hasMatch(), fins.size() == 1);
        if (g.hasMatch()) {
            EXPECT_EQ(*debuts.begin(), g.captured(1).toInt());
        }
        if (d.hasMatch()) {
            EXPECT_EQ(*fins.begin(), d.captured(1).toInt());
        }

        // Spans a row: one on every row, or the counts the layout gives.
        std::map<int, int> attendus;
        // The bare phrase stands for the whole range of rows. When "on" follows, it holds for the
        // listed rows alone, and the clause expression below deals with it.
        if (t.forme.startsWith(QStringLiteral("one span a row")) &&
            !t.forme.startsWith(QStringLiteral("one span a row on")))
            for (int y = t.y1; y <= t.y2; ++y) attendus[y] = 1;
        // Takes clauses such as "2 spans a row on rows 110-112 and 115", which gives a count of 2
        // for rows 110, 111, 112 and 115. The words "spans" and "a row" may be left out.
        static const QRegularExpression compte(
            QStringLiteral("^(one|\\d+) (?:spans? )?(?:a row )?on rows? (\\d+(?:-\\d+)?(?: and \\d+(?:-\\d+)?)*)"));
        // The layout is cut at commas and semicolons because the expression is anchored to the
        // start of a clause. Clauses that say something else do not match and are left to the
        // checks further down.
        for (const QString& clause : t.forme.split(QRegularExpression(QStringLiteral("[,;]")))) {
            const auto m = compte.match(clause.trimmed());
            if (!m.hasMatch()) continue;
            const int n = m.captured(1) == QLatin1String("one") ? 1 : m.captured(1).toInt();
            for (int y : rangs(m.captured(2))) attendus[y] = n;
        }
        // A layout from which no count could be read fails here under its own text, which tells
        // more than the comparison of maps would.
        ASSERT_FALSE(attendus.empty()) << t.forme.toStdString();
        std::map<int, int> comptes;
        for (const auto& [y, l] : parRang) comptes[y] = int(l.size());
        // Comparing whole maps also compares their rows, so a row missing from the shape, or one
        // the layout does not mention, fails as a wrong count does.
        EXPECT_EQ(comptes, attendus);

        // Single pixels named by the layout.
        static const QRegularExpression pixel(QStringLiteral("row (\\d+) is the single pixel x (\\d+)"));
        for (auto it = pixel.globalMatch(t.forme); it.hasNext();) {
            const auto m = it.next();
            ++unPixelTable;
            // Indexing adds an empty row when the shape has none, and the size check then fails.
            // This has to stay after the comparison of counts, which an added row would upset.
            const auto& l = parRang[m.captured(1).toInt()];
            ASSERT_EQ(l.size(), 1u);
            EXPECT_EQ(l[0].x1, m.captured(2).toInt());
            EXPECT_EQ(l[0].x2, m.captured(2).toInt());
        }
        // "rows a-b begin at x N", "rows a-b end at x N": the row's first span begins, its last ends, there.
        static const QRegularExpression bornes(QStringLiteral("rows (\\d+-\\d+) (begin|end) at x (\\d+)"));
        for (auto it = bornes.globalMatch(t.forme); it.hasNext();) {
            const auto m = it.next();
            for (int y : rangs(m.captured(1))) {
                const auto& l = parRang[y];
                // Needed before front and back, which are undefined on an empty row.
                ASSERT_FALSE(l.empty()) << y;
                EXPECT_EQ(m.captured(2) == QLatin1String("begin") ? l.front().x1 : l.back().x2, m.captured(3).toInt())
                    << y;
            }
        }
        // "every left span starts at x N", "every right span ends at x N" (but a row named as an exception).
        static const QRegularExpression chaque(
            QStringLiteral("every (left|right) span (?:starts|ends|start) at x (\\d+)(?: but that of row (\\d+), which "
                           "(?:starts|ends) at x (\\d+))?"));
        for (auto it = chaque.globalMatch(t.forme); it.hasNext();) {
            const auto m = it.next();
            for (const auto& [y, l] : parRang) {
                // Left and right have a meaning here just where a row holds two spans or more; a
                // row with one span is not bound by these phrases.
                if (l.size() < 2) continue;
                const bool gauche = m.captured(1) == QLatin1String("left");
                const int x = gauche ? l.front().x1 : l.back().x2;
                // The exception group is empty when the phrase names no row. Otherwise that one
                // row is held to the second column given, and the others to the first.
                const bool exception = !m.captured(3).isEmpty() && y == m.captured(3).toInt();
                EXPECT_EQ(x, (exception ? m.captured(4) : m.captured(2)).toInt()) << y;
            }
        }
    }
    // Shows that the phrase was found as often as the table uses it; an expression that no longer
    // matched would otherwise skip its checks in silence.
    EXPECT_EQ(unPixelTable, 14);
    // Ties the two counts together, so a single-pixel span that the table does not name is caught
    // as well.
    EXPECT_EQ(unPixel, unPixelTable);
}

const std::vector<int>& lesDents() {
    // Ascending order matters: the test of like shapes builds its pairs as (smaller, larger) from
    // this list and looks them up in that form.
    static const std::vector<int> d = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28,
                                       31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48};
    return d;
}

TEST(ZonesCavite, SideZonesNeverMeetAndTheCentreTouchesThemOnlyOnTheirEdges) {
    for (int dent : lesDents()) {
        SCOPED_TRACE(dent);
        const Pixels g = pixels(SpansZone(dent, 'g')), d = pixels(SpansZone(dent, 'd')),
                     c = pixels(SpansZone(dent, 'c'));
        // The first span of each side zone gives the column where the centre begins or ends. For
        // 18 these are 26 and 50, so its centre must stay within 26 to 50 and may share pixels
        // with its sides on those two columns alone.
        const int bordG = SpansZone(dent, 'g').front().x2, bordD = SpansZone(dent, 'd').front().x1;
        for (const auto& p : g) EXPECT_FALSE(d.count(p)) << p.first << " " << p.second;
        for (const auto& p : c) {
            EXPECT_GE(p.second, bordG);
            EXPECT_LE(p.second, bordD);
            if (g.count(p)) {
                EXPECT_EQ(p.second, bordG);
            }
            if (d.count(p)) {
                EXPECT_EQ(p.second, bordD);
            }
        }
    }
}

TEST(ZonesCavite, OnlyTheNamedShapesAreAlike) {
    const std::set<std::pair<int, int>> paires14et24 = {{14, 24}};
    // For each zone, the pairs of teeth with identical spans, smaller number first. A change that
    // makes two shapes equal, or parts two equal ones, has to be entered here.
    const std::map<char, std::set<std::pair<int, int>>> egales = {
        {'g', {{14, 24}, {12, 22}, {13, 23}, {16, 26}, {17, 27}}},
        {'d', {{14, 24}}},
        {'c', {{14, 24}, {31, 41}, {35, 45}}},
    };
    for (const char z : {'g', 'd', 'c'})
        for (std::size_t i = 0; i < lesDents().size(); ++i)
            for (std::size_t j = i + 1; j < lesDents().size(); ++j) {
                const int a = lesDents()[i], b = lesDents()[j];
                // Checks equality and difference at once: 32 teeth make 496 pairs a zone, and a
                // pair not listed must differ.
                EXPECT_EQ(SpansZone(a, z) == SpansZone(b, z), egales.at(z).count({a, b}) == 1)
                    << a << " " << b << " " << z;
            }
}

TEST(ZonesCavite, Teeth18And48AreTheGivenSpansAndTheirCrownCut) {
    // The expected spans are written out by hand, so the shapes are held to fixed numbers and not
    // to another result of the same code.
    const struct {
        int dent;
        char zone;
        const char* spans;
    } cas[] = {
        {18, 'g',
         "98: 16-26; 99: 15-26; 100: 15-26; 101: 14-26; 102: 14-26; 103: 14-26; 104: 14-26; 105: 15-26; 106: 15-26; "
         "107: 15-26; 108: 15-26; 109: 15-26; 110: 17-26; 111: 16-26; 112: 17-26; 113: 18-26; 114: 21-26"},
        {18, 'd',
         "98: 50-59; 99: 50-59; 100: 50-59; 101: 50-60; 102: 50-60; 103: 50-60; 104: 50-61; 105: 50-62; 106: 50-61; "
         "107: 50-61; 108: 50-60; 109: 50-60; 110: 50-60; 111: 50-59; 112: 50-58; 113: 50-58; 114: 50-57; 115: 50-56; "
         "116: 50-55; 117: 50-54"},
        {18, 'c',
         "110: 26-35, 38-50; 111: 26-34, 37-50; 112: 26-32, 38-50; 113: 26-30, 34-37, 41-50; 114: 26-29, 33-38, "
         "42-50; 115: 30-41, 43-50; 116: 31-41, 46-50; 117: 33-40, 46-50"},
        {48, 'g',
         "12: 23-25; 13: 19-25; 14: 18-25; 15: 16-25; 16: 15-25; 17: 14-25; 18: 14-25; 19: 14-25; 20: 14-25; 21: "
         "13-25; 22: 13-25; 23: 13-25; 24: 14-25; 25: 14-25; 26: 14-25"},
        {48, 'd',
         "12: 44-51; 13: 44-50; 14: 44-54; 15: 44-55; 16: 44-55; 17: 44-55; 18: 44-56; 19: 44-56; 20: 44-56; 21: "
         "44-56; 22: 44-56; 23: 44-56; 24: 44-55; 25: 44-55; 26: 44-55"},
        {48, 'c',
         "12: 25-30, 42-44; 13: 25-33, 38-44; 14: 25-34, 37-44; 15: 25-37, 36-44; 16: 25-36, 35-44; 17: 25-37, "
         "35-44; 18: 25-37, 35-44"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.dent).arg(QLatin1Char(c.zone)).toStdString());
        const auto attendu = spansDe(c.spans);
        EXPECT_EQ(SpansZone(c.dent, c.zone), attendu);
        // The same spans come out of the crown cut used for the other teeth.
        ZoneCavite z;
        // Describes the zone by its rows and edges alone and lets the cut find the outline. For 18
        // g that is rows 98 to 114 and edge 26, from which all 17 spans must come back.
        z.dent = c.dent;
        z.zone = c.zone;
        z.coupee = true;
        z.y1 = attendu.front().y1;
        z.y2 = attendu.back().y1;
        // The edge is the side that faces the centre: the right end for g, the left start for d.
        // The centre takes both from its neighbours, 26 and 50 for tooth 18, 25 and 44 for tooth
        // 48.
        z.bord1 = c.zone == 'c'   ? SpansZone(c.dent, 'g').front().x2
                  : c.zone == 'g' ? attendu.front().x2
                                  : attendu.front().x1;
        z.bord2 = c.zone == 'c' ? SpansZone(c.dent, 'd').front().x1 : z.bord1;
        EXPECT_EQ(CoupeZone(z), attendu);
    }
    // A filling on the three faces of 48 covers rows 15 to 18 from outline to outline, and leaves x 26 to 43
    // of rows 19 to 26 and the gaps of rows 12 to 14 uncoloured.
    Pixels tout;
    // The union of the three zones. On row 18 the spans 14-25, 25-37, 35-44 and 44-56 join into 14
    // to 56, while on row 12 nothing lies between 30 and 42.
    for (char z : {'g', 'd', 'c'}) {
        const Pixels p = pixels(SpansZone(48, z));
        tout.insert(p.begin(), p.end());
    }
    for (int x = 16; x <= 55; ++x) EXPECT_TRUE(tout.count({15, x})) << x;
    for (int x = 14; x <= 56; ++x) EXPECT_TRUE(tout.count({18, x})) << x;
    for (int y = 19; y <= 26; ++y)
        for (int x = 26; x <= 43; ++x) EXPECT_FALSE(tout.count({y, x})) << y << " " << x;
    for (int x = 31; x <= 41; ++x) EXPECT_FALSE(tout.count({12, x}));
    for (int x = 34; x <= 37; ++x) EXPECT_FALSE(tout.count({13, x}));
    for (int x = 35; x <= 36; ++x) EXPECT_FALSE(tout.count({14, x}));
}

TEST(ZonesCavite, TheStraySpansAreLeftOut) {
    for (const Trait& s : SpansZone(16, 'c')) EXPECT_NE(s.y1, 106);
    for (const Trait& s : SpansZone(15, 'd')) EXPECT_EQ(s.x1, 26);
    // Column 37 is also where the right zone of 27 starts, so the centre may reach that edge but
    // not pass it.
    for (const Trait& s : SpansZone(27, 'c')) EXPECT_LE(s.x2, 37);
    // 27's right zone keeps its edge on row 119, where its crown run begins past it.
    for (const Trait& s : SpansZone(27, 'd')) EXPECT_EQ(s.x1, 37);
}

TEST(ZonesCavite, ZoneLinesThatCannotBeReadAreRefusedWithTheirLine) {
    for (const char* l :
         {"zone 19g: rangs 1-2, bord 3", "zone 11c: rangs 1-2, bord 3", "zone 11g: rangs 1-2, bords 3-4",
          "zone 11d: rangs 5-2, bord 3", "zone 11c: rangs 1-2, bords 9-4", "zone 11g: 5"}) {
        // A new parser for each line, so that a refusal comes from that line and not from what an
        // earlier one left behind. The lines fail in turn on an unknown tooth, one edge for a
        // centre, two for a side, rows reversed, edges reversed, and a row without columns.
        FormesObturation f;
        EXPECT_THROW(f.lit(QString::fromUtf8(l), QStringLiteral("zones.txt")), std::runtime_error) << l;
    }
    // Both lines are readable alone; the second is refused because it describes the same zone
    // again.
    FormesObturation f;
    EXPECT_THROW(f.lit(QStringLiteral("zone 11g: 5: 1-2\nzone 11g: 6: 1-2"), QStringLiteral("zones.txt")),
                 std::runtime_error);
}

class EntreesComposite : public ::testing::Test {
protected:
    // The registry of painters is shared by the whole program, so a painter replaced by another
    // test must be put back before the entries are called.
    void SetUp() override { ReinitialiseRegistre(); }
    PlancheEnregistreuse planche;
    // Gathers the calls recorded on the canvases of the other teeth. With 0, which is no tooth, it
    // gathers those of all canvases.
    QStringList autres(int dent) {
        QStringList a;
        for (auto& [d, t] : planche.toiles)
            if (d != dent) a << t.appels;
        return a;
    }
};

TEST_F(EntreesComposite, EachEntryDrawsItsZoneOnItsToothInOneColour) {
    EXPECT_EQ(Composite1faceg(planche, QStringLiteral("18"), QStringLiteral("65280")), Resultat::Dessine);
    const QStringList& a = planche.toiles[18].appels;
    // One run for each span: the zone covers rows 98 to 114 with one span a row, hence 17. A
    // recorded run reads as first column, last column, row, colour.
    ASSERT_EQ(a.size(), 17);
    EXPECT_EQ(a.first(), QStringLiteral("run 16 26 98 65280"));
    EXPECT_EQ(a.last(), QStringLiteral("run 21 26 114 65280"));
    EXPECT_TRUE(autres(18).isEmpty());
    // A one-pixel span is a run like any other.
    EXPECT_EQ(Composite1faced(planche, QStringLiteral("28"), QStringLiteral("255")), Resultat::Dessine);
    EXPECT_EQ(planche.toiles[28].appels.last(), QStringLiteral("run 37 37 115 255"));
    EXPECT_EQ(Composite1facec(planche, QStringLiteral("46"), QStringLiteral("255")), Resultat::Dessine);
    EXPECT_EQ(planche.toiles[46].appels.first(), QStringLiteral("run 44 44 12 255"));
}

TEST_F(EntreesComposite, AColourThatIsNoNumberOrAnUnknownToothDrawsNothing) {
    // The tooth is valid here and the colour is valid in the next loop, so each refusal has a
    // single cause. The last text is a number, but too large for 32 bits.
    for (const char* c : {"", "rouge", "99999999999"})
        EXPECT_EQ(Composite1facec(planche, QStringLiteral("36"), QString::fromUtf8(c)), Resultat::CouleurRefusee) << c;
    // "036" is refused although 36 is a tooth: the text must match the number as it is written.
    for (const char* d : {"19", "036", "", "55"})
        EXPECT_EQ(Composite1faceg(planche, QString::fromUtf8(d), QStringLiteral("255")), Resultat::PasDeDent) << d;
    EXPECT_TRUE(autres(0).isEmpty());
}

}  // namespace
