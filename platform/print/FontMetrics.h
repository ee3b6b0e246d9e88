#pragma once
// How wide and how high a text prints, in twips. The printer object and the reports lay out with
// the metrics given to them: the installed fonts by default, fixed metrics in layout tests so that
// they do not depend on the fonts of the machine.
#include "platform/print/PrintDocument.h"

#include <QFont>

namespace platform::print {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual double textWidth(const FontSpec& font, const QString& text) const = 0;
    // The height of one line of text (what Print moves down by).
    virtual double textHeight(const FontSpec& font) const = 0;
};

// The installed font standing for the system's font name (platform/ui's font table).
QFont qtFont(const FontSpec& font);

// Metrics of the installed fonts (Liberation twins of Arial, Times New Roman, Courier New...).
class QtFontMetrics : public FontMetrics {
public:
    double textWidth(const FontSpec& font, const QString& text) const override;
    double textHeight(const FontSpec& font) const override;
};

// Every character `size` x 10 twips wide (half an em), a line `size` x 24 twips high.
class FixedFontMetrics : public FontMetrics {
public:
    double textWidth(const FontSpec& font, const QString& text) const override { return font.size * 10 * text.size(); }
    double textHeight(const FontSpec& font) const override { return font.size * 24; }
};

// The default metrics (installed fonts), shared.
const FontMetrics& defaultFontMetrics();

}  // namespace platform::print
