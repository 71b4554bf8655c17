#pragma once

#include "PageRecord.h"

#include <QWidget>

namespace printing {

// One page of a report as the preview shows it: the sheet on a grey ground, a margin of 5 % of the page
// around it, and rulers along its top and left edges in inches or centimetres.
class PreviewPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr double marginShare = 0.05;

    explicit PreviewPage(bool centimetres, QWidget* parent = nullptr);

    void setPage(const PageRecord& page);
    const PageRecord& page() const { return m_page; }
    // Percent; 100 is the page's real size on the screen.
    void setZoom(double percent);
    double zoom() const { return m_zoom; }
    // Screen dots per inch of the page at the zoom.
    double dotsPerInch() const;
    // The widget's size for a page of the given size at the given zoom.
    QSize sizeAt(const QSizeF& pageInches, double percent) const;
    // The zoom at which the page's whole width, or the whole page, fits into room.
    double zoomFitting(const QSize& room, bool wholePage) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF sheetOrigin() const;
    void drawRulers(QPainter& painter, const QRectF& sheet) const;

    PageRecord m_page;
    double m_zoom = 100;
    bool m_centimetres;
};

} // namespace printing
