// Span writes on a picture box: exact pixels in both directions, cut to the box, in the colour given
// (a system colour in its palette colour), shown by one repaint.
#include "platform/ui/Colors.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

class BoiteSpans : public Form {
public:
    PictureBox* Boite{};
    BoiteSpans() : Form(QStringLiteral("BoiteSpans"), QString(), 3000, 3000) {
        build({{Boite, "Boite", QString(), 0, 0, 600, 450}});  // 40 x 30 pixels
        Boite->setBorderStyle(0);
        Boite->setScaleMode(3);
    }
    // The row y of the drawing layer as text: '.' where nothing was drawn, 'r' red, 'g' green, '?' other.
    QString rangee(int y) const {
        QString s;
        const QImage d = Boite->drawing();
        const int w = Boite->widget()->width();
        for (int x = 0; x < w; ++x) {
            const QRgb p = d.pixel(x, y);
            s += qAlpha(p) == 0 ? '.' : p == qRgb(255, 0, 0) ? 'r' : p == qRgb(0, 255, 0) ? 'g' : '?';
        }
        return s;
    }
};

TEST(PictureBoxSpanTest, ASpanLightsExactlyItsPixelsBothEndsIncluded) {
    BoiteSpans f;
    ASSERT_EQ(f.Boite->widget()->width(), 40);
    f.Boite->writeSpan(2, 5, 3, vbRed);
    f.Boite->writeSpan(9, 7, 3, vbGreen);  // right to left
    f.Boite->writeSpan(11, 11, 3, vbRed);  // one pixel
    EXPECT_EQ(f.rangee(3), QStringLiteral("..rrrr.ggg.r............................"));
    EXPECT_EQ(f.rangee(2), QString(40, '.'));
    EXPECT_EQ(f.rangee(4), QString(40, '.'));
    // Over a picture, a span shows in its colour; the pixels beside it show the picture.
    QImage fond(40, 30, QImage::Format_RGB32);
    fond.fill(Qt::blue);
    f.Boite->setPicture(fond);
    f.Boite->writeSpan(0, 1, 10, vbRed);
    EXPECT_EQ(f.Boite->point(1, 10), vbRed);
    EXPECT_EQ(f.Boite->point(2, 10), vbBlue);
}

TEST(PictureBoxSpanTest, SpansAreCutToTheBoxWithoutError) {
    BoiteSpans f;
    f.Boite->writeSpan(-5, 2, 0, vbRed);
    f.Boite->writeSpan(37, 60, 29, vbRed);
    f.Boite->writeSpan(-9, -1, 5, vbRed);
    f.Boite->writeSpan(40, 45, 5, vbRed);
    f.Boite->writeSpan(0, 39, -1, vbRed);
    f.Boite->writeSpan(0, 39, 30, vbRed);
    EXPECT_EQ(f.rangee(0), QStringLiteral("rrr") + QString(37, '.'));
    EXPECT_EQ(f.rangee(29), QString(37, '.') + QStringLiteral("rrr"));
    EXPECT_EQ(f.rangee(5), QString(40, '.'));
    const QImage d = f.Boite->drawing();
    for (int y = 30; y < d.height(); ++y)
        for (int x = 0; x < d.width(); ++x) ASSERT_EQ(qAlpha(d.pixel(x, y)), 0) << x << "," << y;
}

TEST(PictureBoxSpanTest, ANegativeNumberIsASystemColourNotTheForeColour) {
    BoiteSpans f;
    f.Boite->setForeColor(vbGreen);
    f.Boite->writeSpan(0, 3, 1, static_cast<qint32>(vbWindowText));  // the high bit set: negative in 32 bits
    f.Boite->writeSpan(0, 3, 2, vbWindowText);
    const QColor texte = toQColor(vbWindowText);
    EXPECT_EQ(QColor(f.Boite->drawing().pixel(0, 1)), texte);
    EXPECT_EQ(QColor(f.Boite->drawing().pixel(3, 2)), texte);
    f.Boite->writeSpan(0, 0, 3, 0x00FF8040);  // blue 255, green 128, red 64
    EXPECT_EQ(QColor(f.Boite->drawing().pixel(0, 3)), QColor(64, 128, 255));
}

}  // namespace
