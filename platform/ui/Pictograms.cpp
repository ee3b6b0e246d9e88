/*
 * Draws each picture with QPainter onto a transparent square image. The shapes are laid out on a
 * grid of 16 by 16 units and scaled to the requested side, so one set of coordinates serves every
 * size. Later shapes cover earlier ones, which makes the drawing order part of the picture.
 */
#include "platform/ui/Pictograms.h"

#include <QPainter>

namespace platform::ui {

namespace {

QImage blank(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be filled before painting.
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QImage listPictogram(int side) {
    QImage image = blank(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // One grid unit in pixels: a side of 32 gives 2, a side of 24 gives 1.5.
    const double u = side / 16.0;
    p.setPen(QPen(QColor(60, 60, 60), u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2 * u, 1.5 * u, 12 * u, 13 * u));
    // Rows fall at 4, 6.6, 9.2 and 11.8 units; the last mark ends at 12.6, inside the frame's
    // bottom edge at 14.5.
    for (int i = 0; i < 4; ++i) {
        const double y = 4 * u + i * 2.6 * u;
        p.fillRect(QRectF(3.8 * u, y - 0.6 * u, 1.4 * u, 1.4 * u), QColor(0, 70, 160));
        p.fillRect(QRectF(6.2 * u, y - 0.4 * u, 6 * u, 1 * u), QColor(60, 60, 60));
    }
    return image;
}

QImage calculatorPictogram(int side) {
    QImage image = blank(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = side / 16.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 80));
    p.drawRoundedRect(QRectF(2.5 * u, 0.5 * u, 11 * u, 15 * u), 1.5 * u, 1.5 * u);
    p.setBrush(QColor(190, 220, 190));
    p.drawRect(QRectF(4 * u, 2 * u, 8 * u, 3 * u));
    p.setBrush(QColor(235, 235, 235));
    // Keys are 2.2 units wide every 2.9, so the third column ends at 4 + 5.8 + 2.2 = 12, level
    // with the screen's right edge.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF((4 + col * 2.9) * u, (6.5 + row * 2.9) * u, 2.2 * u, 2.2 * u));
    return image;
}

QImage cameraPictogram(int side) {
    QImage image = blank(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = side / 16.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));
    p.drawRoundedRect(QRectF(5.5 * u, 2.5 * u, 5 * u, 2.5 * u), 0.6 * u, 0.6 * u);  // the viewfinder
    p.drawRoundedRect(QRectF(1 * u, 4 * u, 14 * u, 10 * u), 1.5 * u, 1.5 * u);      // the body
    p.setBrush(QColor(230, 230, 235));
    p.drawEllipse(QPointF(8 * u, 9 * u), 3.8 * u, 3.8 * u);  // the lens ring
    p.setBrush(QColor(40, 90, 170));
    p.drawEllipse(QPointF(8 * u, 9 * u), 2.6 * u, 2.6 * u);  // the glass
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QPointF(7 * u, 8 * u), 0.8 * u, 0.8 * u);  // its light
    p.setBrush(QColor(220, 40, 40));
    p.drawEllipse(QPointF(12.8 * u, 6 * u), 0.8 * u, 0.8 * u);  // the lamp
    return image;
}

}  // namespace platform::ui
