// The parser of the shape data: every notation, its faults with their line, and the built-in data.
#include "chart/painters/FormesObturation.h"

#include "chart/ImagesDents.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace peintres = chart::peintres;

using namespace chart::peintres;

namespace {

// Returns the message of the first fault, or an empty string when the text is accepted, which then
// fails the caller's search for a message. Both steps stand inside the try because reading a line
// and checking the data as a whole can each throw.
QString faute(const QString& texte) {
    try {
        FormesObturation f;
        f.lit(texte, QStringLiteral("essai.txt"));
        f.verifie();
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

TEST(FormesObturationTest, ReadsRowSetsInBothNotationsSlantedLinesAndAliases) {
    FormesObturation f;
    // Mixes the two notations on purpose, "y 35-36 x 14-16" and "39–40: 11-13", the second with an
    // en dash in some ranges, along with a comment and a blank line to be skipped.
    f.lit(QString::fromUtf8("# commentaire\n"
                            "\n"
                            "canal 27a: line (14,31)-(16,34); y 35-36 x 14-16; y 37 x 13-15\n"
                            "canal 27b Dent(27): 38: 10\u201312; 39\u201340: 11-13\n"
                            "entree Obturation2faceDent27: 27a, 27b\n"
                            "entree Obturation3faceDent27: appelle Obturation2faceDent27\n"),
          QStringLiteral("essai.txt"));
    f.verifie();
    // Spans come in the order the entry names its canals, and a range of rows is spread into one
    // span a row: four from 27a (the slanted line, rows 35, 36 and 37), then three from 27b (rows
    // 38, 39 and 40).
    const std::vector<Trait> attendu = {{14, 31, 16, 34}, {14, 35, 16, 35}, {14, 36, 16, 36}, {13, 37, 15, 37},
                                        {10, 38, 12, 38}, {11, 39, 13, 39}, {11, 40, 13, 40}};
    EXPECT_EQ(f.traits(QStringLiteral("Obturation2faceDent27")), attendu);
    // The alias has no shapes of its own and gives those of the entry it calls.
    EXPECT_EQ(f.traits(QStringLiteral("Obturation3faceDent27")), attendu);
    // An entry that the data do not describe gives an empty list and does not throw.
    EXPECT_TRUE(f.traits(QStringLiteral("Obturation1faceDent27")).empty());
    EXPECT_EQ(f.canaux().at(QStringLiteral("27b")).dent, 27);
}

TEST(FormesObturationTest, AFaultNamesItsFileAndLine) {
    // The messages are fragments to be found within the full text. The first case puts its fault
    // on the second line to show that lines are counted from 1.
    const struct {
        const char* texte;
        const char* message;
    } cas[] = {
        {"canal 26a: y 25-33 x 24-26\ncanal 26b: y 25 24-26", "essai.txt ligne 2 : élément illisible « y 25 24-26 »"},
        {"canal 26a: y 33-25 x 24-26", "ligne 1 : élément illisible"},
        {"canal 26a Dent(27): y 25 x 24-26", "le canal 26a est dessiné sur une autre dent"},
        {"canal 26a: y 25 x 1-2\ncanal 26a: y 26 x 1-2", "ligne 2 : le canal 26a est déjà décrit"},
        {"dessine 26a", "ligne 1 : ligne illisible « dessine 26a »"},
        {"entree Obturation4faceDent26: 26a", "ligne illisible"},
        {"entree Obturation1faceDent26:", "l'entrée Obturation1faceDent26 ne dessine rien"},
        {"canal 27a: y 25 x 1-2\nentree Obturation1faceDent26: 27a", "le canal 27a manque sur sa dent"},
        {"entree Obturation3faceDent13: appelle Obturation1faceDent13", "l'entrée appelée Obturation1faceDent13"},
    };
    for (const auto& c : cas) {
        const QString m = faute(QString::fromUtf8(c.texte));
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.message))) << c.texte << " -> " << m.toStdString();
    }
}

TEST(FormesObturationTest, TheBuiltInDataHoldFiftyPaintersAndTwentySixAliases) {
    const FormesObturation& f = FormesLivrees();
    int peintres = 0, alias = 0;
    // An entry that calls another is an alias; one that calls none is a painter with canals of its
    // own. Together they make 76 entries.
    for (const auto& [nom, e] : f.entrees()) (e.appelle.isEmpty() ? peintres : alias)++;
    EXPECT_EQ(peintres, 50);
    EXPECT_EQ(alias, 26);
    // Every band row spans three pixels but row 45 of 38a; every line lies inside its tooth's picture.
    std::map<int, int> largeur;
    // Brings the picture widths to pixels, the unit of the spans, so that the two can be compared
    // below.
    for (const chart::PlaceDent& p : chart::PlacesDents()) largeur[p.dent] = p.width / 15;
    for (const auto& [etiquette, c] : f.canaux())
        for (const Trait& t : c.traits) {
            // Slanted lines are left out of the width rule. A band row such as 14-16 has a
            // difference of 2 for its three pixels.
            if (t.y1 == t.y2 && !(etiquette == QLatin1String("38a") && t.y1 == 45)) {
                EXPECT_EQ(t.x2 - t.x1, 2) << etiquette.toStdString() << " y " << t.y1;
            }
            // A slanted line may run right to left or upwards, so the bounds are taken on the
            // smaller and larger end. The height allowed depends on the jaw: 137 rows for teeth
            // numbered below 30, 153 for the others.
            EXPECT_GE(std::min(t.x1, t.x2), 0);
            EXPECT_LT(std::max(t.x1, t.x2), largeur.at(c.dent)) << etiquette.toStdString();
            EXPECT_LT(std::max(t.y1, t.y2), c.dent < 30 ? 137 : 153);
        }
}

}  // namespace
