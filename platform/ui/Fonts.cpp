/*
 * Turns the font names used by the windows into QFont objects on installed families. Each call to
 * makeFont resolves its name through fontFamilyFor, which searches a constant table, and
 * defaultFont goes the same way.
 */
#include "platform/ui/Fonts.h"

#include <array>
#include <utility>

namespace platform::ui {

namespace {
// Original name (lower case) -> installed family. Liberation fonts are metric twins of Arial, Times New
// Roman and Courier New, so texts placed in twips keep their width.
constexpr std::array<std::pair<const char*, const char*>, 18> kFontTable{{
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"tahoma", "DejaVu Sans"},
    {"verdana", "DejaVu Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"garamond", "Liberation Serif"},
    {"book antiqua", "Liberation Serif"},
    {"georgia", "DejaVu Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"lucida console", "DejaVu Sans Mono"},
    {"comic sans ms", "DejaVu Sans"},
    {"small fonts", "DejaVu Sans"},
}};
}  // namespace

QString fontFamilyFor(const QString& name) {
    // Table keys must be lower case without outer spaces, or they never match: " Arial " becomes
    // "arial" and gives Liberation Sans.
    const QString key = name.trimmed().toLower();
    // Whole names are compared, so "arial narrow" is not caught by the earlier "arial" row.
    for (const auto& [from, to] : kFontTable)
        if (key == QLatin1String(from)) return QString::fromLatin1(to);
    // An empty name ends here too.
    return QStringLiteral("Liberation Sans");
}

QFont makeFont(const QString& name, double pointSize, bool bold, bool italic, bool underline) {
    QFont f(fontFamilyFor(name));
    // Qt rejects point sizes of zero or less; such a value leaves the font at its default size.
    if (pointSize > 0) f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QFont defaultFont() { return makeFont(QStringLiteral("MS Sans Serif"), 8); }

}  // namespace platform::ui
