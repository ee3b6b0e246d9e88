#pragma once
// Colours are the system's colour numbers: 0x00BBGGRR (red + 256 green + 65536 blue), or a system
// colour 0x800000nn (nn the index: 5 window background, 8 window text, 15 button face...). Controls
// keep the number exactly as it was set; it becomes a QColor only to paint.
#include <QColor>
#include <QtGlobal>

namespace platform::ui {

using ColorNumber = qint64;

// The same number in the original language's RGB(r, g, b).
constexpr ColorNumber rgb(int r, int g, int b) {
    return ColorNumber(r) + 256 * ColorNumber(g) + 65536 * ColorNumber(b);
}

// System colours, by their numbers.
constexpr ColorNumber vbScrollBars = 0x80000000, vbDesktop = 0x80000001, vbActiveTitleBar = 0x80000002,
                      vbMenuBar = 0x80000004, vbWindowBackground = 0x80000005, vbWindowFrame = 0x80000006,
                      vbMenuText = 0x80000007, vbWindowText = 0x80000008, vbTitleBarText = 0x80000009,
                      vbApplicationWorkspace = 0x8000000C, vbHighlight = 0x8000000D, vbHighlightText = 0x8000000E,
                      vbButtonFace = 0x8000000F, vbButtonShadow = 0x80000010, vbGrayText = 0x80000011,
                      vbButtonText = 0x80000012, vb3DHighlight = 0x80000014, vbInfoText = 0x80000017,
                      vbInfoBackground = 0x80000018;
constexpr ColorNumber vbBlack = 0x0, vbWhite = 0xFFFFFF, vbRed = 0xFF, vbGreen = 0xFF00, vbBlue = 0xFF0000,
                      vbYellow = 0xFFFF, vbMagenta = 0xFF00FF, vbCyan = 0xFFFF00;

// True for a system colour number (high bit of the 32-bit value set), whatever its sign.
bool isSystemColor(ColorNumber n);
// The colour to paint for a number; a system colour takes the desktop palette's matching colour.
QColor toQColor(ColorNumber n);
// The number of a plain colour.
ColorNumber fromQColor(const QColor& c);

}  // namespace platform::ui
