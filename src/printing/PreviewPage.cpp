/*
 * Shows one page record as it will print, on a grey ground at a zoom given in percent. sizeAt
 * derives the widget's size from the page size, the zoom, a margin of marginShare of the longer
 * side, and a fixed ruler band. setPage and setZoom resize the widget from it and repaint.
 * paintEvent fills the white sheet, moves the origin to its corner and hands the page to DrawPage
 * with outlines. It then draws rulers along the top and left in inches or centimetres.
 */
#include "PreviewPage.h"

#include "PagePainter.h"
#include "ReportUnits.h"

#include <QPainter>

namespace printing {

namespace {

// The thickness of the ruler band in pixels, fixed at every zoom.
constexpr int rulerWidth = 18;

} // namespace

PreviewPage::PreviewPage(bool centimetres, QWidget* parent) : QWidget(parent), m_centimetres(centimetres)
{
    setObjectName(QStringLiteral("PreviewPage"));
    // Filling the background with the Window colour gives the grey ground around the sheet.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(colours);
}

double PreviewPage::dotsPerInch() const
{
    // For example, 96 logical dpi at 150 % gives 144 dots per inch.
    return logicalDpiX() * m_zoom / 100;
}

QSize PreviewPage::sizeAt(const QSizeF& pageInches, double percent) const
{
    // Worked example, letter 8.5 x 11 at 100 % and 96 dpi: margin 11 × 0.05 × 96 = 52.8; width 816
    // + 105.6 → 922, plus 18 = 940; height 1056 + 105.6 → 1162, plus 18 = 1180.
    const double dots = logicalDpiX() * percent / 100;
    const double margin = std::max(pageInches.width(), pageInches.height()) * marginShare * dots;
    return QSize(qRound(pageInches.width() * dots + 2 * margin) + rulerWidth,
                 qRound(pageInches.height() * dots + 2 * margin) + rulerWidth);
}

double PreviewPage::zoomFitting(const QSize& room, bool wholePage) const
{
    // The rulers keep their size; the sheet and its margins grow with the zoom.
    const QSize full = sizeAt(m_page.size, 100);
    // Taking the ruler off both the room and the full size leaves only the part that scales with
    // the zoom. The extra 1 keeps a pixel spare, and max(1, …) avoids dividing by zero for an
    // empty page. Letter in a room 958 wide gives 100 × 939 / 922 ≈ 101.8 %.
    const double width = 100.0 * (room.width() - rulerWidth - 1) / std::max(1, full.width() - rulerWidth);
    const double height = 100.0 * (room.height() - rulerWidth - 1) / std::max(1, full.height() - rulerWidth);
    // The whole page needs the smaller factor so that both sides fit; otherwise only the width
    // counts.
    return wholePage ? std::min(width, height) : width;
}

void PreviewPage::setPage(const PageRecord& page)
{
    m_page = page;
    resize(sizeAt(m_page.size, m_zoom));
    update();
}

void PreviewPage::setZoom(double percent)
{
    m_zoom = percent;
    resize(sizeAt(m_page.size, m_zoom));
    update();
}

QPointF PreviewPage::sheetOrigin() const
{
    // This is the same margin as in sizeAt, at the current zoom, so the sheet sits just inside the
    // widget's margin past the rulers.
    const double margin = std::max(m_page.size.width(), m_page.size.height()) * marginShare * dotsPerInch();
    return QPointF(rulerWidth + margin, rulerWidth + margin);
}

void PreviewPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double dots = dotsPerInch();
    const QRectF sheet(sheetOrigin(), QSizeF(m_page.size.width() * dots, m_page.size.height() * dots));
    painter.fillRect(sheet, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(sheet);
    painter.save();
    // The translation makes DrawPage's inch coordinates start at the sheet's corner; restore
    // removes it before the rulers.
    painter.translate(sheet.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The logical dpi times the zoom fraction gives the same scale as dotsPerInch().
    DrawPage(painter, m_page, logicalDpiX(), m_zoom / 100, true);
    painter.restore();
    drawRulers(painter, sheet);
}

void PreviewPage::drawRulers(QPainter& painter, const QRectF& sheet) const
{
    painter.fillRect(QRectF(0, 0, width(), rulerWidth), palette().color(QPalette::Button));
    painter.fillRect(QRectF(0, 0, rulerWidth, height()), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::ButtonText));
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    // Ticks every unit, with its number, and a short tick at every half.
    const double unit = dotsPerInch() / (m_centimetres ? CentimetresPerInch : 1.0);
    // These are the whole units along the longer side. The loop walks half units, and the x and y
    // checks stop each ruler at its own edge of the sheet.
    const int wholeUnits = static_cast<int>(std::max(m_page.size.width(), m_page.size.height()) *
                                            (m_centimetres ? CentimetresPerInch : 1.0));
    for (int i = 0; i <= 2 * wholeUnits; ++i) {
        const double x = sheet.left() + i * unit / 2;
        const double y = sheet.top() + i * unit / 2;
        // Whole units get ticks half the band deep (9 px); half units get a quarter (4.5 px).
        const double tick = i % 2 == 0 ? rulerWidth / 2.0 : rulerWidth / 4.0;
        if (x <= sheet.right())
            painter.drawLine(QPointF(x, rulerWidth), QPointF(x, rulerWidth - tick));
        if (y <= sheet.bottom())
            painter.drawLine(QPointF(rulerWidth, y), QPointF(rulerWidth - tick, y));
        // Numbers are drawn only when a unit is wider than 12 pixels, so they don't crowd; 0 is
        // never labelled.
        if (i % 2 == 0 && i > 0 && unit > 12) {
            if (x <= sheet.right())
                painter.drawText(QPointF(x + 2, 9), QString::number(i / 2));
            if (y <= sheet.bottom())
                painter.drawText(QPointF(2, y - 2), QString::number(i / 2));
        }
    }
}

} // namespace printing
