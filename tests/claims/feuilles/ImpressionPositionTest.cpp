// The positional print primitives on a recording printer with fixed-pitch metrics (14.4 points:
// every character 144 twips wide, one grid column).
#include "claims/feuilles/ImpressionPosition.h"
#include "platform/print/FontMetrics.h"
#include "platform/print/Printer.h"
#include "claims/socle/Etat.h"

#include <gtest/gtest.h>

using claims::CompteCaracteresTenant;
using claims::EtatDesFeuillesSoins;
using claims::ExtraitLigneSuivante;
using claims::ImprimeEnPosition;
using claims::LitNombreCopies;

using namespace platform::print;

namespace {
// The printer and EtatDesFeuillesSoins outlive a single test, so each one starts from a killed
// document, a cleared Impression and a grid cell of 144 by 240.
class Primitives : public ::testing::Test {
protected:
    RecordingSink sink;
    FixedFontMetrics fixe;
    void SetUp() override {
        printer().killDoc();
        printer().setSink(&sink);
        printer().setFontMetrics(&fixe);
        printer().setFontSize(14.4);
        EtatDesFeuillesSoins.Impression = {};
        EtatDesFeuillesSoins.Impression.LargeurColonne = 144;
        EtatDesFeuillesSoins.Impression.HauteurLigne = 240;
    }
    // sink and fixe die with the fixture while the printer lives on, so it has to let go of both
    // pointers here. The document is killed first, while its sink still exists.
    void TearDown() override {
        printer().killDoc();
        printer().setSink(nullptr);
        printer().setFontMetrics(nullptr);
    }
};

TEST_F(Primitives, PlacesTextsOnTheGridAndKeepsLargeOffsets) {
    // x is the column times 144, y the row times 240 plus the offset: 38 * 144 = 5472 and 2 * 240
    // + 1200 = 1680.
    ASSERT_TRUE(ImprimeEnPosition(2, 38, QStringLiteral("Dr"), 1200));
    // Row 137 overflowed 16 bits once: it is placed now.
    ASSERT_TRUE(ImprimeEnPosition(137, 0, QStringLiteral("bas"), 0));
    EtatDesFeuillesSoins.Impression.DecalageVertical = -450;
    ASSERT_TRUE(ImprimeEnPosition(1, 1, QStringLiteral("haut"), 0));
    // 2000000000 * 240 does not fit in 32 bits: the call answers false and adds no item, hence
    // three items below for four calls.
    EXPECT_FALSE(ImprimeEnPosition(2000000000, 0, QStringLiteral("hors"), 0));
    ASSERT_TRUE(printer().endDoc());
    ASSERT_EQ(sink.documents.size(), 1u);
    const auto& items = sink.documents[0].pages.at(0).items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, QStringLiteral("Dr"));
    EXPECT_DOUBLE_EQ(items[0].x, 5472);
    EXPECT_DOUBLE_EQ(items[0].y, 1680);
    EXPECT_DOUBLE_EQ(items[1].y, 137 * 240);
    EXPECT_DOUBLE_EQ(items[2].x, 144);
    EXPECT_DOUBLE_EQ(items[2].y, 240 - 450);
}

TEST_F(Primitives, BreaksAndJustifiesLines) {
    // A line that is followed by another is filled to the full width: "aa bb" has 5 characters, so
    // 3 blanks widen its gap to reach 8. A lone word such as "trois" is padded on its right, a
    // word longer than the width is cut, and the last line stays as it is.
    struct Cas {
        QString texte;
        int largeur;
        QString attendu;
    } cas[] = {
        {QStringLiteral("aa bb cccc"), 8, QStringLiteral("aa    bb\rcccc\r")},
        {QStringLiteral("abcdefghijkl"), 8, QStringLiteral("abcdefgh\rijkl\r")},
        {QString(), 8, QStringLiteral("\r")},
        {QStringLiteral("  court  "), 8, QStringLiteral("court\r")},
        {QStringLiteral("un deux trois quatre"), 10, QStringLiteral("un    deux\rtrois     \rquatre\r")},
    };
    for (const auto& c : cas) {
        QString t = c.texte;
        EXPECT_EQ(claims::DecoupeEnLignes(t, c.largeur), c.attendu) << c.texte.toStdString();
        EXPECT_EQ(EtatDesFeuillesSoins.Impression.LargeurColonne, 144);
    }
    // A width where nothing fits: the text comes back on one line, nothing lost.
    QString t = QStringLiteral("abc def");
    EXPECT_EQ(claims::DecoupeEnLignes(t, 0), QStringLiteral("abc def\r"));
    // A text that fits entirely gives its length plus one, so "abc" in 3 columns gives 4 and an
    // empty text gives 1; a smaller result is the number of characters to cut at.
    EXPECT_EQ(CompteCaracteresTenant(QStringLiteral("abc"), 2), 2);
    EXPECT_EQ(CompteCaracteresTenant(QStringLiteral("abc"), 3), 4);
    EXPECT_EQ(CompteCaracteresTenant(QString(), 3), 1);
}

TEST_F(Primitives, ReadsLinesOneByOne) {
    QString t = QStringLiteral("un\r\ndeux\r\n\rtrois");
    EtatDesFeuillesSoins.Impression.PositionLecture = 0;
    EXPECT_EQ(ExtraitLigneSuivante(t), QStringLiteral("un"));
    EXPECT_EQ(t, QStringLiteral("un\rdeux\r\rtrois"));
    EXPECT_EQ(ExtraitLigneSuivante(t), QStringLiteral("deux"));
    EXPECT_EQ(ExtraitLigneSuivante(t), QString());
    EXPECT_EQ(ExtraitLigneSuivante(t), QStringLiteral("trois"));
    const int fin = EtatDesFeuillesSoins.Impression.PositionLecture;
    // Past the end the result is empty, just as for the blank line above, and the position still
    // moves by one per call. An empty result alone therefore does not mark the end of the text.
    EXPECT_EQ(ExtraitLigneSuivante(t), QString());
    EXPECT_EQ(ExtraitLigneSuivante(t), QString());
    EXPECT_EQ(EtatDesFeuillesSoins.Impression.PositionLecture, fin + 2);
}

TEST_F(Primitives, CopiesCountIsTheDialogsAndAtLeastOne) {
    LitNombreCopies();
    const int premier = EtatDesFeuillesSoins.Impression.NombreCopies;
    LitNombreCopies();
    EXPECT_EQ(EtatDesFeuillesSoins.Impression.NombreCopies, premier);
    EXPECT_EQ(premier, 1);
    claims::EtatDesFeuillesSoins.CopiesDialogueImpression = 0;
    LitNombreCopies();
    EXPECT_EQ(EtatDesFeuillesSoins.Impression.NombreCopies, 1);
    // SetUp clears Impression only, so the dialog's count has to be put back by hand for the tests
    // that follow.
    claims::EtatDesFeuillesSoins.CopiesDialogueImpression = 1;
}
}  // namespace
