/*
 * Converts between colour numbers and QColor: plain numbers are split into their bytes, system
 * ones are looked up by index in the current palette, so their result can change with it.
 */
#include "platform/ui/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform::ui {

// The cast accepts both signs: 0x80000005 and -2147483643 have the same low 32 bits.
bool isSystemColor(ColorNumber n) { return (static_cast<quint32>(n) & 0x80000000u) != 0; }

QColor toQColor(ColorNumber n) {
    const quint32 v = static_cast<quint32>(n);
    // Red is the low byte: 0x0080FF gives red 255, green 128, blue 0.
    if (!(v & 0x80000000u)) return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    const QPalette pal = QGuiApplication::palette();
    switch (v & 0xFF) {
        case 0: return pal.color(QPalette::Button);
        case 1: return QColor(0x3A, 0x6E, 0xA5);
        case 2:
        case 13: return pal.color(QPalette::Highlight);
        case 3:
        case 11: return pal.color(QPalette::Mid);
        case 4:
        case 15:
        case 22: return pal.color(QPalette::Button);
        case 5: return pal.color(QPalette::Base);
        case 6:
        case 21: return pal.color(QPalette::Shadow);
        case 7:
        case 8: return pal.color(QPalette::Text);
        case 9:
        case 14: return pal.color(QPalette::HighlightedText);
        case 10:
        case 20: return pal.color(QPalette::Light);
        case 12:
        case 16: return pal.color(QPalette::Dark);
        case 17: return pal.color(QPalette::Disabled, QPalette::Text);
        case 18: return pal.color(QPalette::ButtonText);
        case 19: return pal.color(QPalette::Disabled, QPalette::WindowText);
        case 23: return pal.color(QPalette::ToolTipText);
        case 24: return pal.color(QPalette::ToolTipBase);
        // An index without a case is painted as the window's background rather than refused.
        default: return pal.color(QPalette::Window);
    }
}

// Alpha is dropped, and a system colour converted to QColor comes back as a plain number.
ColorNumber fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

}  // namespace platform::ui
