#pragma once

#include "ReportFont.h"

#include <QFontMetricsF>
#include <QHash>

namespace printing {

// Text measured in inches, the same for every destination: fonts are measured once, at the resolution
// pages are drawn in (1200 dots per inch), and kept.
class FontMeasure
{
public:
    static constexpr double DotsPerInch = 1200;

    static const FontMeasure& of(const ReportFont& font);
    // Drops every kept width: the next report starts as the first of a run of the program does.
    static void forgetWidths();

    // Widths are kept: reports measure the same texts (captions, countries, conditions) again and again.
    double width(const QString& text) const;
    double ascent() const { return m_metrics.ascent() / DotsPerInch; }
    double lineSpacing() const { return m_metrics.lineSpacing() / DotsPerInch; }

private:
    explicit FontMeasure(const QFontMetricsF& metrics) : m_metrics(metrics) {}

    QFontMetricsF m_metrics;
    mutable QHash<QString, double> m_widths;
};

} // namespace printing
