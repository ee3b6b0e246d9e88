#pragma once
// The windows name the fonts of the original desktop ("MS Sans Serif", "Arial", "Courier New"...).
// One table maps each name to an installed family (fonts-liberation, fonts-dejavu).
#include <QFont>
#include <QString>

namespace platform::ui {

// The installed family that stands for a font name; unknown names take the sans-serif family.
QString fontFamilyFor(const QString& name);
// A font by the original name and size in points.
QFont makeFont(const QString& name, double pointSize, bool bold = false, bool italic = false, bool underline = false);
// The windows' default font: "MS Sans Serif", 8 points.
QFont defaultFont();

}  // namespace platform::ui
