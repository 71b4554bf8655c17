/*
 * Draws a button face split into text columns. Each column is placed either by its percentage of
 * the button's width or by pixel widths handed in for one exact button width. The setters only
 * change the column list or the layout inputs and schedule a repaint. columnPlacements works out
 * the pixel widths lazily, caches them in mutable members and cuts each text to fit, and
 * paintContent draws exactly what it returns. Adding a column or changing the gap drops both the
 * distributed and the given widths, so the percentages count until SetColumnWidths is called
 * again.
 */
#include "TFormatedButton.h"

#include <algorithm>
#include <QPainter>

TFormatedButton::TFormatedButton(QWidget* parent) : TColorButton(parent) {}

void TFormatedButton::AddColumn(int percent, const QString& text, bool rightAlign)
{
    // The pixelWidth of -1 makes the next columnPlacements distribute the widths again.
    m_columns.append({text.left(TLabelCol::maxTextLength), percent, -1, rightAlign});
    m_distributedTotal = -1;
    m_widthsGivenFor = -1;
    update();
}

void TFormatedButton::SetColumnText(int index, const QString& text)
{
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index].text = text.left(TLabelCol::maxTextLength);
    update();
}

void TFormatedButton::SetColumnRightAlign(int index, bool rightAlign)
{
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index].rightAlign = rightAlign;
    update();
}

void TFormatedButton::ClearColumnTexts()
{
    for (TLabelCol& column : m_columns)
        column.text.clear();
    update();
}

void TFormatedButton::RemoveAllColumns()
{
    m_columns.clear();
    m_distributedTotal = -1;
    m_widthsGivenFor = -1;
    update();
}

void TFormatedButton::SetGap(int gap)
{
    if (gap == m_gap)
        return;
    m_gap = gap;
    m_distributedTotal = -1;
    m_widthsGivenFor = -1;
    update();
}

void TFormatedButton::SetColumnWidths(const QList<int>& widths)
{
    m_givenWidths = widths;
    // The given widths hold only while the button keeps this width; columnPlacements compares
    // width() with it and falls back to the percentages otherwise.
    m_widthsGivenFor = width();
    update();
}

void TFormatedButton::resizeEvent(QResizeEvent* event)
{
    TColorButton::resizeEvent(event);
    update();
}

void TFormatedButton::distributeWidths() const
{
    // The room left after one gap per column and 8 pixels is shared by percentage. Example: width
    // 208, two columns, gap 4: total is 208 - 8 - 8 = 192, so a 50 percent column gets 96 pixels.
    // A percentage outside 1 to 100 gives 0.
    const int total = qMax(0, width() - static_cast<int>(m_columns.size()) * m_gap - 8);
    for (TLabelCol& column : m_columns) {
        const bool hasWidth = column.percent >= 1 && column.percent <= 100;
        column.pixelWidth = hasWidth ? column.percent * total / 100 : 0;
    }
    m_distributedTotal = total;
}

QList<TFormatedButton::ColumnPlacement> TFormatedButton::columnPlacements() const
{
    const bool widthsGiven = m_widthsGivenFor == width();
    const int total = qMax(0, width() - static_cast<int>(m_columns.size()) * m_gap - 8);
    // A column added since, or a button resized since, needs the widths shared out again.
    if (!widthsGiven &&
        (total != m_distributedTotal || std::any_of(m_columns.cbegin(), m_columns.cend(),
                                                    [](const TLabelCol& c) { return c.pixelWidth == -1; })))
        distributeWidths();

    const QFontMetrics metrics(font());
    const int textHeight = qMin(metrics.height(), height() - 6);
    const int textTop = qMax(2, (height() - textHeight) / 2);
    constexpr int textInset = 6;
    const int rightLimit = width() - textInset;

    QList<ColumnPlacement> placements;
    // Given widths start at x 0, as the header's sections do; percentage widths start after the 6
    // pixel inset.
    int x = widthsGiven ? 0 : textInset;
    for (int i = 0; i < m_columns.size(); ++i) {
        const TLabelCol& column = m_columns[i];
        const int columnWidth = widthsGiven ? qMax(0, m_givenWidths.value(i)) : column.pixelWidth;
        if (i > 0)
            x += m_gap;
        // Example with given widths 100 and 80 and gap 4: column 0 spans 6 to 100 (room 94),
        // column 1 spans 104 to 184 (room 80). A column wholly past the edge gets a negative room,
        // clamped to a zero-width rectangle.
        const int left = qMax(x, textInset);
        const int right = qMin(x + columnWidth, rightLimit);
        const int room = right - left;
        const QString suffix = column.rightAlign ? QStringLiteral(" ") : QString();
        QString text = column.text;
        // Characters are chopped from the end until the text and the right-aligned column's
        // trailing space fit, with no ellipsis.
        while (!text.isEmpty() && metrics.horizontalAdvance(text + suffix) > room)
            text.chop(1);
        // An empty right-aligned text still yields the space, unless even that does not fit.
        QString shown =
            text.isEmpty() && metrics.horizontalAdvance(suffix) > room ? QString() : text + suffix;
        placements.append({QRect(left, textTop, qMax(0, room), textHeight), shown, column.rightAlign});
        x += columnWidth;
    }
    return placements;
}

void TFormatedButton::paintContent(QPainter& painter, bool sunken)
{
    // Saving and restoring keeps the font and pen changes out of the caller's painter.
    const int shift = sunken ? 1 : 0;
    painter.save();
    painter.setFont(font());
    painter.setPen(effectiveTextColor());
    for (const ColumnPlacement& placement : columnPlacements()) {
        if (placement.shown.isEmpty())
            continue;
        const Qt::Alignment alignment = placement.rightAlign ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(placement.area.translated(shift, shift),
                         alignment | Qt::AlignVCenter | Qt::TextSingleLine, placement.shown);
    }
    painter.restore();
}
