// The canvas of a tooth box: scan rows cover exactly their pixels, lines both ends, the disc its fill;
// all of it in the box's drawing layer, over the picture.
#include "chart/painters/CanevasBoite.h"

#include "platform/ui/Form.h"

#include <gtest/gtest.h>

namespace peintres = chart::peintres;

namespace {

using namespace platform::ui;

class BoiteTest : public Form {
public:
    PictureBox* Boite{};
    BoiteTest() : Form(QStringLiteral("BoiteTest"), QString(), 3000, 3000) {
        build({{Boite, "Boite", QString(), 0, 0, 900, 2160}});
        Boite->setBorderStyle(0);
    }
};

TEST(CanevasBoiteTest, RunsLinesAndDiscsLandOnTheirPixels) {
    BoiteTest f;
    peintres::CanevasBoite toile(f.Boite);
    toile.run(5, 2, 10, 255);
    EXPECT_EQ(f.Boite->point(1, 10), 16777215);
    for (int x = 2; x <= 5; ++x) EXPECT_EQ(f.Boite->point(x, 10), 255) << x;
    EXPECT_EQ(f.Boite->point(6, 10), 16777215);
    EXPECT_EQ(f.Boite->point(3, 11), 16777215);
    toile.line(10, 20, 10, 30, 65280);
    EXPECT_EQ(f.Boite->point(10, 20), 65280);
    EXPECT_EQ(f.Boite->point(10, 30), 65280);
    toile.setFill(0, 16711680);
    toile.disc(30, 60, 5, 16711680);
    EXPECT_EQ(f.Boite->point(30, 60), 16711680);
    EXPECT_EQ(f.Boite->point(30, 70), 16777215);
}

}  // namespace
