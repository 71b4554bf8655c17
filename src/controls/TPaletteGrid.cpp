/*
 * A fixed-size column of settings::PaletteSize colour cells, each cellWidth by cellHeight, stacked
 * from the top. A left click emits cellClicked with the cell's index but does not move the frame;
 * the owner calls setChosenIndex, which repaints only when the index changes. Painting fills every
 * cell, then draws a frameWidth border inside the chosen cell.
 */
#include "TPaletteGrid.h"

#include "PaletteColors.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// The first of the dark palette colours, on which a black frame would not show.
constexpr int firstDarkIndex = 12;
} // namespace

TPaletteGrid::TPaletteGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorGrid"));
    setToolTip(QStringLiteral("Click to select a Color"));
    // The widget neither grows nor shrinks, so the y-to-index division in mousePressEvent matches
    // the painted cells.
    setFixedSize(sizeHint());
}

QSize TPaletteGrid::sizeHint() const
{
    return {cellWidth, cellHeight * settings::PaletteSize};
}

void TPaletteGrid::setChosenIndex(int index)
{
    if (index == m_chosen)
        return;
    m_chosen = index;
    update();
}

QRect TPaletteGrid::cellRect(int index) const
{
    return {0, index * cellHeight, cellWidth, cellHeight};
}

QColor TPaletteGrid::frameColor(int index)
{
    return index < firstDarkIndex ? QColor(Qt::black) : QColor(Qt::yellow);
}

void TPaletteGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int index = 0; index < settings::PaletteSize; ++index)
        painter.fillRect(cellRect(index), controls::PaletteColor(index));
    // The initial -1 and any out-of-range index draw no frame.
    if (m_chosen < 0 || m_chosen >= settings::PaletteSize)
        return;
    const QRect cell = cellRect(m_chosen);
    const QColor frame = frameColor(m_chosen);
    painter.fillRect(cell.left(), cell.top(), cell.width(), frameWidth, frame);
    // bottom() is the last pixel row, so for index 3 (rows 48..63) the lower bar covers rows 62
    // and 63; the right bar is placed the same way.
    painter.fillRect(cell.left(), cell.bottom() - frameWidth + 1, cell.width(), frameWidth, frame);
    painter.fillRect(cell.left(), cell.top(), frameWidth, cell.height(), frame);
    painter.fillRect(cell.right() - frameWidth + 1, cell.top(), frameWidth, cell.height(), frame);
}

void TPaletteGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Integer division picks the cell: y 37 gives 37 / 16 = 2.
    const int index = event->position().toPoint().y() / cellHeight;
    if (index >= 0 && index < settings::PaletteSize)
        emit cellClicked(index);
}
