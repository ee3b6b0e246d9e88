// The plain tooth pictures and the root-canal fillings: on every tooth, every pixel that any root-canal
// painter lights lies inside a root of the tooth's picture, never on the crown, the gum or the background.
// With MOLVEX_CAPTURES set, the chart with fillings on several teeth goes to that folder as a picture.
#include "tests/chart/ChartFixture.h"

#include "chart/ImagesDents.h"
#include "chart/painters/CanevasBoite.h"
#include "chart/painters/Peintres.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QDir>
#include <QPoint>
#include <vector>

namespace peintres = chart::peintres;

namespace charttest {
namespace {

using peintres::Forme;

// A blank box of a tooth's size, as the chart lays it out.
class BoiteDent : public platform::ui::Form {
public:
    platform::ui::PictureBox* Boite{};
    explicit BoiteDent(int dent) : Form(QStringLiteral("BoiteDent"), QString(), 3000, 3000) {
        for (const chart::PlaceDent& p : chart::PlacesDents())
            if (p.dent == dent) build({{Boite, "Boite", QString(), 0, 0, p.width, p.height}});
        Boite->setBorderStyle(0);
    }
};

// The pixels that a box's drawing layer holds.
std::vector<QPoint> pixelsAllumes(const QImage& dessin) {
    std::vector<QPoint> v;
    for (int y = 0; y < dessin.height(); ++y)
        for (int x = 0; x < dessin.width(); ++x)
            if (qAlpha(dessin.pixel(x, y)) != 0) v.emplace_back(x, y);
    return v;
}

class RacinesDent : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { peintres::ReinitialiseRegistre(); }
    void TearDown() override { peintres::ReinitialiseRegistre(); }
};

TEST_P(RacinesDent, EveryFillingPixelLiesInsideARoot) {
    const int dent = GetParam();
    const QImage image = chart::DessineImageDent(dent, QStringLiteral("Dents"));
    const QRgb racine = chart::CouleurRacine().rgb();
    int peintresVus = 0;
    for (Forme forme : {Forme::Obturation1face, Forme::Obturation2face, Forme::Obturation3face}) {
        const peintres::Peintre* p = peintres::Registre().trouve(forme, dent);
        if (!p) continue;
        ++peintresVus;
        BoiteDent b(dent);
        peintres::CanevasBoite toile(b.Boite);
        (*p)(toile, 255);
        toile.flush();
        const std::vector<QPoint> allumes = pixelsAllumes(b.Boite->drawing());
        EXPECT_FALSE(allumes.empty()) << peintres::NomPeintre(forme, dent).toStdString();
        int dehors = 0;
        for (const QPoint& q : allumes)
            if (!image.valid(q) || image.pixel(q) != racine) {
                if (++dehors <= 3)
                    ADD_FAILURE() << peintres::NomPeintre(forme, dent).toStdString() << ": pixel (" << q.x() << ","
                                  << q.y() << ") outside the roots";
            }
        EXPECT_EQ(dehors, 0) << peintres::NomPeintre(forme, dent).toStdString();
    }
    EXPECT_GE(peintresVus, 1) << dent;
}

std::vector<int> lesDents() {
    std::vector<int> v;
    for (const chart::PlaceDent& p : chart::PlacesDents()) v.push_back(p.dent);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Dents, RacinesDent, ::testing::ValuesIn(lesDents()),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param); });

// On the chart, whose pictures are the JPEG files written for it: the fillings of several teeth fall on
// the roots' colour (within the file's compression), in each act's colour.
class RacinesSurLePlan : public Chart {
protected:
    void SetUp() override {
        Chart::SetUp();
        peintres::ReinitialiseRegistre();  // the program's own painters
    }
};

TEST_F(RacinesSurLePlan, FillingsOfSeveralTeethLieOnTheRoots) {
    constexpr long long bleu = 16711680;
    regle("Actes", QStringLiteral("OB3"), QStringLiteral("Obturation 3 canaux"), bleu);
    const int dents[] = {18, 16, 14, 11, 23, 27, 48, 46, 43, 41, 33, 37};
    for (int d : dents) ligne("Actes.mdb", "20240101", "OB3", QString::number(d));
    chart().Ouvre();
    if (const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES"); !dossier.isEmpty()) {
        QDir().mkpath(dossier);
        chart().show();
        QCoreApplication::processEvents();
        chart().grab().save(dossier + QStringLiteral("/obturations-racines.png"));
    }
    const QColor racine = chart::CouleurRacine();
    auto proche = [&](QRgb c) {
        return std::abs(qRed(c) - racine.red()) <= 12 && std::abs(qGreen(c) - racine.green()) <= 12 &&
               std::abs(qBlue(c) - racine.blue()) <= 12;
    };
    for (int d : dents) {
        platform::ui::PictureBox* boite = chart().Dent(d);
        const QImage image = boite->picture();
        const std::vector<QPoint> allumes = pixelsAllumes(boite->drawing());
        ASSERT_FALSE(allumes.empty()) << d;
        int dehors = 0;
        for (const QPoint& q : allumes) {
            EXPECT_EQ(boite->point(q.x(), q.y()), bleu) << d;
            dehors += !proche(image.pixel(q));
        }
        EXPECT_EQ(dehors, 0) << d;
    }
}

}  // namespace
}  // namespace charttest
