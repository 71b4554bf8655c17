/*
 * Measures report text in inches, independent of any printer or screen. of() builds one
 * FontMeasure per font name, size and style against a one-pixel image set to DotsPerInch, and
 * keeps it in a static map for the rest of the run. width() stores each measured text in that
 * measure's own hash. forgetWidths() empties every hash but keeps the measures themselves.
 */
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
        // 0.0254 metres make an inch, so 1200 dots per inch become qRound(47244.09) = 47244 dots
        // per metre.
        const int dotsPerMeter = qRound(FontMeasure::DotsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

double FontMeasure::width(const QString& text) const
{
    constexpr qsizetype kept = 20000; // texts; then the store starts afresh
    const auto found = m_widths.constFind(text);
    if (found != m_widths.constEnd())
        return found.value();
    // A full store is emptied rather than trimmed, which keeps memory bounded at the cost of
    // measuring those texts again.
    if (m_widths.size() >= kept)
        m_widths.clear();
    // The advance is in dots at 1200 per inch; for example, 600 dots is 0.5 inch.
    const double width = m_metrics.horizontalAdvance(text) / DotsPerInch;
    m_widths.insert(text, width);
    return width;
}

namespace {

using Key = std::tuple<QString, double, quint8>;

std::map<Key, std::unique_ptr<FontMeasure>>& measures()
{
    static std::map<Key, std::unique_ptr<FontMeasure>> kept;
    return kept;
}

} // namespace

void FontMeasure::forgetWidths()
{
    for (auto& [key, measure] : measures())
        measure->m_widths.clear();
}

const FontMeasure& FontMeasure::of(const ReportFont& font)
{
    const Key key{font.name, font.size, font.style};
    auto found = measures().find(key);
    if (found == measures().end()) {
        const QImage& device = measuringDevice();
        const QFontMetricsF metrics(QFont(font.font(), &device), &device);
        // Entries are never erased, so the references of() returns stay valid for the whole run.
        found = measures().emplace(key, std::unique_ptr<FontMeasure>(new FontMeasure(metrics))).first;
    }
    return *found->second;
}

} // namespace printing
