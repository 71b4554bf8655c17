/*
 * A push button that shows its colour as a swatch with a drop-down arrow and opens the colour
 * dialog when clicked. Colours are held as 32-bit values with red in the low byte; ColorText turns
 * them into the HTML form used both for the tooltip and for painting, which also maps values whose
 * top byte is set to the system colour table.
 */
#include "HtmlColorBox.h"

#include "HtmlTags.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace html {

HtmlColorBox::HtmlColorBox(QWidget* parent) : QPushButton(parent)
{
    // Not an auto-default button, so pressing Enter in a dialog does not open the colour picker.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &HtmlColorBox::choose);
}

void HtmlColorBox::setColor(quint32 color)
{
    m_color = color;
    setToolTip(tags::ColorText(color));
    update();
}

quint32 HtmlColorBox::FromQColor(const QColor& color)
{
    // Red goes in the low byte, green in the next and blue in the third, with the top byte zero,
    // so red 255, green 128, blue 0 gives 0x0080FF.
    return static_cast<quint32>(color.red()) | static_cast<quint32>(color.green()) << 8 |
           static_cast<quint32>(color.blue()) << 16;
}

bool HtmlColorBox::choose()
{
    const QColor chosen = QColorDialog::getColor(QColor(tags::ColorText(m_color)), this);
    // A cancelled dialog returns an invalid colour, which leaves the colour unchanged and emits
    // nothing.
    if (!chosen.isValid())
        return false;
    setColor(FromQColor(chosen));
    emit colorChosen(m_color);
    return true;
}

void HtmlColorBox::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const int arrow = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this);
    // The swatch is inset 5 pixels and stops short of the arrow area on the right, which is drawn
    // after it.
    const QRect swatch = rect().adjusted(5, 5, -arrow - 8, -5);
    painter.fillRect(swatch, QColor(tags::ColorText(m_color)));
    painter.setPen(isEnabled() ? Qt::black : Qt::gray);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    QStyleOption option;
    option.initFrom(this);
    option.rect = QRect(rect().right() - arrow - 5, 0, arrow, height());
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
}

QSize HtmlColorBox::sizeHint() const
{
    // A fixed width of 80 with the usual button height.
    return {80, QPushButton::sizeHint().height()};
}

} // namespace html
