#include "platform/print/FontMetrics.h"

#include "platform/ui/Fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMutex>

namespace platform::print {

namespace {
// A paint device of 1440 dots per inch: one device pixel is one twip.
const QImage& twipDevice() {
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(1440 / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}

QString key(const FontSpec& f) {
    return f.name.toLower() + QLatin1Char('|') + QString::number(f.size) + QLatin1Char('|') +
           QLatin1Char(f.bold ? 'b' : '-') + QLatin1Char(f.italic ? 'i' : '-');
}

const QFontMetricsF& metricsFor(const FontSpec& f) {
    static QHash<QString, QFontMetricsF*> cache;
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const QString k = key(f);
    auto it = cache.find(k);
    if (it == cache.end()) it = cache.insert(k, new QFontMetricsF(qtFont(f), &twipDevice()));
    return **it;
}
}  // namespace

QFont qtFont(const FontSpec& f) {
    return platform::ui::makeFont(f.name, f.size > 0 ? f.size : 10, f.bold, f.italic, f.underline);
}

double QtFontMetrics::textWidth(const FontSpec& font, const QString& text) const {
    return metricsFor(font).horizontalAdvance(text);
}

double QtFontMetrics::textHeight(const FontSpec& font) const { return metricsFor(font).height(); }

const FontMetrics& defaultFontMetrics() {
    static const QtFontMetrics m;
    return m;
}

}  // namespace platform::print
