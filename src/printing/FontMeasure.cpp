#include "FontMeasure.h"

#include <map>
#include <memory>
#include <QImage>
#include <tuple>

namespace printing {

namespace {

// A paint device of the drawing resolution, so that points turn into the same dots as on a page.
const QImage& measuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(FontMeasure::DotsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

const FontMeasure& FontMeasure::of(const ReportFont& font)
{
    using Key = std::tuple<QString, double, quint8>;
    static std::map<Key, std::unique_ptr<FontMeasure>> measures;
    const Key key{font.name, font.size, font.style};
    auto found = measures.find(key);
    if (found == measures.end()) {
        const QImage& device = measuringDevice();
        const QFontMetricsF metrics(QFont(font.font(), &device), &device);
        found = measures.emplace(key, std::unique_ptr<FontMeasure>(new FontMeasure(metrics))).first;
    }
    return *found->second;
}

} // namespace printing
