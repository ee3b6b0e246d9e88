#pragma once
// The windows are laid out in twips, as they were designed: 1440 twips an inch, 15 twips a pixel at
// 96 dpi. Every conversion between twips and pixels goes through here.
#include <QPoint>
#include <QRect>
#include <cmath>

namespace platform::ui {

constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel (halves away from zero), so a position reads back rounded.
inline int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }
inline double pixelsToTwipsF(double pixels) { return pixels * kTwipsPerPixel; }

inline QRect twipsToPixels(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}  // namespace platform::ui
