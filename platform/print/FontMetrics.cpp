#include "platform/print/FontMetrics.h"

#include "platform/ui/Fonts.h"

#include <QCoreApplication>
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

// The metrics of each font asked for, kept while the application object lives: a report asks the same
// few fonts for every line it lays out. The cache holds at most kMetricsKept fonts (emptied when full) and
// owns them; it is emptied when the application object goes, before Qt's font data does, so that no
// metrics outlive the fonts they read. A caller gets its own copy (implicitly shared, cheap): emptying
// the cache never pulls metrics from under a layout running on another thread.
constexpr int kMetricsKept = 256;

struct MetricsCache {
    QMutex mutex;
    QHash<QString, QFontMetricsF> fonts;
    bool cleanupRegistered = false;
};

MetricsCache& metricsCache() {
    static MetricsCache cache;
    return cache;
}

void emptyMetricsCache() {
    MetricsCache& c = metricsCache();
    QMutexLocker lock(&c.mutex);
    c.fonts.clear();
    c.cleanupRegistered = false;
}

QFontMetricsF metricsFor(const FontSpec& f) {
    MetricsCache& c = metricsCache();
    QMutexLocker lock(&c.mutex);
    const QString k = key(f);
    if (const auto it = c.fonts.constFind(k); it != c.fonts.cend()) return *it;
    if (c.fonts.size() >= kMetricsKept) c.fonts.clear();
    if (!c.cleanupRegistered && QCoreApplication::instance()) {
        qAddPostRoutine(emptyMetricsCache);
        c.cleanupRegistered = true;
    }
    return *c.fonts.insert(k, QFontMetricsF(qtFont(f), &twipDevice()));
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
