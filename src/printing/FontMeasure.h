#pragma once

#include "ReportFont.h"

#include <QFontMetricsF>

namespace printing {

// Text measured in inches, the same for every destination: fonts are measured once, at the resolution
// pages are drawn in (1200 dots per inch), and kept.
class FontMeasure
{
public:
    static constexpr double DotsPerInch = 1200;

    static const FontMeasure& of(const ReportFont& font);

    double width(const QString& text) const { return m_metrics.horizontalAdvance(text) / DotsPerInch; }
    double ascent() const { return m_metrics.ascent() / DotsPerInch; }
    double lineSpacing() const { return m_metrics.lineSpacing() / DotsPerInch; }

private:
    explicit FontMeasure(const QFontMetricsF& metrics) : m_metrics(metrics) {}

    QFontMetricsF m_metrics;
};

} // namespace printing
