// The reminder-number strip on a list handed to it: the selected line rewritten in place.
#include "followup/numrel.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/PracticeTest.h"

namespace {

// A window that holds the list the strip serves.
class ListeRelances : public platform::ui::Form {
public:
    ListeRelances() : Form(QStringLiteral("ListeRelances")) { build({{Liste, "Liste", QString(), 0, 0, 6000, 2000}}); }
    platform::ui::ListBox* Liste{};
};

class Numrel : public testsupport::WindowPracticeTest<> {};

// Takes a short text, one that is too long and the empty panel through the same click. The list
// must keep its three lines, which shows that the line is replaced and not added again.
TEST_F(Numrel, AClickRewritesTheSelectedLineInPlace) {
    auto& l = platform::ui::form<ListeRelances>();
    for (const char* t : {"DUPONT Jean", "MARTIN Paul avec un nom bien trop long pour tenir dans les soixante-huit caractères",
                          "ZOLA"})
        l.Liste->addItem(QString::fromUtf8(t));
    struct Cas {
        int ligne, panneau;
        QString attendu;
    };
    // This literal is 69 characters long, so left(68) below drops the final "h" and the expected
    // line ends at "soixante-".
    const QString martin =
        QStringLiteral("MARTIN Paul avec un nom bien trop long pour tenir dans les soixante-h");
    // The text fills exactly 68 columns, padded or cut, then come three spaces and the panel's
    // index plus one: panel 2 gives "   3". Panel 4 has an empty caption and leaves the three
    // spaces alone.
    for (const Cas& c : {Cas{0, 2, QStringLiteral("DUPONT Jean").leftJustified(68) + QStringLiteral("   3")},
                         Cas{1, 0, martin.left(68) + QStringLiteral("   1")},
                         Cas{2, 4, QStringLiteral("ZOLA").leftJustified(68) + QStringLiteral("   ")}}) {
        // Fetched again on each pass because a click on a panel unloads the strip. The list must
        // be handed over before the click, as the strip writes into it.
        auto& n = platform::ui::form<followup::numrel>();
        n.ListeImpayes = l.Liste;
        l.Liste->setListIndex(c.ligne);
        n.cmdnumrel(c.panneau)->click();
        EXPECT_EQ(l.Liste->list(c.ligne), c.attendu);
        EXPECT_EQ(l.Liste->listCount(), 3);
        EXPECT_FALSE(platform::ui::forms().isLoaded<followup::numrel>());
    }
}

TEST_F(Numrel, LaidOutAsDesignedAt640AndInProportionOtherwise) {
    services->setScreenSize(QSize(640, 480));
    {
        auto& n = platform::ui::form<followup::numrel>();
        EXPECT_EQ(n.cmdnumrel(1)->left(), 780);
        EXPECT_EQ(n.cmdnumrel(4)->caption(), QString());
        // Without this unload the next form() call would hand back the strip already laid out for
        // 640x480.
        n.unload();
    }
    services->setScreenSize(QSize(1024, 768));
    auto& n = platform::ui::form<followup::numrel>();
    // Positions are in twips, 15 to a pixel: 1024 x 15 = 15360, of which 25.15 % is about 3863.
    // The tolerance of 15 allows one pixel of rounding.
    EXPECT_NEAR(n.left(), 1024 * 15 * 25.15 / 100, 15);
    EXPECT_NEAR(n.width(), 1024 * 15 * 35.31 / 100, 15);
    EXPECT_NEAR(n.cmdnumrel(2)->left(), n.width() * 40.7 / 100, 15);
    n.unload();
}

}  // namespace
