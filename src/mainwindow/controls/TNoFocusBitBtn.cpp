/*
 * A push button that never takes focus and paints its own content: the style draws only the bevel,
 * then the glyph is placed at a left margin and the caption is elided and centred in the space to
 * its right. The glyph and the margin feed both sizeHint and paintEvent.
 */
#include "TNoFocusBitBtn.h"

#include <QStyleOptionButton>
#include <QStylePainter>

TNoFocusBitBtn::TNoFocusBitBtn(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

void TNoFocusBitBtn::setGlyph(const QPixmap& glyph)
{
    m_glyph = glyph;
    // The glyph's size enters sizeHint, so the layout is told to ask again.
    updateGeometry();
    update();
}

void TNoFocusBitBtn::setGlyphMargin(int margin)
{
    m_margin = margin;
    update();
}

QSize TNoFocusBitBtn::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The device-independent size measures high-DPI pixmaps in logical pixels.
    const QSize glyph = m_glyph.deviceIndependentSize().toSize();
    return {m_margin + glyph.width() + metrics.horizontalAdvance(text()) + 12,
            qMax(glyph.height(), metrics.height()) + 6};
}

void TNoFocusBitBtn::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws the bevel alone; both are drawn below by hand.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const int shift = isDown() ? 1 : 0;
    int textLeft = 0;
    if (!m_glyph.isNull()) {
        const QSize glyph = m_glyph.deviceIndependentSize().toSize();
        const int top = (height() - glyph.height()) / 2 + shift;
        QPixmap shown = m_glyph;
        if (!isEnabled()) {
            QIcon icon(m_glyph);
            // QIcon's disabled mode gives the greyed glyph of a disabled button.
            shown = icon.pixmap(glyph, devicePixelRatio(), QIcon::Disabled);
        }
        painter.drawPixmap(m_margin + shift, top, shown);
        textLeft = m_margin + glyph.width();
    }
    // Starting right of the glyph and clipping there keeps a long caption from painting over it.
    const QRect textArea = QRect(textLeft, 0, width() - textLeft, height()).adjusted(2, 2, -2, -2);
    painter.setClipRect(textArea);
    // A caption too long for the button keeps its beginning readable.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width());
    painter.drawItemText(textArea.translated(shift, shift), Qt::AlignCenter | Qt::TextSingleLine, palette(),
                         isEnabled(), shown, QPalette::ButtonText);
}
